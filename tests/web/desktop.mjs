// A desktop browser, in both forms of the page: the mouse, the keys, the
// wheel and a game controller (a scripted navigator.getGamepads) play; the
// audio context starts with the first click and every sound after it is
// heard; a save reaches IndexedDB at once and survives a reload and a tab
// closed right after it.
//   node desktop.mjs SITE GOLF
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch, openGame, settle, cssOf, check, finish, nativeShots, differsFrom,
  changedPixels, soundsPlayed, pause, savePage } from './browser.mjs';

const [site, golf] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'golf-desktop-'));
const keep = process.env.GOLF_WEB_SHOTS;
// 1280 x 800 CSS pixels at one device pixel each: 640 x 400 game pixels at scale 2.
const screen = { width: 640, height: 400 };
const newGame = [320, 102];
nativeShots(golf, ['at 2000 shot menu.png', 'at 2500 key N', 'at 3000 shot courses.png', 'at 3000 key enter',
  'at 6000 shot tee.png', 'at 6100 end'], screen.width, screen.height, work);

// A controller of the standard layout whose buttons the test presses.
function scriptedPad() {
  window.golfTestPad = {
    id: 'Scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => [window.golfTestPad], configurable: true });
}

async function padButton(page, button, pressed) {
  await page.evaluate((b, p) => {
    Object.assign(window.golfTestPad.buttons[b], { pressed: p, touched: p, value: p ? 1 : 0 });
    window.golfTestPad.timestamp++;
  }, button, pressed);
}

async function padPress(page, button) {
  await padButton(page, button, true);
  await pause(250);
  await padButton(page, button, false);
  await pause(250);
}

const { server, url } = await startServer(site, { '/native/': work });
const browser = await launch();
for (const form of ['threads', 'single']) {
  const what = `${form}:`;
  const context = await browser.createBrowserContext();
  const page = await openGame(browser, `${url}?form=${form}`,
    { viewport: { width: 1280, height: 800 }, context, setup: scriptedPad });
  await settle(page, 1200);
  check((await differsFrom(page, 'native/menu.png')) === 0, `${what} the main menu at 640x400 equals the native one`);
  check((await soundsPlayed(page)).context === 'none', `${what} no audio context before the first gesture`);

  const [x, y] = await cssOf(page, ...newGame);
  await page.mouse.click(x, y);
  await settle(page);
  check((await differsFrom(page, 'native/courses.png')) === 0, `${what} a click on New Game shows the courses`);
  check((await soundsPlayed(page)).context === 'running', `${what} the first click started the audio context`);

  await page.keyboard.press('Enter');
  await settle(page, 1000, 5000);
  const tee = await differsFrom(page, 'native/tee.png', [0, 0, 128, 100]);
  check(tee >= 0 && tee <= (screen.width * screen.height) / 2000, `${what} Enter starts the first course (${tee} pixels differ)`);
  if (keep) await savePage(page, path.join(keep, `desktop-${form}.png`));

  const before = (await soundsPlayed(page)).names.length;
  await padPress(page, 0);
  await pause(400);
  await padPress(page, 0);
  await pause(1500);
  const sounds = await soundsPlayed(page);
  const shot = sounds.names.slice(before);
  check(shot.includes('swing') && shot.includes('hit'), `${what} the controller's A starts the meter and strikes (${shot.join(' ')})`);
  const heard = await page.evaluate(() => {
    const asked = Module.golfAudio.played.filter((p) => p.running);
    return { heard: asked.filter((p) => p.heard).length, asked: asked.length };
  });
  check(heard.asked >= shot.length && heard.heard === heard.asked,
    `${what} every sound after the first click was heard (${heard.heard} of ${heard.asked})`);
  await settle(page, 2500, 8000);

  await page.keyboard.press('7');
  await settle(page);
  await changedPixels(page);
  await page.mouse.move(x, y);
  await page.mouse.wheel({ deltaY: -120 });
  await settle(page);
  const zoomed = await changedPixels(page);
  check(zoomed > (screen.width * screen.height) / 4, `${what} key 7 shows the map and the wheel zooms it (${zoomed} pixels)`);

  // Back to the main menu, sound off: a save, flushed to IndexedDB.
  await page.keyboard.press('Escape');
  await settle(page);
  await page.keyboard.press('Escape');
  await settle(page);
  const flushes = await page.evaluate(() => Module.golfPrefs.flushes);
  await page.keyboard.press('s');
  await page.waitForFunction((n) => Module.golfPrefs.flushes > n, { timeout: 10000 }, flushes);
  await page.close();
  const again = await openGame(browser, `${url}?form=${form}`, { viewport: { width: 1280, height: 800 }, context });
  await settle(again, 1200);
  const kept = async (p) => p.evaluate(() => !Module.golfAudio.played.some((s) => s.name === 'music') &&
    FS.readdir('/prefs').length > 2);
  check(await kept(again), `${what} sound off survives the tab closed right after the save`);
  await again.reload();
  await again.waitForFunction(() => window.Module && Module.golfFrames > 0, { timeout: 60000 });
  await settle(again, 1200);
  check(await kept(again), `${what} and survives a reload`);
  await context.close();
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
finish();
