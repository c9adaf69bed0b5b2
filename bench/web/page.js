#!/usr/bin/env node
// One measured visit of the browser build in headless Chromium (for scripts/bench-web):
// a fresh profile, the page at 390x844 CSS pixels and a pixel ratio of 3, level 1 left at
// rest. Prints one JSON line: seconds from the navigation to the first frame of level 1
// (its "scene 1 Level01" trace line, which comes from the frame that shows it), the
// bytes the page downloaded, and the "fps" lines the game printed in the room.
//
//   node page.js URL SECONDS_IN_ROOM QUERY
'use strict';
const { chromium } = require('playwright-core');

async function main() {
  const [url, seconds, query] = process.argv.slice(2);
  const flags = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    let bytes = 0;
    page.on('response', async (r) => {
      const len = Number(r.headers()['content-length'] || 0);
      bytes += len;
    });
    const t0 = Date.now();
    await page.goto(url + '?trace=1&seed=1&' + (query || ''));
    let firstFrame = -1;
    for (;;) {
      const lines = await page.evaluate(() => window.homefixTrace || []);
      if (lines.some((l) => / scene 1 Level01$/.test(l))) {
        firstFrame = (Date.now() - t0) / 1000;
        break;
      }
      if (Date.now() - t0 > 120000) break;
      await new Promise((r) => setTimeout(r, 10));
    }
    await page.waitForTimeout(Number(seconds) * 1000);
    const lines = await page.evaluate(() => window.homefixTrace);
    // The rates of whole five-second spans in the room, the scene load left out.
    const scene = lines.find((l) => / scene 1 Level01$/.test(l));
    const since = scene ? Number(scene.split(' ')[0]) + 5 : Infinity;
    const fps = lines.filter((l) => / fps /.test(l) && Number(l.split(' ')[0]) > since).map((l) => Number(l.split(' ')[2]));
    console.log(JSON.stringify({ firstFrame, bytes, fps }));
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error('page.js: ' + (e && e.stack || e));
  process.exit(1);
});
