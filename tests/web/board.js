// Where the game draws in its canvas and what its board holds, read off a screenshot: the
// 640 x 480 design screen fitted to the canvas as the game fits it, the board's cells and the
// menus' controls, and each cell's tile told apart by the colour of the tile faces in the game's
// own tile picture (a ring between a face's symbol and its border).
"use strict";
const fs = require("fs");
const { decodePng } = require("./png");

const kBoardSize = 7;
const kDesignW = 640, kDesignH = 480;
const kPortraitFactor = 1.5;   // a tall screen shows 1.5 times the design size
const kWidestShape = 16 / 9;   // wider screens keep the 16:9 height and grow wider
const kBoardMargin = 16;       // the board stands this far above the bottom edge
const kPanelWidth = 140;       // the menu's side panel
const kPlayIconRise = 48;      // the play icon's centre above the bottom edge
const kWheelLeft = 38, kWheelRise = 64;  // the wheel's centre, the options gear
const kPauseButton = 16;       // the playing screen's pause icon, both axes
// The pause menu's quit button: at x 64, y 96 on a landscape screen; on a portrait one 96 left
// of the middle and 96 above it.
const kPauseQuit = [64, 96];
const kPausePortraitSide = 96, kPausePortraitRise = 96;
// The options box: its back gear, and a point on a line's bar (lines from 1, y 130, 40 apart).
const kBackGear = [100, 60];
const kOptLineTop = 130, kOptLineGap = 40, kOptClickX = 110, kOptClickDrop = 10;

// The fit of the virtual screen to a canvas of w x h device pixels (no overscan).
function fitScreen(w, h) {
  const f = h > w ? kPortraitFactor : 1;
  const sx = w / (kDesignW * f), sy = h / (kDesignH * f);
  if (sy <= sx) {
    let fit = { scale: sx, width: kDesignW * f, height: (h * kDesignW * f) / w };
    const least = (kDesignW * f) / kWidestShape;
    if (fit.height < least) fit = { scale: h / least, height: least, width: (w * least) / h };
    return fit;
  }
  return { scale: sy, height: kDesignH * f, width: (w * kDesignH * f) / h };
}

// Device pixels of the game's places on a canvas of w x h device pixels.
class View {
  constructor(w, h) {
    Object.assign(this, fitScreen(w, h));
  }
  at(vx, vy) {
    return { x: Math.round(vx * this.scale), y: Math.round(vy * this.scale) };
  }
  cell() {
    return Math.min(this.width / (kBoardSize + 1), this.height / (kBoardSize + 1));
  }
  cellCentre(column, row) {
    const c = this.cell();
    const left = this.width / 2 - (kBoardSize * c) / 2 + c / 2;
    const top = this.height - kBoardSize * c + c / 2 - kBoardMargin;
    return this.at(left + column * c, top + row * c);
  }
  playIcon() { return this.at(this.width - kPanelWidth / 2, this.height - kPlayIconRise); }
  gear() { return this.at(kWheelLeft, Math.floor(this.height - kWheelRise)); }
  pauseIcon() { return this.at(kPauseButton, kPauseButton); }
  pauseQuit() {
    if (this.height <= this.width) return this.at(...kPauseQuit);
    return this.at(Math.floor(this.width / 2) - kPausePortraitSide,
                   this.height / 2 - kPausePortraitRise);
  }
  optionsBackGear() { return this.at(...kBackGear); }
  optionLine(line) { return this.at(kOptClickX, kOptLineTop + kOptLineGap * (line - 1) + kOptClickDrop); }
}

const kKinds = 7;
const kFaceCell = 36;      // tile picture cells at the plain resolution
const kFaceDrawn = 34;     // the game draws a cell-sized tile from 34 picture pixels
const kRingInner = 9, kRingOuter = 13;
const kFaceTolerance = 70; // a ring further than this from every face holds no tile

function ringMean(at, cx, cy, inner, outer) {
  const reach = Math.ceil(outer);
  let r = 0, g = 0, b = 0, n = 0;
  for (let dy = -reach; dy <= reach; ++dy) {
    for (let dx = -reach; dx <= reach; ++dx) {
      const d = Math.max(Math.abs(dx), Math.abs(dy));
      if (d < inner || d > outer) continue;
      const p = at(cx + dx, cy + dy);
      r += p[0]; g += p[1]; b += p[2]; ++n;
    }
  }
  return [r / n, g / n, b / n];
}

class TileReader {
  // The seven faces from the plain tile picture (gfx.png of a generated data folder).
  constructor(gfxPng) {
    const pic = decodePng(fs.readFileSync(gfxPng));
    this.faces = [];
    for (let k = 0; k < kKinds; ++k) {
      this.faces.push(ringMean((x, y) => pic.at(x, y), k * kFaceCell + kFaceCell / 2,
                               kFaceCell / 2, kRingInner, kRingOuter));
    }
  }
  // kinds[column][row]: 1..7, or 0 for a hole or a cell that could not be told.
  read(img, view) {
    const k = (view.cell() * view.scale) / kFaceDrawn;
    const kinds = [];
    for (let x = 0; x < kBoardSize; ++x) {
      kinds.push([]);
      for (let y = 0; y < kBoardSize; ++y) {
        const c = view.cellCentre(x, y);
        const mean = ringMean((px, py) => img.at(px, py), c.x, c.y, kRingInner * k, kRingOuter * k);
        let best = 0, bestDistance = kFaceTolerance;
        this.faces.forEach((face, i) => {
          const d = Math.hypot(mean[0] - face[0], mean[1] - face[1], mean[2] - face[2]);
          if (d < bestDistance) { bestDistance = d; best = i + 1; }
        });
        kinds[x].push(best);
      }
    }
    return kinds;
  }
}

function tiles(b) { return b.flat().filter((k) => k !== 0).length; }
function differences(a, b) {
  let n = 0;
  for (let x = 0; x < kBoardSize; ++x) for (let y = 0; y < kBoardSize; ++y) if (a[x][y] !== b[x][y]) ++n;
  return n;
}

// Tiles lines of three clear on this board, as the game counts them (a line of four is 6).
function lineTiles(b) {
  let n = 0;
  for (let x = 0; x < kBoardSize; ++x) {
    for (let y = 0; y < kBoardSize; ++y) {
      const k = b[x][y];
      if (k === 0) continue;
      if (y > 1 && b[x][y - 1] === k && b[x][y - 2] === k) n += 3;
      if (x > 1 && b[x - 1][y] === k && b[x - 2][y] === k) n += 3;
    }
  }
  return n;
}

function swapped(b, p) {
  const s = b.map((column) => column.slice());
  [s[p.column][p.row], s[p.column + p.dx][p.row + p.dy]] =
    [s[p.column + p.dx][p.row + p.dy], s[p.column][p.row]];
  return s;
}

// The board once its lines have cleared: their cells become holes.
function afterClears(b) {
  const out = b.map((column) => column.slice());
  for (let x = 0; x < kBoardSize; ++x) {
    for (let y = 0; y < kBoardSize; ++y) {
      const k = b[x][y];
      if (k === 0) continue;
      if (y > 1 && b[x][y - 1] === k && b[x][y - 2] === k) out[x][y] = out[x][y - 1] = out[x][y - 2] = 0;
      if (x > 1 && b[x - 1][y] === k && b[x - 2][y] === k) out[x][y] = out[x - 1][y] = out[x - 2][y] = 0;
    }
  }
  return out;
}

// Every push of a tile into a neighbouring tile, with the tiles it would clear.
function pushes(b) {
  const out = [];
  const before = lineTiles(b);
  for (let x = 0; x < kBoardSize; ++x) {
    for (let y = 0; y < kBoardSize; ++y) {
      for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
        const nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kBoardSize || ny >= kBoardSize) continue;
        if (b[x][y] === 0 || b[nx][ny] === 0 || b[x][y] === b[nx][ny]) continue;
        const p = { column: x, row: y, dx, dy };
        p.cleared = lineTiles(swapped(b, p)) - before;
        out.push(p);
      }
    }
  }
  return out;
}

// The push that clears fewest tiles but some; undefined when the board offers none.
function clearingPush(b) {
  return pushes(b).filter((p) => p.cleared > 0).sort((p, q) => p.cleared - q.cleared)[0];
}

// What the board shows once a push has happened and its lines have cleared.
function afterPush(b, p) { return afterClears(swapped(b, p)); }

module.exports = { kBoardSize, View, fitScreen, TileReader, tiles, differences, lineTiles,
                   pushes, clearingPush, afterPush };
