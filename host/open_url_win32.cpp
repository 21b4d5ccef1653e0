// Opening a URL on Windows: ShellExecuteA with "open", for http and https URLs only, so a page
// cannot make the game start a program or open a file.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "host/open_url.h"

namespace {

constexpr const char* kOpenedSchemes[] = {"http://", "https://"};

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *prefix) return false;
  }
  return true;
}

}  // namespace

void ox_os_OpenUrl(const std::string& url) {
  bool opened = false;
  for (const char* scheme : kOpenedSchemes) opened = opened || StartsWithNoCase(url.c_str(), scheme);
  if (!opened) return;
  ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
