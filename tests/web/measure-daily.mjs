// Time the browser build takes to make each weekday's daily board (docs/PERFORMANCE.md, "Daily
// boards"), in headless Chromium, on a built page:
//   node tests/web/measure-daily.mjs      (after bash scripts/web --build; BIVO_WEB_DIR to change)
// The board is made on the main thread in the frame that handles the Play button: that frame's
// time (WebBackend times each frame) is measured for the first Play of a date, which makes the
// board, and for a second Play after a reload, which finds it kept; the difference is the
// making. The device clock is set to Sunday 2027-01-31: the week 2027-01-25 ... 31, and
// 2027-01-17, the Sunday of 2027 whose board takes the most attempts.
import { Fingers, launch, openGame, stopServer, wait, waitForRunning } from './browser.mjs';
import { DAILY_PLAY, dayCell, MENU_DAILY, setDeviceClock } from './daily.mjs';

const NOW = new Date('2027-01-31T12:00:00Z');
const dates = ['2027-01-25', '2027-01-26', '2027-01-27', '2027-01-28', '2027-01-29', '2027-01-30',
  '2027-01-31', '2027-01-17'];

const { context, close } = await launch();
await setDeviceClock(context, NOW);
const page = await openGame(context);
const fingers = await Fingers.of(page);

async function playFrame(date) {
  await fingers.tap(MENU_DAILY.x, MENU_DAILY.y);
  await wait(page, 1500);
  const cell = dayCell(new Date(date + 'T00:00:00Z'));
  await fingers.tap(cell.x, cell.y);
  await wait(page, 700);
  await page.evaluate(() => { Module.bivoFrameTimes.length = 0; });
  await fingers.tap(DAILY_PLAY.x, DAILY_PLAY.y);
  await wait(page, 2500);
  const times = await page.evaluate(() => Module.bivoFrameTimes.slice());
  await page.reload();
  await waitForRunning(page);
  return Math.max(...times);
}

for (const date of dates) {
  const making = await playFrame(date);
  const kept = await playFrame(date);
  const day = new Date(date + 'T00:00:00Z').toLocaleDateString('en-GB', { weekday: 'long', timeZone: 'UTC' });
  console.log(`${date} ${day}: Play frame ${making.toFixed(1)} ms making the board, ` +
    `${kept.toFixed(1)} ms with it kept: making it ${(making - kept).toFixed(1)} ms`);
}
await close();
await stopServer();
