// Where the daily screen's and the statistics page's controls are on the phone's screen, and the
// daily boards pinned for three dates (tests/solver/daily_pinned_boards.txt, which the desktop's
// test reads too).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { PHONE, ROOT, wait } from './browser.mjs';
import { storedFile } from './play.mjs';

// The canvas is 1080 units wide on a phone held upright; its layout is placed from its centre.
const UNIT = PHONE.width / 1080;
const fromCentre = (x, y) => ({ x: PHONE.width / 2 + x * UNIT, y: PHONE.height / 2 - y * UNIT });

export const MENU_DAILY = fromCentre(-140, 210);
export const MENU_STATISTICS = fromCentre(290, 210);
export const DAILY_PLAY = fromCentre(0, -870);

// The calendar cell of a day of the month shown, Monday first: 124-unit cells, 134 apart.
export function dayCell(date) {
  const first = new Date(Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), 1));
  const index = ((first.getUTCDay() + 6) % 7) + date.getUTCDate() - 1;
  return fromCentre(-402 + (index % 7) * 134, 253 - Math.floor(index / 7) * 134);
}

export function pinnedDailyBoards() {
  return readFileSync(join(ROOT, 'tests/solver/daily_pinned_boards.txt'), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => ({ date: line.slice(0, 10), line: line.slice(11) }));
}

// Waits until the stored copy of a data-folder file satisfies `test`; returns its text.
export async function storedFileWhen(page, name, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const text = (await storedFile(page, name)) ?? '';
    if (test(text) || Date.now() > end) return text;
    await wait(page, 300);
  }
}

// Puts a file into the game's stored data folder before its first visit, as if an earlier visit
// had saved it: from a page of the same origin that runs no game (and, on a first visit, has no
// service worker yet), into the database the game's file system opens (IDBFS: version 21, one
// store of files indexed by their time).
export async function storeFileBeforeTheGame(page, url, name, text) {
  // That page would ask for a favicon the server does not have (a 404 in the console).
  await page.route('**/favicon.ico', (route) => route.fulfill({ status: 204, body: '' }));
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate(([path, contents]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const write = open.result.transaction('FILE_DATA', 'readwrite');
      write.objectStore('FILE_DATA').put({
        timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(contents),
      }, path);
      write.oncomplete = () => { open.result.close(); resolve(); };
      write.onerror = () => reject(write.error);
    };
  }), ['/data/' + name, text]);
  await page.unroute('**/favicon.ico');
}

// Sets the device clock of every page of the context to `date`, from which it runs on: Date.now
// (what the game's calendar clock and the file times read) moves by the same offset.
export async function setDeviceClock(context, date) {
  await context.addInitScript((target) => {
    const offset = target - Date.now();
    const realNow = Date.now.bind(Date);
    Date.now = () => realNow() + offset;
  }, date.getTime());
}
