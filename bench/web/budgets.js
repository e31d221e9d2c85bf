// The web build's budgets, measured (tools/web budgets; figures in bench/web/README.md):
//
//   download      every file a phone fetches (what the service worker keeps), gzip -9 and brotli
//                 sizes; budget: at most 3 MB compressed
//   first frame   from the start of the page's load to the game's first frame on screen, in headless
//                 Chromium from localhost, a fresh profile each time (no cache, no service worker);
//                 median of 5; budget: at most 1.5 s
//   stress frame  the stress battle's frame (bench/web/stress_frame.cpp) as wasm under node and
//                 natively, run alternately, 3 of each, each run's median frame; budget: wasm
//                 within 2x native (ratio of the medians)
//
//   node bench/web/budgets.js WEB_BUILD_DIR NATIVE_BUILD_DIR [--check]
// WEB_BUILD_DIR holds site/ and stress_frame.js (tools/web budgets builds it); NATIVE_BUILD_DIR
// holds bench_web_stress_frame (the release build). --check exits 1 when a budget is missed.
// Writes the figures to WEB_BUILD_DIR/budgets.json too.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import * as h from '../../tests/web/harness.js';

const [webDir, nativeDir, flag] = process.argv.slice(2);
if (!webDir || !nativeDir) {
  console.error('usage: node bench/web/budgets.js WEB_BUILD_DIR NATIVE_BUILD_DIR [--check]');
  process.exit(2);
}
const site = join(webDir, 'site');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
const figures = {};

// ---- download ----
const sw = readFileSync(join(site, 'sw.js'), 'utf8');
const files = JSON.parse(sw.match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"')).filter((f) => f !== './');
let raw = 0, gz = 0, br = 0;
const perFile = {};
for (const f of files) {
  const body = readFileSync(join(site, f));
  const g = gzipSync(body, { level: 9 }).length;
  const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  perFile[f] = { raw: body.length, gzip: g, brotli: b };
  raw += body.length; gz += g; br += b;
}
figures.download = { raw, gzip: gz, brotli: br, files: perFile, budget: 3 * 1048576, met: gz <= 3 * 1048576 };

// ---- first frame ----
const server = await h.serve(site);
const firstFrames = [];
for (let i = 0; i < 5; i++) {
  const run = await h.launch();
  try {
    const page = await h.open(run.browser, server.url + '?fullscreen=0', new h.Console(), 'budget');
    await h.waitForGame(page, 60000);
    firstFrames.push(await h.evaluate(page, 'window.sortieFirstFrameMs'));
  } finally {
    await run.browser.close();
    run.remove();
  }
}
await server.close();
figures.firstFrame = { runsMs: firstFrames, medianMs: median(firstFrames), budgetMs: 1500, met: median(firstFrames) <= 1500 };

// ---- stress frame, side by side ----
const pin = (() => { try { execFileSync('taskset', ['-c', '0', 'true']); return ['taskset', '-c', '0']; } catch { return []; } })();
function frame(cmd, args) {
  const all = [...pin, cmd, ...args, '600', '300'];
  const out = execFileSync(all[0], all.slice(1), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  return JSON.parse(out.trim().split('\n').pop()).median_us;
}
const native = [], wasm = [];
for (let i = 0; i < 3; i++) {
  native.push(frame(join(nativeDir, 'bench_web_stress_frame'), []));
  wasm.push(frame(process.execPath, ['--no-experimental-fetch', join(webDir, 'stress_frame.js')]));
}
const ratio = median(wasm) / median(native);
figures.stressFrame = { nativeUs: native, wasmUs: wasm, nativeMedianUs: median(native), wasmMedianUs: median(wasm),
  ratio, budgetRatio: 2, met: ratio <= 2, pinned: pin.length > 0 };

writeFileSync(join(webDir, 'budgets.json'), JSON.stringify(figures, null, 1) + '\n');
const verdict = (ok) => (ok ? 'met' : 'NOT met');
console.log(`download      ${mb(raw)} raw, ${mb(gz)} gzip, ${mb(br)} brotli (budget 3 MB compressed: ${verdict(figures.download.met)})`);
for (const [f, s] of Object.entries(perFile)) console.log(`  ${f.padEnd(24)} ${mb(s.raw)} raw, ${mb(s.gzip)} gzip, ${mb(s.brotli)} brotli`);
console.log(`first frame   median ${median(firstFrames).toFixed(0)} ms of ${firstFrames.map((x) => x.toFixed(0)).join(', ')} (budget 1500 ms: ${verdict(figures.firstFrame.met)})`);
console.log(`stress frame  wasm ${(median(wasm) / 1000).toFixed(2)} ms, native ${(median(native) / 1000).toFixed(2)} ms: ${ratio.toFixed(2)}x (budget 2x: ${verdict(figures.stressFrame.met)})${pin.length ? ', one core' : ''}`);
if (flag === '--check' && !(figures.download.met && figures.firstFrame.met && figures.stressFrame.met)) process.exit(1);
