// The Windows installer under Wine, when QR_E2E_WINDOWS_SETUP names it (scripts/test.sh's Windows
// pass; otherwise the test is skipped): "/S" installs silently into the player's
// %LOCALAPPDATA%\Programs\Quadrant Rush with a Start menu shortcut to the program and an entry in
// the list of installed programs; the installed game, started from another folder, keeps its state
// in %APPDATA%\Quadrant Rush; the uninstaller removes the program, the shortcut and the entry and
// leaves the scores.
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/journey.h"
#include "support/state_text.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kSetupVariable[] = "QR_E2E_WINDOWS_SETUP";
constexpr char kWine[] = "/usr/lib/wine/wine64";
constexpr Seconds kInstallPatience{120};
constexpr auto kPoll = std::chrono::milliseconds(200);
constexpr char kUninstallKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuadrantRush";

// The bytes of s as UTF-16LE, as a shortcut stores its target.
std::string Utf16(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    out += '\0';
  }
  return out;
}

bool WaitUntil(const std::function<bool()>& done, Seconds patience) {
  for (auto until = Clock::now() + patience; !done(); std::this_thread::sleep_for(kPoll)) {
    if (Clock::now() > until) return false;
  }
  return true;
}

class WindowsSetupJourney : public Journey {
 protected:
  void SetUp() override {
    const char* setup = std::getenv(kSetupVariable);
    if (!setup || !*setup) GTEST_SKIP() << kSetupVariable << " names no Windows installer";
    setup_ = setup;
    Journey::SetUp();
    // A Wine prefix of its own: a fresh user profile, removed with the working directory.
    prefix_ = workdir_ + "/wineprefix";
    env_ = {"WINEPREFIX=" + prefix_, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe="};
    // The game started through Start inherits them too.
    for (const std::string& e : env_) {
      const size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
  }

  void TearDown() override {
    if (!setup_.empty()) Journey::TearDown();
  }

  int Wine(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> argv = {kWine};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, kInstallPatience, out, workdir_, env_);
  }

  // The one user profile of the prefix.
  fs::path Profile() {
    for (const auto& entry : fs::directory_iterator(fs::path(prefix_) / "drive_c/users")) {
      if (entry.path().filename() != "Public") return entry.path();
    }
    return {};
  }

  std::string setup_, prefix_;
  std::vector<std::string> env_;
};

TEST_F(WindowsSetupJourney, InstallsSilentlySavesInAppDataAndUninstallsKeepingTheScores) {
  // Without a window manager the game's window takes an X focus change only when Wine does not
  // wait for the manager's WM_TAKE_FOCUS (this first command also makes the prefix).
  ASSERT_EQ(Wine({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "UseTakeFocus", "/t", "REG_SZ",
                  "/d", "N", "/f"}), 0);
  ASSERT_EQ(Wine({setup_, "/S"}), 0);
  const fs::path profile = Profile();
  const fs::path installed = profile / "AppData/Local/Programs/Quadrant Rush";
  const fs::path program = installed / "quadrant-rush.exe";
  for (const fs::path& p : {program, installed / "OpenAL32.dll", installed / "data/gfx.png",
                            installed / "installed.txt", installed / "uninstall.exe"}) {
    EXPECT_TRUE(fs::exists(p)) << p;
  }

  // The Start menu shortcut names the installed program.
  const fs::path shortcut = profile / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quadrant Rush.lnk";
  std::optional<std::string> link = ReadFile(shortcut.string());
  ASSERT_TRUE(link) << shortcut;
  const std::string target = "Programs\\Quadrant Rush\\quadrant-rush.exe";
  EXPECT_TRUE(link->find(target) != std::string::npos || link->find(Utf16(target)) != std::string::npos);

  // The entry in the list of installed programs.
  std::string entry;
  ASSERT_EQ(Wine({"reg", "query", kUninstallKey, "/v", "UninstallString"}, &entry), 0);
  EXPECT_NE(entry.find("uninstall.exe"), std::string::npos) << entry;

  // Started from another folder, the installed game saves into %APPDATA%\Quadrant Rush when it
  // loses the focus, and nothing into the folder it was started from.
  TileReader tiles(BuildData() + "/gfx.png");
  ASSERT_TRUE(tiles.Ready());
  Start(kWine, "", {program.string()});
  ASSERT_NO_FATAL_FAILURE(StartAGame(tiles));
  const fs::path scores = profile / "AppData/Roaming/Quadrant Rush" / OX_STATE_FILE_NAME;
  screen_.TakeFocus();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(scores); }, kScreenPatience)) << "nothing saved at " << scores;
  std::optional<std::string> saved = ReadFile(scores.string());
  ASSERT_TRUE(saved);
  std::optional<ReadState> state = ParseState(*saved);
  ASSERT_TRUE(state) << *saved;
  EXPECT_TRUE(state->AllValid()) << *saved;
  EXPECT_FALSE(fs::exists(StatePath()));
  screen_.RequestClose(window_);
  EXPECT_EQ(game_.WaitExit(kExitPatience), 0);

  // The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
  ASSERT_EQ(Wine({(installed / "uninstall.exe").string(), "/S"}), 0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(installed); }, kInstallPatience)) << installed;
  EXPECT_FALSE(fs::exists(shortcut));
  EXPECT_NE(Wine({"reg", "query", kUninstallKey}), 0);
  EXPECT_TRUE(fs::exists(scores));
}

}  // namespace
}  // namespace e2e
