// The browser replays headless scripts on the virtual clock; every
// screenshot of the replay, read from the canvas, equals the native headless
// one pixel for pixel, in both forms of the page.
//   node parity.mjs SITE GOLF SCRIPT...   (GOLF: the native program)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch, check, differsFrom, finish } from './browser.mjs';

const [site, golf, ...scripts] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'golf-parity-'));
const scriptDir = path.join(work, 'scripts');
fs.mkdirSync(scriptDir);

// The native screenshots of each script, in a folder of its own.
const expected = {};
for (const script of scripts) {
  const name = path.basename(script);
  fs.copyFileSync(script, path.join(scriptDir, name));
  const shots = path.join(work, 'native', name);
  fs.mkdirSync(shots, { recursive: true });
  execFileSync(golf, ['--headless', '--size', '480x320', '--script', script, '--shots', shots,
    '--prefs', fs.mkdtempSync(path.join(work, 'prefs-'))], { stdio: ['ignore', 'ignore', 'inherit'] });
  expected[name] = fs.readdirSync(shots).filter((f) => f.endsWith('.png')).sort();
}

const { server, url } = await startServer(site, { '/scripts/': scriptDir, '/native/': path.join(work, 'native') });
const browser = await launch();
for (const form of ['threads', 'single']) {
  for (const name of Object.keys(expected)) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 960, height: 640 });
    page.on('pageerror', (e) => console.error('page error:', e.message));
    await page.goto(`${url}?form=${form}&size=480x320&replay=scripts/${name}`);
    await page.waitForFunction(() => window.Module && Module.golfReplayDone, { timeout: 240000, polling: 200 });
    const taken = await page.evaluate(() => Module.golfShotNames.slice().sort());
    check(JSON.stringify(taken) === JSON.stringify(expected[name]),
      `${form}: ${name} took the screenshots ${taken.join(' ')}`);
    for (const shot of expected[name]) {
      const differ = await differsFrom(page, `native/${name}/${shot}`, undefined, shot);
      check(differ === 0, `${form}: ${name} ${shot} equals the native screenshot (${differ} pixels differ)`);
    }
    await context.close();
  }
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
finish();
