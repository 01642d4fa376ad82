// A small static server for the web build: serves one folder, compresses what compresses
// (gzip, when the browser accepts it), never leaves the folder, and answers only GET and HEAD.
// Every answer carries a strong validator (an ETag made from the content's hash), and a request
// that names the current one (If-None-Match) gets 304 with no body: a browser asks again each
// time (no-cache) and pays only for what changed.
//
//   node web/serve.mjs --root build/web [--host 127.0.0.1] [--port 8080]
//
// Port 0 picks a free port; the line "Serving DIR on http://HOST:PORT/" says which.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED_TYPES = new Set(['.html', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.css', '.txt']);

// True when an If-None-Match header names `etag` (or is *).
export function matchesEtag(header, etag) {
  if (!header) return false;
  return header.split(',').some((tag) => {
    const t = tag.trim();
    return t === '*' || t === etag || t === `W/${etag}`;
  });
}

// `log` gets one line per answer: METHOD PATH STATUS BODY-BYTES.
export function startServer({ root, host = '127.0.0.1', port = 8080, log = () => {} }) {
  const base = resolve(root);
  // Each file's bodies (plain and gzip) and its validator, read again when its size or
  // modification time changes.
  const bodies = new Map();
  const bodiesOf = async (file, info) => {
    const stamp = `${info.size}:${info.mtimeMs}`;
    let entry = bodies.get(file);
    if (!entry || entry.stamp !== stamp) {
      const plain = await readFile(file);
      const hash = createHash('sha256').update(plain).digest('base64url').slice(0, 27);
      entry = { stamp, plain, hash, gzip: null };
      bodies.set(file, entry);
    }
    return entry;
  };

  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    let info;
    try {
      info = await stat(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
      return;
    }
    if (!info.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
      return;
    }
    const ext = extname(file).toLowerCase();
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Always asked again, answered with 304 when unchanged: a new build is seen at once; the
      // service worker keeps the copy that plays offline.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    const entry = await bodiesOf(file, info);
    const compressible = COMPRESSED_TYPES.has(ext);
    const gzip = compressible && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (compressible) headers['Vary'] = 'Accept-Encoding';
    // The compressed body is another representation, so it has a validator of its own.
    const etag = `"${entry.hash}${gzip ? '-gz' : ''}"`;
    headers['ETag'] = etag;
    if (matchesEtag(req.headers['if-none-match'], etag)) {
      res.writeHead(304, headers).end();
      log(`${req.method} ${path} 304 0`);
      return;
    }
    let body = entry.plain;
    if (gzip) {
      entry.gzip ||= gzipSync(body, { level: 6 });
      body = entry.gzip;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    log(`${req.method} ${path} 200 ${req.method === 'HEAD' ? 0 : body.length}`);
  });

  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolvePromise({ server, url: `http://${host.includes(':') ? `[${host}]` : host}:${address.port}/` });
    });
  });
}

function parseArgs(argv) {
  const options = { root: '.', host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (name === '--root') options.root = value;
    else if (name === '--host') options.host = value;
    else if (name === '--port') {
      if (!/^\d+$/.test(value) || Number(value) > 65535) throw new Error(`--port needs a number 0-65535, not ${value}`);
      options.port = Number(value);
    } else throw new Error(`unknown argument ${name}`);
  }
  return options;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    console.error(`serve: ${err.message}`);
    process.exit(2);
  }
  try {
    await stat(join(options.root, 'index.html'));
  } catch {
    console.error(`serve: ${options.root}/index.html is missing: build the page first (bash scripts/web --build)`);
    process.exit(1);
  }
  startServer(options).then(
    ({ url }) => console.log(`Serving ${options.root} on ${url}`),
    (err) => {
      console.error(`serve: cannot listen on ${options.host}:${options.port}: ${err.message}`);
      process.exit(1);
    },
  );
}
