// Where the game draws things in its window: the 640 x 480 design screen fitted to the window
// the way the game's render fits it, the board's cells, and the menu's and pause menu's places.
#pragma once

#include "support/input.h"
#include "support/screen.h"

namespace e2e {

inline constexpr int kBoardSize = 7;  // columns and rows of every board

class View {
 public:
  // The fit for a window of this size, as the game's render fits it (no overscan).
  static View ForWindow(int width, int height);

  double Scale() const { return scale_; }
  double Width() const { return vw_; }   // virtual units
  double Height() const { return vh_; }

  Point At(double vx, double vy) const;  // window pixels of a virtual point
  Rect Box(double vx, double vy, double vw, double vh) const;
  Rect Centred(double vx, double vy, double vw, double vh) const;

  // The board: the cell size and the window position of a cell's centre.
  double Cell() const;
  Point CellCentre(int column, int row) const;

  // The menu's side panel (its left edge and width) while no page is open, once slid in.
  double PanelLeft() const;
  Point PlayIcon() const;
  Point DifficultyHotSpot() const;  // where the wheel's selected item stands out
  // The wheel at rest once slid in: its centre (the options gear), and where item `item`
  // (0 Easy, 1 Normal, 2 Hard) stands while `selected` is the chosen one.
  Point WheelCentre() const;
  Point WheelItem(int item, int selected) const;
  Point PanelSpot() const;          // on the side panel, above the play icon's square
  Point PauseButton() const;        // the playing screen's pause icon
  // The open pause menu's buttons: -1 quit, 0 resume, 1 options. A column at the left on a
  // landscape screen; on a portrait one quit and options stand either side of the middle.
  Point PauseMenuButton(int which) const;
  Point ResumeButton() const { return PauseMenuButton(0); }
  // The options box, fully in: its back gear, and a point on option line `line`'s bar (lines
  // count from 1; the text's top is OptionLineY).
  Point OptionsBackGear() const;
  Point OptionLine(int line) const;
  static double OptionLineY(int line);

 private:
  double scale_ = 1, vw_ = 640, vh_ = 480;
};

}  // namespace e2e
