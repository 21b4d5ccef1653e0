// A browser's game pad with the Gamepad API's "standard" mapping, put into the gamepad state the
// joystick conversion reads (GLFW's gamepad order), so browser pads follow the same table.
#pragma once

#include "host/joystick.h"

// The "standard" mapping's buttons: face buttons bottom, right, left, top; bumpers; triggers
// (analog, 0 to 1); Back, Start; the stick buttons; the d-pad up, down, left, right; Guide.
enum StandardPadButton : int {
  kStdA, kStdB, kStdX, kStdY, kStdLeftBumper, kStdRightBumper, kStdLeftTrigger, kStdRightTrigger,
  kStdBack, kStdStart, kStdLeftThumb, kStdRightThumb,
  kStdDpadUp, kStdDpadDown, kStdDpadLeft, kStdDpadRight, kStdGuide,
};
inline constexpr int kStandardButtons = kStdGuide + 1;
// Its axes: left x, left y, right x, right y, in -1 to 1 with y positive downward.
inline constexpr int kStandardAxes = 4;

// One pad as the browser reports it: as many axes and buttons as it has, each button pressed or
// not and with a value from 0 to 1.
struct StandardPadState {
  const double* axes = nullptr;
  int axisCount = 0;
  const double* buttonValues = nullptr;
  const bool* buttonsPressed = nullptr;
  int buttonCount = 0;
};

// Writes `pad` into `report` as a known gamepad; controls the pad lacks read as at rest.
void StandardPadReport(const StandardPadState& pad, JoyReport* report);
