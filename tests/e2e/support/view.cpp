// Layout of the game's screens in window pixels, from the design numbers of the game.
#include "support/view.h"

#include <algorithm>
#include <cmath>

#include "framework/angle.h"
#include "game/screen_fit.h"

namespace e2e {

namespace {

constexpr double kDesignW = 640, kDesignH = 480;
constexpr double kBoardMargin = 16;      // the board stands this far above the bottom edge
constexpr double kPanelWidth = 140;      // the menu's side panel
constexpr double kPlayIconRise = 48;     // the play icon's centre above the bottom edge
constexpr double kWheelLeft = 38, kWheelRise = 64;  // the wheel's centre
constexpr double kHotAngle = 48;         // the selected item's angle, degrees
constexpr double kHotRadius = 116 + (45 - 3) * 1.5;  // its radius, bulge included
constexpr double kItemStep = 32;         // degrees between the wheel's items
constexpr double kItemBaseRadius = 116, kBulgeCentre = 45, kBulgeGain = 1.5;
constexpr double kPanelSpotInset = 40;   // into the panel from its left edge
constexpr double kPanelSpotY = 0.3;      // of the height: above the play icon's square
constexpr double kPauseButton = 16;      // the pause icon's centre, both axes
// The pause menu's buttons: a column at x 64 (quit, resume, options from the top) on a
// landscape screen; on a portrait one quit and options 96 either side of the middle and 96
// above it.
constexpr double kPauseColumnX = 64;
constexpr double kPauseColumnY[] = {96, 196, 296};
constexpr double kPausePortraitSide = 96, kPausePortraitRise = 96;
// The options box: the back gear, and lines of text from y 130, 40 apart, on bars from x 84;
// a click goes to the bar's left part, beside the text's start.
constexpr double kBackGearX = 100, kBackGearY = 60;
constexpr double kOptLineTop = 130, kOptLineGap = 40;
constexpr double kOptClickX = 110, kOptClickDrop = 10;

}  // namespace

View View::ForWindow(int width, int height) {
  const ScreenFit fit = FitScreen(width, height, 0, kDesignW, kDesignH);
  View v;
  v.scale_ = fit.scale;
  v.vw_ = fit.width;
  v.vh_ = fit.height;
  return v;
}

Point View::At(double vx, double vy) const {
  return {static_cast<int>(std::lround(vx * scale_)), static_cast<int>(std::lround(vy * scale_))};
}

Rect View::Box(double vx, double vy, double vw, double vh) const {
  Point a = At(vx, vy), b = At(vx + vw, vy + vh);
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Rect View::Centred(double vx, double vy, double vw, double vh) const {
  return Box(vx - vw / 2, vy - vh / 2, vw, vh);
}

double View::Cell() const {
  return std::min(vw_ / (kBoardSize + 1), vh_ / (kBoardSize + 1));
}

Point View::CellCentre(int column, int row) const {
  const double cell = Cell();
  const double left = vw_ / 2 - kBoardSize * cell / 2 + cell / 2;
  const double top = vh_ - kBoardSize * cell + cell / 2 - kBoardMargin;
  return At(left + column * cell, top + row * cell);
}

double View::PanelLeft() const { return vw_ - kPanelWidth; }

Point View::PlayIcon() const { return At(vw_ - kPanelWidth / 2, vh_ - kPlayIconRise); }

Point View::DifficultyHotSpot() const {
  const double cx = kWheelLeft, cy = std::floor(vh_ - kWheelRise);
  return At(cx + std::sin(kHotAngle * kDegToRad) * kHotRadius,
            cy - std::cos(kHotAngle * kDegToRad) * kHotRadius);
}

Point View::WheelCentre() const { return At(kWheelLeft, std::floor(vh_ - kWheelRise)); }

Point View::WheelItem(int item, int selected) const {
  const double a = kItemStep * (item - selected) + kHotAngle;
  const double off = std::fabs(a - kBulgeCentre);
  const double r = kItemBaseRadius + (off <= kBulgeCentre ? (kBulgeCentre - off) * kBulgeGain : 0);
  const double cy = std::floor(vh_ - kWheelRise);
  return At(kWheelLeft + std::sin(a * kDegToRad) * r, cy - std::cos(a * kDegToRad) * r);
}

Point View::PanelSpot() const { return At(PanelLeft() + kPanelSpotInset, vh_ * kPanelSpotY); }

Point View::PauseButton() const { return At(kPauseButton, kPauseButton); }

Point View::PauseMenuButton(int which) const {
  if (vh_ <= vw_ || which == 0) return At(kPauseColumnX, kPauseColumnY[which + 1]);
  return At(std::floor(vw_ / 2) + which * kPausePortraitSide, vh_ / 2 - kPausePortraitRise);
}

Point View::OptionsBackGear() const { return At(kBackGearX, kBackGearY); }

double View::OptionLineY(int line) { return kOptLineTop + kOptLineGap * (line - 1); }

Point View::OptionLine(int line) const { return At(kOptClickX, OptionLineY(line) + kOptClickDrop); }

}  // namespace e2e
