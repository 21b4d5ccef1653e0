// The browser suite: serves build-web/ on 127.0.0.1 and plays the game in headless Chromium
// (Debian's /usr/bin/chromium, driven by playwright-core): the loader reaches the menu; a
// keyboard game clears a line, pauses and resumes, and its score is saved; a phone-sized page
// driven by touch alone changes the sound mode in the options box, starts a game with a tap and
// drags a tile, and after a reload the setting and the score are still there; an injected
// "standard" pad turns the wheel and starts a game; sound starts at the first key; the canvas
// follows the page's size and pixel ratio; and a game that ends offers to start again. First, the
// suite's own fit of the screen is held to the game's.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("./serve");
const { decodePng } = require("./png");
const board = require("./board");
const { share, looksLikeBoard, looksLikeMenu } = require("./screens");

const kBuild = process.env.QR_WEB_BUILD || path.join(__dirname, "..", "..", "build-web");
const kChromium = process.env.QR_CHROMIUM || "/usr/bin/chromium";
// How long the page may take to reach the menu, and to show a change after an input.
const kStartPatience = 60000;
const kScreenPatience = 15000;
const kDesktop = { width: 1280, height: 720 };
const kPhone = { width: 390, height: 844 };
const kPhoneRatio = 3;
// The plain tile picture of the data folder the build packed, for telling tiles apart.
const kGfx = process.env.QR_WEB_GFX || path.join(__dirname, "..", "..", "build", "data", "gfx.png");
const kScorePerSquare = 15;  // a frame clearing n tiles scores 15 n^2

let served;
let browser;
// Browsers and contexts a test opened, closed at the end even when the test failed.
const opened = [];

before(async () => {
  served = await serve(kBuild);
  browser = await chromium.launch({ executablePath: kChromium, args: ["--no-sandbox"] });
});

after(async () => {
  for (const o of opened.reverse()) await o.close().catch(() => {});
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

// The share of sampled pixels that differ clearly between two shots of one size, in a region
// (fractions of the page) or all over.
function changed(a, b, region = [0, 0, 1, 1]) {
  let diff = 0, n = 0;
  const [x0, y0, x1, y1] = region.map((f, i) => Math.floor(f * (i % 2 ? a.height : a.width)));
  for (let y = y0; y < y1; y += 4) {
    for (let x = x0; x < x1; x += 4) {
      const p = a.at(x, y), q = b.at(x, y);
      n++;
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 60) diff++;
    }
  }
  return diff / n;
}

// The menu on a portrait page: the logo high up, the wheel at the bottom left.
const logoShare = (img) => share(img, [0.08, 0.08, 0.56, 0.18], (r, g, b) => b > 180 && b > r + 60);
function looksLikePortraitMenu(img) {
  const wheel = share(img, [0.0, 0.72, 0.5, 1.0], (r, g, b) => r + g + b < 240);
  return logoShare(img) > 0.03 && wheel > 0.05;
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
  opened.push(context);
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

// ---- Playing: the board, touches and the saved state --------------------------------------------

const tileReader = new board.TileReader(kGfx);

async function viewOf(page) {
  const [w, h] = await page.evaluate(() => [canvas.width, canvas.height]);
  return new board.View(w, h);
}

// The board once it has stopped changing with all its tiles dealt (screenshots are taken in
// device pixels, which are the canvas's). With `hidden`, the cells of columns 0 and 6 count as
// holes: on a portrait screen the timer bars stand over them.
function readBoard(img, view, hidden) {
  const b = tileReader.read(img, view);
  if (hidden) b[0].fill(0), b[board.kBoardSize - 1].fill(0);
  return b;
}

async function settledBoard(page, view, hidden = false) {
  const full = hidden ? 35 : 49;
  let last = null;
  await waitForShot(page, "a settled board", (img) => {
    const b = readBoard(img, view, hidden);
    const same = last && board.tiles(b) === full && board.differences(b, last) === 0;
    last = b;
    return same;
  }, kStartPatience);
  return last;
}

async function waitForBoard(page, view, what, expected) {
  return waitForShot(page, what, (img) => board.differences(tileReader.read(img, view), expected) === 0);
}

// A finger on the page through the browser's own touch events (no mouse events come with it):
// it touches at a device-pixel point, stays long enough for the game's update to see it, moves
// in steps to `to` if given, and lifts.
async function touch(page, from, to = null) {
  const cdp = await page.context().newCDPSession(page);
  const ratio = await page.evaluate(() => devicePixelRatio);
  const at = (p) => [{ x: p.x / ratio, y: p.y / ratio, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from) });
  await page.waitForTimeout(150);
  if (to) {
    const kSteps = 6;
    for (let i = 1; i <= kSteps; ++i) {
      const p = { x: from.x + ((to.x - from.x) * i) / kSteps, y: from.y + ((to.y - from.y) * i) / kSteps };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(150);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(150);
  await cdp.detach();
}

// A tap (a touch held briefly), tried again up to three times until `seen` (an async check)
// holds: a tap the game reads in the same update as a box's slide or a latch can go unseen.
async function tapUntil(page, at, what, seen, patience = 8000) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    await touch(page, at);
    const end = Date.now() + patience;
    do {
      if (await seen()) return;
      await page.waitForTimeout(250);
    } while (Date.now() < end);
  }
  fs.mkdirSync(kShots, { recursive: true });
  const file = path.join(kShots, what.replace(/[^a-z0-9]+/gi, "-") + ".png");
  await page.screenshot({ path: file });
  assert.fail(`${what}: not seen after three taps at ${at.x},${at.y} (last screen: ${file})`);
}
const shows = (page, passes) => async () => passes(await shot(page));

// The options box, fully in: its lower edge's brown band across the screen.
function showsOptionsBox(img, view) {
  const a = view.at(60, view.height * 0.9), b = view.at(view.width - 60, view.height * 0.9 + 8);
  const region = [a.x / img.width, a.y / img.height, b.x / img.width, b.y / img.height];
  return share(img, region, (r, g, b_) => r > g + 30 && g > b_ + 30) > 0.8;
}

// ".tarnstate" as the game wrote it into its save folder: 203 "|"-ended decimal fields. The
// sound mode is setting 5; entry k of a difficulty's last ten is field 35 + 21 (d - 1) + 2k + 1.
const kSoundModeField = 5;
const kNormal = 2;
const lastField = (difficulty, k) => 35 + 21 * (difficulty - 1) + 2 * k + 1;

async function savedState(page) {
  const text = await page.evaluate(() => {
    try {
      return Module.FS.readFile("/save/.tarnstate", { encoding: "utf8" });
    } catch (err) {
      return null;
    }
  });
  return text === null ? null : text.split("|").slice(0, -1).map(Number);
}

async function waitForState(page, what, passes) {
  const end = Date.now() + kScreenPatience;
  let fields;
  do {
    fields = await savedState(page);
    if (fields && fields.length === 203 && passes(fields)) return fields;
    await page.waitForTimeout(250);
  } while (Date.now() < end);
  assert.fail(`${what}: the saved state never showed it (last: ${fields && fields.join("|")})`);
}

// The keyboard: arrows move the game's cursor a cell at a time; Z held with an arrow pushes.
const kArrow = { "1,0": "ArrowRight", "-1,0": "ArrowLeft", "0,1": "ArrowDown", "0,-1": "ArrowUp" };
const kStartCell = [3, 3];  // where a game puts the cursor

async function tap(page, key, hold = 100) {
  await page.keyboard.down(key);
  await page.waitForTimeout(hold);
  await page.keyboard.up(key);
  await page.waitForTimeout(200);
}

async function pushWithKeys(page, push) {
  let [x, y] = kStartCell;
  while (x !== push.column || y !== push.row) {
    const dx = Math.sign(push.column - x), dy = dx !== 0 ? 0 : Math.sign(push.row - y);
    await tap(page, kArrow[`${dx},${dy}`]);
    x += dx;
    y += dy;
  }
  await page.keyboard.down("z");
  await page.waitForTimeout(100);
  await tap(page, kArrow[`${push.dx},${push.dy}`]);
  await page.keyboard.up("z");
}

// The pause menu's quit, from a game: Escape opens the menu, Up selects quit, Z confirms.
async function quitWithKeys(page) {
  await tap(page, "Escape");
  await page.waitForTimeout(500);
  await tap(page, "ArrowUp");
  await tap(page, "z");
}

// ---- The cases ---------------------------------------------------------------------------------

test("the suite places the game's controls by the game's own fit of the screen", () => {
  // Sizes and fits the game's own fit test holds: a drift of the suite's copy would send its
  // clicks and taps beside the controls.
  const cases = [
    // [canvas width, height, virtual width, height, scale]
    [640, 480, 640, 480, 1],
    [1280, 800, 640, 400, 2],
    [1920, 1080, 640, 360, 3],
    [2560, 1080, (2560 * 360) / 1080, 360, 3],
    [3840, 1080, 1280, 360, 3],
    [480, 640, 540, 720, 640 / 720],
    [800, 1280, 450, 720, 1280 / 720],
    [360, 800, 324, 720, 800 / 720],
  ];
  for (const [w, h, width, height, scale] of cases) {
    const fit = board.fitScreen(w, h);
    const at = `${w} x ${h}`;
    assert.ok(Math.abs(fit.width - width) < 1e-2, `${at}: width ${fit.width}`);
    assert.ok(Math.abs(fit.height - height) < 1e-2, `${at}: height ${fit.height}`);
    assert.ok(Math.abs(fit.scale - scale) < 1e-4, `${at}: scale ${fit.scale}`);
  }
});

test("the loader reaches the menu: logo and wheel", async () => {
  const { context, page } = await openGame();
  const menu = await reachMenu(page);
  assert.ok(looksLikeMenu(menu));
  await context.close();
});

test("a keyboard game: Enter deals, a push clears a line, Escape pauses and resumes, the score is saved", async () => {
  const { context, page } = await openGame();
  await reachMenu(page);
  await page.click("canvas");  // the canvas takes the keyboard (the click lands on no control)
  const view = await viewOf(page);
  let dealt = null, push;
  for (let deal = 0; deal < 5 && !push; ++deal) {
    if (dealt) {
      await quitWithKeys(page);  // the deal offers no line: quit and deal again
      await reachMenu(page);
    }
    await tap(page, "Enter");
    await waitForShot(page, "a game dealt", looksLikeBoard);
    dealt = await settledBoard(page, view);
    push = board.clearingPush(dealt);
  }
  assert.ok(push, "five deals in a row offered no line to clear");
  const cleared = board.afterPush(dealt, push);
  await pushWithKeys(page, push);
  const after = await waitForBoard(page, view, "the line cleared", cleared);

  await tap(page, "Escape");
  const paused = await waitForShot(page, "the pause menu over a darkened board",
                                   (img) => meanLight(img) < meanLight(after) * 0.8);
  await tap(page, "Escape");
  await waitForShot(page, "the board bright again", (img) =>
    meanLight(img) > meanLight(paused) * 1.15 &&
    board.differences(tileReader.read(img, view), cleared) === 0);

  await quitWithKeys(page);
  const score = kScorePerSquare * push.cleared * push.cleared;
  await waitForState(page, "the score first in Normal's last ten",
                     (f) => f[lastField(kNormal, 0)] === score);
  await context.close();
});

test("on a phone by touch alone: taps change the sound mode and start a game, a finger drags a tile, and a reload keeps both", async () => {
  const { context, page, lines } = await openGame({ viewport: kPhone, ratio: kPhoneRatio, touch: true });
  const reachPortraitMenu = () => waitForShot(page, "the menu", looksLikePortraitMenu, kStartPatience);
  await reachPortraitMenu();
  await page.waitForTimeout(1000);  // the wheel and the panel slide in
  const view = await viewOf(page);
  const kSoundLine = 1, kEffectsOnly = 2;

  // The gear opens the options box; a tap on the sound line turns "SFX + Music" into "SFX";
  // the back gear closes the box, which saves the settings.
  await tapUntil(page, view.gear(), "the options box", shows(page, (img) => showsOptionsBox(img, view)));
  await page.waitForTimeout(500);
  const lineBefore = await shot(page);
  const a = view.at(84, 115), b = view.at(view.width - 84, 155);
  const line = [a.x / lineBefore.width, a.y / lineBefore.height, b.x / lineBefore.width, b.y / lineBefore.height];
  await tapUntil(page, view.optionLine(kSoundLine), "the sound line changed",
                 shows(page, (img) => changed(lineBefore, img, line) > 0.05));
  await tapUntil(page, view.optionsBackGear(), "the sound mode saved",
                 async () => (await savedState(page) || [])[kSoundModeField] === kEffectsOnly);
  await waitForShot(page, "the box gone", (img) => !showsOptionsBox(img, view));
  await page.waitForTimeout(1500);  // the box slides out of sight, and holds the pointer till then

  // The play icon deals a game; a finger drags a tile onto its neighbour, and the line it
  // makes clears (should the deal offer none, the pause menu's quit and another deal). The
  // timer bars stand over the outer columns, so the tiles are read and moved in the others.
  const dealtNow = shows(page, (img) => board.tiles(readBoard(img, view, true)) > 25);
  const pausedNow = shows(page, (img) => meanLight(img) < 150);
  let dealt = null, push;
  for (let deal = 0; deal < 5 && !push; ++deal) {
    if (dealt) {
      await tapUntil(page, view.pauseIcon(), "the pause menu", pausedNow);
      await page.waitForTimeout(1000);  // the pause menu's buttons slide in
      await tapUntil(page, view.pauseQuit(), "the menu after a quit", shows(page, looksLikePortraitMenu));
      await page.waitForTimeout(3000);  // the quit overlay fades
    }
    await tapUntil(page, view.playIcon(), "a game dealt", dealtNow);
    dealt = await settledBoard(page, view, true);
    push = board.clearingPush(dealt);
  }
  assert.ok(push, "five deals in a row offered no line to clear");
  await touch(page, view.cellCentre(push.column, push.row),
              view.cellCentre(push.column + push.dx, push.row + push.dy));
  // A line leaves at least three holes (the outer columns may add to it, never take away).
  await waitForShot(page, "the dragged tile's line cleared", (img) => {
    const now = readBoard(img, view, true);
    return board.tiles(now) <= 35 - 3 && board.differences(now, dealt) >= 3;
  });

  // The pause icon, then the pause menu's quit: the game ends and its score is saved.
  await tapUntil(page, view.pauseIcon(), "the pause menu", pausedNow);
  await page.waitForTimeout(1000);
  await tapUntil(page, view.pauseQuit(), "a score saved",
                 async () => (await savedState(page) || [])[lastField(kNormal, 0)] > 0);
  const score = (await savedState(page))[lastField(kNormal, 0)];

  // A reload loads the save folder from the browser's storage: the game reports the settings
  // and the scores it found, and they are the ones saved. (The reload waits for the save's copy
  // into storage, as the page itself would ask a player to.)
  await page.waitForFunction(() => Module.qrSavesPending === 0);
  lines.length = 0;
  await page.reload();
  await reachPortraitMenu();
  assert.ok(lines.includes("Settings Loaded"), `no "Settings Loaded" in ${lines.join(" / ")}`);
  assert.ok(lines.includes("Highscores Loaded"));
  const kept = await savedState(page);
  assert.strictEqual(kept[kSoundModeField], kEffectsOnly);
  assert.strictEqual(kept[lastField(kNormal, 0)], score);
  await context.close();
});

test("sound starts at the first key press: the page's audio runs from then on", async () => {
  // A browser of its own, which has seen no gesture on this page's address yet.
  const fresh = await chromium.launch({ executablePath: kChromium, args: ["--no-sandbox"] });
  opened.push(fresh);
  const { page } = await openGame({ browser: fresh });
  await reachMenu(page);
  const states = () => page.evaluate(() => window.qrAudioContexts.map((c) => c.state));
  const before = await states();
  assert.ok(before.length > 0, "the game made no audio context");
  assert.ok(before.every((s) => s === "suspended"), `before any key: ${before}`);
  await page.focus("canvas");  // no gesture: a key is the first one
  await tap(page, "Shift");
  const end = Date.now() + kScreenPatience;
  let after;
  do {
    after = await states();
    if (after.every((s) => s === "running")) break;
    await page.waitForTimeout(100);
  } while (Date.now() < end);
  assert.deepStrictEqual(after, before.map(() => "running"));
  await fresh.close();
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

test("Escape on the menu ends the game: the loop stops and the page offers to start again", async () => {
  const { context, page } = await openGame();
  await reachMenu(page);
  await page.click("canvas");
  await page.waitForTimeout(300);  // the menu's keys wait for the click's latch to clear
  await page.keyboard.down("Escape");
  const line = page.locator("#status");
  await line.getByText("The game has ended; your scores are kept.").waitFor({ timeout: kScreenPatience });
  await page.keyboard.up("Escape");
  // The loop has stopped: the canvas no longer changes.
  const first = await shot(page);
  await page.waitForTimeout(1000);
  assert.ok(changed(first, await shot(page)) < 0.001, "the canvas still changes after the end");
  // Nor does a key pressed after the end wake the sound the end stopped.
  await tap(page, "Shift");
  await page.waitForTimeout(300);
  const sound = await page.evaluate(() => window.qrAudioContexts.map((c) => c.state));
  assert.ok(sound.length > 0 && sound.every((s) => s !== "running"), `after the end: ${sound}`);
  await line.getByRole("button", { name: "Start again" }).click();
  await reachMenu(page);
  assert.ok(!(await line.isVisible()), "the line stays after starting again");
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
