// The web build in headless Chromium, played by touch from a fresh profile to a reload, a killed
// browser and an offline start. One browser profile runs through the steps in order, as a player
// would: each step starts from where the one before left the game.
//
// Environment: SORTIE_WEB_SITE (default build/web/site), SORTIE_CHROMIUM, SORTIE_WEB_SHOTS.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from './harness.js';

const site = process.env.SORTIE_WEB_SITE || resolve(dirname(fileURLToPath(import.meta.url)), '../../build/web/site');
// The battles kept as replays, by file name, as the game's files show them.
const keptReplays = `(() => {
  try { return Module.FS.readdir('/sortie/data/replays').filter((n) => /^run-.*\\.json$/.test(n)).sort(); } catch (e) { return []; }
})()`;
// Short rewarded videos, so that watching two takes seconds. Headless Chromium delivers every
// touch after the page went full screen as one it may not cancel (and says so as an error), so the
// game's pages stay as they are; the full-screen request has a test of its own.
const query = '?ads=rewarded-length=1&fullscreen=0';

describe('the web build', { timeout: 600000 }, () => {
  let server, run, page, finger;
  const console = new h.Console();
  let kept = {};

  before(async () => {
    server = await h.serve(site);
    run = await h.launch();
  });
  beforeEach((t) => { console.phase = t.name; });
  after(async () => {
    if (run) {
      await run.browser.close().catch(() => {});
      run.remove();
    }
    if (server) await server.close();
  });

  async function reopen(name, url = server.url + query) {
    page = await h.open(run.browser, url, console, name);
    await h.waitForGame(page);
    finger = await h.Finger.on(page);
  }

  it('shows the hangar, every label in the font; the first tap starts the sound', async () => {
    await reopen('first');
    const s = await h.waitState(page, 'the hangar with its labels', (st) => st.scene === 'main' && st.labels.length > 10);
    assert.equal(s.missingGlyphs, 0, 'labels with characters the font lacks');
    assert.equal(s.store.decoration ?? 0, 0);
    // Browsers let a page make sound only after a gesture: none yet.
    assert.equal(await h.evaluate(page, 'Module.SDL2.audioContext.state'), 'suspended');
    // Counts the blocks of sound the game sends out that are not silence.
    await h.evaluate(page, `(() => {
      const node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
      window.sortieSounding = 0;
      node.onaudioprocess = (e) => {
        fill(e);
        if (e.outputBuffer.getChannelData(0).some((v) => v !== 0)) window.sortieSounding++;
      };
      return true;
    })()`);
    // The first tap (on a button that clicks and changes nothing here) starts the sound, and its
    // own click is heard.
    const at = await h.labelCentre(page, 'RESET');
    await finger.tap(at.x, at.y);
    await h.until(page, "Module.SDL2.audioContext.state === 'running'", 'sound after the first tap', 2000);
    await h.until(page, 'window.sortieSounding > 0', "the first tap's click", 2000);
    await page.screenshot({ path: h.shotPath('web_hangar.png') });
  });

  it('rewarded videos watched by touch unlock the MiG-21', async () => {
    const before = (await h.state(page)).labels.filter((l) => l.text === 'UNLOCKS AT').length;
    for (const [label, total] of [['+20', 20], ['+10', 30]]) {
      const at = await h.labelCentre(page, label);
      await finger.tap(at.x, at.y);
      await h.waitState(page, `${total} decorations`, (st) => st.store.decoration === total, 15000);
    }
    const s = await h.waitState(page, 'one lock fewer', (st) => st.labels.filter((l) => l.text === 'UNLOCKS AT').length === before - 1);
    kept.decoration = s.store.decoration;
    kept.locks = before - 1;
  });

  it('a key changes a setting (mute)', async () => {
    await page.keyboard.press('KeyM');
    const s = await h.waitState(page, 'muted', (st) => st.muted === true, 5000);
    kept.muted = s.muted;
  });

  it('a tap on TAKE OFF starts a battle, and a drag turns the craft', async () => {
    const at = await h.labelCentre(page, 'TAKE OFF');
    await finger.tap(at.x, at.y);
    let s = await h.waitState(page, 'the battle', (st) => st.scene === 'game' && st.player && st.player.active, 15000);
    await h.sleep(500);
    s = await h.state(page);
    const heading = s.player.heading;
    await finger.drag(640, 500, 300, 0, 700);
    s = await h.waitState(page, 'the heading to change', (st) => Math.abs(st.player.heading - heading) > 5, 5000);
    await page.screenshot({ path: h.shotPath('web_battle.png') });
    // The HUD's speaker button, left of the pause button (the canvas has the page's 1280 x 720
    // units): a tap turns the sound on (the M key had muted it), a second one off again; the two
    // are no double tap of the battle.
    const speaker = { x: 1280 - 92 - 30, y: 16 + 30 };
    await finger.tap(speaker.x, speaker.y);
    await h.sleep(150);
    assert.equal((await h.state(page)).muted, false, 'the speaker button did not turn the sound on');
    await finger.tap(speaker.x, speaker.y);
    s = await h.waitState(page, 'muted again', (st) => st.muted === true, 2000);
    assert.equal(s.target, false, 'the speaker taps put out the marker');
  });

  it('the first finger steers; a second one is ignored', async () => {
    await finger.down(400, 500, 1);
    await finger.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 400, y: 500, id: 1 }, { x: 900, y: 500, id: 2 }] });
    const heading = (await h.state(page)).player.heading;
    for (let i = 1; i <= 15; i++) {
      await finger.move([{ x: 400, y: 500, id: 1 }, { x: 900 - 20 * i, y: 500, id: 2 }]);
      await h.sleep(30);
    }
    await h.sleep(200);
    assert.ok(Math.abs((await h.state(page)).player.heading - heading) < 0.5, 'the second finger turned the craft');
    for (let i = 1; i <= 15; i++) {
      await finger.move([{ x: 400 + 20 * i, y: 500, id: 1 }, { x: 600, y: 500, id: 2 }]);
      await h.sleep(30);
    }
    await finger.up();
    await h.waitState(page, 'the first finger to turn the craft', (st) => Math.abs(st.player.heading - heading) > 5, 3000);
  });

  it('a hidden page pauses; the tap that resumes is not a gameplay tap', async () => {
    const other = await run.browser.newPage();
    await other.bringToFront();
    await h.waitState(page, 'the pause', (st) => st.pausedByPlayer, 5000);
    await other.close();
    await page.bringToFront();
    const frame = (await h.state(page)).frame;
    await h.sleep(300);
    assert.equal((await h.state(page)).frame, frame, 'logic frames ran while paused');
    // The pause opens the pause menu, in the browser's language (English here): by touch, its
    // language row turns the game to Korean, for the rest of the run and after a reload.
    const language = await h.labelCentre(page, 'LANGUAGE: ENGLISH');
    await page.screenshot({ path: h.shotPath('web_paused.png') });
    await finger.tap(language.x, language.y);
    const resume = await h.labelCentre(page, '계속');
    assert.equal((await h.state(page)).frame, frame, 'a tap on the menu ran the game');
    await page.screenshot({ path: h.shotPath('web_paused_ko.png') });
    // The tap on Resume and a second one at once would make a double tap, if the first counted.
    await finger.tap(resume.x, resume.y);
    await h.sleep(80);
    await finger.tap(resume.x, resume.y);
    const s = await h.waitState(page, 'play to go on', (st) => !st.paused && st.frame > frame + 10, 5000);
    assert.equal(s.target, false, 'the resuming tap was seen as the first of a double tap');
  });

  it('a double tap by touch puts out the marker; a single tap does not', async () => {
    await h.waitState(page, 'no marker', (st) => !st.target, 10000);
    await h.sleep(600);  // the taps before are forgotten
    // A touch that also came in as a mouse press would be a double tap by itself.
    await finger.tap(900, 550);
    await h.sleep(600);  // past the double-tap window
    assert.equal((await h.state(page)).target, false, 'one tap put out the marker');
    await finger.tap(900, 550);
    await h.sleep(100);
    await finger.tap(900, 550);
    await h.waitState(page, 'the marker', (st) => st.target, 2000);
  });

  it('the battle ends on the results screen, in Korean', async () => {
    // Nobody steers now, and a jet left to fly on can hold out at the field's edge for minutes, its
    // guns clearing the chasers from one side. So every 15 s a double tap sends it back to the middle
    // of the field, among them, as a player who wants the battle over would.
    const began = Date.now();
    let s;
    for (let round = 0; ; ++round) {
      try {
        s = await h.waitState(page, 'the results screen', (st) => st.scene === 'GameOver', 15000);
        break;
      } catch (e) {
        if (round >= 23) throw e;  // six minutes
      }
      await finger.tap(640, 360);
      await h.sleep(100);
      await finger.tap(640, 360);
    }
    process.stdout.write(`# the battle lasted ${Math.round((Date.now() - began) / 1000)} s after the last step\n`);
    await h.sleep(1000);
    // In the language chosen in the pause menu.
    const r = await h.waitState(page, 'the results labels', (st) => st.labels.some((l) => l.text === '작전 보고'));
    assert.equal(r.missingGlyphs, 0);
    assert.ok(!r.labels.some((l) => l.text === 'MISSION REPORT'));
    await page.screenshot({ path: h.shotPath('web_results.png') });
    kept.decoration = r.store.decoration;
    assert.ok(s.store.decoration >= 30);
    // The battle is kept as a replay in the save folder.
    await h.until(page, `${keptReplays}.length > 0`, 'a kept replay', 5000);
    kept.replays = await h.evaluate(page, keptReplays);
  });

  it('a reload keeps the decorations, the unlocked jets and the setting', async () => {
    await h.sleep(1500);  // a commit reaches IndexedDB within a second
    await page.goto(server.url + query, { waitUntil: 'load' });
    await h.waitForGame(page);
    const s = await h.waitState(page, 'the hangar', (st) => st.scene === 'main' && st.labels.length > 10);
    assert.equal(s.store.decoration, kept.decoration);
    // Korean, as chosen in the pause menu.
    assert.equal(s.labels.filter((l) => l.text === '잠금 해제').length, kept.locks);
    assert.ok(s.labels.some((l) => l.text === '출격'), 'TAKE OFF is not in Korean');
    assert.equal(s.muted, kept.muted);
    assert.deepEqual(await h.evaluate(page, keptReplays), kept.replays);
  });

  it('a commit reaches IndexedDB within a second', async () => {
    const at = await h.labelCentre(page, '+10');
    // The database and its write-ahead log: a commit changes one of them.
    const mtime = "Module.FS.readdir('/sortie/data').filter((n) => n.startsWith('progress.db')).map((n) => Module.FS.stat('/sortie/data/' + n).mtime.getTime()).join()";
    const before = { mtime: await h.evaluate(page, mtime), synced: await h.evaluate(page, 'Module.sortieSyncCount') };
    await finger.tap(at.x, at.y);
    await h.waitState(page, 'the reward', (st) => st.store.decoration === kept.decoration + 10, 15000);
    const rewarded = Date.now();
    kept.decoration += 10;
    await h.until(page, `${mtime} !== '${before.mtime}'`, 'the commit', 3000, 10);
    const committed = Date.now();
    await h.until(page, `Module.sortieSyncCount > ${before.synced}`, 'the copy to IndexedDB', 3000, 10);
    const stored = Date.now();
    process.stdout.write(`# reward to commit ${committed - rewarded} ms, commit to IndexedDB ${stored - committed} ms\n`);
    assert.ok(stored - committed < 1000, `the commit took ${stored - committed} ms to reach IndexedDB`);
  });

  it('hiding the page and then killing the browser keeps the last change', async () => {
    // A reward, then at once a second change (a drag of the aircraft list, whose place the hangar
    // keeps), which the store holds back for up to a second after the first: hiding the page
    // must commit it and copy it to IndexedDB.
    const at = await h.labelCentre(page, '+10');
    await finger.tap(at.x, at.y);
    const rewarded = await h.waitState(page, 'the reward', (st) => st.store.decoration === kept.decoration + 10, 15000);
    kept.decoration += 10;
    await finger.drag(500, 560, 0, -260, 300, 10);
    await h.waitState(page, 'the list to move', (st) => st.store.scrollbar !== rewarded.store.scrollbar, 3000);
    const synced = await h.evaluate(page, 'Module.sortieSyncCount');
    const other = await run.browser.newPage();
    await other.bringToFront();
    // Paused, no logic frame runs: the store holds still (the list may have been gliding on).
    const last = await h.waitState(page, 'the pause', (st) => st.pausedByPlayer, 5000);
    // Hidden, the page copies the files to IndexedDB at once, not at the next look.
    await h.until(page, `Module.sortieSyncCount > ${synced}`, 'the copy to IndexedDB', 400);
    run.browser.process().kill('SIGKILL');
    await new Promise((ok) => run.browser.process().once('exit', ok)).catch(() => {});
    run = await h.launch(run.userDataDir);
    await reopen('after kill');
    const s = await h.waitState(page, 'the hangar', (st) => st.scene === 'main');
    assert.deepEqual(s.store, last.store);
  });

  it('starts offline once it has been visited', async () => {
    await h.until(page, 'navigator.serviceWorker && navigator.serviceWorker.controller !== null', 'the service worker', 20000, 100)
      .catch(async () => { await page.reload({ waitUntil: 'load' }); await h.waitForGame(page); });
    await h.evaluate(page, 'navigator.serviceWorker.ready.then(() => true)');
    await page.setOfflineMode(true);
    const served = [...server.requests.values()].reduce((a, b) => a + b, 0);
    await page.reload({ waitUntil: 'load' });
    await h.waitForGame(page);
    const s = await h.waitState(page, 'the hangar offline', (st) => st.scene === 'main' && st.labels.length > 10);
    assert.equal(s.store.decoration, kept.decoration);
    assert.equal([...server.requests.values()].reduce((a, b) => a + b, 0), served, 'the server was asked while offline');
    await page.screenshot({ path: h.shotPath('web_offline.png') });
    await page.setOfflineMode(false);
  });

  it('a first tap asks for full screen on a phone', async () => {
    const quirks = new h.Console();
    const p = await h.open(run.browser, server.url, quirks, 'full screen');
    await h.waitForGame(p);
    const f = await h.Finger.on(p);
    await f.tap(640, 700);
    await h.until(p, 'document.fullscreenElement !== null', 'full screen', 5000);
    assert.deepEqual(quirks.errors().filter((l) => !/touchstart event with cancelable=false/.test(l.text)), []);
    await p.close();
  });

  it('no errors in the browser console', () => {
    for (const l of console.lines) process.stdout.write(`# console ${l.type} (${l.page}, ${l.phase}): ${l.text}\n`);
    assert.deepEqual(console.errors(), []);
  });
});
