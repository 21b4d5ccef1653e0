// Every control the pointer can use is on the screen and answers where it is drawn, at every
// window shape: the main menu's wheel items, gear, side panel and play icon; each line of the
// options box and its back gear; the pause menu's resume, quit and options. Each click is
// held until its effect shows (a difficulty chosen, a box or page opened or closed, a line's
// text changed, full screen and back, a game started, paused, resumed or quit). One program
// run per window size.
#include <memory>
#include <string>

#include "host/host_game.h"
#include "support/journey.h"

namespace e2e {
namespace {

constexpr int kEasy = 1, kNormal = 2, kHard = 3;  // the wheel's difficulties
constexpr int kEasyItem = 0, kNormalItem = 1, kHardItem = 2;
constexpr int kSoundLine = 1, kICadeLine = 2, kFullScreenLine = 3, kLeftStickLine = 4,
              kRightStickLine = 5;
// Share of an option line's text pixels that a changed text changes (the same text, selected
// or not, changes almost none of them).
constexpr double kTextChange = 0.05;
constexpr int kPauseQuit = -1, kPauseResume = 0, kPauseOptions = 1;

bool OptionsOpen(const Shot& s, const View& v) { return OptionsSelection(s, v).has_value(); }
bool PauseMenuOpen(const Shot& s, const View& v) {
  return LooksDarkened(s, v) && PauseSelection(s, v).has_value();
}
bool MenuAlone(const Shot& s, const View& v) {
  return LooksLikeMenu(s, v) && !ShowsOptionsBox(s, v) && !ShowsCreditsPage(s, v);
}

class ReachabilityJourney : public Journey, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    Journey::SetUp();
    tiles_ = std::make_unique<TileReader>(BuildData() + "/gfx.png");
  }

  std::string Stage(const std::string& what) const {
    return std::to_string(size_.width) + "x" + std::to_string(size_.height) + " " + what;
  }
  View ViewNow() const { return View::ForWindow(size_.width, size_.height); }

  // A click held on `at` until the screen shows `effect`.
  void Click(Point at, const std::string& what, const ScreenTest& effect) {
    ASSERT_FALSE(HoldButtonUntil(at, Stage(what), effect).Empty()) << "at " << at.x << "," << at.y;
  }

  // The program started and its window at the size under test, showing the menu at rest.
  void StartAtSize() {
    int screenW = 0, screenH = 0;
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(screen_.RootSize(&screenW, &screenH));
    ASSERT_TRUE(size_.width <= screenW && size_.height <= screenH)
        << "the test screen (" << screenW << " x " << screenH << ") cannot hold the window";
    ASSERT_FALSE(WaitFor("menu", LooksLikeMenu, kStartPatience).Empty());
    int w = 0, h = 0;
    ASSERT_TRUE(screen_.WindowSize(window_, &w, &h));
    if (w != size_.width || h != size_.height) {
      ASSERT_NO_FATAL_FAILURE(ResizeTo(size_));
    }
    ASSERT_TRUE(FindWindowOfSize(size_));
    ASSERT_FALSE(WaitStill(Stage("menu"), size_, MenuAlone).Empty());
  }

  // Each wheel item, clicked where it stands, becomes the chosen difficulty: Hard beside
  // Normal, Easy two steps away, then Normal again.
  void ClickWheelItems() {
    const View v = ViewNow();
    struct Step {
      int item, chosenBefore, difficulty;
      const char* name;
    } steps[] = {{kHardItem, kNormalItem, kHard, "hard"},
                 {kEasyItem, kHardItem, kEasy, "easy"},
                 {kNormalItem, kEasyItem, kNormal, "normal"}};
    for (const Step& step : steps) {
      Click(v.WheelItem(step.item, step.chosenBefore), std::string("wheel ") + step.name,
            [&](const Shot& s, const View& view) {
              return SelectedDifficulty(s, view) == step.difficulty;
            });
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_FALSE(WaitStill(Stage(std::string("wheel at rest on ") + step.name), size_,
                             [&](const Shot& s, const View& view) {
                               return SelectedDifficulty(s, view) == step.difficulty;
                             }).Empty());
    }
  }

  // A click on an option line selects it and changes its text (the setting it names).
  void ClickLineAndSeeItChange(int line, const std::string& what) {
    const View v = ViewNow();
    const Shot before = WaitStill(Stage(what + " before"), size_, OptionsOpen);
    ASSERT_FALSE(before.Empty());
    Click(v.OptionLine(line), what, [&](const Shot& s, const View& view) {
      return OptionsSelection(s, view) == line &&
             OptionLineDifference(s, before, view, line) > kTextChange;
    });
  }

  // The full-screen line: the window fills the screen (a new window, the box still open over
  // the menu), and the same line there ("Windowed") brings a window back, which is then given
  // the size under test again.
  void ClickFullScreenAndBack() {
    int rootW = 0, rootH = 0;
    ASSERT_TRUE(screen_.RootSize(&rootW, &rootH));
    const Size full{rootW, rootH};
    ASSERT_FALSE(WaitStill(Stage("full screen line before"), size_, OptionsOpen).Empty());
    ASSERT_TRUE(hands_->MoveTo(ViewNow().OptionLine(kFullScreenLine)));
    ASSERT_TRUE(hands_->PressButton());
    const bool switched = FindWindowOfSize(full, kStartPatience);
    ASSERT_TRUE(hands_->ReleaseButton());
    ASSERT_TRUE(switched) << "no full-screen window after a click on the full-screen line";
    ASSERT_FALSE(WaitStill(Stage("full screen"), full, OptionsOpen).Empty());

    const View fullView = View::ForWindow(full.width, full.height);
    const Size windowed{OX_START_WIDTH, OX_START_HEIGHT};
    ASSERT_TRUE(hands_->MoveTo(fullView.OptionLine(kFullScreenLine)));
    ASSERT_TRUE(hands_->PressButton());
    const bool back = FindWindowOfSize(windowed, kStartPatience);
    ASSERT_TRUE(hands_->ReleaseButton());
    ASSERT_TRUE(back) << "no window after a click on the windowed line";
    ASSERT_NO_FATAL_FAILURE(ResizeTo(size_));
    ASSERT_TRUE(FindWindowOfSize(size_));
    ASSERT_FALSE(WaitStill(Stage("windowed again"), size_, OptionsOpen).Empty());
  }

  // Every line of the open options box, then its back gear, which closes it onto `under`.
  void ClickOptionsBox(const ScreenTest& under, bool withFullScreen) {
    ASSERT_NO_FATAL_FAILURE(ClickLineAndSeeItChange(kSoundLine, "sound line"));
    ASSERT_NO_FATAL_FAILURE(ClickLineAndSeeItChange(kICadeLine, "icade on"));
    ASSERT_NO_FATAL_FAILURE(ClickLineAndSeeItChange(kICadeLine, "icade off"));
    ASSERT_NO_FATAL_FAILURE(ClickLineAndSeeItChange(kLeftStickLine, "left stick line"));
    ASSERT_NO_FATAL_FAILURE(ClickLineAndSeeItChange(kRightStickLine, "right stick line"));
    if (withFullScreen) {
      ASSERT_NO_FATAL_FAILURE(ClickFullScreenAndBack());
    }
    Click(ViewNow().OptionsBackGear(), "back gear", [&](const Shot& s, const View& v) {
      return !ShowsOptionsBox(s, v) && under(s, v);
    });
    ASSERT_FALSE(HasFatalFailure());
    // The box takes the pointer until it has slid out of sight.
    ASSERT_FALSE(WaitStill(Stage("options closed"), size_, under).Empty());
  }

  Size size_;
  std::unique_ptr<TileReader> tiles_;
};

TEST_P(ReachabilityJourney, EveryControlAnswersAClickWhereItIsDrawn) {
  size_ = GetParam();
  ASSERT_TRUE(tiles_->Ready());
  ASSERT_NO_FATAL_FAILURE(StartAtSize());
  const View v = ViewNow();

  // The main menu: the wheel's items, then the gear at its centre opens the options box.
  ASSERT_NO_FATAL_FAILURE(ClickWheelItems());
  Click(v.WheelCentre(), "gear", OptionsOpen);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ClickOptionsBox(MenuAlone, true));

  // The side panel: a first click gives it the focus, a second opens the credits page, and a
  // click anywhere closes that again.
  Click(v.PanelSpot(), "panel focused", PanelFocused);
  ASSERT_FALSE(HasFatalFailure());
  Click(v.PanelSpot(), "credits", ShowsCreditsPage);
  ASSERT_FALSE(HasFatalFailure());
  Click(v.PanelSpot(), "credits closed", MenuAlone);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(WaitStill(Stage("menu after credits"), size_, MenuAlone).Empty());

  // The play icon starts a game; the pause icon pauses it. The button is let go of as soon as
  // the menu has gone: on a portrait screen the icon lies over the board's corner cell, where a
  // held button would hold on to that tile.
  Click(v.PlayIcon(), "game", [](const Shot& s, const View& view) { return !LooksLikeMenu(s, view); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SettledBoard(*tiles_, Stage("board settled")));
  Click(v.PauseButton(), "paused", PauseMenuOpen);
  ASSERT_FALSE(HasFatalFailure());

  // The pause menu: options (every line but full screen, which was clicked on the menu, and the
  // back gear), resume, then quit.
  Click(v.PauseMenuButton(kPauseOptions), "pause options", OptionsOpen);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ClickOptionsBox(PauseMenuOpen, false));
  Click(v.PauseMenuButton(kPauseResume), "resumed", [&](const Shot& s, const View& view) {
    return LooksBright(s, view) && LooksLikeBoard(s, view, *tiles_);
  });
  ASSERT_FALSE(HasFatalFailure());
  Click(v.PauseButton(), "paused again", PauseMenuOpen);
  ASSERT_FALSE(HasFatalFailure());
  Click(v.PauseMenuButton(kPauseQuit), "quit", [](const Shot& s, const View& view) {
    return ShowsGameOverBands(s, view) && OverlayWordsTitleCase(s, view) == true;
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(WaitFor(Stage("menu after the game"), LooksLikeMenu, kStartPatience).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReachabilityJourney,
    ::testing::Values(Size{640, 480}, Size{1280, 720}, Size{2560, 1080}, Size{3840, 1080},
                      Size{800, 1280}),
    [](const ::testing::TestParamInfo<Size>& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
}  // namespace e2e
