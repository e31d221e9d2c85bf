// What the browser tests share: a static server for the site on localhost, Debian's headless
// Chromium driven by puppeteer-core, touch through the DevTools protocol, and the game's state as
// the page reports it (Module.sortieState(), see src/platform/web/WebProbe.h).
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8', '.css': 'text/css',
};

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Serves `site` on 127.0.0.1 at a free port; paths outside the site are refused. `requests`
// counts what was asked for, by path; a path put in `missing` answers 404.
export async function serve(site) {
  const rootDir = resolve(site);
  const requests = new Map();
  const missing = new Set();
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    requests.set(url.pathname, (requests.get(url.pathname) || 0) + 1);
    if (missing.has(url.pathname)) {
      res.writeHead(404).end();
      return;
    }
    let path = normalize(join(rootDir, decodeURIComponent(url.pathname)));
    if (path !== rootDir && !path.startsWith(rootDir + '/')) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(path).isDirectory()) path = join(path, 'index.html');
      const body = readFileSync(path);
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream',
        'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    url: `http://localhost:${server.address().port}/`,
    requests,
    missing,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

// Debian's chromium, from SORTIE_CHROMIUM or PATH.
export function chromiumPath() {
  if (process.env.SORTIE_CHROMIUM) return process.env.SORTIE_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  if (!found) throw new Error('chromium is not installed (tools/setup --web installs it), or set SORTIE_CHROMIUM');
  return found;
}

// Starts headless Chromium on a fresh profile, or on `profile` to reopen one. The sandbox is
// turned off only when running as root, where Chromium refuses to start with it.
export async function launch(profile) {
  const userDataDir = profile || mkdtempSync(join(tmpdir(), 'sortie-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1280,720',
    // Web Audio's own rule, as a phone applies it: no sound before the page has had a gesture.
    '--autoplay-policy=document-user-activation-required', `--user-data-dir=${userDataDir}`,
    // English, whatever the machine's locale: the game follows the browser's language.
    '--lang=en-US', '--accept-lang=en-US'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    defaultViewport: null, protocolTimeout: 60000, handleSIGINT: false, handleSIGTERM: false });
  return { browser, userDataDir, remove: () => rmSync(userDataDir, { recursive: true, force: true }) };
}

// The browser's console lines and page errors, for every page opened with `open`.
export class Console {
  constructor() { this.lines = []; this.phase = ''; }
  // Warnings and errors; the browser's own notices about its APIs and drivers are kept apart.
  watch(page, name) {
    page.on('console', (m) => {
      const type = m.type();
      if (type === 'error' || type === 'warn' || type === 'warning') this.lines.push({ page: name, phase: this.phase, type, text: m.text() });
    });
    page.on('pageerror', (e) => this.lines.push({ page: name, phase: this.phase, type: 'error', text: `uncaught: ${e.message}` }));
  }
  errors() { return this.lines.filter((l) => l.type === 'error'); }
}

// Opens the game in a new page of `browser` (or of a browser context) with touch, as a landscape
// phone sees it. `init`, a script, runs in the page before any of its own.
export async function open(browser, url, console, name, { width = 1280, height = 720, init } = {}) {
  const page = await browser.newPage();
  console.watch(page, name);
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Evaluates `expression` in the page and returns its value (a promise is awaited). Unlike
// page.evaluate, which runs as if the user had made a gesture (and so would let the page play
// sound or go full screen), this gives the page no gesture: only the test's fingers do.
const sessions = new WeakMap();
export async function evaluate(page, expression) {
  if (!sessions.has(page)) sessions.set(page, page.createCDPSession());
  const cdp = await sessions.get(page);
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Polls `expression` until it is true; `what` names it in the error.
export async function until(page, expression, what, timeout = 5000, every = 20) {
  const end = Date.now() + timeout;
  while (!(await evaluate(page, expression))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (${expression})`);
    await sleep(every);
  }
}

export async function waitForGame(page, timeout = 30000) {
  await until(page, 'window.sortieReady === true || !!window.sortieFatal', 'the first frame', timeout, 50);
  const fatal = await evaluate(page, 'window.sortieFatal');
  if (fatal) throw new Error(`the page reports: ${fatal}`);
}

export const state = (page) => evaluate(page, 'Module.sortieState()');

// Polls the game's state until `pass(state)` holds; the last state is in the error otherwise.
export async function waitState(page, what, pass, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await state(page);
    if (pass(last)) return last;
    if (Date.now() > end) {
      const brief = { scene: last.scene, frame: last.frame, paused: last.paused, store: last.store, player: last.player };
      throw new Error(`timed out waiting for ${what}; state: ${JSON.stringify(brief)}`);
    }
    await sleep(100);
  }
}

// The centre of the label showing `text`, in page pixels.
export async function labelCentre(page, text) {
  const s = await waitState(page, `the label "${text}"`, (st) => st.labels.some((l) => l.text === text));
  const l = s.labels.find((x) => x.text === text);
  const scale = await evaluate(page, `window.innerWidth / ${s.output[0]}`);
  return { x: (l.x + l.w / 2) * scale, y: (l.y + l.h / 2) * scale };
}

// Touch through the DevTools protocol, as a finger does it (no mouse events are sent).
export class Finger {
  constructor(cdp) { this.cdp = cdp; }
  static async on(page) { return new Finger(await page.createCDPSession()); }
  async down(x, y, id = 0) { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id }] }); }
  async move(points) { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points }); }
  async up() { await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }); }
  async tap(x, y) {
    await this.down(x, y);
    await sleep(60);
    await this.up();
  }
  // A drag from (x0, y0) by (dx, dy) over `ms`.
  async drag(x0, y0, dx, dy, ms = 600, steps = 20) {
    await this.down(x0, y0);
    for (let i = 1; i <= steps; i++) {
      await sleep(ms / steps);
      await this.move([{ x: x0 + (dx * i) / steps, y: y0 + (dy * i) / steps, id: 0 }]);
    }
    await this.up();
  }
}

// Screenshots go to SORTIE_WEB_SHOTS (default build/web/screenshots).
export function shotPath(name) {
  const dir = process.env.SORTIE_WEB_SHOTS || resolve(dirname(fileURLToPath(import.meta.url)), '../../build/web/screenshots');
  mkdirSync(dir, { recursive: true });
  return join(dir, name);
}
