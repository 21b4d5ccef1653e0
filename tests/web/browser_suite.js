// The browser suite: serves build-web/ on 127.0.0.1 and plays the game in headless Chromium
// (Debian's /usr/bin/chromium, driven by playwright-core): the loader reaches the menu, the
// keyboard starts a game and pauses it, an injected "standard" pad turns the wheel and starts a
// game, and the canvas follows the page's size and pixel ratio.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("./serve");
const { decodePng } = require("./png");

const kBuild = process.env.QR_WEB_BUILD || path.join(__dirname, "..", "..", "build-web");
const kChromium = process.env.QR_CHROMIUM || "/usr/bin/chromium";
// How long the page may take to reach the menu, and to show a change after an input.
const kStartPatience = 60000;
const kScreenPatience = 15000;
const kDesktop = { width: 1280, height: 720 };
const kPhone = { width: 390, height: 844 };
const kPhoneRatio = 3;

let served;
let browser;

before(async () => {
  served = await serve(kBuild);
  browser = await chromium.launch({ executablePath: kChromium, args: ["--no-sandbox"] });
});

after(async () => {
  if (browser) await browser.close();
  if (served) served.server.close();
});

// ---- Looking at the page -----------------------------------------------------------------------

// The last screenshot of each wait stays in build-web/browser-shots/ for a failure's reader.
const kShots = path.join(kBuild, "browser-shots");
let lastPng = null;
async function shot(page) {
  lastPng = await page.screenshot({ type: "png" });
  return decodePng(lastPng);
}

// The share of pixels in a region (fractions of the page) that pass test(r, g, b).
function share(img, region, passes) {
  const [x0, y0, x1, y1] = region.map((f, i) => Math.floor(f * (i % 2 ? img.height : img.width)));
  let hits = 0, all = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      all++;
      if (passes(...img.at(x, y))) hits++;
    }
  }
  return hits / all;
}

function meanLight(img) {
  let sum = 0, n = 0;
  for (let y = 0; y < img.height; y += 4) {
    for (let x = 0; x < img.width; x += 4) {
      const [r, g, b] = img.at(x, y);
      sum += r + g + b;
      n++;
    }
  }
  return sum / (3 * n);
}

// The share of sampled pixels that differ clearly between two shots of one size.
function changed(a, b) {
  let diff = 0, n = 0;
  for (let y = 0; y < a.height; y += 4) {
    for (let x = 0; x < a.width; x += 4) {
      const p = a.at(x, y), q = b.at(x, y);
      n++;
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 60) diff++;
    }
  }
  return diff / n;
}

// The menu on a landscape page: the logo's blue letters across the top, the wheel's dark ring
// at the bottom left.
const kLogoRegion = [0.15, 0.05, 0.72, 0.35];
const kWheelRegion = [0.0, 0.55, 0.3, 1.0];
// A game: the middle of the page is covered in brightly coloured tiles.
const kBoardRegion = [0.3, 0.2, 0.7, 0.8];
function looksLikeBoard(img) {
  return share(img, kBoardRegion, (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) > 90) > 0.3;
}
function looksLikeMenu(img) {
  const logo = share(img, kLogoRegion, (r, g, b) => b > 180 && b > r + 60);
  const wheel = share(img, kWheelRegion, (r, g, b) => r + g + b < 240);
  return logo > 0.03 && wheel > 0.05 && !looksLikeBoard(img);
}

async function waitForShot(page, what, passes, patience = kScreenPatience) {
  const end = Date.now() + patience;
  let img;
  do {
    img = await shot(page);
    if (passes(img)) return img;
    await page.waitForTimeout(250);
  } while (Date.now() < end);
  fs.mkdirSync(kShots, { recursive: true });
  const file = path.join(kShots, what.replace(/[^a-z0-9]+/gi, "-") + ".png");
  fs.writeFileSync(file, lastPng);
  assert.fail(`${what}: not seen within ${patience} ms (last screen: ${file})`);
}

async function openGame(options = {}) {
  const context = await (options.browser || browser).newContext({
    viewport: options.viewport || kDesktop,
    deviceScaleFactor: options.ratio || 1,
    hasTouch: !!options.touch,
    isMobile: !!options.touch,
  });
  if (options.init) await context.addInitScript(options.init);
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(served.url);
  return { context, page, lines };
}

async function reachMenu(page) {
  return waitForShot(page, "the menu", looksLikeMenu, kStartPatience);
}

// Holds a key long enough for the game's update to see it (it reads keys held at an update).
async function press(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(150);
  await page.keyboard.up(key);
  await page.waitForTimeout(150);
}

// ---- The cases ---------------------------------------------------------------------------------

test("the loader reaches the menu: logo and wheel", async () => {
  const { context, page } = await openGame();
  const menu = await reachMenu(page);
  assert.ok(looksLikeMenu(menu));
  await context.close();
});

test("a keyboard game starts with Enter, and Escape pauses and resumes it", async () => {
  const { context, page } = await openGame();
  const menu = await reachMenu(page);
  await page.click("canvas");
  await press(page, "Enter");
  const board = await waitForShot(page, "a game dealt", looksLikeBoard);
  const light = meanLight(board);
  await press(page, "Escape");
  const paused = await waitForShot(page, "the pause menu over a darkened board",
                                   (img) => meanLight(img) < light * 0.8);
  await press(page, "Escape");
  await waitForShot(page, "the board bright again",
                    (img) => looksLikeBoard(img) && meanLight(img) > meanLight(paused) * 1.15);
  await context.close();
});

test("an injected standard pad turns the wheel and A starts a game", async () => {
  // One pad with the standard mapping whose buttons the test sets through window.qrPad.
  const init = () => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
                  axes: [0, 0, 0, 0], buttons };
    window.qrPad = {
      set(button, down) {
        buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp++;
      },
    };
    navigator.getGamepads = () => [pad, null, null, null];
  };
  const { context, page } = await openGame({ init });
  const menu = await reachMenu(page);
  const kDpadDown = 13, kA = 0;
  await page.evaluate((b) => window.qrPad.set(b, true), kDpadDown);
  await page.waitForTimeout(200);
  await page.evaluate((b) => window.qrPad.set(b, false), kDpadDown);
  await waitForShot(page, "the wheel turned", (img) => changed(menu, img) > 0.02 && looksLikeMenu(img));
  await page.evaluate((b) => window.qrPad.set(b, true), kA);
  await page.waitForTimeout(200);
  await page.evaluate((b) => window.qrPad.set(b, false), kA);
  await waitForShot(page, "a game dealt", looksLikeBoard);
  await context.close();
});

test("the canvas follows the page's size and pixel ratio", async () => {
  const { context, page } = await openGame({ viewport: kPhone, ratio: kPhoneRatio, touch: true });
  const canvasSize = () => page.evaluate(() => [document.getElementById("canvas").width,
                                                document.getElementById("canvas").height]);
  const expectSize = async (w, h) => {
    const end = Date.now() + kScreenPatience;
    let size;
    do {
      size = await canvasSize();
      if (size[0] === w && size[1] === h) return;
      await page.waitForTimeout(250);
    } while (Date.now() < end);
    assert.deepStrictEqual(size, [w, h]);
  };
  await expectSize(kPhone.width * kPhoneRatio, kPhone.height * kPhoneRatio);
  await page.setViewportSize({ width: kPhone.height, height: kPhone.width });  // turned sideways
  await expectSize(kPhone.height * kPhoneRatio, kPhone.width * kPhoneRatio);
  await context.close();
});
