// The daily board in the browser build: the three pinned dates give the same board lines as the
// desktop's test, and the daily button, the calendar with a streak and the statistics page in
// English, Portuguese and Spanish (pictures in build/web-test-shots/ to look at).
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  Fingers, launch, openGame, pixels, server, shot, stopServer, waitForRunning,
} from './browser.mjs';
import { assertNoErrors, settled, waitForChange } from './play.mjs';
import {
  DAILY_PLAY, dayCell, MENU_DAILY, MENU_STATISTICS, pinnedDailyBoards, setDeviceClock, storeFileBeforeTheGame,
  storedFileWhen,
} from './daily.mjs';

after(stopServer);

// The device clock of these tests starts on a Sunday, after all three pinned dates.
const NOW = new Date('2027-01-10T12:00:00Z');
const WHOLE = { x: 0, y: 0, w: 412, h: 915 };

test('the three pinned dates give the board lines of the desktop build', async () => {
  const browser = await launch();
  try {
    await setDeviceClock(browser.context, NOW);
    const page = await openGame(browser.context);
    const fingers = await Fingers.of(page);
    for (const pinned of pinnedDailyBoards()) {
      const menu = await pixels(page);
      await fingers.tap(MENU_DAILY.x, MENU_DAILY.y);
      await settled(page, WHOLE, { first: await waitForChange(page, menu, WHOLE, 0.2, 10000) });
      const cell = dayCell(new Date(pinned.date + 'T00:00:00Z'));
      const calendar = await pixels(page);
      await fingers.tap(cell.x, cell.y);
      // The date chosen is marked on the calendar.
      await settled(page, WHOLE, { first: await waitForChange(page, calendar, WHOLE, 0.001, 10000) });
      await fingers.tap(DAILY_PLAY.x, DAILY_PLAY.y);
      // Playing a date's board keeps it in generated_boards.txt, exactly as the game made it.
      const kept = await storedFileWhen(page, 'generated_boards.txt', (text) => text.includes(pinned.line));
      assert.ok(kept.split('\n').includes(pinned.line), `${pinned.date}: ${kept.split('\n').slice(-2)[0]} is not ${pinned.line}`);
      await page.reload();
      await waitForRunning(page);
    }
    assertNoErrors(page);
  } finally {
    await browser.close();
  }
});

for (const [locale, name] of [['en-US', 'en'], ['pt-BR', 'pt'], ['es-ES', 'es']]) {
  test(`the daily button, the calendar with a streak and the statistics page in ${name}`, async () => {
    const browser = await launch({ locale });
    try {
      await setDeviceClock(browser.context, NOW);
      // Three days running up to today, and a past day solved later.
      const page = await browser.context.newPage();
      const { url } = await server();
      await storeFileBeforeTheGame(page, url, 'daily_results.txt',
        'seen;2027-01-10;\n2027-01-05;300;0;\n2027-01-08;95;1;\n2027-01-09;120;1;\n2027-01-10;80;1;\n');
      await openGame(browser.context, { reuse: page });
      const fingers = await Fingers.of(page);
      const menu = await settled(page, WHOLE);
      await shot(page, `daily-01-main-menu-${name}`);
      await fingers.tap(MENU_DAILY.x, MENU_DAILY.y);
      const daily = await settled(page, WHOLE, { first: await waitForChange(page, menu, WHOLE, 0.2, 10000) });
      await shot(page, `daily-02-calendar-${name}`);
      await page.keyboard.press('Escape');
      await settled(page, WHOLE, { first: await waitForChange(page, daily, WHOLE, 0.2, 10000) });
      await fingers.tap(MENU_STATISTICS.x, MENU_STATISTICS.y);
      await settled(page, WHOLE, { first: await waitForChange(page, menu, WHOLE, 0.2, 10000) });
      await shot(page, `daily-03-statistics-${name}`);
      assertNoErrors(page);
    } finally {
      await browser.close();
    }
  });
}
