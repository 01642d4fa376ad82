// The board generator in headless Chromium (docs/PERFORMANCE.md), on a built page:
//   node tests/web/measure_boardgen.mjs      (after bash scripts/web --build; BIVO_WEB_DIR to change)
// - time per board in the page's worker module for each difficulty's largest size, over the
//   seeds of the native benchmark (bench/boardgen_bench.cpp, BM_LargestBoard);
// - the page's frames while the worker makes a 33 x 33 board: the game's own main-thread time
//   per frame and the time between animation frames, beside the same with the worker idle.
import { launch, openGame, server, stopServer, wait } from './browser.mjs';
import { makeBoards } from './board_worker.mjs';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];
const ms = (x) => (x >= 1000 ? `${(x / 1000).toFixed(2)} s` : `${x.toFixed(3)} ms`);

// Difficulty, a board number of its largest size, seeds (as BM_LargestBoard).
const LARGEST = [['EASY', 6, 64], ['MEDIUM', 24, 64], ['HARD', 25, 32], ['EXTREME', 6, 16], ['INSANE', 9, 10]];
const only = process.argv[2];

{
  const { context, close } = await launch();
  const page = context.pages()[0] || (await context.newPage());
  const { url } = await server();
  await page.goto(`${url}files.json`);
  for (const [diff, board, seeds] of LARGEST) {
    if (only && only !== diff) continue;
    const orders = Array.from({ length: seeds }, (_, i) => `${diff};${board};-1;${i + 1}`);
    const made = await makeBoards(page, orders);
    const times = made.map(({ ms: t }) => t);
    const size = made[0].reply.split(';')[2];
    console.log(`${diff} ${size} x ${size}: median ${ms(median(times))}, fastest ${ms(Math.min(...times))}, slowest ${ms(Math.max(...times))} over ${seeds} seeds`);
  }
  await close();
}

{
  const { context, close } = await launch();
  const page = await openGame(context);
  const record = () => page.evaluate(() => {
    Module.bivoFrameTimes.length = 0;
    window.bivoFrameGaps = [];
    let last = performance.now();
    const step = (now) => {
      window.bivoFrameGaps.push(now - last);
      last = now;
      if (window.bivoFrameGaps.length < 100000) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  const read = () => page.evaluate(() => ({ game: Module.bivoFrameTimes.slice(), gaps: window.bivoFrameGaps.slice(1) }));
  await makeBoards(page, ['EASY;2;-1;1']); // the worker started
  await wait(page, 1000);
  await record();
  await wait(page, 3000);
  const idle = await read();
  await record();
  const [{ ms: took }] = await makeBoards(page, ['INSANE;9;-1;1']);
  const busy = await read();
  for (const [name, { game, gaps }] of [['worker idle', idle], [`worker making a 33 x 33 board (${ms(took)})`, busy]]) {
    console.log(`main menu, ${name}: game's frame median ${ms(median(game))}, worst ${ms(Math.max(...game))}; between frames median ${ms(median(gaps))}, 99th percentile ${ms(quantile(gaps, 0.99))}, worst ${ms(Math.max(...gaps))} over ${gaps.length} frames`);
  }
  await close();
}
await stopServer();
