// What the game shows, told from a screenshot of a page: the share of a region's pixels that
// pass a colour test, the menu and a board on a landscape page.
"use strict";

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

module.exports = { share, looksLikeBoard, looksLikeMenu };
