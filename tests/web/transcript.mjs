// The transcript files of tests/transcripts/cases, read as transcript.cpp
// reads them (tests/transcripts/README.md): each step is the output
// expected before it and one read's bytes, or the end of the input.

const BANNER = 'Interactive PROLOG runtime\r\n';
const PROMPT = '?- ';

// Each "#! repeat N" and the line after it become N copies of that line.
function expandedLines(text) {
  const out = [];
  let copies = 1;
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  for (const line of lines) {
    if (line.startsWith('#! repeat ')) {
      copies = parseInt(line.slice(10), 10);
      continue;
    }
    for (let n = 0; n < copies; ++n) out.push(line);
    copies = 1;
  }
  return out;
}

const SIMPLE_ESCAPES = { '\\': [0x5c], r: [0x0d], n: [0x0a], t: [0x09] };

// The bytes of a line with its escapes decoded, and whether it ends its
// line (no trailing \c). Text outside escapes is taken as UTF-8.
function unescape(text) {
  const bytes = [];
  const encoder = new TextEncoder();
  let endsLine = true;
  for (let i = 0; i < text.length; ++i) {
    if (text[i] !== '\\') {
      bytes.push(...encoder.encode(text[i]));
      continue;
    }
    const kind = text[++i];
    if (kind in SIMPLE_ESCAPES) {
      bytes.push(...SIMPLE_ESCAPES[kind]);
    } else if (kind === 'x') {
      bytes.push(parseInt(text.slice(i + 1, i + 3), 16));
      i += 2;
    } else if (kind === '*') {
      // \*N{TEXT}: TEXT, taken as it stands, N times over.
      const open = text.indexOf('{', i);
      const close = text.indexOf('}', open);
      const piece = encoder.encode(text.slice(open + 1, close));
      for (let n = parseInt(text.slice(i + 1, open), 10); n > 0; --n) bytes.push(...piece);
      i = close;
    } else if (kind === 'c' && i === text.length - 1) {
      endsLine = false;
    } else {
      throw new Error(`unknown escape \\${kind} in: ${text}`);
    }
  }
  return { bytes, endsLine };
}

// { steps: [{ before, input }], after, exitCode }: `before` and `after` are
// the expected bytes as a latin1 string (one char per byte), `input` a
// Uint8Array, or null for the end of the input.
export function parseTranscript(text) {
  const steps = [];
  let pending = [...new TextEncoder().encode(BANNER)];
  let exitCode = 0;
  const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');
  const flush = () => {
    const before = latin1(pending) + PROMPT;
    pending = [];
    return before;
  };
  for (const line of expandedLines(text)) {
    if (line.startsWith('#! exit ')) {
      exitCode = parseInt(line.slice(8), 10);
    } else if (line === '#! eof') {
      steps.push({ before: flush(), input: null });
    } else if (line.startsWith('#')) {
      continue;
    } else if (line.startsWith(PROMPT)) {
      const { bytes, endsLine } = unescape(line.slice(3));
      if (endsLine) bytes.push(0x0a);
      steps.push({ before: flush(), input: Uint8Array.from(bytes) });
    } else {
      const { bytes, endsLine } = unescape(line);
      pending.push(...bytes);
      if (endsLine) pending.push(0x0d, 0x0a);
    }
  }
  return { steps, after: latin1(pending), exitCode };
}

export function expectedOutput(script) {
  return script.steps.map((step) => step.before).join('') + script.after;
}
