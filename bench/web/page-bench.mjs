// The page's size and speed in Debian's chromium on a phone-sized screen:
//   - what the page downloads, each file gzipped as a server would send it;
//   - the time from navigation to the first frame drawn (the best of three fresh loads);
//   - the game's own work a frame (simulation, not the browser's drawing) over the first 1,000 frames
//     of the bot's play, as the page measures it, beside the drawing's: frames of 1/60 s, as the
//     headless runner plays them, to compare with build/release/headless_bench's BM_HeadlessFrame;
//     The page plays a frame every 1/60 s and waits between them; the same frames played one after
//     another, with no wait, are timed too, under Node (whose engine runs the page's WebAssembly):
//     build/web/opening-bench.js, to compare with headless_bench's BM_OpeningFrames/0 (BM_OpeningFrames/1
//     plays them natively at the page's pace);
//   - the heap over 10,000 frames of the bot's play, every 1,000 frames (flat: no growth).
// The frames are played at one device pixel a CSS pixel: the software renderer fills four times fewer
// pixels, and the game's own work, which is what is measured, is the same.
// Usage: node bench/web/page-bench.mjs [--frames N]   (the page built in build/web)
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openGame, phone, root, serve } from '../../tests/web/page.mjs';

const frames = +(process.argv[process.argv.indexOf('--frames') + 1] || 0) || 10000;
const dir = path.join(root, 'build/web');
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

console.log('Download (gzipped):');
let total = 0;
for (const file of ['skyblade.wasm', 'skyblade.js', 'skyblade.data', 'index.html', 'sw.js', 'manifest.webmanifest',
                    'icons/icon-192.png']) {
  const bytes = readFileSync(path.join(dir, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`  ${file.padEnd(22)} ${kb(packed).padStart(8)}  (${kb(statSync(path.join(dir, file)).size)} as built)`);
}
console.log(`  ${'everything'.padEnd(22)} ${kb(total).padStart(8)}  (target: at most 1536 KB)`);

const server = await serve();
const browser = await launch();
try {
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const game = await openGame(browser);
    await game.page.goto(server.url);
    firsts.push(+(await game.log.wait(/^first frame drawn at (\d+) ms$/, { ms: 60000 }))[1]);
    await game.context.close();
  }
  console.log(`First frame after navigation: ${Math.min(...firsts)} ms (loads: ${firsts.join(', ')} ms; target: 1500 ms)`);

  const game = await openGame(browser, { ...phone, deviceScaleFactor: 1 });
  await game.page.goto(`${server.url}?bot&seed=1&mute&stats`);
  const heap = [];
  for (let at = 1000; at <= frames; at += 1000) {
    const m = await game.log.wait(new RegExp(`^stats at frame ${at}: game ([\\d.]+) ms a frame \\(median ([\\d.]+)\\), drawing ([\\d.]+) ms a frame, heap (\\d+) bytes in use of (\\d+)`),
                                  { ms: 900000 });
    if (at === 1000) {
      console.log(`Frames 1 to 1000 of the bot's play (1/60 s each): the game ${m[1]} ms a frame (median ${m[2]} ms), ` +
                  `the drawing ${m[3]} ms a frame`);
      // Chromium reads its clock to 0.1 ms in a page that is not cross-origin isolated.
      if (!(await game.page.evaluate(() => crossOriginIsolated))) console.log('  (the page was not cross-origin isolated: its clock reads to 0.1 ms)');
    }
    heap.push({ at, used: +m[4], size: +m[5] });
  }
  console.log('Heap in use (heap size) every 1000 frames:');
  for (const h of heap) console.log(`  frame ${String(h.at).padStart(5)}: ${kb(h.used).padStart(8)} (${kb(h.size)})`);
  const growth = heap.at(-1).used - heap[0].used;
  console.log(`  from frame ${heap[0].at} to ${heap.at(-1).at}: ${growth >= 0 ? '+' : ''}${kb(growth)}`);
  await game.context.close();

  console.log('The same frames one after another under Node (the first run pays for compiling):');
  const loop = execFileSync(process.execPath, ['--no-experimental-fetch', path.join(dir, 'opening-bench.js'),
                                               path.join(root, 'data')], { encoding: 'utf8' });
  for (const line of loop.trim().split('\n')) console.log(`  ${line}`);
} finally {
  await browser.close();
  server.stop();
}
