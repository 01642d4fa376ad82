// Hosts and builds for the tests of deploys: a plain static host (what many hosts send: the
// file, its type and Last-Modified; no Cache-Control, no ETag), whose folder can be swapped (a
// deploy) and which can cut one file off halfway (a download the player's tab left), and copies of
// the built page, one of them a newer build.
import { cpSync, mkdtempSync, readFileSync, utimesSync, writeFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { PAGE_DIR, ROOT } from './browser.mjs';
import { TYPES } from '../../web/serve.mjs';

// A copy of the built page whose files were last changed `daysAgo` days ago: a browser's cache
// may keep such files for a long while without asking (a tenth of their age, in Chromium).
export function pageCopy(daysAgo) {
  const dir = mkdtempSync(join(tmpdir(), 'bivo-page-'));
  cpSync(PAGE_DIR, dir, { recursive: true });
  const then = new Date(Date.now() - daysAgo * 86400e3);
  for (const name of readdirSync(dir, { recursive: true })) utimesSync(join(dir, name), then, then);
  return dir;
}

// The next build: a copy of `dir` with one byte changed in the module and one in its data (a
// text of a language the tests do not show), and its manifest written anew by the build's own
// script. Its files are new.
export function newerBuild(dir) {
  const next = mkdtempSync(join(tmpdir(), 'bivo-page-'));
  cpSync(dir, next, { recursive: true });
  const now = new Date();
  for (const name of readdirSync(next, { recursive: true })) utimesSync(join(next, name), now, now);
  changeOneByte(join(next, 'bivo-tents.js'), 'Downloading data...', 'Downloading data!..');
  changeOneByte(join(next, 'bivo-tents.data'), 'Demencial', 'demencial');
  execFileSync('cmake', [`-DDIR=${next}`, '-P', join(ROOT, 'web/page.cmake')]);
  return next;
}

function changeOneByte(file, from, to) {
  const bytes = readFileSync(file);
  const at = bytes.indexOf(from);
  if (at < 0) throw new Error(`${file} holds no "${from}"`);
  bytes.write(to, at);
  writeFileSync(file, bytes);
}

export const manifestOf = (dir) => JSON.parse(readFileSync(join(dir, 'files.json'), 'utf8'));

// A plain static host on 127.0.0.1 serving host.root; host.cut names a path whose body stops
// halfway (the connection closes).
export async function plainHost(root) {
  const host = { root, cut: null, url: null, close: null };
  const server = createServer(async (req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = join(host.root, path);
    let info;
    try {
      info = await stat(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Last-Modified': info.mtime.toUTCString() };
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (since && Math.floor(info.mtimeMs / 1000) * 1000 <= since) {
      res.writeHead(304, headers).end();
      return;
    }
    const body = await readFile(file);
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    if (host.cut === path) {
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
      return;
    }
    res.end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  host.url = `http://127.0.0.1:${server.address().port}/`;
  host.close = () => {
    server.closeAllConnections();
    return new Promise((done) => server.close(done));
  };
  return host;
}
