// What the browser test and the page benchmark share: the page served from build/web by
// scripts/serve-web.py, Debian's chromium driven through puppeteer-core in a phone's viewport with
// touch, and the game's console lines to wait on.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { inflateSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The page's server on a free port of 127.0.0.1; resolves to { url, stop }.
export async function serve(dir = path.join(root, 'build/web')) {
  const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), '--port', '0', dir],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: server.stdout });
  const [line] = await Promise.race([
    once(lines, 'line'),
    once(server, 'exit').then(([code]) => { throw new Error(`the page's server stopped (${code})`); }),
  ]);
  const url = /http:\/\/\S+\//.exec(line)?.[0];
  if (!url) throw new Error(`the page's server said: ${line}`);
  return { url, stop: () => server.kill() };
}

// Debian's chromium, headless, with WebGL 2 on its software renderer. The sandbox cannot start as
// root (a CI machine), and only then is it switched off. Sound plays without a touch first unless
// `gesture` asks for a phone's rule.
export async function launch({ gesture = false } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (!gesture) args.push('--autoplay-policy=no-user-gesture-required');
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, args });
}

// A page in a fresh browser profile (its own storage) that keeps the game's console lines.
export async function openGame(browser, viewport = phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  const log = new GameLog();
  page.on('console', (message) => log.add(message.text()));
  page.on('pageerror', (error) => log.add(`page error: ${error.message}`));
  return { context, page, log };
}

// The game's lines, awaited by pattern from a mark on.
export class GameLog {
  lines = [];
  #waiters = [];
  add(line) {
    this.lines.push(line);
    if (process.env.SKYBLADE_SHOW_LOG) console.log(`  | ${line}`);
    this.#waiters = this.#waiters.filter((w) => !w.check());
  }
  mark() { return this.lines.length; }
  // The first line from `from` on that matches `pattern`, as its match; fails after `ms`.
  wait(pattern, { from = 0, ms = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          for (let i = from; i < this.lines.length; ++i) {
            const m = pattern.exec(this.lines[i]);
            if (m) { clearTimeout(waiter.timer); resolve(m); return true; }
          }
          return false;
        },
      };
      if (waiter.check()) return;
      waiter.timer = setTimeout(() => {
        this.#waiters = this.#waiters.filter((w) => w !== waiter);
        reject(new Error(`no line like ${pattern} within ${ms} ms; the last lines:\n  ${this.lines.slice(-8).join('\n  ')}`));
      }, ms);
      this.#waiters.push(waiter);
    });
  }
  // The trace lines ("frame 120: Level01 Playing, …, world 5c0e…, orbit angle 161.6, …") from `from` on.
  traces(from = 0) {
    return this.lines.slice(from).map((l) => /^frame (\d+): .*world ([0-9a-f]{16})(?:, orbit angle (-?[\d.]+))?/.exec(l))
      .filter(Boolean).map((m) => ({ frame: +m[1], world: m[2], angle: m[3] === undefined ? null : +m[3] }));
  }
}

// The distinct colours of a PNG screenshot (8-bit RGB or RGBA, not interlaced), each channel cut to 4
// bits: a blank or one-colour canvas has one or two.
export function colours(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), kind = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('an unexpected PNG layout');
    }
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const row = Buffer.alloc(stride), previous = Buffer.alloc(stride), seen = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x], a = x >= channels ? row[x - channels] : 0, b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[x] = (v + predictor) & 255;
    }
    for (let x = 0; x < stride; x += channels) seen.add((row[x] >> 4) << 8 | (row[x + 1] >> 4) << 4 | row[x + 2] >> 4);
    row.copy(previous);
  }
  return seen.size;
}
