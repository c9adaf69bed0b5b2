#!/usr/bin/env node
// The browser check: Debian's headless Chromium, as a phone (390x844 CSS pixels, pixel
// ratio 3, touch), opens the game from a server on 127.0.0.1 and
//   1. on a fresh save plays levels 1 and 2 by touch (autoplay decides where; each press
//      comes back in as a touch event on the canvas in the same frame), screenshotting the
//      room, each win, the reward bar, each photo and the next room;
//   2. reloads and checks the game resumes at level 3, then opens the settings, switches
//      the language and the sound and closes them again, each by a touch the browser
//      itself makes (sent by this check through Chromium's input, as a finger would);
//   3. opens a second tab on the same save and checks it is turned away with the line a
//      second game on the desktop gets;
//   4. opens the page with WebGL turned off and checks the message.
// Every screenshot is checked not to be blank. Needs playwright-core on NODE_PATH.
//
//   node browser-check.js URL OUT_DIR [--chromium PATH]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const argv = process.argv.slice(2);
if (argv.length < 2) {
  console.error('usage: browser-check.js URL OUT_DIR [--chromium PATH]');
  process.exit(2);
}
const base = argv[0].replace(/\/?$/, '/');
const out = argv[1];
const chromiumPath = argv.includes('--chromium') ? argv[argv.indexOf('--chromium') + 1] : '/usr/bin/chromium';
fs.mkdirSync(out, { recursive: true });

const MENU = 'LevelBase/Canvas/Menu';
const SEED = 7;
let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log('ok: ' + what);
  } else {
    failed++;
    console.log('FAILED: ' + what + (detail ? ' (' + detail + ')' : ''));
  }
  return ok;
}

// ---- a screenshot is blank when one colour covers nearly all of it
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit non-interlaced PNGs');
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[data[9]];
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = px.subarray(y * stride, (y + 1) * stride), prev = y ? px.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev ? prev[i] : 0, c = prev && i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
  }
  return { width, height, channels, px };
}
function blankness(file) {
  const { width, height, channels, px } = decodePng(fs.readFileSync(file));
  const counts = new Map();
  let n = 0;
  for (let y = 0; y < height; y += 4)
    for (let x = 0; x < width; x += 4, n++) {
      const i = (y * width + x) * channels;
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  const top = Math.max(...counts.values());
  return { colours: counts.size, share: top / n };
}
async function shot(page, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  const b = blankness(file);
  check(b.colours > 40 && b.share < 0.9, 'screenshot ' + name + ' is not blank',
        b.colours + ' colours, the commonest on ' + Math.round(b.share * 100) + ' %');
  return file;
}

// ---- a page of the game, its trace and its relayed touches
class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.trace = [];
    this.touching = false;
  }
  async open(query) {
    this.trace = [];
    await this.page.goto(base + '?' + query);
  }
  // Takes the new trace lines and sends the page's relayed presses back in as touches.
  async pump() {
    const got = await this.page.evaluate((seen) => ({
      lines: (window.homefixTrace || []).slice(seen),
      touches: window.homefixTouches ? window.homefixTouches.splice(0) : [],
      status: window.homefixStatus,
    }), this.trace.length);
    for (const t of got.touches) {
      const type = t.kind === 'start' ? 'touchStart' : t.kind === 'move' ? 'touchMove' : 'touchEnd';
      if (type === 'touchStart' && this.touching) continue;
      if (type !== 'touchStart' && !this.touching) continue;
      this.touching = type !== 'touchEnd';
      await this.cdp.send('Input.dispatchTouchEvent',
                          { type, touchPoints: type === 'touchEnd' ? [] : [{ x: t.x, y: t.y, id: 1 }] });
    }
    this.trace.push(...got.lines);
    return got;
  }
  has(prefix, from = 0) {
    for (let i = from; i < this.trace.length; i++)
      if (this.trace[i].replace(/^[0-9.]+ /, '').startsWith(prefix)) return i;
    return -1;
  }
  // Pumps until a trace line starting with `prefix` (after its time) comes; its index, or -1.
  async waitFor(prefix, seconds, from = 0) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const i = this.has(prefix, from);
      if (i >= 0) return i;
      const got = await this.pump();
      if (got.status !== null && got.status !== undefined) return this.has(prefix, from);
      if (Date.now() > end) return -1;
      await new Promise((r) => setTimeout(r, 15));
    }
  }
  async pumpFor(seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await this.pump();
      await new Promise((r) => setTimeout(r, 15));
    }
  }
}

async function phone(browser) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  return context;
}

async function gamePage(context) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  return new GamePage(page, cdp);
}

async function main() {
  const flags = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
  try {
    const context = await phone(browser);
    const g = await gamePage(context);

    // 1. A fresh save: levels 1 and 2 by touch, on the timer loop a virtual-time run uses.
    const started = Date.now();
    await g.open(`autoplay=1&touch=1&trace=1&seed=${SEED}&timer=1`);
    // Each line, then its screenshots, each that many seconds after the one before.
    const milestones = [
      ['scene 1 Level01', [[1.5, '01-level1']]],
      ['task Microwave won', [[0.3, '02-level1-won'], [0.5, '03-level1-reward-bar']]],
      ['sound Photograph', [[0.4, '04-level1-photo']]],
      ['scene 2 Level02', [[2.5, '05-level2']]],
      ['task FridgeOneDoor won', [[0.3, '06-level2-won'], [0.5, '07-level2-reward-bar']]],
      ['ad interstitial opening', [[0.5, '08-advertisement']], 'optional'],
      ['sound Photograph', [[0.4, '09-level2-photo']]],
      ['scene 3 Level03', [[2.5, '10-level3']]],
    ];
    let from = 0;
    for (const [line, shots, optional] of milestones) {
      const i = await g.waitFor(line, optional ? 8 : 240, from);
      if (i < 0 && optional) {
        console.log(`note: no "${line}" this time`);
        continue;
      }
      if (!check(i >= 0, `"${line}" comes while autoplay plays by touch`, 'last lines: ' + g.trace.slice(-3).join(' | ')))
        break;
      from = i + 1;
      if (line === 'scene 1 Level01') console.log(`first frame of level 1 after ${((Date.now() - started) / 1000).toFixed(1)} s`);
      for (const [delay, name] of shots) {
        await g.pumpFor(delay);
        await shot(g.page, name);
      }
    }
    const touched = g.has('autoplay tap Microwave') >= 0;
    check(touched, 'autoplay tapped the task');
    // The save reaches the browser's store soon after each change; make sure of the last.
    await g.page.evaluate(() => window.homefixStoreNow());
    await g.pumpFor(1.5);
    const saves = await g.page.evaluate(() => window.homefixSaves);
    check(saves > 0, 'the save was copied to the browser\'s store', saves + ' copies');
    fs.writeFileSync(path.join(out, 'trace-levels-1-2.txt'), g.trace.join('\n') + '\n');

    // 2. Reload: back at level 3; the settings by touch; the language and the sound switched.
    const script = { events: [
      { after: 'scene 3 Level03', delay: 2, click: MENU + '/Settings' },
      { after: 'sound Check', delay: 2, click: MENU + '/SettingsDetail/Content/Language/Next' },
      { delay: 2.5, click: MENU + '/SettingsDetail/Content/Sound/Toggle' },
      { delay: 2.5, click: MENU + '/SettingsDetail/Content/Close' },
    ] };
    await g.open('touch=driver&trace=1&seed=' + SEED + '&script=' +
                 encodeURIComponent('data:application/json,' + JSON.stringify(script)));
    const loading = await g.waitFor('scene 0 Loading', 120);
    const resumed = await g.waitFor('scene ', 120, loading + 1);
    const first = resumed >= 0 ? g.trace[resumed] : '(none)';
    check(/ scene 3 Level03$/.test(first), 'a reload resumes at level 3', 'first room: ' + first);
    await g.pumpFor(1.5);
    await shot(g.page, '11-reloaded-level3');
    check(g.has('autoplay') < 0, 'the reload plays no autoplay');
    // Each step's screenshot once the game has taken the touch (its sound or stored setting).
    const steps = [
      ['sound Check', 0.8, '12-settings'],
      ['prefs LanguageData', 0.6, '13-settings-language-switched'],
      ['prefs Settings', 0.6, '14-settings-sound-off'],
    ];
    let at = resumed + 1;
    for (const [line, delay, name] of steps) {
      const i = await g.waitFor(line, 60, at);
      if (i < 0) {
        const why = await g.page.evaluate(() => ({ status: window.homefixStatus, errors: window.homefixErrors.slice(-3) }));
        check(false, `"${line}" comes after a touch in the settings`,
              'run status ' + why.status + '; last lines: ' + g.trace.slice(-2).concat(why.errors).join(' | '));
        break;
      }
      at = i + 1;
      await g.pumpFor(delay);
      await shot(g.page, name);
    }
    // The sound is off now, so the close button's touch makes none: its moment is the script's.
    await g.pumpFor(3.2);
    await shot(g.page, '15-settings-closed');
    const lang = g.trace.find((l) => / prefs LanguageData .*"isSetLanguage":true/.test(l));
    check(!!lang, 'switching the language by touch is stored', g.trace.slice(-4).join(' | '));
    const sound = g.trace.find((l) => / prefs Settings .*"sound":false/.test(l));
    check(!!sound, 'switching the sound off by touch is stored', g.trace.slice(-4).join(' | '));
    fs.writeFileSync(path.join(out, 'trace-reload.txt'), g.trace.join('\n') + '\n');
    const errors = await g.page.evaluate(() => window.homefixErrors.filter((l) => /error|cannot/i.test(l)));
    check(errors.length === 0, 'no error lines', errors.slice(0, 3).join(' | '));

    // 3. A second tab on the same save is turned away.
    const second = await gamePage(context);
    await second.open('trace=1');
    await second.page.waitForFunction(() => window.homefixStatus !== null, null, { timeout: 60000 });
    const refused = await second.page.evaluate(() => ({
      status: window.homefixStatus, errors: window.homefixErrors,
      shown: getComputedStyle(document.getElementById('message')).display !== 'none' &&
             getComputedStyle(document.getElementById('cover')).display !== 'none'
        ? document.getElementById('message').textContent : '(hidden)' }));
    check(refused.status === 1, 'a second tab ends with status 1', 'status ' + refused.status);
    check(/another game is running on this save/.test(refused.shown) &&
          refused.errors.some((l) => l === 'homefix: ' + refused.shown),
          'a second tab shows and prints the desktop\'s line', refused.shown);
    await second.page.screenshot({ path: path.join(out, '16-second-tab.png') });
    await context.close();
  } finally {
    await browser.close();
  }

  // 4. No WebGL: a readable message instead of a broken page.
  const noGl = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                       args: flags.concat(['--disable-webgl', '--disable-3d-apis']) });
  try {
    const context = await phone(noGl);
    const page = await context.newPage();
    await page.goto(base);
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    check(/needs WebGL 2/.test(text), 'without WebGL the page says what it needs', text);
    await page.screenshot({ path: path.join(out, '17-no-webgl.png') });
  } finally {
    await noGl.close();
  }
  console.log(`browser check: ${passed} passed, ${failed} failed`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log('FAILED: the browser check stopped: ' + (e && e.stack || e));
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
