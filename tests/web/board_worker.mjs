// Boards asked of the page's worker module (bivo-worker.js) straight from the page's script, in
// the message form the game's own calls use: "BivoMakeBoard\0DIFF;board;size;seed" in, "o" and the
// board line (or "e" and an error) out.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT } from './browser.mjs';

// Makes each order in turn in the page's worker (started on first use); returns, for each, the
// board line and the milliseconds it took as the page saw it.
export async function makeBoards(page, orders) {
  return page.evaluate(async (list) => {
    if (!window.bivoBoardWorker) {
      const worker = new Worker('bivo-worker.js');
      const waiting = new Map();
      worker.onmessage = (message) => {
        const done = waiting.get(message.data.callbackId);
        if (!done || !message.data.finalResponse) return;
        waiting.delete(message.data.callbackId);
        done(new TextDecoder().decode(message.data.data));
      };
      let next = 0;
      window.bivoBoardWorker = (text) => new Promise((done) => {
        const callbackId = next++;
        waiting.set(callbackId, done);
        const data = new TextEncoder().encode(text);
        worker.postMessage({ funcName: 'bivo_run_background_job', callbackId, data }, [data.buffer]);
      });
      await window.bivoBoardWorker('BivoMakeBoard\0EASY;2;-1;1'); // started and compiled
    }
    const made = [];
    for (const order of list) {
      const start = performance.now();
      const reply = await window.bivoBoardWorker(`BivoMakeBoard\0${order}`);
      made.push({ reply, ms: performance.now() - start });
    }
    return made;
  }, orders);
}

// The pinned boards of tests/data/pinned_boards.txt that the game's own generator makes (the runs
// of the default version, v1; a run of another version names it last): { order:
// "DIFF;board;-1;seed", line }.
export function pinnedBoards() {
  const boards = [];
  let run = null;
  for (const text of readFileSync(join(ROOT, 'tests/data/pinned_boards.txt'), 'utf8').split('\n')) {
    const words = text.split(' ');
    if (words[0] === 'run') {
      run = (words[5] ?? 'v1') === 'v1' ? { seed: words[1], diff: words[2], next: Number(words[3]) } : null;
    } else if (words[0] === 'board' && run) {
      boards.push({ order: `${run.diff};${run.next++};-1;${run.seed}`, line: text.slice(6) });
    }
  }
  return boards;
}
