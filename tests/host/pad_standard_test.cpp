// Tests of browser pads with the "standard" mapping: each of its buttons reaches the logical
// button the desktop's gamepads give, sticks keep up positive, triggers run 0 to 1, and a pad
// with fewer controls than the mapping names reads the missing ones as at rest.
#include "host/pad_standard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pad at rest with all 17 buttons and 4 axes, changed by the case.
struct Pad {
  double axes[kStandardAxes] = {};
  double values[kStandardButtons] = {};
  bool pressed[kStandardButtons] = {};
  int axisCount = kStandardAxes;
  int buttonCount = kStandardButtons;

  JoyReading Read() const {
    StandardPadState state;
    state.axes = axes;
    state.axisCount = axisCount;
    state.buttonValues = values;
    state.buttonsPressed = pressed;
    state.buttonCount = buttonCount;
    JoyReport report;
    StandardPadReport(state, &report);
    return ReadJoystick(report);
  }
};

std::vector<int> LogicalDown(const JoyReading& r) {
  std::vector<int> down;
  for (int b = 0; b < kJoyLogicalButtons; ++b) {
    if (r.buttons[b]) down.push_back(b);
  }
  return down;
}

TEST(StandardPad, EachButtonReachesItsLogicalButton) {
  struct Case {
    int standard;
    std::vector<int> down;
  };
  const Case cases[] = {
      {kStdA, {kJoyButtonA}},
      {kStdB, {kJoyButtonB}},
      {kStdX, {kJoyButtonX}},
      {kStdY, {kJoyButtonY}},
      {kStdLeftBumper, {kJoyButtonLB}},
      {kStdRightBumper, {kJoyButtonRB}},
      {kStdLeftTrigger, {}},  // a trigger is an axis, never a button
      {kStdRightTrigger, {}},
      {kStdBack, {kJoyButtonBack}},
      {kStdStart, {kJoyButtonStart}},
      {kStdLeftThumb, {kJoyButtonLeftThumb}},
      {kStdRightThumb, {kJoyButtonRightThumb}},
      {kStdDpadUp, {kJoyButtonUp}},
      {kStdDpadDown, {kJoyButtonDown}},
      {kStdDpadLeft, {kJoyButtonLeft}},
      {kStdDpadRight, {kJoyButtonRight}},
      {kStdGuide, {kJoyButtonGuide}},
  };
  for (const Case& c : cases) {
    Pad pad;
    pad.pressed[c.standard] = true;
    pad.values[c.standard] = 1;
    EXPECT_EQ(LogicalDown(pad.Read()), c.down) << "standard button " << c.standard;
  }
}

TEST(StandardPad, SticksAndTriggersBecomeTheFrameworksTriples) {
  struct Case {
    const char* name;
    double axes[kStandardAxes];
    double leftTrigger, rightTrigger;
    float joyx[kJoySticks], joyy[kJoySticks], joyz[kJoySticks];
  };
  const Case cases[] = {
      {"at rest", {0, 0, 0, 0}, 0, 0, {0, 0}, {0, 0}, {0, 0}},
      {"left stick up and left", {-1, -1, 0, 0}, 0, 0, {-1, 0}, {1, 0}, {0, 0}},
      {"right stick down and right", {0, 0, 0.5, 1}, 0, 0, {0, 0.5f}, {0, -1}, {0, 0}},
      {"triggers full and half", {0, 0, 0, 0}, 1, 0.5, {0, 0}, {0, 0}, {1, 0.5f}},
  };
  for (const Case& c : cases) {
    Pad pad;
    for (int a = 0; a < kStandardAxes; ++a) pad.axes[a] = c.axes[a];
    pad.values[kStdLeftTrigger] = c.leftTrigger;
    pad.values[kStdRightTrigger] = c.rightTrigger;
    JoyReading r = pad.Read();
    for (int s = 0; s < kJoySticks; ++s) {
      EXPECT_FLOAT_EQ(r.joyx[s], c.joyx[s]) << c.name << " joyx[" << s << "]";
      EXPECT_FLOAT_EQ(r.joyy[s], c.joyy[s]) << c.name << " joyy[" << s << "]";
      EXPECT_FLOAT_EQ(r.joyz[s], c.joyz[s]) << c.name << " joyz[" << s << "]";
    }
  }
}

TEST(StandardPad, MissingControlsReadAsAtRest) {
  Pad pad;
  pad.axes[kStandardAxes - 1] = 1;  // beyond what the pad reports: ignored
  pad.pressed[kStdGuide] = true;
  pad.values[kStdRightTrigger] = 1;
  pad.axisCount = 2;
  pad.buttonCount = kStdRightTrigger;  // no right trigger, nothing after it
  pad.pressed[kStdA] = true;
  JoyReading r = pad.Read();
  EXPECT_EQ(LogicalDown(r), std::vector<int>{kJoyButtonA});
  EXPECT_FLOAT_EQ(r.joyy[1], 0);
  EXPECT_FLOAT_EQ(r.joyz[1], 0);

  StandardPadState nothing;  // no arrays at all
  JoyReport report;
  StandardPadReport(nothing, &report);
  JoyReading empty = ReadJoystick(report);
  EXPECT_TRUE(LogicalDown(empty).empty());
  EXPECT_FLOAT_EQ(empty.joyz[0], 0);
}

}  // namespace
