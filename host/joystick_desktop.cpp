// The desktop's game pads: GLFW's joysticks as the joystick source (a known gamepad read through
// GLFW's gamepad mapping), and OxGlfwGame::PollJoystick over it.
#include <GLFW/glfw3.h>

#include <algorithm>
#include <iterator>

#include "host/host_game.h"
#include "host/joystick.h"

// Serves GLFW's joysticks to the shared joystick code and forwards the game's joystick poll to
// ox_joystick_Poll. The asserts tie the pad constants to GLFW's gamepad axis, button and hat
// numbering, so Read can copy GLFW's gamepad state with no remapping. Read always fills the raw
// axes, buttons and hats, and adds the gamepad state only for pads GLFW maps. PlatformJoySource
// hands out the one instance here.
static_assert(kPadAxes == GLFW_GAMEPAD_AXIS_LAST + 1, "one value per gamepad axis");
static_assert(kPadButtons == GLFW_GAMEPAD_BUTTON_LAST + 1, "one value per gamepad button");
static_assert(kPadButtonA == GLFW_GAMEPAD_BUTTON_A && kPadButtonGuide == GLFW_GAMEPAD_BUTTON_GUIDE &&
                  kPadButtonDpadLeft == GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
              "the pad state in GLFW's gamepad button order");
static_assert(kPadAxisLeftX == GLFW_GAMEPAD_AXIS_LEFT_X &&
                  kPadAxisRightTrigger == GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER,
              "the pad state in GLFW's gamepad axis order");
static_assert(kHatUp == GLFW_HAT_UP && kHatRight == GLFW_HAT_RIGHT && kHatDown == GLFW_HAT_DOWN &&
                  kHatLeft == GLFW_HAT_LEFT,
              "hat bits as GLFW reports them");

namespace {

class GlfwJoysticks : public JoySource {
 public:
  bool Present(int joy) override { return glfwJoystickPresent(GLFW_JOYSTICK_1 + joy) == GLFW_TRUE; }

  bool Read(int joy, JoyReport* report) override {
    const int jid = GLFW_JOYSTICK_1 + joy;
    *report = JoyReport{};
    report->axes = glfwGetJoystickAxes(jid, &report->axisCount);
    report->buttons = glfwGetJoystickButtons(jid, &report->buttonCount);
    report->hats = glfwGetJoystickHats(jid, &report->hatCount);
    // GLFW answers null for all three once the joystick has been unplugged.
    if (!report->axes && !report->buttons && !report->hats) return false;
    GLFWgamepadstate state;
    // Both calls must succeed; a pad GLFW recognises but cannot read as a gamepad stays a raw
    // joystick.
    if (glfwJoystickIsGamepad(jid) == GLFW_TRUE && glfwGetGamepadState(jid, &state) == GLFW_TRUE) {
      report->gamepad = true;
      // A straight copy is enough because the asserts above fix these arrays to GLFW's sizes and
      // order.
      std::copy(std::begin(state.axes), std::end(state.axes), report->padAxes);
      std::copy(std::begin(state.buttons), std::end(state.buttons), report->padButtons);
    }
    return true;
  }
};

GlfwJoysticks glfwJoysticks;

}  // namespace

JoySource* PlatformJoySource() { return &glfwJoysticks; }

bool OxGlfwGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
  return ox_joystick_Poll(port, joyx, joyy, joyz, buttons);
}
