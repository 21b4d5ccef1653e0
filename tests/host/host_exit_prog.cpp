// A framework application on the real host that leaves the way its argument names, right after
// the devices (the audio device among them) are made: "quit" (an empty runtime error, as the
// game's quit controls and F4), "error" (a runtime error with a message, no debugger attached),
// "throw" (an exception out of the application, to the host's Die), or "close" (waits for the
// window's close button).
#include <cstdio>
#include <cstring>

#include "framework/app.h"
#include "host_progs.h"

namespace {

const char* way = "";

class ExitTestApp : public c_App {
 public:
  int p_OnCreate() override {
    std::puts(OX_EXIT_PROG_CREATED);
    std::fflush(stdout);
    if (std::strcmp(way, "quit") == 0) oxError(String());
    if (std::strcmp(way, "error") == 0) {
      // Without a debugger the error's stop reads end-of-input and ends the program.
      if (!std::freopen("/dev/null", "r", stdin)) return 0;
      oxError(String(OX_EXIT_PROG_ERROR));
    }
    if (std::strcmp(way, "throw") == 0) throw new ThrowableObject;
    return 0;
  }
};

int CreateApp() {
  (new ExitTestApp)->m_new();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) way = argv[1];
  ox_set_main(CreateApp);
  return OxTarnGame::Main(argc, const_cast<const char**>(argv));
}
