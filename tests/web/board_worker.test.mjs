// The board generator in the browser: the page's worker module makes, for each pinned seed, the
// very board line the desktop's board tool made, while the page's own thread stays free.
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, server, stopServer } from './browser.mjs';
import { makeBoards, pinnedBoards } from './board_worker.mjs';

let browser;
afterEach(async () => {
  await browser?.close();
  browser = null;
});
after(stopServer);

// A page of the game's own origin without the game: the worker is all that runs.
async function blankPage() {
  browser = await launch();
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const { url } = await server();
  await page.goto(`${url}files.json`);
  return page;
}

test('the worker makes the pinned boards of every difficulty, a 33 x 33 one among them', async () => {
  const page = await blankPage();
  const pinned = pinnedBoards();
  assert.ok(pinned.some(({ line }) => line.split(';')[2] === '33'));
  const made = await makeBoards(page, pinned.map(({ order }) => order));
  made.forEach(({ reply }, i) => assert.equal(reply, `o${pinned[i].line}`, pinned[i].order));
});

test('an order the generator cannot make comes back as its error', async () => {
  const page = await blankPage();
  const [tooLarge, broken] = await makeBoards(page, ['HARD;1;99;1', 'HUGE;1;-1;1']);
  assert.equal(tooLarge.reply, 'eGrid too large for line masks: 99');
  assert.equal(broken.reply, 'eBad board order: HUGE;1;-1;1');
});
