// Every way a player ends the program closes its audio device first: Escape on the menu, F4 and
// the window's close button each end it normally, and the audio library's complaint about a
// device left open ("... device not closed") never reaches the terminal.
#include "host/host_game.h"
#include "support/journey.h"

namespace e2e {
namespace {

// What the audio library says on standard error when the process ends with a device open.
constexpr char kDeviceLeftOpen[] = "device not closed";

class ExitJourney : public Journey {
 protected:
  std::string ErrorOutput() const {
    return ReadFile(Artifact("stderr-" + std::to_string(runs_) + ".txt")).value_or("");
  }
};

TEST_F(ExitJourney, EveryWayOutLeavesNoAudioDeviceOpen) {
  enum How { kEscapeHeld, kF4, kCloseButton };
  const struct {
    const char* what;
    How how;
  } ways[] = {{"Escape on the menu", kEscapeHeld}, {"F4", kF4}, {"the close button", kCloseButton}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Start();
    ASSERT_FALSE(WaitFor(std::string("menu before ") + way.what, LooksLikeMenu, kStartPatience).Empty());
    ASSERT_TRUE(hands_->Focus());
    switch (way.how) {
      case kEscapeHeld: ASSERT_TRUE(hands_->Press("Escape")); break;  // read at the next update
      case kF4: ASSERT_TRUE(hands_->Tap("F4")); break;
      case kCloseButton: screen_.RequestClose(window_); break;
    }
    EXPECT_EQ(game_.WaitExit(kExitPatience), 0);
    if (way.how == kEscapeHeld) hands_->Release("Escape");
    const std::string errors = ErrorOutput();
    EXPECT_EQ(errors.find(kDeviceLeftOpen), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace e2e
