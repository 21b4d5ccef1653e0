// The browser build's figures, printed as FIGURE lines for scripts/bench.sh: build-web/ is
// served gzip-compressed on 127.0.0.1 and loaded five times in headless Chromium in a
// 1280 x 720 page at pixel ratio 1. Per load: the bytes sent until the menu shows, and the time
// from navigation to the game's first frame and to the menu; the medians are printed. Then one
// Normal game runs untouched for 10 s, and the page's own record of each pass of the loop
// (update and render, GL submission included) gives the frame CPU.
//
//   node bench/web_bench.js [build-web folder]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const web = path.join(__dirname, "..", "tests", "web");
const { chromium } = require(path.join(web, "node_modules", "playwright-core"));
const { serve } = require(path.join(web, "serve"));
const { decodePng } = require(path.join(web, "png"));
const { looksLikeMenu } = require(path.join(web, "screens"));

const kBuild = path.resolve(process.argv[2] || path.join(__dirname, "..", "build-web"));
const kLoads = 5;
const kPlaySeconds = 10;
const kPatience = 60000;

const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const figure = (key, value) => console.log(`FIGURE\t${key}\t${value}`);

async function main() {
  const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(kBuild, name))).length;
  figure("web.program_kb", (gz("quadrant-rush.wasm") + gz("quadrant-rush.js")) / 1024);

  const served = await serve(kBuild);
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  const bytes = [], firstFrame = [], menu = [];
  try {
    for (let load = 0; load < kLoads; ++load) {
      // A fresh context each time: nothing cached, no saved state.
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      // The page keeps each loop pass's duration only when asked, before the game starts.
      await context.addInitScript(() => { window.qrRecordPasses = true; });
      const page = await context.newPage();
      served.sent.bytes = 0;
      const end = Date.now() + kPatience;
      await page.goto(served.url);
      let seen = false;
      while (!seen && Date.now() < end) {
        // The page's clock counts from navigation.
        const at = await page.evaluate(() => performance.now());
        seen = looksLikeMenu(decodePng(await page.screenshot({ type: "png" })));
        if (seen) menu.push(at);
      }
      if (!seen) throw new Error("the menu did not show within 60 s");
      bytes.push(served.sent.bytes);
      // The first pass's start on the page's clock, which counts from navigation.
      firstFrame.push(await page.evaluate(() => Module.qrFirstPassAt));
      if (load === kLoads - 1) {
        await page.click("canvas");
        await page.waitForTimeout(300);
        await page.keyboard.down("Enter");
        await page.waitForTimeout(150);
        await page.keyboard.up("Enter");
        await page.waitForTimeout(2000);  // the deal
        await page.evaluate(() => { Module.qrPassMs = []; });
        await page.waitForTimeout(kPlaySeconds * 1000);
        const passes = await page.evaluate(() => Module.qrPassMs.filter((x) => x !== undefined));
        if (passes.length === 0) throw new Error("the page kept no loop pass durations");
        figure("web.pass_cpu_ms.median", median(passes));
        figure("web.pass_cpu_ms.p99", passes.slice().sort((a, b) => a - b)[Math.floor(passes.length * 0.99)]);
      }
      await context.close();
    }
  } finally {
    await browser.close();
    served.server.close();
  }
  figure("web.menu_mb", median(bytes) / (1024 * 1024));
  figure("web.first_frame_ms", median(firstFrame));
  figure("web.menu_ms", median(menu));
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
