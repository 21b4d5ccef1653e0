// Files on Windows: names outside ASCII in folders and files (a player called "Zoë"), the state's
// atomic save and its UTF-8 bytes, the clean-up of saves cut short, and data paths beside the
// program as GetModuleFileNameW finds it.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/host_game.h"
#include "host/isolated_decode.h"
#include "host/platform_files.h"
#include "host/wide_text.h"

namespace {

// A folder with a name outside ASCII, fresh for each test and the working folder meanwhile.
class InWideFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder = std::wstring(temp) + L"Zo\u00EB-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    previous = here;
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
  }
  void TearDown() override {
    for (const std::wstring& name : Listing()) DeleteFileW((folder + L"\\" + name).c_str());
    SetCurrentDirectoryW(previous.c_str());
    RemoveDirectoryW(folder.c_str());
  }
  // The names in the folder, in the system's order.
  std::vector<std::wstring> Listing() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }
  // The bytes of a file in the folder, read with the wide call.
  std::string Read(const std::wstring& name) {
    std::string bytes;
    FILE* f = _wfopen((folder + L"\\" + name).c_str(), L"rb");
    if (!f) return bytes;
    char block[256];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
    std::fclose(f);
    return bytes;
  }
  void Write(const std::wstring& name, const std::string& bytes) {
    FILE* f = _wfopen((folder + L"\\" + name).c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  std::wstring folder, previous;
};

String FromUtf8(const std::string& text) {
  return String::Load(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

TEST_F(InWideFolder, TheStateIsSavedAtomicallyAsUtf8InAFolderWithAWideName) {
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"", ""},
      {u"best 1200", "best 1200"},
      {u"Zo\u00EB \u20AC", "Zo\xC3\xAB \xE2\x82\xAC"},
      {std::u16string(100000, u'x'), std::string(100000, 'x')},  // more than one write's worth
  };
  OxGame host;
  for (const Case& c : cases) {
    String state(c.text.data(), static_cast<int>(c.text.size()));
    ASSERT_EQ(host.SaveState(state), OX_SAVE_OK);
    EXPECT_EQ(Read(L".tarnstate"), c.bytes);
    EXPECT_TRUE(host.LoadState() == state);
    // The save replaced the file in one step: nothing else is left in the folder.
    EXPECT_EQ(Listing(), std::vector<std::wstring>{L".tarnstate"});
  }
}

TEST_F(InWideFolder, ASaveThatCannotReplaceTheStateKeepsItAndLeavesNothingBehind) {
  OxGame host;
  ASSERT_EQ(host.SaveState(String("old state")), OX_SAVE_OK);
  // Another program holds the state open without sharing it, as a virus scanner might.
  HANDLE held = CreateFileW(L".tarnstate", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(host.SaveState(String("new state")), OX_SAVE_CANNOT_CREATE);
  CloseHandle(held);
  EXPECT_EQ(Read(L".tarnstate"), "old state");
  EXPECT_EQ(Listing(), std::vector<std::wstring>{L".tarnstate"});
}

TEST_F(InWideFolder, FilesWithWideNamesOpenThroughTheHost) {
  const std::string name = "\xC3\x9C" "bung-\xE2\x82\xAC.txt";  // "Übung-€.txt"
  Write(ox_wide_FromUtf8(name), "caf\xC3\xA9");
  OxGame host;
  EXPECT_TRUE(host.LoadString(FromUtf8("./" + name)) == FromUtf8("caf\xC3\xA9"));
  int length = 0;
  unsigned char* data = host.LoadData(FromUtf8("./" + name), &length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(length, 5);
  std::free(data);
  EXPECT_EQ(host.LoadData(String("./missing.txt"), &length), nullptr);
}

TEST_F(InWideFolder, StartUpRemovesTheLeftoversOfEndedSavesOnly) {
  const std::wstring mine = L".tarnstate." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  // A process id no running process has: Windows ids are multiples of four.
  const std::wstring ended = L".tarnstate.123456789.tmp";
  const std::vector<std::wstring> kept = {L".tarnstate", L".tarnstate.x.tmp", L".tarnstate.0123.tmp", mine};
  for (const std::wstring& name : kept) Write(name, "kept");
  Write(ended, "cut short");
  ox_state_RemoveLeftoverSaves();
  std::vector<std::wstring> left = Listing();
  EXPECT_EQ(left.size(), kept.size());
  for (const std::wstring& name : left) EXPECT_NE(name, ended);
}

// A crash in the decoding process costs one picture: the game goes on, and the next decode gets a
// fresh process.
bool Crashes(FILE*, OxDecoded*) {
  volatile int* nowhere = nullptr;
  return *nowhere == 0;
}

TEST_F(InWideFolder, DamagedPicturesAreRefusedAndTheGameGoesOnDecoding) {
  const unsigned char rgb[2 * 1 * 3] = {255, 0, 0, 0, 255, 0};
  std::string whole;
  const auto append = [](void* to, void* bytes, int size) {
    static_cast<std::string*>(to)->append(static_cast<char*>(bytes), static_cast<size_t>(size));
  };
  ASSERT_NE(stbi_write_png_to_func(append, &whole, 2, 1, 3, rgb, 6), 0);
  std::string huge = whole;  // the header claims 65535 x 65535 pixels
  for (size_t at : {16u, 17u, 20u, 21u}) huge[at] = '\xFF';
  struct Case {
    const wchar_t* name;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {L"g\u00FCt.png", whole, true},
      {L"cut short.png", whole.substr(0, whole.size() / 2), false},
      {L"too large.png", huge, false},
      {L"not a picture.png", "plain text, no picture", false},
      {L"after them.png", whole, true},
  };
  OxGame host;
  for (const Case& c : cases) {
    SCOPED_TRACE(ox_wide_ToUtf8(c.name));
    Write(c.name, c.bytes);
    int w = 0, h = 0, depth = 0;
    unsigned char* pixels =
        ox_file_LoadImageData(&host, FromUtf8("./" + ox_wide_ToUtf8(c.name)), &w, &h, &depth);
    EXPECT_EQ(pixels != nullptr, c.decodes);
    if (pixels) {
      EXPECT_EQ(w, 2);
      EXPECT_EQ(h, 1);
      EXPECT_EQ(depth, 3);
      EXPECT_EQ(pixels[0], 255);
      std::free(pixels);
    }
  }

  FILE* f = _wfopen((folder + L"\\g\u00FCt.png").c_str(), L"rb");
  ASSERT_NE(f, nullptr);
  OxDecoded result;
  EXPECT_FALSE(ox_decode_isolated(Crashes, f, OX_PICTURE_REPLY, &result));
  EXPECT_EQ(result.data, nullptr);
  std::fclose(f);
  int w = 0, h = 0, depth = 0;
  unsigned char* pixels = ox_file_LoadImageData(&host, String("./after them.png"), &w, &h, &depth);
  EXPECT_NE(pixels, nullptr);
  std::free(pixels);
}

TEST(ProgramFolder, DataPathsResolveBesideTheRunningProgram) {
  const std::string dir = ox_os_ProgramDir();
  // Wine shows the build folder on drive Z:, with '/' separators once the host has it.
  const std::string bin = QR_TEST_BIN_DIR;
  ASSERT_GE(dir.size(), bin.size());
  EXPECT_EQ(dir.substr(dir.size() - bin.size()), bin);
  EXPECT_EQ(dir.find('\\'), std::string::npos);
  EXPECT_EQ(ox_data_FilePath(String(dir.c_str()), String("tarn://data/gfx.png")).ToUtf8(), dir + "/data/gfx.png");
}

}  // namespace
