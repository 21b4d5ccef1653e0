// The process entry in the browser: output goes to the page's console and the page is the display.
#include "host/process_entry.h"

void ox_process_AttachConsole() {}

bool ox_process_DisplayKnown() { return true; }
