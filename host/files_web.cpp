// Files in a browser: the data folder is packed with the page at /data, and the state lives in
// /save, a folder the page keeps in IndexedDB (mounted and loaded before the game starts);
// every save is written the same atomic way and then flushed to IndexedDB.
#include <dirent.h>
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "host/files.h"
#include "host/platform_files.h"

namespace {

// The folder the page mounts over IndexedDB, and the state file in it.
constexpr char kSaveFolder[] = "/save";
constexpr char kWebStatePath[] = "/save/.tarnstate";
// A page is one process: its private save file always carries this number.
constexpr long kPageProcessId = 1;

bool WriteAll(FILE* f, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
}

// Copies the save folder into IndexedDB; a refusal (private window, full quota) gets one line
// on the console, the first time only, and the game goes on with the copy in memory. The copy
// takes a moment: Module.qrSavesPending counts the copies under way, so that the page can ask
// before it is left with a save not yet kept.
void FlushSaveFolder() {
  EM_ASM({
    Module.qrSavesPending = (Module.qrSavesPending || 0) + 1;
    FS.syncfs(false, function(err) {
      Module.qrSavesPending--;
      if (err && !Module.qrSaveRefused) {
        Module.qrSaveRefused = true;
        console.warn("Saved state not kept: the browser refused its storage (" + err + ")");
      }
    });
  });
}

}  // namespace

// The packed data folder is /data, so the program's folder is the root.
std::string ox_os_ProgramDir() { return std::string(); }

FILE* ox_os_OpenFile(const std::string& path, const std::string& mode) {
  return std::fopen(path.c_str(), mode.c_str());
}

std::string ox_os_StatePath() { return kWebStatePath; }

long ox_os_ProcessId() { return kPageProcessId; }

// No other process writes into the page's save folder: any private save file is a leftover.
void ox_os_RemoveLeftoverSaves() {
  DIR* dir = opendir(kSaveFolder);
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    if (ox_state_LeftoverSavePid(entry->d_name) <= 0) continue;
    unlink((std::string(kSaveFolder) + "/" + entry->d_name).c_str());
  }
  closedir(dir);
}

int ox_os_ReplaceState(const std::string& bytes) {
  const std::string target = ox_os_StatePath();
  const std::string temp = ox_state_TempPath(target, ox_os_ProcessId());
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return OX_SAVE_CANNOT_CREATE;
  bool written = WriteAll(f, bytes);
  if (std::fclose(f) != 0) written = false;
  if (!written) {
    unlink(temp.c_str());
    return OX_SAVE_SHORT_WRITE;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return OX_SAVE_CANNOT_CREATE;
  }
  FlushSaveFolder();
  return OX_SAVE_OK;
}
