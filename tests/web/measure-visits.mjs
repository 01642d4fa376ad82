// What a player's visits cost and how fast the game draws, on a built page (docs/PERFORMANCE.md):
//   node tests/web/measure-visits.mjs      (after bash scripts/web --build; BIVO_WEB_DIR to change)
// - bytes of the bodies web/serve.mjs sends (gzip) on a first visit, until the offline copy is
//   kept and nothing more is asked for 2 s, and on a second visit (the same profile);
// - the game's frames a second on the main menu, beside the browser's animation frames a second
//   (headless Chromium aims at 60 a second; at one device pixel per CSS pixel SwiftShader keeps
//   up on a loaded machine).
import { rmSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../../web/serve.mjs';
import { launch, PAGE_DIR, waitForRunning } from './browser.mjs';

let served = 0;
let lastRequest = Date.now();
const { server, url } = await startServer({
  root: PAGE_DIR,
  log: (line) => {
    served += Number(line.split(' ').pop()) || 0;
    lastRequest = Date.now();
  },
});

async function quiet(ms) {
  while (Date.now() - lastRequest < ms) await new Promise((done) => setTimeout(done, 200));
}

async function visit(profile, first, scale) {
  const browser = await launch({ profile, scale });
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  served = 0;
  await page.goto(url);
  await waitForRunning(page);
  // Until the offline copy is kept (a page that does not say so: until its worker controls it).
  if (first) {
    await page.waitForFunction(() => ('offline' in window.bivoPage ? window.bivoPage.offline === 'kept'
      : navigator.serviceWorker.controller !== null), null, { timeout: 60000 });
  }
  await quiet(2000);
  const bytes = served;
  return { browser, page, bytes };
}

const profile = mkdtempSync(join(tmpdir(), 'bivo-chromium-'));
const one = await visit(profile, true);
await one.browser.close();
const two = await visit(profile, false, 1);
console.log(`bodies served on a first visit: ${(one.bytes / 1e6).toFixed(3)} MB; on a second visit: ${(two.bytes / 1e6).toFixed(3)} MB`);

const rates = await two.page.evaluate(() => new Promise((done) => {
  let game = 0, browser = 0;
  const previous = Module.bivoFrameDone;
  Module.bivoFrameDone = (ms) => { game++; previous(ms); };
  const tick = () => { browser++; if (performance.now() < end) requestAnimationFrame(tick); };
  const end = performance.now() + 5000;
  requestAnimationFrame(tick);
  setTimeout(() => done({ game: game / 5, browser: browser / 5 }), 5000);
}));
console.log(`main menu: the game draws ${rates.game.toFixed(1)} frames a second at ${rates.browser.toFixed(1)} animation frames a second`);
await two.browser.close();
rmSync(profile, { recursive: true, force: true });
server.closeAllConnections();
server.close();
