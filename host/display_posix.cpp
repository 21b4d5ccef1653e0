// The display on POSIX desktops: X11 or Wayland, found through their environment variables.
#include <cstdlib>

#include "host/display.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool ox_os_NoDisplay() { return !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"); }
