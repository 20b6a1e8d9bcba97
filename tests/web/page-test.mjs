// The game's page in Debian's chromium, on a phone-sized screen with touch: what a player does on a
// phone, checked through what the page shows and the lines the game writes to its console.
// Usage: node tests/web/page-test.mjs [OUTPUT_DIR]   (the page built in build/web; screenshots go to
// OUTPUT_DIR, build/web-test by default)
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { colours, launch, openGame, phone, root, serve } from './page.mjs';

const out = path.resolve(process.argv[2] ?? path.join(root, 'build/web-test'));
mkdirSync(out, { recursive: true });
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const shot = (page, name) => page.screenshot({ path: path.join(out, `${name}.png`) });
const centre = { x: phone.width / 2, y: phone.height / 2 };

// A quick tap: down and up again at once, most often between two of the game's frames.
async function tap(page, at = centre) {
  await page.touchscreen.touchStart(at.x, at.y);
  await page.touchscreen.touchEnd();
}

// The page's visibility as the browser would change it for a tab put behind another.
function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

describe('level 1 played by touch', () => {
  let game;
  before(async () => {
    game = await openGame(browser);
    await game.page.goto(`${server.url}?trace&seed=1`);
  });
  after(() => game.context.close());

  it('draws its first frame on a canvas as large as the screen in device pixels', async () => {
    const size = await game.log.wait(/^Skyblade: .*, (\d+)x(\d+) pixels$/);
    assert.deepEqual([+size[1], +size[2]], [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor]);
    await game.log.wait(/^first frame drawn/);
    await game.log.wait(/^state at frame \d+: Level01 Before$/);
    await new Promise((r) => setTimeout(r, 500));  // the title's fade
    const picture = await shot(game.page, 'first-frame');
    assert.ok(colours(picture) > 30, 'the first frame has the scene in it, not a blank canvas');
    assert.equal(await game.page.$eval('#status', (s) => s.hidden), true, 'the loading line is gone');
  });

  it('starts the level on two taps', async () => {
    const mark = game.log.mark();
    await tap(game.page);
    await game.log.wait(/^state at frame \d+: Level01 PreStart$/, { from: mark });
    await tap(game.page);
    await game.log.wait(/^state at frame \d+: Level01 Playing$/, { from: mark });
  });

  it('pauses while the tab is hidden and plays on at a tap on Resume once it is shown', async () => {
    const { page, log } = game;
    await setHidden(page, true);
    const paused = log.mark();
    await log.wait(/^paused at frame/, { from: paused });
    await new Promise((r) => setTimeout(r, 1500));
    const frozen = log.traces(paused).slice(1);  // from the first whole frame of the pause on
    assert.ok(frozen.length >= 2, 'frames still come (the page is drawn) while paused');
    assert.equal(new Set(frozen.map((t) => t.world)).size, 1, 'the world stands still while hidden');
    await setHidden(page, false);
    const shown = log.mark();
    await new Promise((r) => setTimeout(r, 1000));
    const waiting = log.traces(shown);
    assert.equal(new Set(waiting.map((t) => t.world)).size, 1, 'shown again, the pause waits for a tap');
    const resumed = log.mark();
    await tap(page);  // Resume sits in the middle of the screen
    await log.wait(/^resumed at frame/, { from: resumed });
    await new Promise((r) => setTimeout(r, 1500));
    const moving = log.traces(resumed);
    assert.ok(new Set(moving.map((t) => t.world)).size > 1, 'the world moves again once shown');
  });

  it('fits the canvas to a screen that changes size, in device pixels', async () => {
    const { page } = game;
    const canvas = () => page.$eval('#canvas', (c) => [c.width, c.height]);
    for (const size of [{ width: 360, height: 640 }, { width: phone.width, height: phone.height }]) {
      await page.setViewport({ ...phone, ...size });
      const wanted = [size.width * phone.deviceScaleFactor, size.height * phone.deviceScaleFactor];
      for (let i = 0; i < 40 && String(await canvas()) !== String(wanted); ++i) await new Promise((r) => setTimeout(r, 50));
      assert.deepEqual(await canvas(), wanted);
    }
  });
});

describe('the fighter steered by touch', () => {
  let game;
  before(async () => {
    game = await openGame(browser);
    await game.page.goto(`${server.url}?trace&seed=1`);
    await game.log.wait(/^state at frame \d+: Level01 Before$/);
  });
  after(() => game.context.close());

  it('moves round its orbit while a finger drags sideways', async () => {
    const { page, log } = game;
    const mark = log.mark();
    await tap(page);
    await log.wait(/^state at frame \d+: Level01 PreStart$/, { from: mark });
    // The fighter settles on its orbit in the intro; the finger that starts play holds it there.
    await log.wait(/orbit angle/, { from: mark, ms: 20000 });
    const held = log.mark();
    await page.touchscreen.touchStart(centre.x, centre.y);
    await log.wait(/^state at frame \d+: Level01 Playing$/, { from: held });
    const first = log.traces(held).findLast((t) => t.angle !== null).angle;
    const dragged = log.mark();
    for (let step = 1; step <= 8; ++step) await page.touchscreen.touchMove(centre.x + step * 15, centre.y);
    const turned = () => log.traces(dragged).some((t) => t.angle !== null && Math.abs(t.angle - first) > 3);
    for (let i = 0; i < 100 && !turned(); ++i) await new Promise((r) => setTimeout(r, 50));
    await shot(page, 'drag');
    await page.touchscreen.touchEnd();
    const angles = log.traces(dragged).map((t) => t.angle).filter((a) => a !== null);
    assert.ok(turned(), `the orbit angle went from ${first} to ${angles.at(-1)}`);
  });
});

describe('level 1 played by the bot', () => {
  let game;
  before(async () => {
    game = await openGame(browser);
    // The phone's buzzer, written down instead of felt.
    await game.page.evaluateOnNewDocument(() => {
      window.buzzes = [];
      navigator.vibrate = (ms) => window.buzzes.push(ms) > 0;
    });
    await game.page.goto(`${server.url}?bot&seed=1`);
  });
  after(() => game.context.close());

  it('wins level 1, the phone buzzing briefly for each strike that lands', async () => {
    await game.log.wait(/^state at frame \d+: Level01 Playing$/);
    const mark = game.log.mark();
    await game.log.wait(/^state at frame \d+: Level01 Win$/, { from: mark, ms: 120000 });
    await shot(game.page, 'win');
    await game.log.wait(/^saves stored$/, { from: mark });
    const buzzes = await game.page.evaluate(() => window.buzzes);
    assert.ok(buzzes.includes(25), `a landed strike buzzes for 25 ms (buzzes: ${buzzes})`);
    assert.ok(buzzes.every((ms) => ms === 25 || ms === 180), `only the two buzzes (buzzes: ${buzzes})`);
  });

  it('keeps the win across a reload: the next level starts', async () => {
    const mark = game.log.mark();
    await game.page.goto(server.url);  // the same profile, the bot gone
    const first = await game.log.wait(/^state at frame \d+: (Level\d+) /, { from: mark });
    assert.equal(first[1], 'Level02');
    await new Promise((r) => setTimeout(r, 800));
    await shot(game.page, 'after-reload');
  });
});

describe('sound under a phone browser\'s rule', () => {
  it('waits for the first touch, then plays', async () => {
    const strict = await launch({ gesture: true });
    try {
      const game = await openGame(strict);
      await game.page.goto(server.url);
      await game.log.wait(/^state at frame \d+: Level01 Before$/);
      const state = () => game.page.evaluate(() => window.Module.SDL2?.audioContext?.state);
      assert.equal(await state(), 'suspended', 'no sound before a touch');
      await tap(game.page);
      for (let i = 0; i < 40 && (await state()) !== 'running'; ++i) await new Promise((r) => setTimeout(r, 50));
      assert.equal(await state(), 'running', 'the sound starts with the first touch');
    } finally {
      await strict.close();
    }
  });

  it('is still with ?mute, and so is the buzzer', async () => {
    const game = await openGame(browser);
    await game.page.evaluateOnNewDocument(() => {
      window.buzzes = [];
      navigator.vibrate = (ms) => window.buzzes.push(ms) > 0;
    });
    await game.page.goto(`${server.url}?bot&seed=1&mute`);
    await game.log.wait(/^state at frame \d+: Level01 Win$/, { ms: 120000 });
    assert.deepEqual(await game.page.evaluate(() => window.buzzes), []);
    await game.context.close();
  });
});

describe('the page added to a home screen', () => {
  it('has a manifest with the icons an install needs', async () => {
    const manifest = await (await fetch(new URL('manifest.webmanifest', server.url))).json();
    assert.equal(manifest.orientation, 'portrait');
    for (const size of ['192x192', '512x512']) {
      const icon = manifest.icons.find((i) => i.sizes === size);
      assert.ok(icon, `an icon of ${size}`);
      const response = await fetch(new URL(icon.src, server.url));
      assert.equal(response.headers.get('content-type'), 'image/png');
    }
    const wasm = await fetch(new URL('skyblade.wasm', server.url));
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  });

  it('plays offline once it has been opened', async () => {
    const game = await openGame(browser);
    await game.page.goto(server.url);
    await game.log.wait(/^first frame drawn/);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.setOfflineMode(true);
    const mark = game.log.mark();
    await game.page.reload();
    await game.log.wait(/^first frame drawn/, { from: mark });
    await game.page.setOfflineMode(false);
    await game.context.close();
  });
});

describe('a browser without WebGL 2', () => {
  it('says why the game cannot start instead of a blank page', async () => {
    const game = await openGame(browser);
    await game.page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await game.page.goto(server.url);
    await new Promise((r) => setTimeout(r, 1000));
    const status = await game.page.$eval('#status', (s) => s.textContent);
    assert.match(status, /WebGL 2/);
    assert.ok(!game.log.lines.some((l) => /^first frame drawn/.test(l)), 'the game was not started');
    await shot(game.page, 'no-webgl2');
    await game.context.close();
  });
});
