// Every way out of a program on the real host closes the audio device first: an empty runtime
// error (the game's quit controls and F4), a runtime error with a message, an exception that
// reaches the host, and the window's close button each end with their own status, and the audio
// library's complaint about a device left open never reaches standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/audio.h"
#include "host/host_game.h"
#include "host_progs.h"
#include "runtime/debug.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;   // for anything that must happen, on a loaded machine
constexpr int kStatusMinusOne = 255;
// What the audio library says on standard error when the process ends with a device open.
constexpr char kDeviceLeftOpen[] = "device not closed";

struct Way {
  const char* name;   // the program's argument
  int status;
  std::string line;   // a line the program prints on its way out, if any
};

TEST(HostExit, EveryWayOutClosesTheAudioDeviceFirst) {
  qr_test::XDisplay display;
  ASSERT_TRUE(display.Open()) << "no X display (the test script runs the tests under Xvfb)";
  const qr_test::TempDir temp("qr-exit");
  const Way ways[] = {
      {"quit", 0, ""},
      {"error", kStatusMinusOne, std::string(OX_RUNTIME_ERROR_PREFIX) + OX_EXIT_PROG_ERROR},
      {"throw", kStatusMinusOne, std::string(OX_RUNTIME_ERROR_PREFIX) + OX_UNCAUGHT_EXCEPTION},
      {"close", 0, ""},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string errors = temp.Path() + "/stderr-" + way.name + ".txt";
    qr_test::ChildProcess app;
    ASSERT_TRUE(app.Start({std::string(QR_TEST_BIN_DIR) + "/host_exit_prog", way.name},
                          {"", errors, {"ALSOFT_DRIVERS=null"}}));
    ASSERT_TRUE(app.WaitForLine(OX_EXIT_PROG_CREATED, kPatience));
    if (std::string(way.name) == "close") {
      const unsigned long window = display.FindWindow(OX_WINDOW_TITLE);
      ASSERT_NE(window, 0u);
      display.RequestClose(window);
    }
    EXPECT_EQ(app.WaitExit(kPatience), way.status);
    EXPECT_EQ(app.Lines(kAudioOpeningMessage).size(), 1u) << "the device was opened";
    EXPECT_TRUE(app.Lines(kAudioOpenDeviceFailed).empty());
    if (!way.line.empty()) {
      EXPECT_EQ(app.Lines(way.line).size(), 1u);
    }
    const std::string stderrText = qr_test::ReadFile(errors);
    EXPECT_EQ(stderrText.find(kDeviceLeftOpen), std::string::npos) << stderrText;
  }
}

}  // namespace
