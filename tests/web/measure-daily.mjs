// Time the browser build takes to make each weekday's daily board (docs/PERFORMANCE.md, "Daily
// boards"), in headless Chromium, on a built page:
//   node tests/web/measure-daily.mjs      (after bash scripts/web --build; BIVO_WEB_DIR to change)
// The board is made on the main thread when Play is tapped; the game logs how long that took
// ("Daily board 2027-01-17 made in 12.3 ms (335 attempts)"), and the whole frame that handled
// the tap is timed too (WebBackend times each frame: making the board, opening the match screen
// and drawing its first frame). The device clock is set to Sunday 2027-01-31: the week
// 2027-01-25 ... 31, and 2027-01-17, the Sunday of 2027 whose board takes the most attempts.
import { Fingers, launch, openGame, stopServer, wait, waitForRunning } from './browser.mjs';
import { DAILY_PLAY, dayCell, MENU_DAILY, setDeviceClock } from './daily.mjs';

const NOW = new Date('2027-01-31T12:00:00Z');
const dates = ['2027-01-25', '2027-01-26', '2027-01-27', '2027-01-28', '2027-01-29', '2027-01-30',
  '2027-01-31', '2027-01-17'];

const { context, close } = await launch();
await setDeviceClock(context, NOW);
const page = await openGame(context);
const fingers = await Fingers.of(page);
const made = [];
page.on('console', (message) => {
  const m = /Daily board (\S+) made in ([\d.]+) ms \((\d+) attempts\)/.exec(message.text());
  if (m) made.push({ date: m[1], ms: Number(m[2]), attempts: Number(m[3]) });
});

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
  const frame = await playFrame(date);
  const log = made.find((m) => m.date === date);
  const day = new Date(date + 'T00:00:00Z').toLocaleDateString('en-GB', { weekday: 'long', timeZone: 'UTC' });
  console.log(`${date} ${day}: board made in ${log ? log.ms.toFixed(1) : '?'} ms ` +
    `(${log ? log.attempts : '?'} attempts); the frame of the tap ${frame.toFixed(1)} ms`);
}
await close();
await stopServer();
