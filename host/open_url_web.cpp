// Opening a URL in a browser: a new tab, with no way back to the game's page from it.
#include <emscripten.h>

#include "host/open_url.h"

void ox_os_OpenUrl(const std::string& url) {
  if (url.empty()) return;
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}
