// A phone in portrait and in landscape, by touch alone, in both forms of the
// page: the canvas fills the screen at whole device pixels, the menus, the
// tee and aiming by a drag equal the native screenshots of the same taps
// (in play but for the wind, which the real clock varies);
// two taps on the golfer start the meter and strike; the map zooms with a
// two-finger spread; the page itself never scrolls or zooms; turning the
// phone turns the game.
//   node phone.mjs SITE GOLF
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch, openGame, settle, touch, cssOf, check, finish, nativeShots, differsFrom,
  changedPixels, soundsPlayed, pause, savePage } from './browser.mjs';

const [site, golf] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'golf-phone-'));
const keep = process.env.GOLF_WEB_SHOTS;  // a folder for the page's pictures, to look at

// A phone of 390 x 844 CSS pixels at 3 device pixels each: the game's
// screen is 390 x 844 game pixels at scale 3 (or turned). Places in game pixels.
const phones = {
  portrait: { width: 390, height: 844, newGame: [195, 324], firstCourse: [195, 223], golfer: [162, 670],
    map: [15, 828], drag: [[250, 150], [310, 150]] },
  landscape: { width: 844, height: 390, newGame: [422, 97], firstCourse: [335, 80], golfer: [388, 290],
    map: [15, 373], drag: [[500, 50], [560, 50]] },
};

for (const [name, p] of Object.entries(phones)) {
  const [[dx0, dy], [dx1]] = p.drag;
  nativeShots(golf, [
    'at 2000 shot menu.png', `at 2500 tap ${p.newGame.join(' ')}`, 'at 3000 shot courses.png',
    `at 3000 tap ${p.firstCourse.join(' ')}`, 'at 6000 shot tee.png', `at 6000 down ${dx0} ${dy}`,
    `at 6000 move ${dx1} ${dy}`, `at 6000 up ${dx1} ${dy}`, 'at 6500 shot aimed.png', 'at 6600 end',
  ], p.width, p.height, path.join(work, name));
}

async function tap(page, [x, y]) {
  const at = await cssOf(page, x, y);
  await touch(page, 'touchStart', [at]);
  await touch(page, 'touchEnd', []);
}

const { server, url } = await startServer(site, { '/native/': work });
const browser = await launch();
for (const form of ['threads', 'single']) {
  for (const [name, p] of Object.entries(phones)) {
    const what = `${form}, ${name}:`;
    const [[dx0, dy], [dx1]] = p.drag;
    const page = await openGame(browser, `${url}?form=${form}`, {
      viewport: { width: p.width, height: p.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      touch: true,
    });
    await settle(page, 1200);
    const layout = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { w: Module.canvas.width, h: Module.canvas.height, cssW: r.width, cssH: r.height };
    });
    check(layout.w === p.width && layout.h === p.height && layout.cssW === p.width && layout.cssH === p.height,
      `${what} the canvas is ${layout.w}x${layout.h} game pixels over ${layout.cssW}x${layout.cssH} CSS pixels`);
    // In play the panel shows the wind, which the real clock varies.
    const shot = async (file, skip) => differsFrom(page, `native/${name}/${file}`, skip);
    // and a few pixels (the flag, the wind's shot preview) with it.
    const panel = [0, 0, 128, 100];
    const few = (p.width * p.height) / 2000;
    check((await shot('menu.png')) === 0, `${what} the main menu equals the native one`);

    await tap(page, p.newGame);
    await settle(page);
    check((await shot('courses.png')) === 0, `${what} New Game by touch shows the courses`);
    await tap(page, p.firstCourse);
    await settle(page, 1000, 5000);
    const tee = await shot('tee.png', panel);
    check(tee >= 0 && tee <= few, `${what} the first course by touch: the first tee (${tee} pixels differ)`);
    // The native run taps the same places: had both missed the course, both would still show the menu.
    const left = await shot('courses.png', panel);
    check(left > few, `${what} the first tee is no longer the courses' menu (${left} pixels differ)`);

    const from = await cssOf(page, dx0, dy), to = await cssOf(page, dx1, dy);
    await touch(page, 'touchStart', [from]);
    await touch(page, 'touchMove', [to]);
    await touch(page, 'touchEnd', []);
    await settle(page, 600, 3000);
    const aimed = await shot('aimed.png', panel);
    check(aimed >= 0 && aimed <= few, `${what} a drag aims as on the native screen (${aimed} pixels differ)`);
    if (keep) await savePage(page, path.join(keep, `phone-${name}-${form}.png`));

    await tap(page, p.golfer);
    await pause(700);
    await tap(page, p.golfer);
    await pause(1500);
    const sounds = await soundsPlayed(page);
    check(sounds.names.includes('swing') && sounds.names.includes('hit') && sounds.context === 'running',
      `${what} two taps on the golfer swing and strike (${sounds.names.join(' ')}; audio ${sounds.context})`);
    await settle(page, 2500, 8000);

    await tap(page, p.map);
    await settle(page);
    await changedPixels(page);
    const a = await cssOf(page, p.width / 2 - 20, p.height / 2), b = await cssOf(page, p.width / 2 + 20, p.height / 2);
    const a2 = await cssOf(page, p.width / 2 - 90, p.height / 2), b2 = await cssOf(page, p.width / 2 + 90, p.height / 2);
    await touch(page, 'touchStart', [a, b]);
    await touch(page, 'touchMove', [a2, b2]);
    await touch(page, 'touchEnd', []);
    await settle(page);
    const zoomed = await changedPixels(page);
    check(zoomed > (p.width * p.height) / 4, `${what} a two-finger spread zooms the map (${zoomed} pixels changed)`);
    const still = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    check(still[0] === 0 && still[1] === 0 && still[2] === 1, `${what} the page neither scrolled nor zoomed (${still})`);
    // Turning the phone turns the game's screen.
    await page.setViewport({ width: p.height, height: p.width, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await settle(page);
    const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(turned[0] === p.height && turned[1] === p.width, `${what} turned, the screen is ${turned.join('x')}`);
    await page.browserContext().close();
  }
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
finish();
