// Offline once loaded, in both forms: after one visit the service worker
// keeps the page and the files of the form in use, and with the server
// gone a reload still plays (the threaded form still cross-origin isolated).
//   node offline.mjs SITE
import { startServer, launch, openGame, settle, check, finish } from './browser.mjs';

const [site] = process.argv.slice(2);
const browser = await launch();
for (const form of ['threads', 'single']) {
  const { server, url } = await startServer(site);
  const page = await openGame(browser, `${url}?form=${form}`, { viewport: { width: 480, height: 320 } });
  await settle(page, 1000);
  // The page, the manifest, two icons and the form's three or four files.
  const files = form === 'threads' ? 10 : 9;
  await page.waitForFunction(async (n) => {
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= n;
  }, { timeout: 30000 }, files);
  server.close();
  server.closeAllConnections();
  await page.reload();
  const plays = await page.waitForFunction(() => window.Module && Module.golfFrames > 0, { timeout: 30000 })
    .then(() => true, () => false);
  const state = await page.evaluate(() => [window.Module && Module.form, crossOriginIsolated]);
  check(plays && state[0] === form && state[1] === true, `${form}: with the server gone a reload plays (${state})`);
  await page.browserContext().close();
}
await browser.close();
finish();
