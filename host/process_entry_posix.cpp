// The process entry on POSIX desktops: the standard streams are already the terminal's, and a
// display is named by DISPLAY or WAYLAND_DISPLAY.
#include <cstdlib>

#include "host/process_entry.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

void ox_process_AttachConsole() {}

bool ox_process_DisplayKnown() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }
