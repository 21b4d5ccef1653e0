// The display in a browser: the page's canvas, always there.
#include "host/display.h"

bool ox_os_NoDisplay() { return false; }
