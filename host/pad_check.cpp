// The pad check's live line: the logical buttons held and the two sticks of one unit, as every
// platform's pad check shows them.
#include <cstdio>
#include <string>

#include "host/joystick.h"
#include "host/pad_check.h"

namespace {

// Names of the logical buttons as the live line shows them; unnamed ones show their number.
constexpr const char* kButtonNames[] = {"A",     "B",  "X",    "Y",     "LB", "RB", "Back", "Start",
                                        "Left",  "Up", "Right", "Down", "LS", "RS", "Guide"};
constexpr int kNamedButtons = sizeof kButtonNames / sizeof kButtonNames[0];
static_assert(kNamedButtons == kJoyButtonGuide + 1, "one name per logical button the game reads");

}  // namespace

void FormatPadUnit(int unit, const JoyReading& reading, char* buffer, int size) {
  std::string held;
  for (int b = 0; b < kJoyLogicalButtons; ++b) {
    if (!reading.buttons[b]) continue;
    held += held.empty() ? "" : " ";
    held += b < kNamedButtons ? kButtonNames[b] : std::to_string(b);
  }
  std::snprintf(buffer, static_cast<size_t>(size),
                "pad %d: [%s] left %+.2f %+.2f right %+.2f %+.2f", unit + 1, held.c_str(),
                reading.joyx[0], reading.joyy[0], reading.joyx[1], reading.joyy[1]);
}

