// The ground's benchmark in Chromium beside native, in the same run: the
// game's first tee at 480x320, 960x640 and 1920x1080, the median frame over
// three turns of the camera. Native: one thread without the eight-lane
// paths (scalar), one thread as the game runs, 4 threads, and the game's
// own count (every processor up to 16); the browser: the single-thread
// build, and the threaded build with 1, 4 and the game's count there
// (navigator.hardwareConcurrency up to 16).
//   NODE_MODULES=build-web/npm/node_modules node bench/browser.mjs BUILD BUILD_WEB
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch } from '../tests/web/browser.mjs';

const [build, buildWeb] = process.argv.slice(2);
// Median frames by size/threads, and the game's count, from groundrun's lines.
const parse = (text) => {
  const lines = text.split('\n');
  const times = Object.fromEntries(lines.filter((l) => l.startsWith('ground ')).map((l) => {
    const [, size, , threads, , ms] = l.split(' ');
    return [`${size}/${threads}`, Number(ms)];
  }));
  return { times, game: Number(lines.find((l) => l.startsWith('game_threads ')).split(' ')[1]) };
};

const native = path.join(build, 'bench', 'groundrun');
const scalar = parse(execFileSync(native, ['--scalar', '1'], { encoding: 'utf8' }));
const lanes = parse(execFileSync(native, ['1', '4', 'game'], { encoding: 'utf8' }));

// A page that runs the benchmark with the given arguments and keeps its lines.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'golf-bench-'));
fs.writeFileSync(path.join(work, 'run.html'), `<!DOCTYPE html><script>
var q = new URLSearchParams(location.search), lines = [];
var Module = { arguments: q.get('args').split(' '), locateFile: (p) => q.get('form') + '/' + p,
  print: (t) => lines.push(t), printErr: (t) => console.warn(t) };
document.write('<script src="' + q.get('form') + '/groundrun.js"><\\/script>');
</script>`);
const { server, url } = await startServer(work, {
  '/threads/': path.join(buildWeb, 'threads', 'hosts', 'web'), '/single/': path.join(buildWeb, 'single', 'hosts', 'web'),
});
const browser = await launch();
async function inBrowser(form, args) {
  const page = await browser.newPage();
  await page.goto(`${url}run.html?form=${form}&args=${encodeURIComponent(args)}`);
  await page.waitForFunction(() => lines.includes('done'), { timeout: 600000, polling: 500 });
  const text = (await page.evaluate(() => lines.join('\n')));
  await page.close();
  return parse(text);
}
const single = await inBrowser('single', '1');
const threaded = await inBrowser('threads', '1 4 game');
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });

const rows = [['size', 'native scalar', 'native 1', 'native 4', `native ${lanes.game} (game)`, 'Chromium 1 (single)',
  'Chromium 1 (threads)', 'Chromium 4', `Chromium ${threaded.game} (game)`, 'single / native scalar']];
for (const size of ['480x320', '960x640', '1920x1080']) {
  const r = (m, t) => m.times[`${size}/${t}`];
  rows.push([size, r(scalar, 1), r(lanes, 1), r(lanes, 4), r(lanes, lanes.game), r(single, 1), r(threaded, 1),
    r(threaded, 4), r(threaded, threaded.game), (r(single, 1) / r(scalar, 1)).toFixed(2)]
    .map((v) => (typeof v === 'number' ? v.toFixed(2) : v)));
}
console.log('median frame, ms; ratio of the single-thread page to native scalar');
for (const row of rows) console.log('| ' + row.join(' | ') + ' |');
