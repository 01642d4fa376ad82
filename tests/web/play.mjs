// What the tests do with the game itself: where the menus' buttons are, finding EASY board 2's
// squares on the screen, opening a board, the colour of a point, the stored save files and the
// page going out of sight.
//
// EASY board 2 is a 4 x 4 board: trees at line 3 columns 1 and 3 and at line 4 column 1; its
// tents go at line 2 column 1, line 3 column 4 and line 4 column 2.
import assert from 'node:assert/strict';
import { changedShare, PHONE, pixels, shot, wait } from './browser.mjs';

// Where the menus' buttons are on the phone's screen, in CSS pixels.
export const MENU_EASY = { x: 206, y: 469 };
export const MENU_INSANE = { x: 206, y: 732 };
export const TILE = { 1: { x: 62, y: 125 }, 2: { x: 158, y: 125 } };
export const BOARD_BOX = { x: 60, y: 300, w: 300, h: 300 };
// What a menu or a board fills: below the top bar, above the advert strip.
export const VIEW = { x: 0, y: 120, w: PHONE.width, h: 600 };

// Waits until the game has drawn `count` more frames of its own (however slowly the machine
// draws them).
export async function gameFrames(page, count) {
  const start = await page.evaluate(() => Module.bivoFrameCount);
  await page.waitForFunction(([from, n]) => Module.bivoFrameCount >= from + n, [start, count], { timeout: 60000 });
}

// Waits until the picture inside `box` stays the same while the game draws at least 8 frames
// and 0.6 s pass (a view that still moves changes in that time; a picture read twice without a
// frame drawn in between does not say it stopped), and returns that picture. Throws when the
// picture keeps changing for `timeoutMs`. `first` is a reading just taken, to start from.
export async function settled(page, box = VIEW, { timeoutMs = 60000, first = null } = {}) {
  const end = Date.now() + timeoutMs;
  let last = first || (await pixels(page));
  for (;;) {
    await Promise.all([gameFrames(page, 8), wait(page, 600)]);
    const now = await pixels(page);
    if ((await changedShare(page, last, now, box)) < 0.002) return now;
    if (Date.now() > end) throw new Error(`the picture in ${JSON.stringify(box)} kept changing for ${timeoutMs / 1000} s`);
    last = now;
  }
}

// Waits until the picture inside `box` has changed from `before` by more than `share` (a new
// screen came), then until it settles; returns the settled picture.
export async function changedAndSettled(page, before, box = VIEW, { share = 0.03, timeoutMs = 60000 } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await pixels(page);
    if ((await changedShare(page, before, now, box)) > share) return settled(page, box, { first: now });
    if (Date.now() > end) throw new Error(`the picture in ${JSON.stringify(box)} did not change for ${timeoutMs / 1000} s`);
    await gameFrames(page, 2);
  }
}

// The pause between two taps of a player: long enough not to be one gesture, and the game has
// seen the first one.
export async function betweenTaps(page) {
  await Promise.all([wait(page, 600), gameFrames(page, 3)]);
}

// Where EASY board 2's squares are, found from the squares themselves: the lines and columns of
// the screen where the board's tiles are (unknown or grass; the trees stand on squares of their
// own, and every line and column of this board has tiles), each a band with a gap to the next.
// (Not from its trees: a tree is drawn in one of several variants, picked at random, whose trunks
// stand at different heights.) Returns square(line, col) and squareBox(line, col) in CSS pixels.
export async function findEasyBoard2(page, reading) {
  const bands = await page.evaluate(async ([b64, cssWidth]) => {
    const A = await bivoTest.decode(b64);
    const s = A.width / cssWidth;
    const cssHeight = Math.floor(A.height / s);
    const tiles = [[0x22, 0x87, 0x49], [0x27, 0xd1, 0x69]];
    const isTile = (x, y) => {
      const i = (Math.round(y * s) * A.width + Math.round(x * s)) * 4;
      return tiles.some((c) => Math.abs(A.data[i] - c[0]) + Math.abs(A.data[i + 1] - c[1]) + Math.abs(A.data[i + 2] - c[2]) < 14);
    };
    const rows = new Array(cssHeight).fill(0);
    const cols = new Array(cssWidth).fill(0);
    for (let y = 0; y < cssHeight; y++) {
      for (let x = 0; x < cssWidth; x++) {
        if (isTile(x, y)) { rows[y]++; cols[x]++; }
      }
    }
    // Runs of lines (columns) with a good part of a square's width of tile in them.
    const runs = (counts) => {
      const out = [];
      let start = -1;
      counts.forEach((n, i) => {
        if (n >= 12 && start < 0) start = i;
        if ((n < 12 || i === counts.length - 1) && start >= 0) {
          if (i - start >= 8) out.push((start + i - 1) / 2);
          start = -1;
        }
      });
      return out;
    };
    return { lines: runs(rows), columns: runs(cols) };
  }, [reading, PHONE.width]);
  const { lines, columns } = bands;
  assert.equal(lines.length, 4, `four lines of squares on EASY board 2 (${JSON.stringify(bands)})`);
  assert.equal(columns.length, 4, `four columns of squares on EASY board 2 (${JSON.stringify(bands)})`);
  const pitchX = (columns[3] - columns[0]) / 3;
  const pitchY = (lines[3] - lines[0]) / 3;
  assert.ok(pitchX > 30 && Math.abs(pitchX - pitchY) < 4, `square squares (${pitchX} x ${pitchY})`);
  const square = (line, col) => ({ x: columns[col - 1], y: lines[line - 1] });
  const squareBox = (line, col) => {
    const p = square(line, col);
    return { x: p.x - pitchX / 3, y: p.y - pitchY / 3, w: (2 * pitchX) / 3, h: (2 * pitchY) / 3 };
  };
  return { square, squareBox, pitch: pitchX };
}

export const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

export function assertNoErrors(page) {
  assert.deepEqual(page.bivoErrors, [], 'errors in the browser console');
}

// Opens a board from the main menu (its buttons are in place from its first frame), the tile's
// tap once the board list has come and stopped moving, and returns the board's picture once its
// first view has stopped moving.
export async function openEasyBoard(page, fingers, number, difficulty = MENU_EASY) {
  const menu = await pixels(page);
  await fingers.tap(difficulty.x, difficulty.y);
  const list = await changedAndSettled(page, menu);
  await fingers.tap(TILE[number].x, TILE[number].y);
  return changedAndSettled(page, list);
}

// The game's copy of a data-folder file as IndexedDB holds it (null when absent).
export async function storedFile(page, name) {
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
// keeps every tab visible, so the document says it is hidden and tells its listeners. The page
// runs one frame as it hides; what that frame saved is written to IndexedDB before this returns.
export async function hidePage(page) {
  const started = await page.evaluate(() => {
    const storage = Module.bivoStorage;
    const busy = storage.running;
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    // The hidden frame ran inside the event: a write it asked for is running or queued.
    return (storage.running && !busy) || storage.again;
  });
  if (started) {
    await page.waitForFunction(() => !Module.bivoStorage.running && !Module.bivoStorage.again, null, { timeout: 30000 }).catch(async (err) => {
      const storage = await page.evaluate(() => JSON.stringify(Module.bivoStorage));
      throw new Error(`the write to IndexedDB never ended (${storage}): ${err.message}`);
    });
  }
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Hides the page, and shows it again, until the stored copy of `name` passes `test`; returns its
// text. A board is saved only once it has been played for more than 5 s of the game's own time,
// which on a loaded machine runs behind the wall clock (a long frame counts for less than it
// took), so the page hides again every few of the game's frames until that save comes.
export async function hideUntilStored(page, name, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    await hidePage(page);
    const text = (await storedFile(page, name)) ?? '';
    if (test(text)) return text;
    if (Date.now() > end) throw new Error(`hiding the page never stored the wanted ${name} (it holds ${JSON.stringify(text.slice(0, 80))})`);
    await gameFrames(page, 12);
  }
}

export async function waitForChange(page, base, box, share, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await pixels(page);
    if ((await changedShare(page, base, now, box)) > share || Date.now() > end) return now;
    await gameFrames(page, 4);
  }
}

export async function colourAt(page, reading, x, y) {
  return page.evaluate(async ([b64, x, y, cssWidth]) => {
    const A = await bivoTest.decode(b64);
    const s = A.width / cssWidth;
    const i = (Math.round(y * s) * A.width + Math.round(x * s)) * 4;
    return [A.data[i], A.data[i + 1], A.data[i + 2]];
  }, [reading, x, y, PHONE.width]);
}

// Taps square (1, 2) of EASY board 2 as `board` shows it and reads the picture once it settled:
// the squares found again (the first touch may re-frame the view), the tapped square's colour
// and that of its neighbour (1, 3), which stays unknown.
export async function tapSquare12(page, fingers, board, shotName) {
  const { square } = await findEasyBoard2(page, board);
  await fingers.boardTap(page, square(1, 2).x, square(1, 2).y);
  const tapped = await changedAndSettled(page, board, VIEW, { share: 0.002 });
  await shot(page, shotName);
  const view = await findEasyBoard2(page, tapped);
  const marked = await colourAt(page, tapped, view.square(1, 2).x, view.square(1, 2).y);
  const unknown = await colourAt(page, tapped, view.square(1, 3).x, view.square(1, 3).y);
  return { tapped, view, marked, unknown };
}
