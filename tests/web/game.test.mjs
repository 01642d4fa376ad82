// The web build in Debian's Chromium, held like a phone (412 x 915 CSS pixels, 2.6 device pixels
// each, touch), played with touch points sent through the DevTools protocol.
//
// EASY board 2 is a 4 x 4 board: trees at line 3 columns 1 and 3 and at line 4 column 1; its
// tents go at line 2 column 1, line 3 column 4 and line 4 column 2.
import { after, afterEach, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  changedShare, Fingers, frames, launch, openGame, pixels, PHONE, server, shot, stopServer, wait,
  waitForRunning,
} from './browser.mjs';

// Where the menus' buttons are on the phone's screen, in CSS pixels.
const MENU_EASY = { x: 206, y: 451 };
const MENU_INSANE = { x: 206, y: 732 };
const TILE = { 1: { x: 62, y: 125 }, 2: { x: 158, y: 125 } };
const BOARD_BOX = { x: 60, y: 300, w: 300, h: 300 };

// Where EASY board 2's squares are, found from its three trees: every tree has the same brown
// trunk, a little below the middle of its square. Returns square(line, col) and squareBox(line,
// col) in CSS pixels.
async function findEasyBoard2(page, reading) {
  const trunks = await page.evaluate(async ([b64, cssWidth]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const A = g.getImageData(0, 0, c.width, c.height);
    const s = A.width / cssWidth;
    const groups = [];
    for (let y = 0; y < A.height; y += 3) {
      for (let x = 0; x < A.width; x += 3) {
        const i = (y * A.width + x) * 4;
        if (Math.abs(A.data[i] - 0x8b) + Math.abs(A.data[i + 1] - 0x5a) + Math.abs(A.data[i + 2] - 0x35) > 24) continue;
        const px = x / s, py = y / s;
        let group = groups.find((gr) => Math.abs(gr.x / gr.n - px) < 20 && Math.abs(gr.y / gr.n - py) < 20);
        if (!group) groups.push((group = { x: 0, y: 0, n: 0 }));
        group.x += px; group.y += py; group.n++;
      }
    }
    return groups.filter((gr) => gr.n > 5).map((gr) => ({ x: gr.x / gr.n, y: gr.y / gr.n }));
  }, [reading, PHONE.width]);
  assert.equal(trunks.length, 3, `three trees on EASY board 2 (${JSON.stringify(trunks)})`);
  // The two higher trees stand on line 3 (columns 1 and 3), the lower one on line 4.
  trunks.sort((a, b) => a.y - b.y);
  const [t31, t33] = trunks.slice(0, 2).sort((a, b) => a.x - b.x);
  const t41 = trunks[2];
  const pitchX = (t33.x - t31.x) / 2;
  const pitchY = t41.y - t31.y;
  assert.ok(pitchX > 30 && Math.abs(pitchX - pitchY) < 8, `square squares (${pitchX} x ${pitchY})`);
  const x0 = t31.x, y0 = t31.y - 0.22 * pitchY;
  const square = (line, col) => ({ x: x0 + (col - 1) * pitchX, y: y0 + (line - 3) * pitchY });
  const squareBox = (line, col) => {
    const p = square(line, col);
    return { x: p.x - pitchX / 3, y: p.y - pitchY / 3, w: (2 * pitchX) / 3, h: (2 * pitchY) / 3 };
  };
  return { square, squareBox, pitch: pitchX };
}

// Every test starts with a fresh browser profile: an empty IndexedDB, a first visit.
let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser?.close();
});
after(stopServer);

const distance = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);

function assertNoErrors(page) {
  assert.deepEqual(page.bivoErrors, [], 'errors in the browser console');
}

// Opens a board from the main menu and waits until its first view has stopped moving.
async function openEasyBoard(page, fingers, number, difficulty = MENU_EASY) {
  await fingers.tap(difficulty.x, difficulty.y);
  await wait(page, 1200);
  await fingers.tap(TILE[number].x, TILE[number].y);
  await wait(page, 1500);
  const view = { x: 0, y: 120, w: PHONE.width, h: 600 };
  let last = await pixels(page);
  for (let i = 0; i < 20; i++) {
    await wait(page, 600);
    const now = await pixels(page);
    if ((await changedShare(page, last, now, view)) < 0.002) return;
    last = now;
  }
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
  const { square, squareBox } = await findEasyBoard2(page, board);

  // The first touch may re-frame the view (its line numbers go): squares are found again.
  await fingers.tap(square(1, 2).x, square(1, 2).y);
  await wait(page, 1500);
  const tapped = await pixels(page);
  await shot(page, '03-square-tapped');
  const after = await findEasyBoard2(page, tapped);
  const marked1 = await colourAt(page, tapped, after.square(1, 2).x, after.square(1, 2).y);
  const unknown1 = await colourAt(page, tapped, after.square(1, 3).x, after.square(1, 3).y);
  assert.ok(distance(marked1, unknown1) > 40, `the tapped square changed (${marked1} against ${unknown1})`);
  assert.ok(distance(unknown1, await colourAt(page, tapped, after.square(2, 2).x, after.square(2, 2).y)) < 10, 'squares not tapped stayed alike');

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
  const again = await findEasyBoard2(page, reopened);
  const marked2 = await colourAt(page, reopened, again.square(1, 2).x, again.square(1, 2).y);
  const unknown2 = await colourAt(page, reopened, again.square(1, 3).x, again.square(1, 3).y);
  assert.ok(distance(marked2, marked1) < 10, `the square kept its mark across the reload (${marked2} against ${marked1})`);
  assert.ok(distance(unknown2, unknown1) < 10, 'its neighbour is still unknown');
  assertNoErrors(page);
});

// Where the board's unknown squares are on screen: the pixels of their colour (sampled every
// 4 CSS pixels), their centre and the widest run of them along a line (one square's width).
async function unknownSquares(page, reading, colour) {
  return page.evaluate(async ([b64, colour, css]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const A = g.getImageData(0, 0, c.width, c.height);
    const s = A.width / css.width;
    const like = (x, y) => {
      const i = (Math.round(y * s) * A.width + Math.round(x * s)) * 4;
      return Math.abs(A.data[i] - colour[0]) + Math.abs(A.data[i + 1] - colour[1]) + Math.abs(A.data[i + 2] - colour[2]) < 5;
    };
    let n = 0, sx = 0, sy = 0, widest = 0;
    // Below the top bar, above the advert strip.
    for (let y = 60; y < css.height - 90; y += 4) {
      let run = 0;
      for (let x = 0; x < css.width; x += 1) {
        if (like(x, y)) {
          run++;
          widest = Math.max(widest, run);
          if (x % 4 === 0) { n++; sx += x; sy += y; }
        } else {
          run = 0;
        }
      }
    }
    return { n, x: n ? sx / n : 0, y: n ? sy / n : 0, widest };
  }, [reading, colour, { width: PHONE.width, height: PHONE.height }]);
}

async function commonColour(page, reading, box, except) {
  return page.evaluate(async ([b64, box, except, cssWidth]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const s = image.width / cssWidth;
    const d = g.getImageData(Math.round(box.x * s), Math.round(box.y * s), Math.round(box.w * s), Math.round(box.h * s)).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 16) {
      if (Math.abs(d[i] - except[0]) + Math.abs(d[i + 1] - except[1]) + Math.abs(d[i + 2] - except[2]) < 12) continue;
      const key = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let best = 0, bestCount = -1;
    for (const [key, count] of counts) if (count > bestCount) { best = key; bestCount = count; }
    return [best >> 16, (best >> 8) & 255, best & 255];
  }, [reading, box, except, PHONE.width]);
}

// How far the picture inside `box` moved from reading a to reading b (CSS pixels, searched up to
// `range` each way): the offset at which the two agree best.
async function imageShift(page, a, b, box, range) {
  return page.evaluate(async ([a, b, box, range, css]) => {
    const gray = async (b64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = css.width;
      c.height = css.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0, css.width, css.height);
      const d = g.getImageData(0, 0, css.width, css.height).data;
      const out = new Float32Array(css.width * css.height);
      for (let i = 0; i < out.length; i++) out[i] = d[i * 4] * 0.3 + d[i * 4 + 1] * 0.59 + d[i * 4 + 2] * 0.11;
      return out;
    };
    const A = await gray(a), B = await gray(b);
    let best = { dx: 0, dy: 0, cost: Infinity };
    for (let dy = -range; dy <= range; dy += 2) {
      for (let dx = -range; dx <= range; dx += 2) {
        let cost = 0, n = 0;
        for (let y = box.y; y < box.y + box.h; y += 3) {
          const yb = y + dy;
          if (yb < 0 || yb >= css.height) continue;
          for (let x = box.x; x < box.x + box.w; x += 3) {
            const xb = x + dx;
            if (xb < 0 || xb >= css.width) continue;
            cost += Math.abs(A[y * css.width + x] - B[yb * css.width + xb]);
            n++;
          }
        }
        if (n > 0 && cost / n < best.cost) best = { dx, dy, cost: cost / n };
      }
    }
    return best;
  }, [a, b, box, range, { width: PHONE.width, height: PHONE.height }]);
}

async function waitForChange(page, base, box, share, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await pixels(page);
    if ((await changedShare(page, base, now, box)) > share || Date.now() > end) return now;
    await wait(page, 500);
  }
}

async function colourAt(page, reading, x, y) {
  return page.evaluate(async ([b64, x, y, cssWidth]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const s = image.width / cssWidth;
    const d = g.getImageData(Math.round(x * s), Math.round(y * s), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [reading, x, y, PHONE.width]);
}

test('a one-finger drag opens the squares it passes; a drag from a tree to its tent links them; three tents win the board', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  const { square, squareBox, pitch } = await findEasyBoard2(page, board);

  // Line 1 holds no tent: one drag over it opens all four squares.
  const unknown = await colourAt(page, board, square(1, 1).x, square(1, 1).y);
  await fingers.move([square(1, 1)], [square(1, 4)], { steps: 12, stepMs: 40, page });
  await wait(page, 1500);
  const opened = await pixels(page);
  await shot(page, '05-line-opened-by-drag');
  const view = await findEasyBoard2(page, opened);
  for (let col = 1; col <= 4; col++) {
    const c = await colourAt(page, opened, view.square(1, col).x, view.square(1, col).y);
    assert.ok(distance(c, unknown) > 40, `square 1,${col} was opened (${c})`);
  }
  const lineBelow = await colourAt(page, opened, view.square(2, 2).x, view.square(2, 2).y);
  assert.ok(distance(lineBelow, unknown) < 10, `the line below was not touched (${lineBelow})`);

  // Two taps make a tent; then a drag from the tree beside it draws the link between them.
  const { square: at } = view;
  const tent = at(3, 4);
  await fingers.tap(tent.x, tent.y);
  await wait(page, 600);
  await fingers.tap(tent.x, tent.y);
  await wait(page, 600);
  const withTent = await pixels(page);
  // A link drag as a finger makes it: it rests on the tree, crosses to the tent at an easy pace
  // (together well over the half second after which a press on grass would pan), rests on the
  // tent and lifts.
  await fingers.move([at(3, 3)], [tent], { steps: 8, stepMs: 40, restFirstMs: 300, restLastMs: 300, page });
  await frames(page, 8);
  const linked = await pixels(page);
  await shot(page, '06-tree-linked-to-tent');
  const between = { x: at(3, 3).x + pitch * 0.25, y: at(3, 3).y - pitch * 0.15, w: pitch * 0.5, h: pitch * 0.3 };
  assert.ok((await changedShare(page, withTent, linked, between)) > 0.1, 'a link is drawn between the tree and the tent');

  for (const [line, col] of [[2, 1], [4, 2]]) {
    await fingers.tap(at(line, col).x, at(line, col).y);
    await wait(page, 600);
    await fingers.tap(at(line, col).x, at(line, col).y);
    await wait(page, 600);
  }
  // The won board goes back to the board list, where its tile gets its star.
  const below = { x: 0, y: 620, w: 412, h: 160 };
  const won = await waitForChange(page, linked, below, 0.2, 20000);
  await wait(page, 1500);
  await shot(page, '07-board-won');
  assert.ok((await changedShare(page, linked, won, below)) > 0.2, 'the board ended as won and the board list came back');
  assertNoErrors(page);
});

test('a two-finger pinch zooms the board and a two-finger move pans it', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  // INSANE board 1 (25 x 25) opens showing all of its squares, each some 14 CSS pixels wide.
  await openEasyBoard(page, fingers, 1, MENU_INSANE);
  const before = await pixels(page);
  await shot(page, '08-insane-board-1');
  // The colour of an unknown square: the commonest colour in the middle of the board.
  const unknown = await commonColour(page, before, { x: 100, y: 380, w: 200, h: 160 }, [0, 0, 0]);
  const start = await unknownSquares(page, before, unknown);
  assert.ok(start.widest > 5 && start.widest < 40, `one square is some 14 CSS pixels wide (${start.widest})`);

  await fingers.move([{ x: 190, y: 410 }, { x: 230, y: 440 }], [{ x: 110, y: 350 }, { x: 310, y: 500 }], { steps: 12, stepMs: 40, page });
  await wait(page, 800);
  const zoomed = await pixels(page);
  await shot(page, '09-pinched');
  const big = await unknownSquares(page, zoomed, unknown);
  assert.ok(big.widest > start.widest * 1.3, `the squares grew (${start.widest} -> ${big.widest} CSS pixels)`);

  // Zoomed in about the middle, the board reaches past every edge: a move up and left shows
  // more of its lower right.
  await wait(page, 1500);
  const settled = await pixels(page);
  await fingers.move([{ x: 200, y: 500 }, { x: 300, y: 540 }], [{ x: 140, y: 430 }, { x: 240, y: 470 }], { steps: 12, stepMs: 40, page });
  await wait(page, 1500);
  const panned = await pixels(page);
  await shot(page, '10-panned');
  const moved = await unknownSquares(page, panned, unknown);
  assert.ok(Math.abs(moved.widest - big.widest) <= Math.max(2, big.widest * 0.15), `a two-finger move keeps the zoom (${big.widest} -> ${moved.widest})`);
  const shift = await imageShift(page, settled, panned, { x: 100, y: 250, w: 200, h: 300 }, 120);
  assert.ok(shift.dx < -15 && shift.dy < -15, `the board followed the fingers up and left (${shift.dx}, ${shift.dy})`);
  assertNoErrors(page);
});

test('EASY board 1 opens on the tutorial\'s first panel', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  await openEasyBoard(page, fingers, 1);
  await wait(page, 1500);
  const panel = await pixels(page);
  await shot(page, '11-tutorial-first-panel');
  // The first panel: a white card over the dimmed board, with its text and a button.
  const card = await commonColour(page, panel, { x: 120, y: 260, w: 170, h: 60 }, [0, 0, 0]);
  assert.ok(card.every((c) => c > 235), `a white card covers the middle of the screen (${card})`);
  const dimmed = await colourAt(page, panel, 20, 850);
  assert.ok(dimmed[1] < 90, `the board behind the card is dimmed (${dimmed})`);
  assertNoErrors(page);
});

test('a failed download turns the loading bar into a message with a retry button that works', async () => {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.route('**/bivo-tents.wasm', (route) => route.abort('connectionreset'));
  await page.goto((await server()).url);
  await page.waitForFunction(() => window.bivoPage && window.bivoPage.state === 'failed', null, { timeout: 30000 });
  await shot(page, '12-download-failed');
  assert.match(await page.textContent('#message'), /could not be loaded/);
  assert.ok(await page.isVisible('#retry'), 'the retry button shows');
  assert.ok(!(await page.isVisible('#bar')), 'the loading bar is gone');

  await page.unroute('**/bivo-tents.wasm');
  await page.click('#retry');
  await waitForRunning(page);
  assert.ok(!(await page.isVisible('#screen')), 'the game replaced the message');
});

test('without IndexedDB the game plays on and says once that saves last only until the page closes', async () => {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.addInitScript(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('The user denied permission to access the database.', 'InvalidStateError');
    };
  });
  await openGame(browser.context, { reuse: page });
  await page.waitForSelector('#toast.shown', { timeout: 10000 });
  assert.match(await page.textContent('#toast'), /does not keep saves/);
  await shot(page, '13-no-indexeddb');
  const fingers = await Fingers.of(page);
  const menu = await pixels(page);
  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  assert.ok((await changedShare(page, menu, board, BOARD_BOX)) > 0.3, 'the board opened');
  assertNoErrors(page);
});
