// The board generator in the browser: the page's worker module makes, for each pinned seed, the
// very board line the desktop's board tool made, while the page's own thread stays free; and the
// game's own BivoBoardMaker reaches it and hands the boards back (the probe page of
// tests/web/probe, built beside the page into build/web-probe).
import { after, afterEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../web/serve.mjs';
import { launch, PAGE_DIR, server, stopServer } from './browser.mjs';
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

test("the game's board maker hands the worker's boards back in the order asked", async () => {
  const probe = await startServer({ root: `${PAGE_DIR}-probe`, host: '127.0.0.1', port: 0 });
  try {
    browser = await launch();
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const pinned = pinnedBoards().filter(({ order }) => !order.startsWith('INSANE'));
    const wanted = [...pinned.map(({ order }) => order), 'HARD;1;99;1'];
    const query = wanted.map((order) => `order=${encodeURIComponent(order)}`).join('&');
    await page.goto(`${probe.url}probe.html?${query}`);
    await page.waitForFunction((n) => window.bivoProbe.length === n, wanted.length, { timeout: 120000 });
    const made = await page.evaluate(() => window.bivoProbe);
    assert.deepEqual(made.map(({ order }) => order), wanted);
    pinned.forEach(({ line }, i) => assert.deepEqual([made[i].line, made[i].error], [line, '']));
    assert.deepEqual(made.at(-1), { order: 'HARD;1;99;1', line: '', error: 'Grid too large for line masks: 99' });
  } finally {
    probe.server.closeAllConnections();
    await new Promise((done) => probe.server.close(done));
  }
});
