// The journey fixture: working directory, artifacts, start-up, window lookup and screen waits.
#include "support/journey.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/host_game.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Each attempt in PressUntil holds the key for up to its patience; three attempts at the default
// three seconds give about nine seconds before PressUntil gives up.
constexpr auto kGrabInterval = std::chrono::milliseconds(15);  // between grabs while waiting
constexpr auto kWindowPoll = std::chrono::milliseconds(10);
constexpr int kMoveAttempts = 3;
// Passed to Settle after every PressUntil attempt: 15 updates of 17 ms is about a quarter of a
// second.
constexpr int kLatchRelease = 15;  // updates for a released key to let go of its latch
// TurnWheel's threshold: the held key counts as taking effect once more than 2% of the
// description's outline pixels differ from the picture before the press.
constexpr double kSameDescription = 0.02;  // share of outline pixels that may differ
// SettledBoard's wait: the clock restarts whenever a read board differs from the last one.
constexpr auto kStillFor = std::chrono::milliseconds(250);  // a settled board reads the same
constexpr auto kFilePoll = std::chrono::milliseconds(50);
constexpr int kDealAttempts = 4;  // deals without a line to clear are rare
// WaitStill's threshold: a whole-window difference above this restarts the still period.
constexpr double kStill = 1.0;    // mean channel difference of a screen that stands still
constexpr auto kStillForScreen = std::chrono::milliseconds(300);

// Valid only while a test is running, since it reads gtest's current test; the result
// ("Suite.Name") names the test's artifact folder.
std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// "menu with score" is kept as NN-menu-with-score.png.
std::string FileName(int stage, const std::string& name, const std::string& suffix = "") {
  // Stage 7 with "menu with score" and suffix "-not-seen" gives "07-menu-with-score-not-seen.png";
  // spaces in the suffix are replaced too, and stages of 100 and more get no padding.
  std::string file = (stage < 10 ? "0" : "") + std::to_string(stage) + "-" + name + suffix;
  std::replace(file.begin(), file.end(), ' ', '-');
  return file + ".png";
}

}  // namespace

// A horizontal step wins when both are set, and (0,0) gives "Down"; MoveCursor only ever asks for
// a single non-zero step.
std::string Arrow(int dx, int dy) {
  if (dx < 0) return "Left";
  if (dx > 0) return "Right";
  return dy < 0 ? "Up" : "Down";
}

// False when no cursor can be read from the picture.
bool CursorAt(const Shot& s, const View& v, int column, int row) {
  std::optional<Point> c = CursorCell(s, v);
  return c && c->x == column && c->y == row;
}

// Counts decimal digits: 15 gives 1 + Digits(1) = 2; 0 and every negative number give 1.
int Digits(int n) { return n < 10 ? 1 : 1 + Digits(n / 10); }

std::string BuildProgram() { return std::string(QR_PROGRAM_DIR) + "/quadrant-rush"; }
std::string BuildData() { return std::string(QR_DATA_DIR); }

// The variable replaces only the build's program, and only when it is set and not empty; words are
// split on whitespace, with no quoting.
std::vector<std::string> ProgramCommand(const std::string& program) {
  const char* other = std::getenv(kProgramCommandVariable);
  if (program != BuildProgram() || !other || !*other) return {program};
  std::vector<std::string> words;
  std::istringstream in(other);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The test's artifact folder is emptied so pictures from an earlier run do not mix in; started_ is
// set last so logged times count from the end of set-up.
void Journey::SetUp() {
  ASSERT_TRUE(screen_.Connected()) << "no X display: the test script runs the suite under Xvfb";
  temp_ = std::make_unique<qr_test::TempDir>("qr-e2e");
  workdir_ = temp_->Path();
  artifacts_ = std::string(QR_E2E_ARTIFACTS) + "/" + TestName();
  fs::remove_all(artifacts_);
  fs::create_directories(artifacts_);
  ASSERT_TRUE(manager_.Start(Artifact("window-manager.txt")))
      << "the window manager \"" << WantedManager() << "\" did not take the screen over";
  started_ = Clock::now();
}

void Journey::Log(const std::string& stage) {
  std::ofstream out(Artifact("stages.txt"), std::ios::app);
  out << Seconds(Clock::now() - started_).count() << " s  " << stage << "\n";
}

// Nothing is written before the first run; the file is numbered by the run whose output it holds.
void Journey::KeepOutput() {
  if (runs_ == 0) return;
  std::ofstream out(Artifact("stdout-" + std::to_string(runs_) + ".txt"));
  for (const std::string& line : game_.Lines()) out << line << "\n";
}

// Held input is let go of before the game is killed, and the window must be gone before the next
// test looks one up by title; the manager is stopped after the game's window is gone, and the
// directory is removed last.
void Journey::TearDown() {
  if (hands_) hands_->ReleaseAll();
  game_.Kill();
  KeepOutput();
  WaitWindowGone();
  screen_.DropFocusThief();
  manager_.Stop();
  temp_.reset();
}

// Windows are looked up by title: one left by an earlier program must be gone first.
void Journey::WaitWindowGone() {
  // Ends when no window has the title or the patience runs out; running out is not reported.
  for (auto until = Clock::now() + kExitPatience;
       screen_.FindWindow(OX_WINDOW_TITLE) != 0 && Clock::now() < until;)
    std::this_thread::sleep_for(kWindowPoll);
}

void Journey::Start(const std::string& program, const std::string& workdir,
                    const std::vector<std::string>& args) {
  // Called before runs_ is raised, so the output kept here is that of the run before.
  KeepOutput();
  WaitWindowGone();
  ++runs_;
  const std::string dir = workdir.empty() ? workdir_ : workdir;
  // The build's program may be replaced by another command (the Windows build under Wine).
  std::vector<std::string> command = ProgramCommand(program);
  // The first word becomes the executable, and the rest go ahead of the program's own arguments:
  // QR_E2E_PROGRAM="wine prog.exe" with args {"-x"} runs "wine" with {"prog.exe", "-x"}.
  std::vector<std::string> all(command.begin() + 1, command.end());
  all.insert(all.end(), args.begin(), args.end());
  ASSERT_TRUE(game_.Start(command[0], dir, all, Artifact("stderr-" + std::to_string(runs_) + ".txt")))
      << "could not start " << command[0];
  ASSERT_TRUE(FindWindow(kStartPatience)) << "no window titled \"" << OX_WINDOW_TITLE << "\"";
}

// A window counts only once a grab of it gives a picture; Hands is made on the first find and
// pointed at the new window on later ones; the search stops early when the game has exited.
bool Journey::FindWindow(Seconds patience) {
  const auto until = Clock::now() + patience;
  for (;;) {
    unsigned long w = screen_.FindWindow(OX_WINDOW_TITLE);
    if (w && !screen_.Grab(w).Empty()) {
      window_ = w;
      if (!hands_) hands_ = std::make_unique<Hands>(w);
      hands_->SetWindow(w);
      return true;
    }
    if (Clock::now() >= until || !game_.Running()) return false;
    std::this_thread::sleep_for(kWindowPoll);
  }
}

// Uses hands_ without making it, so FindWindow must have found a window first; the result is that
// of the focus call.
bool Journey::FindWindowOfSize(Size size, Seconds patience) {
  for (auto until = Clock::now() + patience;;) {
    const unsigned long w = screen_.FindWindow(OX_WINDOW_TITLE);
    int ww = 0, wh = 0;
    if (w && screen_.WindowSize(w, &ww, &wh) && ww == size.width && wh == size.height &&
        !screen_.Grab(w).Empty()) {
      window_ = w;
      hands_->SetWindow(w);
      return hands_->Focus();
    }
    if (Clock::now() >= until || !game_.Running()) return false;
    std::this_thread::sleep_for(kWindowPoll);
  }
}

Shot Journey::Snap(const std::string& stage) {
  Shot s = screen_.Grab(window_);
  Keep(s, stage);
  return s;
}

void Journey::Keep(const Shot& s, const std::string& stage) {
  s.SavePng(Artifact(FileName(++stage_, stage)));
  Log(stage);
}

// When the size cannot be read, the view is made for a 0x0 window.
View Journey::CurrentView() {
  int w = 0, h = 0;
  screen_.WindowSize(window_, &w, &h);
  return View::ForWindow(w, h);
}

// The picture is compared with the one that began the still period, not with the last grab, so a
// slow drift adds up and restarts the wait; a wrong size or a failed test drops the period
// altogether.
Shot Journey::WaitStill(const std::string& stage, Size size, const ScreenTest& test) {
  Shot previous;
  Clock::time_point since;
  return WaitFor(stage, [&](const Shot& s, const View& v) {
    if (s.Width() != size.width || s.Height() != size.height || !test(s, v)) {
      previous = Shot();
      return false;
    }
    if (previous.Empty() || s.Difference(previous, {0, 0, s.Width(), s.Height()}) > kStill) {
      previous = s;
      since = Clock::now();
      return false;
    }
    return Clock::now() - since >= kStillForScreen;
  });
}

void Journey::ResizeTo(Size size) {
  const std::string w = std::to_string(size.width), h = std::to_string(size.height);
  const std::string id = std::to_string(window_);
  // With a manager, wmctrl's -e takes gravity,x,y,width,height; the second call moves the window
  // to 0,0 again while -1 leaves its size as it is. Without one, xdotool moves it and then sizes
  // it.
  if (UnderManager()) {
    ASSERT_EQ(RunCommand({"wmctrl", "-i", "-r", id, "-e", "0,0,0," + w + "," + h},
                         kScreenPatience), 0);
    ASSERT_EQ(RunCommand({"wmctrl", "-i", "-r", id, "-e", "0,0,0,-1,-1"}, kScreenPatience), 0);
  } else {
    ASSERT_EQ(RunCommand({"xdotool", "windowmove", id, "0", "0"}, kScreenPatience), 0);
    ASSERT_EQ(RunCommand({"xdotool", "windowsize", id, w, h}, kScreenPatience), 0);
  }
}

Shot Journey::WaitFor(const std::string& stage, const ScreenTest& test, Seconds patience,
                      bool required) {
  const auto until = Clock::now() + patience;
  Shot last;
  // Raised once before the loop, so the seen and the not-seen picture of a stage carry the same
  // number.
  ++stage_;
  for (;;) {
    Shot s = screen_.Grab(window_);
    // Empty grabs are skipped and never become the kept last picture; at least one grab is made
    // even when the patience is zero.
    if (!s.Empty()) {
      View v = View::ForWindow(s.Width(), s.Height());
      if (test(s, v)) {
        s.SavePng(Artifact(FileName(stage_, stage)));
        Log(stage);
        return s;
      }
      last = std::move(s);
    }
    if (Clock::now() >= until) break;
    std::this_thread::sleep_for(kGrabInterval);
  }
  last.SavePng(Artifact(FileName(stage_, stage, "-not-seen")));
  Log(stage + " (not seen)");
  if (required)
    ADD_FAILURE() << "the screen \"" << stage << "\" did not appear; last picture kept in "
                << artifacts_;
  return {};
}

// A released arrow takes a few updates to let go of the move latch; a press that comes too
// early is tried again.
void Journey::MoveCursor(int fromColumn, int fromRow, int toColumn, int toRow) {
  // Columns first, then rows, one cell per step: from (3,3) to (5,2) presses Right, Right, then
  // Up. Once the column matches, dy is never 0, since the loop runs only while the row still
  // differs.
  int x = fromColumn, y = fromRow;
  while (x != toColumn || y != toRow) {
    const int dx = toColumn > x ? 1 : toColumn < x ? -1 : 0;
    const int dy = dx != 0 ? 0 : toRow > y ? 1 : -1;
    x += dx;
    y += dy;
    // Not required, so a missed step fails here with the cell it was meant to reach.
    const bool moved = !PressUntil(Arrow(dx, dy), "cursor", [&](const Shot& s, const View& v) {
                          return CursorAt(s, v, x, y);
                        }, false).Empty();
    ASSERT_TRUE(moved) << "the cursor did not reach " << x << "," << y;
  }
}

Shot Journey::PressUntil(const std::string& key, const std::string& stage,
                         const ScreenTest& test, bool required, Seconds patience) {
  for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
    Shot s = HoldKeyUntil(key, stage, test, patience, false);
    // Settles even after a success, so the next press never comes before the latch has let go.
    Settle(kLatchRelease);
    if (!s.Empty()) return s;
  }
  if (required)
    ADD_FAILURE() << "the screen \"" << stage << "\" did not appear after " << kMoveAttempts
                  << " presses of " << key << "; last picture kept in " << artifacts_;
  return {};
}

std::optional<ReadState> Journey::WaitForSavedState(Seconds patience) {
  for (auto until = Clock::now() + patience;;) {
    // A missing file and a text that does not parse are both waited out.
    std::optional<std::string> text = ReadFile(StatePath());
    if (text) {
      std::optional<ReadState> state = ParseState(*text);
      if (state) return state;
    }
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(kFilePoll);
  }
}

std::optional<Board> Journey::SettledBoard(const TileReader& tiles, const std::string& stage) {
  std::optional<Board> seen;
  Clock::time_point since;
  Shot s = WaitFor(stage, [&](const Shot& shot, const View& v) {
    Board b = tiles.Read(shot, v);
    // Anything short of all kBoardSize squared tiles drops the board seen so far.
    if (b.Tiles() != kBoardSize * kBoardSize) {
      seen.reset();
      return false;
    }
    if (!seen || b.Differences(*seen) != 0) {
      seen = b;
      since = Clock::now();
      return false;
    }
    return Clock::now() - since >= kStillFor;
  });
  if (s.Empty()) return std::nullopt;
  // The board returned is the one that first read the same for kStillFor.
  return seen;
}

std::optional<Board> Journey::StartGameWithEnter(const TileReader& tiles) {
  // Three stages in order; each WaitFor is required, so a failure has already been recorded when
  // nothing is returned.
  if (HoldKeyUntil("Return", "game dealt", [&](const Shot& s, const View& v) {
        return LooksLikeBoard(s, v, tiles);
      }).Empty())
    return std::nullopt;
  std::optional<Board> board = SettledBoard(tiles, "board settled");
  if (!board) return std::nullopt;
  if (WaitFor("cursor at start", [&](const Shot& s, const View& v) {
        return CursorAt(s, v, kStartColumn, kStartRow);
      }).Empty())
    return std::nullopt;
  return board;
}

void Journey::StartAGame(const TileReader& tiles) {
  ASSERT_FALSE(WaitFor("menu", LooksLikeMenu, kStartPatience).Empty());
  ASSERT_TRUE(hands_->Focus());
  ASSERT_TRUE(StartGameWithEnter(tiles)) << "no game was dealt";
}

std::optional<Board> Journey::StartGameWithALine(const TileReader& tiles) {
  for (int deal = 0; deal < kDealAttempts; ++deal) {
    std::optional<Board> board = StartGameWithEnter(tiles);
    // A failed start is returned as is; only a deal with no clearing push is quit and dealt again.
    if (!board || ClearingPush(*board)) return board;
    Log("the deal offers no line: quit and deal again");
    QuitFromThePauseMenu();
    // The ASSERTs inside QuitFromThePauseMenu only return from it, so a fatal failure there is
    // checked here; the next deal waits for the menu with the overlay gone.
    if (HasFatalFailure() || WaitFor("menu for another deal", [](const Shot& s, const View& v) {
                               return LooksLikeMenu(s, v) && OverlayGone(s, v);
                             }).Empty())
      return std::nullopt;
  }
  ADD_FAILURE() << kDealAttempts << " deals in a row offered no line to clear";
  return std::nullopt;
}

int Journey::ClearALine(const TileReader& tiles, const Board& board, std::optional<Board>* left) {
  std::optional<Push> push = ClearingPush(board);
  EXPECT_TRUE(push) << "the board offers no line to make";
  if (!push) return 0;
  MoveCursor(kStartColumn, kStartRow, push->column, push->row);
  // MoveCursor does nothing when the push is at the start cell, so the cursor goes to row 2 and
  // back.
  if (push->column == kStartColumn && push->row == kStartRow) {
    // Show the cursor moving all the same: one step up and back.
    MoveCursor(kStartColumn, kStartRow, kStartColumn, kStartRow - 1);
    MoveCursor(kStartColumn, kStartRow - 1, kStartColumn, kStartRow);
  }
  // An ASSERT in MoveCursor only returns from it, so its fatal failure is checked here before
  // anything is pushed.
  if (HasFatalFailure()) return 0;

  // Worked out from the board before the push; the screen must then match it exactly.
  const Board expected = AfterClears(Swapped(board, *push));
  EXPECT_TRUE(hands_->Press("z"));
  // Z stays held while the arrow is held, until at least two tiles differ from the board before
  // the push, and is let go of whether or not that was seen.
  Shot pushed = HoldKeyUntil(Arrow(push->dx, push->dy), "pushed",
                             [&](const Shot& s, const View& v) {
                               return tiles.Read(s, v).Differences(board) >= 2;
                             });
  EXPECT_TRUE(hands_->Release("z"));
  if (pushed.Empty()) return 0;
  if (WaitFor("line cleared", [&](const Shot& s, const View& v) {
        return tiles.Read(s, v).Differences(expected) == 0;
      }).Empty())
    return 0;
  *left = expected;
  // 15 times the square of the cleared count: 4 tiles give 15 * 16 = 240.
  return kScorePerSquare * push->cleared * push->cleared;
}

void Journey::QuitFromThePauseMenu() {
  // The pause menu opens with selection 0; Up moves it to -1, which Z confirms as quit.
  ASSERT_FALSE(HoldKeyUntil("Escape", "paused to quit", [](const Shot& s, const View& v) {
                 return LooksDarkened(s, v) && PauseSelection(s, v) == 0;
               }).Empty());
  ASSERT_FALSE(HoldKeyUntil("Up", "quit selected", [](const Shot& s, const View& v) {
                 return PauseSelection(s, v) == -1;
               }).Empty());
  ASSERT_FALSE(HoldKeyUntil("z", "quit game overlay", [](const Shot& s, const View& v) {
                 return ShowsGameOverBands(s, v) && OverlayWordsTitleCase(s, v) == true;
               }).Empty());
}

void Journey::TurnWheel(const std::string& key, int difficulty) {
  // The picture before the press is what the description change is measured against.
  const Shot before = screen_.Grab(window_);
  ASSERT_FALSE(before.Empty());
  ASSERT_FALSE(HoldKeyUntil(key, "wheel " + key, [&](const Shot& s, const View& v) {
                 return DescriptionDifference(s, before, v) > kSameDescription;
               }).Empty());
  ASSERT_FALSE(WaitFor("wheel at " + std::to_string(difficulty), [&](const Shot& s, const View& v) {
                 return SelectedDifficulty(s, v) == difficulty;
               }).Empty());
}

Shot Journey::HoldKeyUntil(const std::string& key, const std::string& stage,
                           const ScreenTest& test, Seconds patience, bool required) {
  // The key is let go of even when the screen never showed, so nothing stays held.
  EXPECT_TRUE(hands_->Press(key));
  Shot s = WaitFor(stage, test, patience, required);
  EXPECT_TRUE(hands_->Release(key));
  return s;
}

Shot Journey::HoldButtonUntil(Point at, const std::string& stage, const ScreenTest& test) {
  // A move one pixel off first, so the move to `at` is a real change of position even when the
  // pointer already rests there.
  EXPECT_TRUE(hands_->MoveTo({at.x + 1, at.y + 1}));
  EXPECT_TRUE(hands_->MoveTo(at));
  EXPECT_TRUE(hands_->PressButton());
  Shot s = WaitFor(stage, test);
  EXPECT_TRUE(hands_->ReleaseButton());
  return s;
}

}  // namespace e2e
