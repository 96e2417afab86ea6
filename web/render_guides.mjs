// Renders the user's guides (Markdown) as pages of their own, in the web
// page's look, for its help to open: headings carry the ids that the
// guides' own links name, and a link to another guide rendered here goes
// to its page.
//   node render_guides.mjs STYLE.css OUTPUT_FOLDER GUIDE.md...
// markdown-it comes from Debian's node-markdown-it (NODE_PATH=/usr/share/nodejs).
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const MarkdownIt = require('markdown-it');

const [styleFile, outputDir, ...guides] = process.argv.slice(2);
const style = readFileSync(styleFile, 'utf8');
const rendered = new Set(guides.map((guide) => path.basename(guide, '.md')));

// A heading's id as the guides' links spell it: lower case, punctuation
// dropped, each blank a "-"; a repeated one gets "-1", "-2"...
function slugify(text, used) {
  const slug = text.toLowerCase().replace(/[^\p{L}\p{N}\s_-]/gu, '').replace(/\s/g, '-');
  const count = used.get(slug) ?? 0;
  used.set(slug, count + 1);
  return count === 0 ? slug : `${slug}-${count}`;
}

function renderer() {
  const md = new MarkdownIt({ html: false, linkify: false });
  md.core.ruler.push('heading_ids', (state) => {
    const used = new Map();
    state.tokens.forEach((token, k) => {
      if (token.type === 'heading_open') token.attrSet('id', slugify(state.tokens[k + 1].content, used));
    });
  });
  const renderLink = md.renderer.rules.link_open ??
    ((tokens, k, options, env, self) => self.renderToken(tokens, k, options));
  md.renderer.rules.link_open = (tokens, k, ...rest) => {
    const href = tokens[k].attrGet('href');
    const match = /^([\w-]+)\.md(#.*)?$/.exec(href ?? '');
    if (match && rendered.has(match[1])) tokens[k].attrSet('href', `${match[1]}.html${match[2] ?? ''}`);
    return renderLink(tokens, k, ...rest);
  };
  return md;
}

const md = renderer();
for (const guide of guides) {
  const text = readFileSync(guide, 'utf8');
  const title = md.renderInline(/^# (.*)$/m.exec(text)?.[1] ?? path.basename(guide))
    .replace(/<[^>]*>/g, '');
  const page = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title}</title>
<link rel="icon" href="data:,">
<style>
${style}</style>
</head>
<body>
<nav><a href="index.html">Back to the page</a></nav>
<main>
${md.render(text)}</main>
</body>
</html>
`;
  writeFileSync(path.join(outputDir, `${path.basename(guide, '.md')}.html`), page);
}
