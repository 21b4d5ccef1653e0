// The journey's own Xvfb: it picks a free display number itself and writes it on its standard
// output (-displayfd), stays up while no client is connected (-noreset, so the resources loaded
// with xrdb outlive xrdb's own connection), and listens on no network port.
#include "support/private_display.h"

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace e2e {

namespace {

constexpr Seconds kServerPatience{30};
constexpr char kResourceFile[] = "resources";

}  // namespace

PrivateDisplay::PrivateDisplay(int width, int height, const std::string& resources) {
  if (const char* d = std::getenv("DISPLAY")) {
    previous_ = d;
    hadPrevious_ = true;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  if (!server_.Start({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp",
                      "-noreset"})) {
    problem_ = "Xvfb could not be started";
    return;
  }
  const int line = server_.WaitFor("", kServerPatience);
  if (line < 0) {
    problem_ = "Xvfb did not say which display it took";
    return;
  }
  name_ = ":" + server_.Lines()[line];
  setenv("DISPLAY", name_.c_str(), 1);
  // xrdb reads a file (without the C preprocessor, which a plain system may lack).
  qr_test::TempDir dir("qr-xrdb");
  const std::string file = dir / kResourceFile;
  std::ofstream(file) << resources << "\n";
  if (RunCommand({"xrdb", "-nocpp", "-merge", file}, kServerPatience) != 0)
    problem_ = "xrdb could not load the resources into " + name_;
}

PrivateDisplay::~PrivateDisplay() {
  if (hadPrevious_) {
    setenv("DISPLAY", previous_.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  server_.Kill();
}

}  // namespace e2e
