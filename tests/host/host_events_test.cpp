// The host's event side without a window: which forwards reach the delegate in which state, the
// exception guard, the collector step after every call, the key translation and the callbacks, the
// close button, the date, and URLs handed to the opener without a shell.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/device_pixels.h"
#include "host/host_game.h"
#include "host/keys.h"
#include "tests/support/temp_dir.h"

namespace {

using Ev = c_OxGameEvent;

// Records every call with its arguments, as one text per call.
class LogDelegate : public OxGameDelegate {
 public:
  // Each entry is a call's name followed by its arguments as integers. Calls() hands the list over
  // and empties it, so each check sees only the calls made since the last one.
  std::vector<std::string> calls;
  Object* held = nullptr;  // reachable only through the delegate
  bool throwOnUpdate = false;

  // Marks held on top of what the base marks. TheDelegateAndWhatItHoldsSurviveFullCollections
  // relies on this to keep the object through full collections.
  void mark() override {
    OxGameDelegate::mark();
    gc_mark_q(held);
  }
  void StartGame() override { calls.push_back("start"); }
  void SuspendGame() override { calls.push_back("suspend"); }
  void ResumeGame() override { calls.push_back("resume"); }
  void UpdateGame() override {
    calls.push_back("update");
    // AThrownObjectEndsTheProgramThroughDie turns this on and expects the host to end the program
    // with status 255 and the uncaught-exception message.
    if (throwOnUpdate) throw new ThrowableObject;
  }
  void RenderGame() override { calls.push_back("render"); }
  void KeyEvent(int event, int data) override {
    calls.push_back("key " + std::to_string(event) + " " + std::to_string(data));
  }
  void MouseEvent(int event, int data, float x, float y) override {
    // Coordinates are cut to whole numbers so that the expected texts stay exact; for example, x
    // 1.0f and y 2.0f become "1 2".
    calls.push_back("mouse " + std::to_string(event) + " " + std::to_string(data) + " " +
                    std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
  }
  void TouchEvent(int, int, float, float) override { calls.push_back("touch"); }
  void MotionEvent(int, int, float, float, float) override { calls.push_back("motion"); }
  void DiscardGraphics() override { calls.push_back("discard"); }
};

// The desktop host with no window, counting its collector steps.
class CountingHost : public OxGlfwGame {
 public:
  int steps = 0;
  // Counts each collector step and then runs the real one, so the tests see both the count and the
  // effect of the collection.
  void gc_collect() override {
    ++steps;
    OxGlfwGame::gc_collect();
  }
};

class HostEvents : public ::testing::Test {
 protected:
  // The test keeps only a raw pointer to the delegate. The host's collector steps are what keep
  // the delegate alive.
  void SetUp() override {
    delegate = new LogDelegate;
    host.SetDelegate(delegate);
  }
  // Every forward once, in a fixed order.
  void CallAll() {
    // Seven forwards, in the order of kAllWhileRunning. The key code 65 and the point (1, 2)
    // reappear in the logged texts.
    host.UpdateGame();
    host.RenderGame();
    host.KeyEvent(Ev::m_KeyDown, 65);
    host.MouseEvent(Ev::m_MouseMove, -1, 1, 2);
    host.TouchEvent(Ev::m_TouchDown, 0, 1, 2);
    host.MotionEvent(Ev::m_MotionAccel, 0, 1, 2, 3);
    host.DiscardGraphics();
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> c = delegate->calls;
    delegate->calls.clear();
    return c;
  }

  CountingHost host;
  LogDelegate* delegate = nullptr;
};

// The event numbers in these texts are what m_KeyDown (1) and m_MouseMove (6) arrive as when
// CallAll sends them.
const std::vector<std::string> kAllWhileRunning = {
    "update", "render", "key 1 65", "mouse 6 -1 1 2", "touch", "motion", "discard"};
// While suspended, only update is withheld; every other forward still reaches the game.
const std::vector<std::string> kAllWhileSuspended = {
    "render", "key 1 65", "mouse 6 -1 1 2", "touch", "motion", "discard"};

// Each state change passes to the game only once. Suspend and resume before the start are dropped,
// and a second start reaches nothing. A resume while not suspended is dropped, and so is a
// repeated suspend or resume.
TEST_F(HostEvents, ForwardsFollowTheLifecycle) {
  // Before the start nothing reaches the game, including suspend and resume.
  CallAll();
  host.SuspendGame();
  host.ResumeGame();
  EXPECT_TRUE(Calls().empty());

  host.StartGame();
  host.StartGame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"start"});
  EXPECT_TRUE(host.Started());

  CallAll();
  EXPECT_EQ(Calls(), kAllWhileRunning);

  host.ResumeGame();  // not suspended: nothing
  host.SuspendGame();
  host.SuspendGame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"suspend"});
  CallAll();
  EXPECT_EQ(Calls(), kAllWhileSuspended);

  host.ResumeGame();
  host.ResumeGame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"resume"});
  EXPECT_FALSE(host.Suspended());
}

// Ten steps in all: one for the start, seven for the forwards while running, and one each for
// suspend and resume. Forwards before the start make no call, and so no step.
TEST_F(HostEvents, EveryDelegateCallIsFollowedByOneCollectorStep) {
  CallAll();  // not started: no call, no step
  EXPECT_EQ(host.steps, 0);
  host.StartGame();
  CallAll();
  host.SuspendGame();
  host.ResumeGame();
  EXPECT_EQ(host.steps, 1 + 7 + 2);
}

TEST_F(HostEvents, TheDelegateAndWhatItHoldsSurviveFullCollections) {
  // Neither is reachable from any root: only the host's step keeps them.
  gc_assign(delegate->held, new Object);
  Object* held = delegate->held;
  host.StartGame();
  for (int i = 0; i < 3; ++i) {
    // With the counter past GC_FULL_THRESHOLD, the step that follows RenderGame is a full
    // collection.
    gc_new_bytes = GC_FULL_THRESHOLD + 1;  // the next step is a full collection
    host.RenderGame();
    // Allocating past the cache limit gives deferred destruction its chance to run, so an unmarked
    // delegate would be freed inside this loop.
    Array<char> churn(GC_CACHE_LIMIT * 16);  // lets lazy destruction run
    (void)churn;
  }
  // gc_check_heap returns an empty text when its check of the heap finds nothing to report.
  EXPECT_STREQ(gc_check_heap(), "");
  EXPECT_EQ(delegate->held, held);
  host.UpdateGame();  // a destroyed delegate would be a use after free here
  EXPECT_EQ(delegate->calls.back(), "update");
}

TEST_F(HostEvents, AThrownObjectEndsTheProgramThroughDie) {
  host.StartGame();
  delegate->throwOnUpdate = true;
  // dup2 points standard output at standard error, which the death test's pattern is matched
  // against. The message must be exactly the prefix, the uncaught-exception text and a newline,
  // and the exit status must be 255.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the message goes to standard output
        host.UpdateGame();
      },
      ::testing::ExitedWithCode(255),
      std::string("^") + OX_RUNTIME_ERROR_PREFIX + OX_UNCAUGHT_EXCEPTION + "\n$");
}

// Letters and digits map to their ASCII codes, both Enter keys map to kKeyCodeEnter, and left and
// right Shift and Control each map to one code. Keys the framework lacks and codes outside GLFW's
// range, such as GLFW_KEY_UNKNOWN and GLFW_KEY_LAST + 1, map to 0.
TEST(HostKeys, TranslationTable) {
  struct Case {
    int glfw;
    int key;
  } cases[] = {
      {GLFW_KEY_A, 'A'}, {GLFW_KEY_Z, 'Z'},
      {GLFW_KEY_0, '0'}, {GLFW_KEY_9, '9'},
      {GLFW_KEY_SPACE, kKeyCodeSpace}, {GLFW_KEY_APOSTROPHE, kKeyCodeApostrophe},
      {GLFW_KEY_COMMA, kKeyCodeComma}, {GLFW_KEY_MINUS, kKeyCodeMinus},
      {GLFW_KEY_PERIOD, kKeyCodePeriod}, {GLFW_KEY_SLASH, kKeyCodeSlash},
      {GLFW_KEY_SEMICOLON, kKeyCodeSemicolon}, {GLFW_KEY_EQUAL, kKeyCodeEquals},
      {GLFW_KEY_LEFT_BRACKET, kKeyCodeLeftBracket}, {GLFW_KEY_BACKSLASH, kKeyCodeBackslash},
      {GLFW_KEY_RIGHT_BRACKET, kKeyCodeRightBracket}, {GLFW_KEY_GRAVE_ACCENT, kKeyCodeGrave},
      {GLFW_KEY_ESCAPE, kKeyCodeEscape}, {GLFW_KEY_ENTER, kKeyCodeEnter},
      {GLFW_KEY_KP_ENTER, kKeyCodeEnter},
      {GLFW_KEY_TAB, kKeyCodeTab}, {GLFW_KEY_BACKSPACE, kKeyCodeBackspace},
      {GLFW_KEY_INSERT, kKeyCodeInsert}, {GLFW_KEY_DELETE, kKeyCodeDelete},
      {GLFW_KEY_RIGHT, kKeyCodeRight}, {GLFW_KEY_LEFT, kKeyCodeLeft},
      {GLFW_KEY_DOWN, kKeyCodeDown}, {GLFW_KEY_UP, kKeyCodeUp},
      {GLFW_KEY_PAGE_UP, kKeyCodePageUp}, {GLFW_KEY_PAGE_DOWN, kKeyCodePageDown},
      {GLFW_KEY_HOME, kKeyCodeHome}, {GLFW_KEY_END, kKeyCodeEnd},
      {GLFW_KEY_F1, kKeyCodeF1}, {GLFW_KEY_F12, kKeyCodeF12},
      {GLFW_KEY_KP_0, kKeyCodePad0}, {GLFW_KEY_KP_9, kKeyCodePad0 + 9},
      {GLFW_KEY_KP_DECIMAL, kKeyCodePadDecimal}, {GLFW_KEY_KP_DIVIDE, kKeyCodePadDivide},
      {GLFW_KEY_KP_MULTIPLY, kKeyCodePadMultiply}, {GLFW_KEY_KP_SUBTRACT, kKeyCodePadSubtract},
      {GLFW_KEY_KP_ADD, kKeyCodePadAdd}, {GLFW_KEY_LEFT_SHIFT, kKeyCodeShift},
      {GLFW_KEY_RIGHT_SHIFT, kKeyCodeShift}, {GLFW_KEY_LEFT_CONTROL, kKeyCodeControl},
      {GLFW_KEY_RIGHT_CONTROL, kKeyCodeControl},
      // Keys the framework ignores, and codes outside the table.
      {GLFW_KEY_F13, 0},         {GLFW_KEY_KP_EQUAL, 0},
      {GLFW_KEY_LEFT_ALT, 0},    {GLFW_KEY_RIGHT_SUPER, 0},  {GLFW_KEY_CAPS_LOCK, 0},
      {GLFW_KEY_MENU, 0},        {GLFW_KEY_WORLD_1, 0},      {GLFW_KEY_UNKNOWN, 0},
      {GLFW_KEY_LAST + 1, 0},    {1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OxGlfwGame::TransKey(c.glfw), c.key) << "window-system key " << c.glfw;
  }
}

TEST(HostKeys, CharactersOfSpecialKeys) {
  struct Case {
    int key;
    int chr;
  } cases[] = {
      {8, 8},   {9, 9},   {13, 13}, {27, 27}, {33, 65536 + 33}, {37, 65536 + 37},
      {40, 65536 + 40}, {45, 65536 + 45}, {46, 127}, {32, 0}, {65, 0}, {16, 0}, {41, 0}, {112, 0},
  };
  // Codes 8, 9, 13 and 27 give themselves; 33, 37, 40 and 45 give 65536 plus the code; 46 gives
  // 127; and 32, 65, 16, 41 and 112 give no character. The left arrow's 65573 = 65536 + 37 in the
  // callbacks test below.
  for (const Case& c : cases) EXPECT_EQ(OxGlfwGame::KeyToChar(c.key), c.chr) << "key " << c.key;
}

// The callbacks are static and reach the started host's delegate. A key that has a character sends
// its down (1) and then the character (3). A repeat sends both again, and a release sends only the
// up (2).
TEST_F(HostEvents, CallbacksBecomeFrameworkEvents) {
  host.StartGame();
  Calls();
  struct Case {
    const char* what;
    void (*send)();
    std::vector<std::string> expected;
  } cases[] = {
      {"enter types its own character",
       [] { OxGlfwGame::OnKey(GLFW_KEY_ENTER, GLFW_PRESS); },
       {"key 1 13", "key 3 13"}},
      {"a held cursor key repeats its down and its character",
       [] {
         OxGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_PRESS);
         OxGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_REPEAT);
         OxGlfwGame::OnKey(GLFW_KEY_LEFT, GLFW_RELEASE);
       },
       {"key 1 37", "key 3 65573", "key 1 37", "key 3 65573", "key 2 37"}},
      {"a letter key sends no character of its own", [] { OxGlfwGame::OnKey(GLFW_KEY_A, GLFW_PRESS); },
       {"key 1 65"}},
      {"an ignored key sends nothing", [] { OxGlfwGame::OnKey(GLFW_KEY_LEFT_ALT, GLFW_PRESS); }, {}},
      {"typed characters arrive on press only",
       [] {
         // Characters pass through as typed, so 0xE9 arrives as 233; the release carrying 0x41
         // sends nothing.
         OxGlfwGame::OnChar(0xE9, GLFW_PRESS);
         OxGlfwGame::OnChar(0x41, GLFW_RELEASE);
       },
       {"key 3 233"}},
      {"pointer moves carry no button", [] { OxGlfwGame::OnMousePos(12, 34); }, {"mouse 6 -1 12 34"}},
      {"buttons 0 to 2 press and release, others are ignored",
       [] {
         // The right button is button 1: its press and release become mouse events 4 and 5 at (0,
         // 0). Button 3 is dropped.
         OxGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
         OxGlfwGame::OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
         OxGlfwGame::OnMouseButton(3, GLFW_PRESS);
       },
       {"mouse 4 1 0 0", "mouse 5 1 0 0"}},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(Calls(), c.expected) << c.what;
  }
}

TEST_F(HostEvents, TheCloseButtonIsKey432DownAndUpAndNeverClosesTheWindow) {
  host.StartGame();
  Calls();
  // OnWindowClose returns false, so the window stays open; the game receives a down and an up of
  // kWindowCloseKey instead.
  EXPECT_FALSE(OxGlfwGame::OnWindowClose());
  const std::string close = std::to_string(kWindowCloseKey);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"key 1 " + close, "key 2 " + close}));
}

// On a scaled desktop the window system's units are not the framebuffer's pixels; the pointer
// lands on the pixel drawn under it.
TEST(HostPointer, WindowCoordinatesBecomeDevicePixels) {
  // The coordinate is scaled by device extent over window extent and then truncated: 100.5 × 2 =
  // 201, 639 × 2 = 1278, 10 × 1.5 = 15. With a zero window extent it passes through unscaled, so
  // 42.9 becomes 42.
  struct Case {
    const char* what;
    double coord;
    int windowExtent, deviceExtent;
    int expected;
  } cases[] = {
      {"same units", 123.7, 640, 640, 123},
      {"a framebuffer twice the window", 100.5, 640, 1280, 201},
      {"the far edge", 639, 640, 1280, 1278},
      {"a framebuffer one and a half times", 10, 800, 1200, 15},
      {"a window not measured yet", 42.9, 0, 0, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToDevicePixels(c.coord, c.windowExtent, c.deviceExtent), c.expected) << c.what;
  }
}

TEST(HostDate, FillsAsManyFieldsAsFit) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  constexpr int kUntouched = -5;
  // For each length n, the fields from 0 up to min(n, 7) − 1 are filled: year (tm_year + 1900),
  // month (tm_mon + 1), day, hour, minute, second (up to 60), and milliseconds as 0. Fields 7 and
  // beyond keep their marker.
  for (int n : {0, 1, 3, 7, 9}) {
    Array<int> date(n);
    for (int i = 0; i < n; ++i) date[i] = kUntouched;
    OxGame().GetDate(date);
    const int expected[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    for (int i = 0; i < n && i < 3; ++i) EXPECT_EQ(date[i], expected[i]) << "field " << i;
    if (n > 3) {
      EXPECT_GE(date[3], 0);
      EXPECT_LE(date[3], 23);
      EXPECT_GE(date[4], 0);
      EXPECT_LE(date[4], 59);
      EXPECT_GE(date[5], 0);
      EXPECT_LE(date[5], 60);
    }
    if (n > 6) {
      EXPECT_EQ(date[6], 0);  // milliseconds
    }
    for (int i = 7; i < n; ++i) EXPECT_EQ(date[i], kUntouched) << "field " << i;
  }
}

// A stand-in opener on PATH that appends each argument it is given, one per line.
class OpenUrlTest : public ::testing::Test {
 protected:
  // The script goes into a temporary directory that is put first on PATH, so a lookup of xdg-open
  // finds it. TearDown puts the old PATH back before the directory is removed.
  void SetUp() override {
    temp = std::make_unique<qr_test::TempDir>("qr_openurl");
    dir = temp->Path();
    log = dir + "/args";
    std::ofstream script(dir + "/xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log << "'; done\n";
    script.close();
    chmod((dir + "/xdg-open").c_str(), 0755);
    // getenv returns null when PATH is unset; the empty string keeps the concatenation valid.
    oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    temp.reset();
  }
  // The script runs as a separate process, so the log is polled every 10 ms for up to 500 tries,
  // about five seconds. An empty result means the script never wrote.
  std::string WaitForLog() {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      if (!text.str().empty()) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  std::unique_ptr<qr_test::TempDir> temp;
  std::string dir, log, oldPath;
};

TEST_F(OpenUrlTest, TheUrlIsTheOpenersOneArgumentWithNoShellInBetween) {
  OxGlfwGame host;
  const std::string url = "http://example.invalid/a b?x=1&y=$(touch " + dir + "/pwned);z";
  // Only the third call reaches the script: the log holds exactly the URL, spaces and $(…)
  // included, as one line. The file that the $(…) would create must not exist.
  host.OpenUrl(String("--help"));  // would be read as an option: refused
  host.OpenUrl(String(""));
  host.OpenUrl(String(url.c_str()));
  EXPECT_EQ(WaitForLog(), url + "\n");
  EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

// A host whose window system cannot open a window.
class NoWindowHost : public OxGlfwGame {
 public:
  // The window setup does nothing, so the host has no window, and Run must report the failure
  // instead of starting the game.
  void SetGlfwWindow(int, int, int, int, int, int, int, int, bool) override {}
};

TEST(HostStart, WithoutAWindowTheGameIsNotStartedAndTheProgramFails) {
  NoWindowHost host;
  LogDelegate* delegate = new LogDelegate;
  host.SetDelegate(delegate);
  // The child prints OX_WINDOW_OPEN_FAILED, as standard output pointed at standard error, and
  // exits with 255. Started is then read in the test's own process.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        host.Run();
      },
      ::testing::ExitedWithCode(255), std::string("^") + OX_WINDOW_OPEN_FAILED + "\n$");
  EXPECT_FALSE(host.Started());
}

// The entry with no application: without a display it says so and fails; with one, it has nothing
// to run and ends normally without a window.
TEST(HostStart, TheEntryNeedsTheWindowSystemAndRunsOnlyAnApplication) {
  // The program is built next to the tests. Without DISPLAY and WAYLAND_DISPLAY it must print
  // OX_GLFW_INIT_FAILED and end with 255. The case with a display is added only when DISPLAY is
  // set, and expects no output and status 0.
  const std::string prog = std::string(QR_TEST_BIN_DIR) + "/host_main_prog";
  struct Case {
    std::string command;
    std::string output;
    int status;
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY '" + prog + "'", std::string(OX_GLFW_INIT_FAILED) + "\n", 255},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  if (getenv("DISPLAY")) all.push_back({"'" + prog + "'", "", 0});
  for (const Case& c : all) {
    // popen runs the command through the shell and reads only its standard output. pclose returns
    // the wait status that WIFEXITED and WEXITSTATUS take apart.
    FILE* out = popen(c.command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out)) text += buffer;
    int status = pclose(out);
    EXPECT_EQ(text, c.output) << c.command;
    ASSERT_TRUE(WIFEXITED(status)) << c.command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.command;
  }
}

}  // namespace
