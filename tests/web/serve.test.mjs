// web/serve.mjs: strong validators and conditional requests (no browser needed).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { matchesEtag, startServer } from '../../web/serve.mjs';

let dir, served;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'bivo-serve-'));
  writeFileSync(join(dir, 'index.html'), '<!doctype html><title>x</title>');
  writeFileSync(join(dir, 'bivo-tents.data'), Buffer.alloc(4096, 7));
  served = await startServer({ root: dir, port: 0 });
});
after(() => {
  served.server.closeAllConnections();
  served.server.close();
  rmSync(dir, { recursive: true, force: true });
});

const get = (path, headers = {}) => fetch(served.url + path, { headers });

test('an answer carries a strong ETag; a request naming it gets 304 with no body; a changed file gets 200 and a new ETag', async () => {
  const first = await get('bivo-tents.data', { 'Accept-Encoding': 'identity' });
  assert.equal(first.status, 200);
  const etag = first.headers.get('etag');
  assert.match(etag, /^"[A-Za-z0-9_-]{20,}"$/, 'a strong validator');
  assert.equal((await first.arrayBuffer()).byteLength, 4096);

  const again = await get('bivo-tents.data', { 'Accept-Encoding': 'identity', 'If-None-Match': etag });
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  assert.equal(again.headers.get('etag'), etag);

  // The gzip body is another representation with a validator of its own.
  const packed = await get('bivo-tents.data', { 'Accept-Encoding': 'gzip', 'If-None-Match': etag });
  assert.equal(packed.status, 200);
  assert.notEqual(packed.headers.get('etag'), etag);

  writeFileSync(join(dir, 'bivo-tents.data'), Buffer.alloc(4096, 8));
  const changed = await get('bivo-tents.data', { 'Accept-Encoding': 'identity', 'If-None-Match': etag });
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.get('etag'), etag);
});

test('If-None-Match lists, weak forms and * are understood', () => {
  const cases = [
    ['"abc"', '"abc"', true],
    ['"x", "abc"', '"abc"', true],
    ['W/"abc"', '"abc"', true],
    ['*', '"abc"', true],
    ['"abd"', '"abc"', false],
    ['', '"abc"', false],
    [undefined, '"abc"', false],
  ];
  for (const [header, etag, want] of cases) assert.equal(matchesEtag(header, etag), want, `${header} against ${etag}`);
});
