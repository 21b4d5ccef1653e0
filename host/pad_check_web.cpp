// The pad check in a browser: a page has no console to type into, and its pads are shown by the
// browser's own pad list, so the check only says so.
#include <cstdio>

#include "host/pad_check.h"

int RunPadCheck(FILE* out) {
  std::fprintf(out, "%s\n", kPadsCheckedByBrowser);
  std::fflush(out);
  return 0;
}

bool ox_console_LineEntered(int) { return true; }
