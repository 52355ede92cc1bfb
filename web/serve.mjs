// A small static server for the site, on 127.0.0.1 only, gzip where the browser takes it, as a
// real host would send the files. Stops by itself after --for seconds (default an hour).
//   node web/serve.mjs --site build/web/site [--port 8036] [--for 3600]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves `site`; resolves to {server, port, bytesSent, close()}.
export function serve(site, port = 0) {
  const root = path.resolve(site);
  const gzipped = new Map();  // path -> gzip bytes, made once
  const stats = { bytesSent: 0, requests: 0 };
  const server = createServer(async (req, res) => {
    stats.requests++;
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let rel = decodeURIComponent(url.pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      let body = await readFile(file);
      const name = path.basename(file);
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
      // Hashed names never change; the page, the worker and the manifest are checked each time.
      headers['Cache-Control'] = /\.[0-9a-f]{12}\./.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !name.endsWith('.png')) {
        if (!gzipped.has(file)) gzipped.set(file, gzipSync(body, { level: 9 }));
        body = gzipped.get(file);
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      stats.bytesSent += body.length;
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        server, stats, port: server.address().port,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(() => r()); }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const arg = (name, fallback) => {
    const i = process.argv.indexOf('--' + name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
  };
  const site = arg('site', 'build/web/site');
  const seconds = Number(arg('for', 3600));
  const s = await serve(site, Number(arg('port', 8036)));
  console.log(`serve: http://127.0.0.1:${s.port}/ (${site}); stops in ${seconds} s or on Ctrl-C`);
  setTimeout(() => { console.log('serve: time is up'); process.exit(0); }, seconds * 1000).unref();
  await new Promise(() => {});
}
