// The browser's game pads: the Gamepad API's pads as the joystick source. A pad with the
// "standard" mapping is read as a known gamepad; any other through the raw layouts.
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "host/host_game.h"
#include "host/joystick.h"
#include "host/pad_standard.h"

namespace {

// The mapping name of pads whose buttons and axes follow the standard layout.
constexpr char kStandardMapping[] = "standard";

class BrowserPads : public JoySource {
 public:
  // The rescan asks for pad 0 first: the browser's pad data is sampled once per rescan there.
  bool Present(int joy) override {
    if (joy == 0) sampled_ = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
    if (!sampled_ || joy >= emscripten_get_num_gamepads()) return false;
    EmscriptenGamepadEvent pad;
    return emscripten_get_gamepad_status(joy, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
  }

  bool Read(int joy, JoyReport* report) override {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(joy, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
      return false;
    }
    const int axes = std::clamp(pad.numAxes, 0, kJoyRawAxes);
    const int buttons = std::clamp(pad.numButtons, 0, kJoyRawButtons);
    for (int b = 0; b < buttons; ++b) pressed_[b] = pad.digitalButton[b] != 0;
    if (std::strcmp(pad.mapping, kStandardMapping) == 0) {
      StandardPadState state;
      state.axes = pad.axis;
      state.axisCount = std::clamp(pad.numAxes, 0, kStandardAxes);
      state.buttonValues = pad.analogButton;
      state.buttonsPressed = pressed_;
      state.buttonCount = std::min(buttons, kStandardButtons);
      StandardPadReport(state, report);
      return true;
    }
    *report = JoyReport{};
    for (int a = 0; a < axes; ++a) axes_[a] = static_cast<float>(pad.axis[a]);
    for (int b = 0; b < buttons; ++b) buttons_[b] = pressed_[b] ? 1 : 0;
    report->axes = axes_;
    report->axisCount = axes;
    report->buttons = buttons_;
    report->buttonCount = buttons;
    return true;
  }

 private:
  bool sampled_ = false;
  bool pressed_[kJoyRawButtons] = {};
  float axes_[kJoyRawAxes] = {};
  unsigned char buttons_[kJoyRawButtons] = {};
};

BrowserPads browserPads;

}  // namespace

JoySource* PlatformJoySource() { return &browserPads; }

bool OxGlfwGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
  return ox_joystick_Poll(port, joyx, joyy, joyz, buttons);
}
