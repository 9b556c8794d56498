// What the browser tests share: the page served on 127.0.0.1, Debian's
// Chromium driven by puppeteer-core, the canvas's pixels and the game's
// state read from the page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../../hosts/web/serve.mjs';

// NODE_MODULES: the folder puppeteer-core was installed into.
const require = createRequire(path.resolve(process.env.NODE_MODULES || 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// site: the built page; extra: more URL prefixes to folders.
export async function startServer(site, extra = {}, options = {}) {
  return serve({ '/': site, ...extra }, options);
}

export async function launch() {
  const args = ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--disable-gpu',
    '--enable-unsafe-swiftshader', '--use-gl=swiftshader'];
  return puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 600000 });
}

// Opens url in a new page (of its own context unless one is given) (a fresh profile: no stored
// records) and waits for the game's first frame.
// setup: a function the page runs before its own scripts.
export async function openGame(browser, url, { viewport, touch = false, context, setup } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  if (setup) await page.evaluateOnNewDocument(setup);
  if (viewport) await page.setViewport(viewport);
  if (touch) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    page.cdp = cdp;
  }
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('console', (m) => { if (process.env.ALLCONSOLE || m.type() === 'error') console.error('page console:', m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.golfFrames > 0, { timeout: 60000 });
  return page;
}

// The game's state the page can see.
export async function frames(page) { return page.evaluate(() => Module.golfFrames); }

// Waits until the game has drawn no frame for ms, at most for limit ms;
// false when it never held still.
export async function settle(page, ms = 600, limit = 15000) {
  let last = await frames(page);
  for (let waited = 0; waited < limit; waited += ms) {
    await new Promise((r) => setTimeout(r, ms));
    const now = await frames(page);
    if (now === last) return true;
    last = now;
  }
  return false;
}

// The canvas's pixels as RGBA bytes, with its size.
export async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = Module.canvas;
    const d = Module.golfContext.getImageData(0, 0, c.width, c.height);
    return { width: c.width, height: c.height, data: Array.from(d.data) };
  });
}

// Saves the canvas as a PNG file (the browser encodes it).
export async function saveCanvas(page, file) {
  const url = await page.evaluate(() => Module.canvas.toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

// The page as the player sees it (what a screenshot of the phone shows).
export async function savePage(page, file) {
  await page.screenshot({ path: file });
}

// A touch through the DevTools protocol at CSS pixels of the page.
export async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], i) => ({ x, y, id: i })) });
}

// The CSS position of game pixel (x, y).
export async function cssOf(page, x, y) {
  return page.evaluate((gx, gy) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return [r.left + (gx + 0.5) * r.width / c.width, r.top + (gy + 0.5) * r.height / c.height];
  }, x, y);
}

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
export function finish() {
  if (failures) {
    console.error(`${failures} check(s) failed`);
    process.exit(1);
  }
}

// The native headless screenshots of script (lines of "at MS ...") at
// width x height, decoded by the page later: written into folder.
export function nativeShots(golf, script, width, height, folder) {
  fs.mkdirSync(folder, { recursive: true });
  const file = path.join(folder, 'script.txt');
  fs.writeFileSync(file, script.join('\n') + '\n');
  const prefs = fs.mkdtempSync(path.join(folder, 'prefs-'));
  execFileSync(golf, ['--headless', '--size', `${width}x${height}`, '--script', file, '--shots', folder,
    '--prefs', prefs], { stdio: ['ignore', 'ignore', 'inherit'] });
}

// How many pixels of the canvas (or of the page's kept screenshot shot)
// differ from the PNG at src (-1: another size or no such screenshot),
// outside the rectangle [x0, y0, x1, y1] of skip.
export async function differsFrom(page, src, skip = [0, 0, 0, 0], shot = null) {
  return page.evaluate(async (url, [x0, y0, x1, y1], shotName) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const want = ctx.getImageData(0, 0, c.width, c.height).data;
    const got = shotName ? Module.golfShots[shotName] : Module.golfContext.getImageData(0, 0, Module.canvas.width, Module.canvas.height);
    if (!got || got.width !== c.width || got.height !== c.height) return -1;
    let n = 0;
    for (let i = 0; i < want.length; i += 4) {
      const x = (i / 4) % c.width, y = Math.floor(i / 4 / c.width);
      if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
      if (want[i] !== got.data[i] || want[i + 1] !== got.data[i + 1] || want[i + 2] !== got.data[i + 2]) n++;
    }
    return n;
  }, src, skip, shot);
}

// How many pixels of the canvas changed since the last call (all: the first).
export async function changedPixels(page) {
  return page.evaluate(() => {
    const c = Module.canvas;
    const now = Module.golfContext.getImageData(0, 0, c.width, c.height).data;
    const before = window.golfTestLast;
    window.golfTestLast = now;
    if (!before || before.length !== now.length) return now.length / 4;
    let n = 0;
    for (let i = 0; i < now.length; i += 4) {
      if (now[i] !== before[i] || now[i + 1] !== before[i + 1] || now[i + 2] !== before[i + 2]) n++;
    }
    return n;
  });
}

// The names of the sounds played so far, and how many of them were heard.
export async function soundsPlayed(page) {
  return page.evaluate(() => ({
    names: Module.golfAudio.played.map((p) => p.name),
    heard: Module.golfAudio.played.filter((p) => p.heard).length,
    context: Module.golfAudio.context ? Module.golfAudio.context.state : 'none',
  }));
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));
