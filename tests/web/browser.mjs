// What the browser tests share: the static server, Debian's Chromium in a phone-sized window with
// touch, the console watch, screenshots, and touches sent through the DevTools protocol.
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';

const HERE = fileURLToPath(new URL('.', import.meta.url));
export const ROOT = resolve(HERE, '../..');
export const PAGE_DIR = process.env.BIVO_WEB_DIR || join(ROOT, 'build/web');
// Screenshots stay here for a person to look at.
export const SHOTS_DIR = process.env.BIVO_WEB_SHOTS || join(ROOT, 'build/web-test-shots');

// A phone held upright: 412 x 915 CSS pixels at 2.6 device pixels each.
export const PHONE = { width: 412, height: 915, scale: 2.6 };

// $BIVO_CHROMIUM, else chromium or chromium-browser on PATH.
export function findChromium() {
  if (process.env.BIVO_CHROMIUM) return process.env.BIVO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('No Chromium found: install Debian\'s chromium (bash scripts/install-deps) or set BIVO_CHROMIUM');
}

let sharedServer = null;
export async function server() {
  if (!sharedServer) sharedServer = await startServer({ root: PAGE_DIR, host: '127.0.0.1', port: 0 });
  return sharedServer;
}

// Stops the shared server (its open connections too), so the test process can end.
export async function stopServer() {
  if (!sharedServer) return;
  const { server: http } = sharedServer;
  sharedServer = null;
  http.closeAllConnections();
  await new Promise((done) => http.close(done));
}

// A fresh browser with an empty profile, or with `profile`, a folder of an earlier launch (kept:
// the caller removes it). Headless with SwiftShader's WebGL (software on the CPU): the page
// refuses to start without WebGL, like a phone's browser without it would.
// `locale` is the browser's language, which the game takes as the device's. `serviceWorkers:
// 'block'` keeps the page's requests in sight of page.route on every visit; `scale` sets the
// device pixels per CSS pixel (the measuring script draws at 1 to keep up with 60 Hz).
export async function launch({ profile: kept = null, locale = 'en-US', serviceWorkers = 'allow', scale = PHONE.scale } = {}) {
  const profile = kept || mkdtempSync(join(tmpdir(), 'bivo-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
  ];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: scale,
    hasTouch: true,
    isMobile: true,
    locale,
    serviceWorkers,
  });
  await context.addInitScript(pageHelpers);
  const close = async () => {
    await context.close().catch(() => {});
    if (!kept) rmSync(profile, { recursive: true, force: true });
  };
  return { context, close, profile };
}

// Opens the game in the context's page (from the shared server, or from `from`, the address of
// another) and waits for its first frame. Console errors and page errors are collected in
// `page.bivoErrors`.
export async function openGame(context, { reuse = null, query = '', from = null } = {}) {
  const page = reuse || context.pages()[0] || (await context.newPage());
  if (!page.bivoErrors) {
    page.bivoErrors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') page.bivoErrors.push(message.text());
    });
    page.on('pageerror', (err) => page.bivoErrors.push(String(err)));
  }
  const url = from || (await server()).url;
  await page.goto(url + query);
  await waitForRunning(page);
  return page;
}

export async function waitForRunning(page) {
  await page.waitForFunction(() => window.bivoPage && window.bivoPage.state !== 'loading', null, { timeout: 60000 });
  const state = await page.evaluate(() => window.bivoPage.state);
  if (state !== 'running') {
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    throw new Error(`the page did not start the game: ${text}`);
  }
}

export async function wait(page, ms) {
  await page.waitForTimeout(ms);
}

export async function shot(page, name) {
  mkdirSync(SHOTS_DIR, { recursive: true });
  const file = join(SHOTS_DIR, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// What every page of the tests' browser has before its own scripts run: bivoTest.decode(reading,
// width, height) turns a reading into the page's ImageData, at its own size or scaled to the
// given one.
function pageHelpers() {
  // The number of frames the game had drawn when each touch reached the page: the next frame
  // reads it.
  const touchFrames = [];
  for (const type of ['touchstart', 'touchend']) {
    window.addEventListener(type, () => touchFrames.push(window.Module ? Module.bivoFrameCount : 0), true);
  }
  window.bivoTest = {
    touchFrames,
    async decode(b64, width, height) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + b64;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = width || image.width;
      c.height = height || image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0, c.width, c.height);
      return g.getImageData(0, 0, c.width, c.height);
    },
  };
}

// A reading of the screen: a screenshot (PNG, base64). Readings are compared inside a page, which
// decodes them (bivoTest.decode); they outlive reloads.
export async function pixels(page) {
  return (await page.screenshot()).toString('base64');
}

// Share of the pixels inside a CSS-pixel box that differ clearly between two readings.
export async function changedShare(page, a, b, box) {
  return page.evaluate(async ([a, b, box, cssWidth]) => {
    const A = await bivoTest.decode(a), B = await bivoTest.decode(b);
    const s = A.width / cssWidth;
    const x0 = Math.round(box.x * s), y0 = Math.round(box.y * s);
    const x1 = Math.round((box.x + box.w) * s), y1 = Math.round((box.y + box.h) * s);
    let changed = 0, all = 0;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const i = (y * A.width + x) * 4;
        const d = Math.abs(A.data[i] - B.data[i]) + Math.abs(A.data[i + 1] - B.data[i + 1]) + Math.abs(A.data[i + 2] - B.data[i + 2]);
        if (d > 30) changed++;
        all++;
      }
    }
    return all ? changed / all : 0;
  }, [a, b, box, PHONE.width]);
}

// Real touch points through the DevTools protocol (Input.dispatchTouchEvent): what a phone's
// fingers send. Positions are CSS pixels.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
  }
  static async of(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }
  async send(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(x, y) {
    await this.send('touchStart', [{ x, y }]);
    await this.send('touchEnd', []);
  }
  // A tap on the board: the board counts a touch as a tap only when it ends within 0.3 s of game
  // time, and on a loaded machine a frame between the finger's start and its end can take longer
  // than that. So the game's frames are held while both halves are sent, and the next frame reads
  // them together, as a phone that keeps up does.
  async boardTap(page, x, y) {
    const before = await page.evaluate(() => {
      Module.bivoHoldFrames = true;
      return bivoTest.touchFrames.length;
    });
    try {
      await this.tap(x, y);
      // The page's listeners are passive, so the browser may answer the tap before they ran.
      await page.waitForFunction((n) => bivoTest.touchFrames.length >= n + 2, before, { timeout: 60000 });
    } finally {
      await page.evaluate(() => { Module.bivoHoldFrames = false; });
    }
    const held = await page.evaluate(() => Module.bivoFrameCount);
    await page.waitForFunction((f) => Module.bivoFrameCount > f, held, { timeout: 60000 });
  }
  // Moves the fingers from `from` to `to` (lists of points) in `steps` steps, `stepMs` apart.
  // `restFirstMs` and `restLastMs` keep them still where they landed and where they arrive, as
  // real fingers do before they set off and before they lift (these waits need `page`).
  async move(from, to, { steps = 10, stepMs = 30, release = true, page, restFirstMs = 0, restLastMs = 0 } = {}) {
    await this.send('touchStart', from);
    if (restFirstMs) await page.waitForTimeout(restFirstMs);
    for (let s = 1; s <= steps; s++) {
      const t = s / steps;
      await this.send('touchMove', from.map((p, i) => ({ x: p.x + (to[i].x - p.x) * t, y: p.y + (to[i].y - p.y) * t, id: i })));
      if (page) await page.waitForTimeout(stepMs);
    }
    if (restLastMs) await page.waitForTimeout(restLastMs);
    if (release) await this.send('touchEnd', []);
  }
}
