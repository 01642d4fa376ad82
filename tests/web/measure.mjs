// Speed figures of the web build in headless Chromium (docs/PERFORMANCE.md), on a built page:
//   node tests/web/measure.mjs            (after bash scripts/web --build; BIVO_WEB_DIR to change)
// - navigation to the first main-menu frame (fresh profile each time; median of 5 loads);
// - INSANE board 9 (33 x 33): the game's own main-thread time per idle frame and for the frame
//   that handles a tap (WebBackend times each frame; the browser's drawing is not in it);
// - bytes transferred for the whole first visit (page, module, data; as served by web/serve.mjs,
//   gzip).
import { Fingers, launch, openGame, stopServer, wait } from './browser.mjs';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
const ms = (x) => `${x.toFixed(2)} ms`;

const firstFrames = [];
let transferred = 0;
for (let i = 0; i < 5; i++) {
  const { context, close } = await launch();
  const page = context.pages()[0] || (await context.newPage());
  let bytes = 0;
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (sizes) bytes += sizes.responseBodySize + sizes.responseHeadersSize;
  });
  await openGame(context, { reuse: page });
  firstFrames.push(await page.evaluate(() => window.bivoPage.firstFrameMs));
  await wait(page, 500);
  if (i === 0) transferred = bytes;
  await close();
}
console.log(`first main-menu frame after navigation: median ${ms(median(firstFrames))} (${firstFrames.map((x) => x.toFixed(0)).join(', ')})`);
console.log(`transferred on a first visit: ${(transferred / 1e6).toFixed(2)} MB`);

const { context, close } = await launch();
const page = await openGame(context);
const fingers = await Fingers.of(page);
await fingers.tap(206, 732); // INSANE
await wait(page, 1500);
await fingers.tap(62, 324); // board 9: 33 x 33
await wait(page, 4000);
await page.evaluate(() => { Module.bivoFrameTimes.length = 0; });
await wait(page, 3000);
const idle = await page.evaluate(() => Module.bivoFrameTimes.slice());
console.log(`33 x 33 board, idle frame: median ${ms(median(idle))}, 95th percentile ${ms(quantile(idle, 0.95))} over ${idle.length} frames`);

const taps = [];
const points = [[150, 420], [200, 460], [250, 500], [180, 540], [230, 380], [160, 480], [260, 440]];
for (const [x, y] of points) {
  await page.evaluate(() => { Module.bivoFrameTimes.length = 0; });
  await fingers.tap(x, y);
  await wait(page, 700);
  const after = await page.evaluate(() => Module.bivoFrameTimes.slice());
  taps.push(Math.max(...after.slice(0, 4)));
}
console.log(`33 x 33 board, frame that handles a tap: median ${ms(median(taps))}, worst ${ms(Math.max(...taps))} over ${taps.length} taps`);
await close();
await stopServer();
