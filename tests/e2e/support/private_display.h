// An X server of a journey's own: a second Xvfb whose resources (such as the desktop's DPI) the
// journey sets before the program starts, without touching the screen the other tests share.
// While it runs, DISPLAY names it, so the journey's screen, hands, window manager and program
// all use it.
#pragma once

#include <string>

#include "support/game_process.h"

namespace e2e {

class PrivateDisplay {
 public:
  // Starts the server with one screen of `width` x `height`, loads `resources` (X resource
  // lines, "Xft.dpi: 192") into it and points DISPLAY at it. Nothing fails here (a fixture
  // base cannot): Ready() says whether it all worked and Problem() what did not.
  PrivateDisplay(int width, int height, const std::string& resources);
  ~PrivateDisplay();  // DISPLAY back as it was, the server ended
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  const std::string& Name() const { return name_; }  // ":N"

 private:
  qr_test::ChildProcess server_;
  std::string name_;
  std::string previous_;  // DISPLAY before
  bool hadPrevious_ = false;
  std::string problem_;
};

}  // namespace e2e
