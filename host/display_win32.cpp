// The display on Windows: a desktop session always has one.
#include "host/display.h"

bool ox_os_NoDisplay() { return false; }
