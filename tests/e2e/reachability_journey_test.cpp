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
constexpr int kClickAttempts = 3;
constexpr Seconds kClickPatience{10};  // for one click's effect to show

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

  // The board dealt, as far as it can be seen: on a portrait screen the timer bars stand over
  // the outer columns' lower cells until the timer has run down, so a full board would only
  // show once the game is nearly over; the five inner columns are enough to know a game.
  bool BoardDealt(const Shot& s, const View& v) const {
    const Board b = tiles_->Read(s, v);
    for (int x = 1; x + 1 < kBoardSize; ++x)
      for (int y = 0; y < kBoardSize; ++y)
        if (b.kinds[x][y] == kNoTile) return false;
    return true;
  }

  std::string Stage(const std::string& what) const {
    return std::to_string(size_.width) + "x" + std::to_string(size_.height) + " " + what;
  }
  View ViewNow() const { return View::ForWindow(size_.width, size_.height); }

  // A click held on `at` until the screen shows `effect`; the picture that showed it. A game
  // drawing a big window late on a loaded machine may read a release and the next press in one
  // update, and then takes the press for the old one still held: when nothing shows for a
  // while, the button is let go of and pressed again, a few times. (A click that shows nothing
  // has failed the test; the caller stops on the empty picture.)
  Shot Click(Point at, const std::string& what, const ScreenTest& effect) {
    for (int attempt = 0; attempt < kClickAttempts; ++attempt) {
      EXPECT_TRUE(hands_->MoveTo({at.x + 1, at.y + 1}));
      EXPECT_TRUE(hands_->MoveTo(at));
      EXPECT_TRUE(hands_->PressButton());
      Shot s = WaitFor(Stage(what), effect, kClickPatience, false);
      EXPECT_TRUE(hands_->ReleaseButton());
      if (!s.Empty()) return s;
    }
    ADD_FAILURE() << what << ": nothing after " << kClickAttempts << " clicks at " << at.x << ","
                  << at.y << "; last picture kept in " << artifacts_;
    return {};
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
      const auto chosen = [&](const Shot& s, const View& view) {
        return SelectedDifficulty(s, view) == step.difficulty;
      };
      ASSERT_FALSE(Click(v.WheelItem(step.item, step.chosenBefore),
                         std::string("wheel ") + step.name, chosen).Empty());
      ASSERT_FALSE(WaitStill(Stage(std::string("wheel at rest on ") + step.name), size_, chosen)
                       .Empty());
    }
  }

  // Clicks on the option lines, each selecting its line and changing its text (the setting it
  // names); iCade is switched on and off again. Each click's picture is the next one's before.
  void ClickOptionLines() {
    const View v = ViewNow();
    Shot before = WaitStill(Stage("options open"), size_, OptionsOpen);
    ASSERT_FALSE(before.Empty());
    const struct {
      int line;
      const char* what;
    } clicks[] = {{kSoundLine, "sound line"},
                  {kICadeLine, "icade on"},
                  {kICadeLine, "icade off"},
                  {kLeftStickLine, "left stick line"},
                  {kRightStickLine, "right stick line"}};
    for (const auto& click : clicks) {
      const int line = click.line;
      before = Click(v.OptionLine(line), click.what, [&](const Shot& s, const View& view) {
        return OptionsSelection(s, view) == line &&
               OptionLineDifference(s, before, view, line) > kTextChange;
      });
      ASSERT_FALSE(before.Empty());
    }
  }

  // The full-screen line: the window fills the screen (a new window, the box still open over
  // the menu), and the same line there ("Windowed") brings a window back, which is then given
  // the size under test again.
  void ClickFullScreenAndBack() {
    int rootW = 0, rootH = 0;
    ASSERT_TRUE(screen_.RootSize(&rootW, &rootH));
    const Size full{rootW, rootH};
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

  // With `everyLine`, every line of the open options box; then its back gear, which closes it
  // onto `under`.
  void ClickOptionsBox(const ScreenTest& under, bool everyLine) {
    if (everyLine) {
      ASSERT_NO_FATAL_FAILURE(ClickOptionLines());
      ASSERT_NO_FATAL_FAILURE(ClickFullScreenAndBack());
    } else {
      ASSERT_FALSE(WaitStill(Stage("options open"), size_, OptionsOpen).Empty());
    }
    ASSERT_FALSE(Click(ViewNow().OptionsBackGear(), "back gear", [&](const Shot& s, const View& v) {
                   return !ShowsOptionsBox(s, v) && under(s, v);
                 }).Empty());
    // The box takes the pointer until it has slid out of sight. Out of sight is enough: with the
    // gear that opened the box focused again, the menu never quite stands still at the widest
    // sizes, so a wait for a still screen there could run out; a settle gives the menu its
    // updates before the next click.
    ASSERT_FALSE(WaitFor(Stage("options closed"), [&](const Shot& s, const View& v) {
                   return s.Width() == size_.width && s.Height() == size_.height && under(s, v);
                 }).Empty());
    Settle();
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
  ASSERT_FALSE(Click(v.WheelCentre(), "gear", OptionsOpen).Empty());
  ASSERT_NO_FATAL_FAILURE(ClickOptionsBox(MenuAlone, true));

  // The side panel: a first click gives it the focus, a second opens the credits page, and a
  // click anywhere closes that again.
  ASSERT_FALSE(Click(v.PanelSpot(), "panel focused", PanelFocused).Empty());
  ASSERT_FALSE(Click(v.PanelSpot(), "credits", ShowsCreditsPage).Empty());
  ASSERT_FALSE(Click(v.PanelSpot(), "credits closed", MenuAlone).Empty());
  ASSERT_FALSE(WaitStill(Stage("menu after credits"), size_, MenuAlone).Empty());

  // The play icon starts a game; the pause icon pauses it. The button is let go of as soon as
  // the menu has gone: on a portrait screen the icon lies over the board's corner cell, where a
  // held button would hold on to that tile.
  ASSERT_FALSE(Click(v.PlayIcon(), "game", [](const Shot& s, const View& view) {
                 return !LooksLikeMenu(s, view);
               }).Empty());
  ASSERT_FALSE(WaitFor(Stage("board dealt"), [&](const Shot& s, const View& view) {
                 return BoardDealt(s, view);
               }).Empty());
  ASSERT_FALSE(Click(v.PauseButton(), "paused", PauseMenuOpen).Empty());

  // The pause menu: options (the same box, opened and closed with its back gear), resume, then
  // quit.
  ASSERT_FALSE(Click(v.PauseMenuButton(kPauseOptions), "pause options", OptionsOpen).Empty());
  ASSERT_NO_FATAL_FAILURE(ClickOptionsBox(PauseMenuOpen, false));
  ASSERT_FALSE(Click(v.PauseMenuButton(kPauseResume), "resumed", [&](const Shot& s, const View& view) {
                 return LooksBright(s, view) && BoardDealt(s, view);
               }).Empty());
  ASSERT_FALSE(Click(v.PauseButton(), "paused again", PauseMenuOpen).Empty());
  ASSERT_FALSE(Click(v.PauseMenuButton(kPauseQuit), "quit", [](const Shot& s, const View& view) {
                 return ShowsGameOverBands(s, view) && OverlayWordsTitleCase(s, view) == true;
               }).Empty());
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
