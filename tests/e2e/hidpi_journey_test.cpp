// A desktop at 200 %: the window opens at twice the design size, the images are read at the
// level of its pixels, full screen and back gives the same window again, and a click lands
// where the play icon is drawn. The desktop's scale is an X resource (Xft.dpi) that the window
// system reads once at start-up, so the journey sets it on an X server of its own before the
// program starts, and leaves the shared one alone.
#include <filesystem>

#include "host/host_game.h"
#include "support/journey.h"
#include "support/opened_files.h"
#include "support/private_display.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kDoubleScale[] = "Xft.dpi: 192";  // 2 x the 96 dpi of an unscaled desktop
constexpr int kScreenW = 1920, kScreenH = 1200;  // the private server's screen
constexpr int kScaledW = 2 * OX_START_WIDTH, kScaledH = 2 * OX_START_HEIGHT;

// Images of the menu and the board, and the font: each must be read at the window's level
// (1280 x 960 device pixels give the 4x set, "-hd2") and at no other.
const char* const kImages[] = {"logo", "menu", "gfx", "common/icons", "common/Buttons",
                               "fonts/shadow_glyphrun"};
constexpr char kLevelSuffix[] = "-hd2";
const char* const kOtherSuffixes[] = {"", "-hd"};

class HiDpiJourney : protected PrivateDisplay, public Journey {
 protected:
  HiDpiJourney() : PrivateDisplay(kScreenW, kScreenH, kDoubleScale) {}

  // F11, then the game's window at `size` (a new window), showing the menu laid out for it.
  void SwitchScreen(Size size, const std::string& stage) {
    ASSERT_TRUE(hands_->Tap("F11"));
    ASSERT_TRUE(FindWindowOfSize(size)) << "no window of " << size.width << " x " << size.height
                                        << " after F11";
    ASSERT_FALSE(WaitFor(stage + " menu", [&](const Shot& s, const View& v) {
                   return s.Width() == size.width && s.Height() == size.height &&
                          LooksLikeMenu(s, v);
                 }, kStartPatience).Empty());
  }
};

TEST_F(HiDpiJourney, TheWindowOpensAtTheDesktopScaleAndAClickOnThePlayIconStartsAGame) {
  ASSERT_TRUE(Ready()) << Problem();
  TileReader tiles(BuildData() + "/gfx.png");
  ASSERT_TRUE(tiles.Ready());
  // A copy of the program beside a copy of its data, so that the files it opens are its alone.
  qr_test::TempDir install("qr-hidpi");
  const std::string program = install / "quadrant-rush";
  fs::copy_file(BuildProgram(), program);
  fs::permissions(program, fs::perms::owner_all);
  fs::copy(BuildData(), install / "data", fs::copy_options::recursive);
  OpenedFiles opened(install / "data");
  ASSERT_TRUE(opened.Watching());

  Start(program);
  ASSERT_FALSE(HasFatalFailure());
  int width = 0, height = 0;
  ASSERT_TRUE(screen_.WindowSize(window_, &width, &height));
  EXPECT_EQ(width, kScaledW);
  EXPECT_EQ(height, kScaledH);
  ASSERT_FALSE(WaitFor("menu", LooksLikeMenu, kStartPatience).Empty());
  const std::set<std::string>& seen = opened.Seen();
  for (const char* image : kImages) {
    EXPECT_TRUE(seen.count(image + std::string(kLevelSuffix) + ".png")) << image << " not read";
    for (const char* other : kOtherSuffixes) {
      EXPECT_FALSE(seen.count(image + std::string(other) + ".png"))
          << image << other << ".png read at " << width << " x " << height;
    }
  }

  // Full screen fills the screen; back from it, the window has the scaled size again.
  ASSERT_TRUE(hands_->Focus());
  int rootW = 0, rootH = 0;
  ASSERT_TRUE(screen_.RootSize(&rootW, &rootH));
  ASSERT_NO_FATAL_FAILURE(SwitchScreen({rootW, rootH}, "full screen"));
  ASSERT_NO_FATAL_FAILURE(SwitchScreen({kScaledW, kScaledH}, "windowed again"));

  // The play icon, clicked where it is drawn, starts a game.
  const View v = View::ForWindow(kScaledW, kScaledH);
  ASSERT_FALSE(HoldButtonUntil(v.PlayIcon(), "game from the play icon",
                               [&](const Shot& s, const View& view) {
                                 return LooksLikeBoard(s, view, tiles);
                               }).Empty());
}

}  // namespace
}  // namespace e2e
