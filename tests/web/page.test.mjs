// What the page does around the game, in Debian's Chromium held like a phone: the browser's back
// is the game's back key, a second visit starts without the network, the installed app's icons,
// and a browser with no room left for saves.
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  changedShare, Fingers, launch, openGame, PAGE_DIR, pixels, server, shot, stopServer, waitForRunning,
} from './browser.mjs';
import { startServer } from '../../web/serve.mjs';
import {
  assertNoErrors, BOARD_BOX, changedAndSettled, colourAt, distance, findEasyBoard2, gameFrames, hideUntilStored,
  openEasyBoard, settled, storedFile, tapSquare12,
} from './play.mjs';

let browser;
// A server of a test's own (closed after it, whatever happened).
let own = null;
afterEach(async () => {
  await browser?.close();
  browser = null;
  if (own) {
    own.server.closeAllConnections();
    own.server.close();
    own = null;
  }
});
after(stopServer);

// The settings panel's white card (a point between its title and its first button) and its
// "Leave board" button, in CSS pixels.
const SETTINGS_CARD = { x: 206, y: 262 };
const SETTINGS_LEAVE = { x: 206, y: 681 };
// The first four difficulty buttons (the toast shows below them).
const MENU_BUTTONS = { x: 50, y: 430, w: 312, h: 300 };

const isWhite = (c) => c.every((v) => v > 225);

// The browser's back, as its gesture or button gives it, and the frames the game needs to answer.
async function back(page) {
  await page.goBack({ waitUntil: 'commit' });
  await gameFrames(page, 2);
  return settled(page);
}

test('the browser\'s back is the back key: a panel opens and closes, the board list goes to the menu, and the menu leaves only on a second back', async () => {
  browser = await launch();
  const page = browser.context.pages()[0];
  const { url } = await server();
  // The page the player came from (one that asks for no icon of the game's server).
  await page.goto('data:text/html,<title>Before</title><link rel=icon href=data:,>');
  await openGame(browser.context, { reuse: page });
  const fingers = await Fingers.of(page);
  const menu = await pixels(page);
  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);

  // On a board the back key opens the settings panel, and closes it again.
  await back(page);
  const panel = await pixels(page);
  await shot(page, '14-back-opens-settings');
  assert.ok(isWhite(await colourAt(page, panel, SETTINGS_CARD.x, SETTINGS_CARD.y)), 'the settings card is shown');
  await back(page);
  const closed = await pixels(page);
  assert.ok(!isWhite(await colourAt(page, closed, SETTINGS_CARD.x, SETTINGS_CARD.y)), 'the settings card is gone');
  assert.ok((await changedShare(page, menu, closed, BOARD_BOX)) > 0.3, 'the board is still there');

  // The panel's leave button goes to the board list; back there goes to the main menu.
  const panelAgain = await back(page);
  await fingers.tap(SETTINGS_LEAVE.x, SETTINGS_LEAVE.y);
  const list = await changedAndSettled(page, panelAgain);
  assert.ok((await changedShare(page, board, list, BOARD_BOX)) > 0.3, 'the board list replaced the board');
  await back(page);
  const menuAgain = await pixels(page);
  assert.ok((await changedShare(page, menu, menuAgain, MENU_BUTTONS)) < 0.05, 'back on the board list shows the main menu');

  // On the main menu the first back stays and says what the next one does.
  assert.equal(await page.evaluate(() => window.bivoPage.toasts.length), 0);
  // The toast shows for 3 s: it is caught as it appears, before the picture is read.
  await page.goBack({ waitUntil: 'commit' });
  await page.waitForSelector('#toast.shown', { timeout: 30000 });
  await shot(page, '15-back-on-the-menu');
  assert.ok(page.url().startsWith(url), `the game is still open (${page.url()})`);
  assert.deepEqual(await page.evaluate(() => window.bivoPage.toasts), ['Go back once more to leave the game.']);
  const stillMenu = await settled(page);
  assert.ok((await changedShare(page, menu, stillMenu, MENU_BUTTONS)) < 0.05, 'the main menu is still shown');
  assertNoErrors(page);

  // The second back leaves for the page the player came from.
  await page.goBack();
  assert.ok(page.url().startsWith('data:'), `back on the page before (${page.url()})`);
});

test('a first visit downloads each file once and keeps the whole build; a second visit starts and plays without the network, with the installed app\'s icons kept too', async () => {
  // Its own server, which writes down every answer.
  const answers = [];
  own = await startServer({ root: PAGE_DIR, port: 0, log: (line) => answers.push(line.split(' ')) });
  browser = await launch();
  const page = await openGame(browser.context, { from: own.url });
  await page.waitForFunction(() => window.bivoPage.offline === 'kept', null, { timeout: 60000 });
  const bodies = {};
  for (const [, path, status] of answers) if (status === '200') bodies[path] = (bodies[path] || 0) + 1;
  assert.deepEqual(Object.entries(bodies).filter(([, n]) => n > 1), [], 'no file\'s body is sent twice');
  assert.ok(answers.some(([, , status]) => status === '304'), 'the offline copy was confirmed by the server, not downloaded again');
  // Every file of the build but the worker itself (the browser keeps it), each as the manifest says.
  const manifest = JSON.parse(readFileSync(join(PAGE_DIR, 'files.json'), 'utf8'));
  const kept = await page.evaluate(async (build) => {
    const cache = await caches.open(`bivo-tents-build-${build}`);
    const out = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      out[new URL(request.url).pathname.slice(1) || 'index.html'] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, manifest.build);
  delete kept['files.json'];
  const expected = Object.fromEntries(Object.entries(manifest.files).filter(([name]) => name !== 'sw.js').map(([name, file]) => [name, file.sha256]));
  assert.deepEqual(kept, expected, 'the service worker keeps every file of the build, each as its manifest says');

  // The manifest's PNG icons: each of the size it says, plain (transparent corners) and maskable
  // (filled to its edges, for a home screen that cuts it to its own shape).
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const out = [];
    for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.naturalWidth;
      c.height = image.naturalHeight;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const corner = g.getImageData(0, 0, 1, 1).data[3];
      const middle = g.getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3];
      // Pixels outside the circle every home-screen shape keeps (80 % of the size) that differ
      // from the corner's colour.
      const all = g.getImageData(0, 0, c.width, c.height).data;
      let outside = 0;
      for (let y = 0; y < c.height; y++) {
        for (let x = 0; x < c.width; x++) {
          if (Math.hypot(x + 0.5 - c.width / 2, y + 0.5 - c.height / 2) <= 0.4 * c.width) continue;
          const i = (y * c.width + x) * 4;
          if (Math.abs(all[i] - all[0]) + Math.abs(all[i + 1] - all[1]) + Math.abs(all[i + 2] - all[2]) > 12) outside++;
        }
      }
      out.push({ name: `${icon.purpose} ${icon.sizes}`, size: `${c.width}x${c.height}`, corner, middle, outside });
    }
    return out;
  });
  assert.deepEqual(icons.map((i) => i.name).sort(), ['any 192x192', 'any 512x512', 'maskable 192x192', 'maskable 512x512']);
  for (const icon of icons) {
    assert.equal(icon.size, icon.name.split(' ')[1], `${icon.name} is that big`);
    assert.equal(icon.middle, 255, `${icon.name} is drawn`);
    assert.equal(icon.corner, icon.name.startsWith('maskable') ? 255 : 0, `${icon.name}'s corner`);
    if (icon.name.startsWith('maskable')) assert.equal(icon.outside, 0, `${icon.name}: nothing but its background outside the safe circle`);
  }

  // The network goes away: the server stops and the browser is offline.
  own.server.closeAllConnections();
  await new Promise((done) => own.server.close(done));
  own = null;
  await browser.context.setOffline(true);
  await page.reload();
  await waitForRunning(page);
  const fingers = await Fingers.of(page);
  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  const { marked, unknown } = await tapSquare12(page, fingers, board, '16-offline-square-tapped');
  assert.ok(distance(marked, unknown) > 40, `offline, a tap marks a square (${marked} against ${unknown})`);
  assertNoErrors(page);
  await browser.context.setOffline(false);
});

test('with no room left for saves the game plays on, says so once, and the stored copy stays as it was', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'bivo-chromium-'));
  try {
    // A first visit stores a board with one mark.
    browser = await launch({ profile });
    let page = await openGame(browser.context);
    let fingers = await Fingers.of(page);
    await openEasyBoard(page, fingers, 2);
    let view = await findEasyBoard2(page, await pixels(page));
    await fingers.boardTap(page, view.square(1, 2).x, view.square(1, 2).y);
    // A board is saved once it has been played for more than 5 s.
    const mark = /^1;2;\d+;0[1-9]/m;
    const stored = await hideUntilStored(page, 'save_ongoing.txt', (text) => mark.test(text));
    assert.match(stored, mark, 'the first visit stored its mark');
    await browser.close();

    // The next visit finds the browser's storage full (a quota of one byte for the page).
    browser = await launch({ profile });
    page = browser.context.pages()[0];
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL((await server()).url).origin, quotaSize: 1 });
    await openGame(browser.context, { reuse: page });
    fingers = await Fingers.of(page);
    await openEasyBoard(page, fingers, 2);
    view = await findEasyBoard2(page, await pixels(page));
    for (const col of [3, 4]) {
      await fingers.boardTap(page, view.square(1, col).x, view.square(1, col).y);
      await gameFrames(page, 3);
      await settled(page);
      const failures = await page.evaluate(() => Module.bivoStorage.failures);
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await page.waitForFunction((n) => Module.bivoStorage.failures > n, failures, { timeout: 10000 });
      view = await findEasyBoard2(page, await pixels(page));
    }
    await shot(page, '17-storage-full');
    assert.deepEqual(await page.evaluate(() => window.bivoPage.toasts),
      ['The browser has no room left for saves: progress from now on lasts until the page is closed.'],
      'the player is told once');
    assert.equal(await page.evaluate(() => Module.bivoStorage.running), false, 'no write is left hanging');
    assert.equal(await storedFile(page, 'save_ongoing.txt'), stored, 'the stored copy is the one of the first visit');

    // The game plays on, with every mark.
    await fingers.boardTap(page, view.square(2, 2).x, view.square(2, 2).y);
    await gameFrames(page, 3);
    const now = await settled(page);
    view = await findEasyBoard2(page, now);
    const unknown = await colourAt(page, now, view.square(2, 3).x, view.square(2, 3).y);
    for (const [line, col] of [[1, 2], [1, 3], [1, 4], [2, 2]]) {
      const c = await colourAt(page, now, view.square(line, col).x, view.square(line, col).y);
      assert.ok(distance(c, unknown) > 40, `square ${line},${col} is marked (${c})`);
    }
    assertNoErrors(page);
  } finally {
    await browser?.close();
    browser = null;
    rmSync(profile, { recursive: true, force: true });
  }
});
