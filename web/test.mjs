// The web build played in Debian's headless Chromium, as a phone would: the page is served on
// 127.0.0.1, and the test checks that it loads without a console error, draws the main screen,
// starts a level on a tap of PLAY, moves the slime by a touch drag so that it eats, plays a
// whole bot attempt, keeps its saves over a reload and a browser restart, and plays offline.
// It prints the budgets: transfer, first frame, main screen, and the game's work per frame
// against the native build's.
//   node web/test.mjs --site build/web/site [--native build/dev/slurp] [--keep]
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync, readFileSync, readdirSync, existsSync } from 'node:fs';
import { gzipSync, inflateSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length && !process.argv[i + 1].startsWith('--') ? process.argv[i + 1] : fallback;
};
const site = path.resolve(arg('site', 'build/web/site'));
const native = arg('native', '');
const shots = path.resolve(site, '..', 'test');
mkdirSync(shots, { recursive: true });

const BUDGET = { transferMB: 4, firstFrameMs: 1000, mainScreenMs: 3000, workRatio: 2 };
// Debian's Chromium, never a downloaded one; software WebGL 2 (SwiftShader) as there is no GPU.
const FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const PHONE = { viewport: { width: 390, height: 780 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let passed = 0, failed = 0;
const budgets = [];
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the browser -------------------------------------------------------------------------------
const profile = mkdtempSync(path.join(os.tmpdir(), 'slurp-web-profile-'));
const consoleErrors = [];
let consoleLines = [];
let context = null;

async function launch() {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args: FLAGS, ...PHONE, serviceWorkers: 'allow',
  });
  context.on('page', watch);
  for (const p of context.pages()) watch(p);
  return context.pages()[0] || context.newPage();
}
function watch(page) {
  page.on('console', (m) => {
    const text = m.text();
    consoleLines.push(text);
    // A fresh profile has no save yet: the save rules log its missing keys at error level
    // ("Key not found"), as on a first launch anywhere. Every other error line counts.
    if (m.type() === 'error' && !/^\[error\] Key not found: /.test(text)) consoleErrors.push(text);
  });
  // The stack says where in the game a page error came from (function names in a build that keeps them).
  page.on('pageerror', (e) => consoleErrors.push(`page error (${page.url()}): ${e.stack || e.message}`));
}

async function waitFor(page, fn, timeoutMs, what) {
  try {
    await page.waitForFunction(fn, null, { timeout: timeoutMs, polling: 100 });
    return true;
  } catch {
    console.log(`     (waited ${timeoutMs} ms for ${what})`);
    return false;
  }
}
const probe = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._slurp_web_probe())));
const mainScreenUp = (page) => waitFor(page, () => window.slurpTimings && window.slurpTimings.mainScreen > 0, 60000, 'the main screen');

// --- a PNG decoder for the screenshots (8-bit RGB/RGBA, not interlaced: Chromium's) -------------
function decodePng(buf) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}
// Distinct colours (by 4-bit channels) and the share of the most common one.
function colourStats(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < n; i++) {
    const o = i * png.channels;
    const k = ((png.pixels[o] >> 4) << 8) | ((png.pixels[o + 1] >> 4) << 4) | (png.pixels[o + 2] >> 4);
    counts.set(k, (counts.get(k) || 0) + 1);
  }
  return { colours: counts.size, top: Math.max(...counts.values()) / n };
}

// --- touches over the DevTools protocol ------------------------------------------------------
async function drag(page, cdp, from, moves, stepMs = 16) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (const p of moves) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await sleep(stepMs);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Which save files the data folder holds, with their contents (IndexedDB, as the page read it).
const saveFiles = (page) => page.evaluate(() => {
  const out = {};
  for (const name of FS.readdir('/data')) {
    if (name === '.' || name === '..' || name.startsWith('.') || /analytics/i.test(name) || /\.tmp-/.test(name)) continue;
    const st = FS.stat('/data/' + name);
    if (FS.isFile(st.mode)) out[name] = FS.readFile('/data/' + name, { encoding: 'utf8' });
  }
  return out;
});

// A frame-work line of the bot (src/app/FrameWork.h): the game's part, the draw pass and the
// frame rate (physics steps at a fixed rate: a slower frame holds more of them).
const workPattern = /frame work \(attempt\): (\d+) frames, game mean ([\d.]+) ms, median ([\d.]+) ms.*draw pass mean ([\d.]+) ms(?:; ([\d.]+) frames a second)?/;
const parseWork = (m) => ({ frames: Number(m[1]), mean: Number(m[2]), median: Number(m[3]), draw: Number(m[4]), fps: m[5] ? Number(m[5]) : NaN });

// The native build's frame-work line for the same bot attempt (level 1, seed 1).
function nativeWork() {
  if (!native || !existsSync(native)) return Promise.resolve(null);
  const data = mkdtempSync(path.join(os.tmpdir(), 'slurp-native-'));
  return new Promise((resolve) => {
    // In a window too (offscreen), the same size as the page's canvas.
    const child = spawn(native, ['--autoplay', '--level', '1', '--seed', '1', '--data-dir', data, '--size', '390x780'], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null' }, stdio: ['ignore', 'pipe', 'ignore'],
    });
    let text = '';
    const done = (v) => { clearTimeout(timer); child.kill('SIGTERM'); rmSync(data, { recursive: true, force: true }); resolve(v); };
    const timer = setTimeout(() => done(null), 180000);
    child.stdout.on('data', (d) => {
      text += d;
      const m = workPattern.exec(text);
      if (m) done(parseWork(m));
    });
    child.on('exit', () => done(null));
  });
}

// --- the test ----------------------------------------------------------------------------------
const server = await serve(site);
const url = `http://127.0.0.1:${server.port}/`;
console.log(`web test: ${url} (site ${site})`);
try {
  let page = await launch();
  const cdp = await context.newCDPSession(page);

  // 1. First visit: the loading bar, the first frame, the main screen.
  await page.goto(url);
  const up = await mainScreenUp(page);
  check('main screen comes up', up);
  const timings = await page.evaluate(() => window.slurpTimings);
  await sleep(1500);  // the worker precaches meanwhile
  const transfer = server.stats.bytesSent;
  budgets.push(['transfer (first visit, gzip)', (transfer / 1e6).toFixed(2) + ' MB', transfer / 1e6 <= BUDGET.transferMB, `<= ${BUDGET.transferMB} MB`]);
  budgets.push(['first frame', Math.round(timings.firstFrame) + ' ms', timings.firstFrame <= BUDGET.firstFrameMs, `<= ${BUDGET.firstFrameMs} ms`]);
  budgets.push(['main screen', Math.round(timings.mainScreen) + ' ms', timings.mainScreen <= BUDGET.mainScreenMs, `<= ${BUDGET.mainScreenMs} ms`]);
  check('transfer within budget', transfer / 1e6 <= BUDGET.transferMB, `${(transfer / 1e6).toFixed(2)} MB gzipped`);

  await sleep(500);
  const shot = await page.screenshot({ path: path.join(shots, 'main.png') });
  const stats = colourStats(decodePng(shot));
  check('main screen drawn (pixels)', stats.colours >= 40 && stats.top < 0.8,
    `${stats.colours} colours, the commonest on ${(stats.top * 100).toFixed(0)}% (${path.join(shots, 'main.png')})`);
  const first = await probe(page);
  const ratio = Math.min(PHONE.deviceScaleFactor, first.pixelRatioCap);
  check('canvas at the phone\'s pixel ratio, capped by quality', first.screen[0] === Math.round(390 * ratio) && first.screen[1] === Math.round(780 * ratio),
    `${first.screen.join('x')} drawable at quality ${first.quality} (cap ${first.pixelRatioCap}x)`);

  // 2. A tap on PLAY starts the level; a touch drag moves the slime, and it eats.
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.touchscreen.tap(box[0] + first.start[0], box[1] + first.start[1]);
  const started = await waitFor(page, () => JSON.parse(Module.UTF8ToString(Module._slurp_web_probe())).game, 15000, 'the level');
  check('tap on PLAY starts the level', started);
  await sleep(1500);  // the level's opening
  const audio = await page.evaluate(() => (Module.audioContexts || []).map((c) => c.state));
  check('sound runs after the first touch', audio.length > 0 && audio.every((st) => st === 'running'), audio.join(', ') || 'no audio context');
  const before = await probe(page);
  const cx = box[0] + box[2] / 2, cy = box[1] + box[3] * 0.7;
  for (let round = 0; round < 8; round++) {
    const angle = round * 2.4;
    const moves = [];
    for (let i = 1; i <= 60; i++) moves.push([cx + Math.cos(angle) * Math.min(i * 3, 90), cy + Math.sin(angle) * Math.min(i * 3, 90)]);
    await drag(page, cdp, [cx, cy], moves);
    const now = await probe(page);
    if (now.xp > before.xp + 1e-3) break;
  }
  const after = await probe(page);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  check('touch drag moves the slime', moved > 0.5, `${moved.toFixed(2)} units`);
  check('the slime eats', after.xp > before.xp, `xp ${before.xp.toFixed(2)} -> ${after.xp.toFixed(2)}`);
  await page.screenshot({ path: path.join(shots, 'play.png') });

  // The page hidden (a phone's home button, another app): the game's interruption path.
  consoleLines = [];
  const setVisibility = (state) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    Object.defineProperty(document, 'hidden', { value: v === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await setVisibility('hidden');
  await sleep(500);  // console messages reach the test a little later
  const paused = consoleLines.some((l) => /App sent to the background: paused, progress saved/.test(l));
  await setVisibility('visible');
  await sleep(500);
  const back = consoleLines.some((l) => /App back in the player's hands/.test(l));
  check('hidden page pauses and saves, shown again goes on', paused && back, consoleLines.filter((l) => /^\[info\] App/.test(l)).join(' | '));

  // The phone's safe area (simulated insets: 40 CSS pixels on top, 30 below) reaches the game.
  await page.goto(url + '?safearea=40,0,30,0');
  await mainScreenUp(page);
  const inset = await probe(page);
  const k = inset.screen[1] / 780;
  const want = [0, 30 * k, inset.screen[0], inset.screen[1] - 70 * k];
  check('safe-area insets become the game\'s safe area', inset.safeArea.every((v, i) => Math.abs(v - want[i]) < 1.5),
    `[${inset.safeArea.join(', ')}] for [${want.map((v) => v.toFixed(1)).join(', ')}]`);

  // 3. A whole bot attempt in the page prints its result.
  consoleLines = [];
  await page.goto(url + '?autoplay&level=1&seed=1');
  // Level 1 takes the bot well under two minutes of game time.
  for (let t = 0; t < 360 && !consoleLines.some((l) => l.startsWith('{"level"')); t++) await sleep(500);
  const resultLine = consoleLines.find((l) => l.startsWith('{"level"'));
  let result = null;
  try { result = JSON.parse(resultLine); } catch { /* reported below */ }
  check('bot attempt prints its JSON result', !!(result && result.result), resultLine || 'no result line');
  const workLine = consoleLines.find((l) => l.startsWith('frame work (attempt)'));
  const webMatch = workLine && workPattern.exec(workLine);
  const web = webMatch ? parseWork(webMatch) : null;
  const webWork = web ? web.mean : NaN;

  // The page being left (a reload, another address: SDL hears beforeunload as the app
  // terminating): the game ends as natively, saving everything, and the page says it stopped.
  // A navigation runs this whenever the old page draws one more frame before it goes.
  const abortsBefore = consoleErrors.filter((e) => /Aborted/.test(e)).length;
  await page.evaluate(() => window.dispatchEvent(new Event('beforeunload')));
  const ended = await waitFor(page, () => !Module.gameRunning && !document.getElementById('message').hidden, 15000, 'the game to end');
  const endText = await page.evaluate(() => document.getElementById('message-text').textContent);
  const aborts = consoleErrors.filter((e) => /Aborted/.test(e)).slice(abortsBefore);
  check('leaving the page ends the game cleanly', ended && aborts.length === 0 && /has stopped\./.test(endText),
    aborts.length ? aborts[0].split('\n').slice(0, 6).join(' | ') : endText);
  await sleep(500);

  // 4. The saves survive a reload and a browser restart.
  const saved = await saveFiles(page);
  await page.goto(url);
  await mainScreenUp(page);
  const reloaded = await saveFiles(page);
  const names = Object.keys(saved).sort();
  const same = (a) => names.length > 0 && names.every((n) => a[n] === saved[n]);
  check('saves survive a reload', same(reloaded), names.join(', ') || 'no save files');
  await sleep(500);
  await context.close();
  page = await launch();
  await page.goto(url);
  await mainScreenUp(page);
  const restarted = await saveFiles(page);
  check('saves survive a browser restart', same(restarted), `${names.length} files`);

  // A corrupt save (a write cut short on another device, a foreign file): set aside, and the
  // game starts with an empty one, as natively. The game is ended first so that it writes nothing.
  await page.evaluate(() => window.dispatchEvent(new Event('beforeunload')));
  await waitFor(page, () => !Module.gameRunning, 15000, 'the game to end');
  await page.evaluate(() => new Promise((done) => { FS.writeFile('/data/save.json', '{"levels": [1, 2'); FS.syncfs(false, done); }));
  consoleLines = [];
  await page.reload();
  const afterCorrupt = await mainScreenUp(page);
  const aside = await page.evaluate(() => FS.readdir('/data').filter((n) => n.startsWith('save.json.corrupt')));
  check('a corrupt save is set aside and the game starts', afterCorrupt && aside.length === 1,
    consoleLines.find((l) => /is unusable/.test(l)) || `main screen ${afterCorrupt}, ${aside.length} files set aside`);


  // 5. Offline: the server stops, a reload still plays.
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  await server.close();
  await page.reload();
  const offline = await mainScreenUp(page);
  check('offline reload plays (service worker)', controlled && offline, controlled ? '' : 'no service worker in control');
  await page.screenshot({ path: path.join(shots, 'offline.png') });

  // 6. A second tab waits and says so.
  const second = await context.newPage();
  await second.goto(url).catch(() => {});
  await sleep(1500);
  const secondText = await second.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message-text').textContent);
  check('a second tab does not start and says why', /another tab/.test(secondText), secondText);
  await second.close();

  check('no console error', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));

  // The game's own work per frame, page against native, for the same attempt (the native run
  // after the browser's, so that neither slows the other).
  await context.close();
  context = null;
  const nat = await nativeWork();
  if (nat && webWork > 0) {
    // The median beside the mean: the mean holds the attempt's loading frames (the level built,
    // its music decoded: natively on a worker thread, in a page in the frame that plays it).
    const side = (w) => `${w.mean.toFixed(2)} ms (median ${w.median.toFixed(2)})${Number.isFinite(w.fps) ? ` at ${w.fps.toFixed(0)} fps` : ''}`;
    budgets.push(['game work per frame (bot, level 1; draw pass apart)', `${side(web)} in the page, ${side(nat)} native (x${(webWork / nat.mean).toFixed(2)}, medians x${(web.median / nat.median).toFixed(2)}); draw pass ${web.draw.toFixed(2)} ms in the page, ${nat.draw.toFixed(2)} ms native`,
      webWork <= BUDGET.workRatio * nat.mean, `<= ${BUDGET.workRatio}x native`]);
  } else {
    budgets.push(['work per frame (bot, level 1)', `${Number.isFinite(webWork) ? webWork.toFixed(2) + ' ms in the page' : 'not measured'}; native ${native ? 'not measured' : 'not given (--native)'}`, true, `<= ${BUDGET.workRatio}x native`]);
  }
} catch (e) {
  check('the test ran to its end', false, e.stack || String(e));
  if (context) await context.close().catch(() => {});
} finally {
  await server.close().catch(() => {});
  rmSync(profile, { recursive: true, force: true });
}

for (const [name, value, ok, limit] of budgets) console.log(`budget: ${name}: ${value} (${limit})${ok ? '' : '  OVER BUDGET'}`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
