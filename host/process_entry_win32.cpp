// The process entry on Windows: the program is a windowed one (no console window opens from
// Explorer), so a start from a console attaches to that console for --help, --version and the
// status lines; streams already redirected to a file or pipe stay where they are. The desktop
// is always there.
#include <windows.h>

#include <cstdio>

#include "host/process_entry.h"

namespace {

bool Redirected(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void ox_process_AttachConsole() {
  const bool out = Redirected(STD_OUTPUT_HANDLE);
  const bool err = Redirected(STD_ERROR_HANDLE);
  if (out && err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: no console at all
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

bool ox_process_DisplayKnown() { return true; }
