// Opening a URL on POSIX desktops: xdg-open started directly (never through a shell) with the
// URL as its one argument, reaped in the background.
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "host/open_url.h"

extern char** environ;

namespace {

// The program that opens a URL with the desktop's preferred application.
constexpr char kUrlOpener[] = "xdg-open";

}  // namespace

void ox_os_OpenUrl(const std::string& url) {
  const char* text = url.c_str();
  if (text[0] == 0 || text[0] == '-') return;
  char* args[] = {const_cast<char*>(kUrlOpener), const_cast<char*>(text), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, kUrlOpener, nullptr, nullptr, args, environ) != 0) return;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}
