// A local HTTP server for bench/web/peers_bench.mjs: every page served
// alike, each file gzipped (level 9, once) for a browser that accepts it,
// and the bytes of the bodies sent counted, so that a run can tell what a
// page fetched.
//   const server = await serve({ '/ours/': 'build-web/site', ... });
//   server.url, server.sentBytes, server.close()
import { readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.pl': 'text/plain; charset=utf-8',
  '.json': 'application/json',
  '.png': 'image/png',
};

// routes: URL prefix -> folder, or exact URL path -> file.
export async function serve(routes) {
  const files = new Map();
  const load = (file) => {
    if (!files.has(file)) {
      const body = readFileSync(file);
      files.set(file, { body, gzipped: gzipSync(body, { level: 9 }) });
    }
    return files.get(file);
  };
  const resolve = (urlPath) => {
    for (const [prefix, target] of Object.entries(routes)) {
      if (urlPath === prefix) return target;
      if (!prefix.endsWith('/') || !urlPath.startsWith(prefix)) continue;
      const file = path.join(target, urlPath.slice(prefix.length) || 'index.html');
      if (file.startsWith(target) && statSync(file, { throwIfNoEntry: false })?.isFile()) return file;
    }
    return null;
  };
  const server = http.createServer((request, response) => {
    const file = resolve(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const { body, gzipped } = load(file);
    const zipped = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    const sent = zipped ? gzipped : body;
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': sent.length,
      'Cache-Control': 'no-store',
      ...(zipped ? { 'Content-Encoding': 'gzip' } : {}),
    });
    response.end(sent);
    result.sentBytes += sent.length;
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const result = {
    url: `http://127.0.0.1:${server.address().port}`,
    sentBytes: 0,
    close: () => new Promise((done) => server.close(done)),
  };
  return result;
}
