// A player who keeps the game while new builds are put on the host: on a plain static host (no
// special headers), a return cut off while the new build downloads leaves the kept build whole,
// a start without the network runs that whole build, and the next return runs the new one.
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { launch, shot, waitForRunning } from './browser.mjs';
import { manifestOf, newerBuild, pageCopy, plainHost } from './hosts.mjs';

let browser;
const folders = [];
afterEach(async () => {
  await browser?.close();
  browser = null;
});
after(() => folders.forEach((dir) => rmSync(dir, { recursive: true, force: true })));

const pageState = (page) => page.evaluate(() => ({ ...window.bivoPage }));

// The builds the service worker keeps whole (their manifest is stored), and every cache's name.
const keptBuilds = (page) => page.evaluate(async () => {
  const whole = [];
  const keys = await caches.keys();
  for (const key of keys) if (await (await caches.open(key)).match('files.json')) whole.push(key);
  return { whole, keys };
});

test('on a plain static host a return cut off during a deploy keeps the old build whole for an offline start, and the next return runs the new build', async () => {
  const older = pageCopy(10);
  const newer = newerBuild(older);
  folders.push(older, newer);
  const [A, B] = [manifestOf(older).build, manifestOf(newer).build];
  assert.notEqual(A, B);
  const host = await plainHost(older);
  try {
    browser = await launch();
    const page = browser.context.pages()[0];
    page.bivoErrors = [];
    page.on('pageerror', (err) => page.bivoErrors.push(String(err)));

    // A first visit keeps build A.
    await page.goto(host.url);
    await waitForRunning(page);
    await page.waitForFunction(() => window.bivoPage.offline === 'kept', null, { timeout: 60000 });
    assert.deepEqual((await keptBuilds(page)).whole, [`bivo-tents-build-${A}`]);

    // Build B is put on the host; the player comes back and leaves while its data downloads.
    host.root = newer;
    host.cut = '/bivo-tents.data';
    await page.goto(host.url);
    await page.waitForFunction(() => window.bivoPage.state !== 'loading', null, { timeout: 60000 });
    const cut = await pageState(page);
    assert.equal(cut.build, B, 'the first return after the deploy loads the new build');
    assert.equal(cut.state, 'failed', 'its download was cut off');
    assert.ok(await page.isVisible('#retry'), 'the player can try again');

    // The next start has no network: the kept build runs, all of it.
    await browser.context.setOffline(true);
    await page.goto(host.url);
    await waitForRunning(page);
    assert.equal((await pageState(page)).build, A, 'offline, the whole kept build runs');
    await shot(page, '18-offline-after-cut-deploy');
    assert.deepEqual(page.bivoErrors, [], 'no error in the page');

    // Back online, the return runs build B, which is kept whole in place of A.
    await browser.context.setOffline(false);
    host.cut = null;
    await page.goto(host.url);
    await waitForRunning(page);
    assert.equal((await pageState(page)).build, B, 'online, the new build runs');
    await page.waitForFunction(() => window.bivoPage.offline === 'kept', null, { timeout: 60000 });
    const kept = await keptBuilds(page);
    assert.deepEqual(kept.whole, [`bivo-tents-build-${B}`], 'the new build is kept');
    assert.deepEqual(kept.keys, [`bivo-tents-build-${B}`], 'the old copy is gone');
    assert.deepEqual(page.bivoErrors, [], 'no error in the page');
  } finally {
    await host.close();
  }
});
