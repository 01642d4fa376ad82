// The web build in Debian's Chromium, held like a phone (412 x 915 CSS pixels, 2.6 device pixels
// each, touch), played with touch points sent through the DevTools protocol.
// Where the menus' buttons and EASY board 2's squares are: play.mjs.
import { after, afterEach, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  changedShare, Fingers, launch, openGame, pixels, PHONE, ROOT, server, shot, stopServer,
  waitForRunning,
} from './browser.mjs';
import {
  assertNoErrors, betweenTaps, BOARD_BOX, changedAndSettled, colourAt, distance, findEasyBoard2, hideUntilStored,
  gameFrames, MENU_EASY, MENU_INSANE, openEasyBoard, settled, storedFile, tapSquare12, waitForChange,
} from './play.mjs';

// Every test starts with a fresh browser profile: an empty IndexedDB, a first visit.
let browser;
beforeEach(async () => {
  browser = await launch();
});
afterEach(async () => {
  await browser?.close();
});
after(stopServer);

test('the main menu opens a board; a tap marks a square; hiding the page stores it; a reload keeps it', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  const menu = await pixels(page);
  await shot(page, '01-main-menu');

  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  await shot(page, '02-easy-board-2');
  assert.ok((await changedShare(page, menu, board, BOARD_BOX)) > 0.3, 'the board replaced the menu');

  // The first touch may re-frame the view (its line numbers go): squares are found again.
  const {
    tapped, view: after, marked: marked1, unknown: unknown1,
  } = await tapSquare12(page, fingers, board, '03-square-tapped');
  assert.ok(distance(marked1, unknown1) > 40, `the tapped square changed (${marked1} against ${unknown1})`);
  assert.ok(distance(unknown1, await colourAt(page, tapped, after.square(2, 2).x, after.square(2, 2).y)) < 10, 'squares not tapped stayed alike');

  // Saves come 10 s after a change; hiding the page saves at once.
  // A line of save_ongoing.txt: difficulty;board;seconds;squares;... (square 1,2 is the second).
  const marked = /^1;2;\d+;0[1-9]/m;
  assert.doesNotMatch((await storedFile(page, 'save_ongoing.txt')) ?? '', marked, 'the mark was not stored before the page was hidden');
  // A board is saved once it has been played for more than 5 s.
  assert.match(await hideUntilStored(page, 'save_ongoing.txt', (text) => marked.test(text)), marked, 'the marked board is in IndexedDB');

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
    const A = await bivoTest.decode(b64);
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
    const A = await bivoTest.decode(b64);
    const s = A.width / cssWidth;
    const x0 = Math.round(box.x * s), y0 = Math.round(box.y * s);
    const x1 = x0 + Math.round(box.w * s), y1 = y0 + Math.round(box.h * s);
    const counts = new Map();
    const d = A.data;
    for (let y = y0; y < y1; y++) {
      for (let x = x0 + (y % 4); x < x1; x += 4) {
        const i = (y * A.width + x) * 4;
        if (Math.abs(d[i] - except[0]) + Math.abs(d[i + 1] - except[1]) + Math.abs(d[i + 2] - except[2]) < 12) continue;
        const key = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
      }
    }
    let best = 0, bestCount = -1;
    for (const [key, count] of counts) if (count > bestCount) { best = key; bestCount = count; }
    return [best >> 16, (best >> 8) & 255, best & 255];
  }, [reading, box, except, PHONE.width]);
}

// How far the picture inside `box` moved from reading a to reading b (CSS pixels, searched up to
// `range` each way): the offset at which the two agree best.
async function imageShift(page, a, b, box, [low, high]) {
  return page.evaluate(async ([a, b, box, low, high, css]) => {
    const gray = async (b64) => {
      const d = (await bivoTest.decode(b64, css.width, css.height)).data;
      const out = new Float32Array(css.width * css.height);
      for (let i = 0; i < out.length; i++) out[i] = d[i * 4] * 0.3 + d[i * 4 + 1] * 0.59 + d[i * 4 + 2] * 0.11;
      return out;
    };
    const A = await gray(a), B = await gray(b);
    let best = { dx: 0, dy: 0, cost: Infinity };
    for (let dy = low; dy <= high; dy += 2) {
      for (let dx = low; dx <= high; dx += 2) {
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
  }, [a, b, box, low, high, { width: PHONE.width, height: PHONE.height }]);
}

// How long a WAV file of the game plays, in seconds, from its header and the size of its data.
function wavSeconds(file) {
  const wav = readFileSync(file);
  const channels = wav.readUInt16LE(22), rate = wav.readUInt32LE(24), bits = wav.readUInt16LE(34);
  for (let at = 12; at + 8 <= wav.length; at += 8 + wav.readUInt32LE(at + 4)) {
    if (wav.toString('latin1', at, at + 4) === 'data') return wav.readUInt32LE(at + 4) / (channels * (bits / 8)) / rate;
  }
  throw new Error(`${file} has no data chunk`);
}

test('a button sounds its clip through Web Audio, played on the browser\'s audio thread: the page makes no ScriptProcessorNode', async () => {
  // What the page asks of Web Audio, seen before any of its scripts run.
  await browser.context.addInitScript(() => {
    const seen = window.bivoAudioSeen = { processors: 0, started: [] };
    const context = (window.BaseAudioContext || window.AudioContext).prototype;
    const createScriptProcessor = context.createScriptProcessor;
    context.createScriptProcessor = function (...args) {
      seen.processors++;
      return createScriptProcessor.apply(this, args);
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      seen.started.push(this.buffer ? this.buffer.duration : -1);
      return start.apply(this, args);
    };
  });
  const page = await browser.context.newPage();
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') warnings.push(message.text());
  });
  await openGame(browser.context, { reuse: page });
  const fingers = await Fingers.of(page);
  await fingers.tap(MENU_EASY.x, MENU_EASY.y);
  await page.waitForFunction(() => window.bivoAudioSeen.started.length > 0 && Module.bivoAudio.context.state === 'running', null, { timeout: 60000 });
  const seen = await page.evaluate(() => window.bivoAudioSeen);
  const press = wavSeconds(join(ROOT, 'resources/Sounds/button_press.wav'));
  assert.ok(Math.abs(seen.started[0] - press) < 0.002, `the button's clip played whole (${seen.started[0]} s of ${press} s)`);
  assert.equal(seen.processors, 0, 'no ScriptProcessorNode');
  assert.deepEqual(warnings.filter((text) => /ScriptProcessor/i.test(text)), [], 'no warning about a ScriptProcessorNode');
  assertNoErrors(page);
});

test('a one-finger drag opens the squares it passes; a drag from a tree to its tent links them; three tents win the board', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  await openEasyBoard(page, fingers, 2);
  const board = await pixels(page);
  const { square, squareBox, pitch } = await findEasyBoard2(page, board);

  // Line 1 holds no tent: one drag over it opens all four squares.
  const unknown = await colourAt(page, board, square(1, 1).x, square(1, 1).y);
  await fingers.move([square(1, 1)], [square(1, 4)], { steps: 12, stepMs: 40, page });
  const opened = await changedAndSettled(page, board, BOARD_BOX);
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
  await fingers.boardTap(page, tent.x, tent.y);
  await betweenTaps(page);
  await fingers.boardTap(page, tent.x, tent.y);
  const withTent = await settled(page);
  // A link drag as a finger makes it: it rests on the tree, crosses to the tent at an easy pace
  // (together well over the half second after which a press on grass would pan), rests on the
  // tent and lifts.
  await fingers.move([at(3, 3)], [tent], { steps: 8, stepMs: 40, restFirstMs: 300, restLastMs: 300, page });
  const linked = await settled(page);
  await shot(page, '06-tree-linked-to-tent');
  const between = { x: at(3, 3).x + pitch * 0.25, y: at(3, 3).y - pitch * 0.15, w: pitch * 0.5, h: pitch * 0.3 };
  assert.ok((await changedShare(page, withTent, linked, between)) > 0.1, 'a link is drawn between the tree and the tent');

  for (const [line, col] of [[2, 1], [4, 2]]) {
    await fingers.boardTap(page, at(line, col).x, at(line, col).y);
    await betweenTaps(page);
    await fingers.boardTap(page, at(line, col).x, at(line, col).y);
    await betweenTaps(page);
  }
  // The won board goes back to the board list, where its tile gets its star.
  const below = { x: 0, y: 620, w: 412, h: 160 };
  const won = await waitForChange(page, linked, below, 0.2, 20000);
  await shot(page, '07-board-won');
  assert.ok((await changedShare(page, linked, won, below)) > 0.2, 'the board ended as won and the board list came back');
  assertNoErrors(page);
});

test('a two-finger pinch zooms the board and a two-finger move pans it', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  // INSANE board 1 (25 x 25) opens on a part of it, its squares a comfortable tap (128 of the
  // canvas's 1080 units: some 49 CSS pixels wide); a pinch can make them more than twice that.
  await openEasyBoard(page, fingers, 1, MENU_INSANE);
  const before = await pixels(page);
  await shot(page, '08-insane-board-1');
  // The colour of an unknown square: the commonest colour in the middle of the board.
  const unknown = await commonColour(page, before, { x: 100, y: 380, w: 200, h: 160 }, [0, 0, 0]);
  const start = await unknownSquares(page, before, unknown);
  assert.ok(start.widest > 35 && start.widest < 65, `one square is some 49 CSS pixels wide (${start.widest})`);

  await fingers.move([{ x: 190, y: 410 }, { x: 230, y: 440 }], [{ x: 110, y: 350 }, { x: 310, y: 500 }], { steps: 12, stepMs: 40, page });
  const zoomed = await settled(page);
  await shot(page, '09-pinched');
  const big = await unknownSquares(page, zoomed, unknown);
  assert.ok(big.widest > start.widest * 1.3, `the squares grew (${start.widest} -> ${big.widest} CSS pixels)`);

  // Zoomed in about the middle, the board reaches past every edge: a move up and left shows
  // more of its lower right.
  // The fingers lift once the game has drawn them where they stopped.
  await fingers.move([{ x: 200, y: 500 }, { x: 300, y: 540 }], [{ x: 140, y: 430 }, { x: 240, y: 470 }], { steps: 12, stepMs: 40, page, release: false });
  await gameFrames(page, 3);
  await fingers.send('touchEnd', []);
  const panned = await settled(page);
  await shot(page, '10-panned');
  const moved = await unknownSquares(page, panned, unknown);
  assert.ok(Math.abs(moved.widest - big.widest) <= Math.max(2, big.widest * 0.15), `a two-finger move keeps the zoom (${big.widest} -> ${moved.widest})`);
  // The squares repeat every square's width (some 114 CSS pixels at this zoom), so the shift is
  // looked for in a window narrower than that, from a little against the fingers' way to well
  // past it: a shift of 114 more or less would look the same.
  const shift = await imageShift(page, zoomed, panned, { x: 100, y: 250, w: 200, h: 300 }, [-100, 12]);
  assert.ok(shift.dx < -15 && shift.dy < -15, `the board followed the fingers up and left (${shift.dx}, ${shift.dy})`);
  assertNoErrors(page);
});

test('EASY board 1 opens on the tutorial\'s first panel', async () => {
  const page = await openGame(browser.context);
  const fingers = await Fingers.of(page);
  await openEasyBoard(page, fingers, 1);
  // The first panel: a white card over the dimmed board, with its text and a button. It may come
  // a moment after the board.
  const cardBox = { x: 120, y: 260, w: 170, h: 60 };
  const end = Date.now() + 30000;
  let panel, card;
  do {
    panel = await settled(page);
    card = await commonColour(page, panel, cardBox, [0, 0, 0]);
  } while (!card.every((c) => c > 235) && Date.now() < end);
  await shot(page, '11-tutorial-first-panel');
  assert.ok(card.every((c) => c > 235), `a white card covers the middle of the screen (${card})`);
  const dimmed = await colourAt(page, panel, 20, 850);
  assert.ok(dimmed[1] < 90, `the board behind the card is dimmed (${dimmed})`);
  assertNoErrors(page);
});

test('a failed download, or a file that is not the one of the build (a host half way through a deploy), turns the loading bar into a message with a retry button that works', async () => {
  // Every start loads from the server: no offline copy answers instead.
  await browser.close();
  browser = await launch({ serviceWorkers: 'block' });
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const { url } = await server();
  const data = Buffer.from(await (await fetch(url + 'bivo-tents.data')).arrayBuffer());
  data[data.length >> 1] ^= 1;
  const faults = [
    { file: '**/bivo-tents.wasm', answer: (route) => route.abort('connectionreset'), shotName: '12-download-failed' },
    { file: '**/bivo-tents.data', answer: (route) => route.fulfill({ body: data }), shotName: '12-file-of-another-build' },
  ];
  for (const { file, answer, shotName } of faults) {
    await page.route(file, answer);
    await page.goto(url);
    await page.waitForFunction(() => window.bivoPage && window.bivoPage.state === 'failed', null, { timeout: 30000 });
    await shot(page, shotName);
    assert.match(await page.textContent('#message'), /could not be loaded/, file);
    assert.ok(await page.isVisible('#retry'), 'the retry button shows');
    assert.ok(!(await page.isVisible('#bar')), 'the loading bar is gone');

    await page.unroute(file);
    await page.click('#retry');
    await waitForRunning(page);
    assert.ok(!(await page.isVisible('#screen')), 'the game replaced the message');
  }
});

test('a module that throws while it starts, before its first frame, shows the message with a retry button that works', async () => {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  // The module's start calls into something that is not there, as a module of another build
  // would; the build's manifest names that module.
  const { url } = await server();
  const body = (await (await fetch(url + 'bivo-tents.js')).text()) +
    '\nModule.preRun.push(function () { var missing; missing.apply(null, []); });\n';
  await page.route('**/bivo-tents.js', (route) => route.fulfill({ body, contentType: 'text/javascript' }));
  await page.route('**/files.json*', async (route) => {
    const manifest = await (await route.fetch()).json();
    manifest.files['bivo-tents.js'].sha256 = createHash('sha256').update(body).digest('hex');
    await route.fulfill({ json: manifest });
  });
  await page.goto(url);
  await page.waitForFunction(() => window.bivoPage && window.bivoPage.state === 'failed', null, { timeout: 60000 });
  await shot(page, '19-start-threw');
  assert.match(await page.textContent('#message'), /could not be loaded/);
  assert.ok(await page.isVisible('#retry'), 'the retry button shows');
  assert.match((await page.evaluate(() => window.bivoPage.errors)).join(' '), /apply/, 'the error is the one the module threw');

  await page.unroute('**/bivo-tents.js');
  await page.unroute('**/files.json*');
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
