// The "standard" mapping's buttons and axes, moved into the gamepad state's order; triggers go
// from the mapping's 0..1 to the state's -1..1.
#include "host/pad_standard.h"

namespace {

// The gamepad-state button of each standard button; the triggers are axes there.
constexpr int kNotAButton = -1;
constexpr int kPadButtonOfStandard[kStandardButtons] = {
    kPadButtonA,           kPadButtonB,          kPadButtonX,         kPadButtonY,
    kPadButtonLeftBumper,  kPadButtonRightBumper, kNotAButton,        kNotAButton,
    kPadButtonBack,        kPadButtonStart,      kPadButtonLeftThumb, kPadButtonRightThumb,
    kPadButtonDpadUp,      kPadButtonDpadDown,   kPadButtonDpadLeft,  kPadButtonDpadRight,
    kPadButtonGuide,
};
// The gamepad-state axis of each standard axis.
constexpr int kPadAxisOfStandard[kStandardAxes] = {kPadAxisLeftX, kPadAxisLeftY, kPadAxisRightX,
                                                   kPadAxisRightY};
// A trigger's value 0..1 as the state's axis, which rests at -1.
float TriggerAsAxis(double value) { return static_cast<float>(value * 2.0 - 1.0); }

}  // namespace

void StandardPadReport(const StandardPadState& pad, JoyReport* report) {
  *report = JoyReport{};
  report->gamepad = true;
  report->padAxes[kPadAxisLeftTrigger] = TriggerAsAxis(0);
  report->padAxes[kPadAxisRightTrigger] = TriggerAsAxis(0);
  for (int a = 0; a < kStandardAxes && pad.axes && a < pad.axisCount; ++a) {
    report->padAxes[kPadAxisOfStandard[a]] = static_cast<float>(pad.axes[a]);
  }
  for (int b = 0; b < kStandardButtons && b < pad.buttonCount; ++b) {
    if (b == kStdLeftTrigger || b == kStdRightTrigger) {
      if (!pad.buttonValues) continue;
      const int axis = b == kStdLeftTrigger ? kPadAxisLeftTrigger : kPadAxisRightTrigger;
      report->padAxes[axis] = TriggerAsAxis(pad.buttonValues[b]);
    } else if (pad.buttonsPressed) {
      report->padButtons[kPadButtonOfStandard[b]] = pad.buttonsPressed[b] ? 1 : 0;
    }
  }
}
