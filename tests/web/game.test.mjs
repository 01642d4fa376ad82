// The web build in Debian's Chromium, held like a phone (412 x 915 CSS pixels, 2.6 device pixels
// each, touch), played with touch points sent through the DevTools protocol.
//
// EASY board 2 is a 4 x 4 board: trees at line 3 columns 1 and 3 and at line 4 column 1; its
// tents go at line 2 column 1, line 3 column 4 and line 4 column 2.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  changedShare, Fingers, frames, launch, openGame, pixels, PHONE, shot, wait, waitForRunning,
} from './browser.mjs';

// Where things are on the phone's screen, in CSS pixels.
const MENU_EASY = { x: 206, y: 451 };
const TILE = { 1: { x: 62, y: 125 }, 2: { x: 158, y: 125 } };
const COLUMN_X = [127, 206, 285, 363];
const LINE_Y = [300, 379, 457, 536];
const square = (line, col) => ({ x: COLUMN_X[col - 1], y: LINE_Y[line - 1] });
const squareBox = (line, col) => ({ x: COLUMN_X[col - 1] - 25, y: LINE_Y[line - 1] - 25, w: 50, h: 50 });
const BOARD_BOX = { x: 90, y: 260, w: 310, h: 320 };

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

function assertNoErrors(page) {
  assert.deepEqual(page.bivoErrors, [], 'errors in the browser console');
}

async function openEasyBoard(page, fingers, number) {
  await fingers.tap(MENU_EASY.x, MENU_EASY.y);
  await wait(page, 1200);
  await fingers.tap(TILE[number].x, TILE[number].y);
  await wait(page, 2500);
}

// The game's copy of a data-folder file as IndexedDB holds it (null when absent).
async function storedFile(page, name) {
  return page.evaluate((path) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }), '/data/' + name);
}

// The page going out of sight, as a phone does when its player switches apps. Headless Chromium
// keeps every tab visible, so the document says it is hidden and tells its listeners.
async function hidePage(page) {
  const writes = await page.evaluate(() => Module.bivoStorage.writes);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => Module.bivoStorage.writes > n, writes, { timeout: 10000 });
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

test('the main menu opens a board; a tap marks a square; hiding the page stores it; a reload keeps it', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  const menu = await pixels(page);
  await shot(page, '01-main-menu');

  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  await shot(page, '02-easy-board-2');
  assert.ok((await changedShare(page, menu, board, BOARD_BOX)) > 0.3, 'the board replaced the menu');

  await fingers.tap(square(1, 2).x, square(1, 2).y);
  await frames(page, 6);
  const tapped = await pixels(page);
  await shot(page, '03-square-tapped');
  assert.ok((await changedShare(page, board, tapped, squareBox(1, 2))) > 0.2, 'the tapped square changed');
  assert.ok((await changedShare(page, board, tapped, squareBox(2, 3))) < 0.02, 'a square not tapped stayed as it was');

  // Saves come 10 s after a change; hiding the page saves at once.
  // A line of save_ongoing.txt: difficulty;board;seconds;squares;... (square 1,2 is the second).
  const marked = /^1;2;\d+;0[1-9]/m;
  assert.doesNotMatch((await storedFile(page, 'save_ongoing.txt')) ?? '', marked, 'the mark was not stored before the page was hidden');
  await hidePage(page);
  assert.match((await storedFile(page, 'save_ongoing.txt')) ?? '', marked, 'the marked board is in IndexedDB');

  await page.reload();
  await waitForRunning(page);
  await openEasyBoard(page, fingers, 2);
  const reopened = await pixels(page);
  await shot(page, '04-after-reload');
  assert.ok((await changedShare(page, tapped, reopened, squareBox(1, 2))) < 0.05, 'the square kept its mark across the reload');
  assert.ok((await changedShare(page, board, reopened, squareBox(1, 2))) > 0.2, 'the square is not back to unknown');
  assertNoErrors(page);
});
