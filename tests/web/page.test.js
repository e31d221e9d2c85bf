// The page around the game, each case in a fresh browser profile of its own (no service worker,
// no saved progress): the loading bar, the messages of a start that cannot be, and how a browser
// that will not store the progress is told to the player while the game plays on.
//
// Environment: SORTIE_WEB_SITE (default build/web/site), SORTIE_CHROMIUM, SORTIE_WEB_SHOTS.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from './harness.js';

const site = process.env.SORTIE_WEB_SITE || resolve(dirname(fileURLToPath(import.meta.url)), '../../build/web/site');
const query = '?ads=rewarded-length=1&fullscreen=0';

// Records what the loading bar showed, every time it changed, in window.sortieBar.
const watchBar = `window.sortieBar = [];
new MutationObserver(() => {
  const fill = document.getElementById('fill'), status = document.getElementById('status');
  if (!fill) return;
  const last = window.sortieBar[window.sortieBar.length - 1];
  const now = [fill.style.width, status.textContent];
  if (!last || last[0] !== now[0] || last[1] !== now[1]) window.sortieBar.push(now);
}).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });`;

describe('the page', { timeout: 300000 }, () => {
  let server, run;
  const contexts = [];

  before(async () => {
    server = await h.serve(site);
    run = await h.launch();
  });
  after(async () => {
    for (const c of contexts) await c.close().catch(() => {});
    if (run) {
      await run.browser.close().catch(() => {});
      run.remove();
    }
    if (server) await server.close();
  });

  // A page in a profile of its own.
  async function fresh(name, options = {}) {
    const context = await run.browser.createBrowserContext();
    contexts.push(context);
    const lines = new h.Console();
    const page = await h.open(context, server.url + query, lines, name, options);
    return { page, lines };
  }

  it('the loading bar grows with the bytes downloaded, to the first frame', async () => {
    const { page, lines } = await fresh('loading', { init: watchBar });
    await h.waitForGame(page);
    const seen = await h.evaluate(page, 'window.sortieBar');
    const widths = seen.map(([w]) => parseFloat(w) || 0);
    assert.ok(widths.some((w) => w > 0 && w < 100), `no step between empty and full: ${JSON.stringify(seen)}`);
    for (let i = 1; i < widths.length; i++) assert.ok(widths[i] >= widths[i - 1], `the bar went back: ${JSON.stringify(seen)}`);
    assert.equal(widths[widths.length - 1], 100);
    // The total it counts against is the two downloads' real size.
    const mb = (statSync(join(site, 'sortie.wasm')).size + statSync(join(site, 'sortie.data')).size) / 1048576;
    assert.ok(seen.some(([, text]) => text.endsWith(`/ ${mb.toFixed(1)} MB`)), `no total of ${mb.toFixed(1)} MB: ${JSON.stringify(seen)}`);
    assert.deepEqual(lines.errors(), []);
  });

  it('a browser that prefers Korean gets the game in Korean', async () => {
    const prefer = `Object.defineProperty(navigator, 'languages', { get: () => ['ko-KR', 'en-US'] });
      Object.defineProperty(navigator, 'language', { get: () => 'ko-KR' });`;
    const { page, lines } = await fresh('korean', { init: prefer });
    await h.waitForGame(page);
    const s = await h.waitState(page, 'the hangar in Korean', (st) => st.scene === 'main' && st.labels.some((l) => l.text === '출격'));
    assert.equal(s.missingGlyphs, 0);
    assert.ok(!s.labels.some((l) => l.text === 'TAKE OFF'));
    assert.deepEqual(lines.errors(), []);
  });

  // Each: what is wrong, and what the page must say.
  const cannotStart = [
    { what: 'the code is missing', missing: '/sortie.wasm', says: /could not be loaded \(sortie\.wasm/ },
    { what: 'the data package is missing', missing: '/sortie.data', says: /could not be loaded \(sortie\.data/ },
    { what: 'the loader is missing', missing: '/sortie.js', says: /could not be loaded \(.*sortie\.js\)/ },
    { what: 'no WebAssembly', init: 'delete window.WebAssembly;', says: /does not run WebAssembly/ },
    { what: 'no WebGL', init: 'HTMLCanvasElement.prototype.getContext = function () { return null; };', says: /WebGL turned off or missing/ },
  ];
  for (const c of cannotStart) {
    it(`says why it cannot start: ${c.what}`, async () => {
      if (c.missing) server.missing.add(c.missing);
      try {
        const { page } = await fresh(c.what, { init: c.init });
        await h.until(page, '!!window.sortieFatal', 'the message', 20000, 50);
        const shown = await h.evaluate(page, "getComputedStyle(document.getElementById('problem')).display !== 'none' && document.getElementById('problem').textContent");
        assert.match(shown || '', c.says);
        if (c.missing === '/sortie.data') await page.screenshot({ path: h.shotPath('web_cannot_start.png') });
      } finally {
        server.missing.clear();
      }
    });
  }

  it('a browser without IndexedDB plays on and says that progress will not be kept', async () => {
    const { page } = await fresh('no IndexedDB', { init: "Object.defineProperty(window, 'indexedDB', { value: undefined });" });
    await h.waitForGame(page);
    const notice = await h.evaluate(page, "document.getElementById('notice').textContent");
    assert.match(notice, /Progress will not be kept in this browser/);
    const finger = await h.Finger.on(page);
    const at = await h.labelCentre(page, '+10');
    await finger.tap(at.x, at.y);
    await h.waitState(page, 'the reward', (st) => st.store.decoration === 10, 15000);
  });

  it('a save that fails is shown to the player; the game plays on and saves when it can again', async () => {
    const { page, lines } = await fresh('storage fails');
    await h.waitForGame(page);
    await h.waitState(page, 'the hangar', (st) => st.scene === 'main' && st.labels.length > 10);
    // IndexedDB turns writes down as a full quota does: it aborts the transaction that holds them.
    await h.evaluate(page, `(() => {
      const put = IDBObjectStore.prototype.put;
      window.sortieRealPut = put;
      IDBObjectStore.prototype.put = function (value, key) {
        const request = put.call(this, value, key), t = this.transaction;
        setTimeout(() => { try { t.abort(); } catch (e) {} });
        return request;
      };
      return true;
    })()`);
    const finger = await h.Finger.on(page);
    const at = await h.labelCentre(page, '+10');
    await finger.tap(at.x, at.y);
    await h.waitState(page, 'the reward', (st) => st.store.decoration === 10, 15000);
    await h.until(page, "getComputedStyle(document.getElementById('notice')).display === 'block'", 'the notice', 5000);
    assert.match(await h.evaluate(page, "document.getElementById('notice').textContent"), /Progress could not be saved in this browser/);
    await page.screenshot({ path: h.shotPath('web_storage_failed.png') });
    const frame = (await h.state(page)).frame;
    await h.sleep(300);
    assert.ok((await h.state(page)).frame > frame, 'the game stopped');
    // Storage works again: the next copy goes through and the notice goes.
    await h.evaluate(page, 'IDBObjectStore.prototype.put = window.sortieRealPut, true');
    await page.keyboard.press('KeyM');
    await h.waitState(page, 'muted', (st) => st.muted === true, 5000);
    await h.until(page, "getComputedStyle(document.getElementById('notice')).display === 'none'", 'the notice to go', 8000);
    await h.sleep(1500);  // the mute, written after the reward, reaches IndexedDB within a second
    await page.reload({ waitUntil: 'load' });
    await h.waitForGame(page);
    const s = await h.waitState(page, 'the hangar', (st) => st.scene === 'main');
    assert.equal(s.store.decoration, 10);
    assert.equal(s.muted, true);
    // The console says it once, as an error, and has no warnings of copies left hanging.
    assert.deepEqual(lines.errors().map((l) => l.text).filter((t) => !/could not be saved/.test(t)), []);
    assert.deepEqual(lines.lines.filter((l) => /syncfs/.test(l.text)), []);
  });
});
