// Files on Windows: the program's folder from GetModuleFileNameW, _wfopen on UTF-16 names, where
// the state lives (the working folder, or %APPDATA%\Quadrant Rush for an installed copy), and the
// state's atomic save (private file, FlushFileBuffers, MoveFileExW with write-through).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/platform_files.h"
#include "host/wide_text.h"

namespace {

// The first buffer tried for the program's name, in UTF-16 units; it doubles until the name fits.
constexpr DWORD kFirstNameUnits = MAX_PATH;
// Bytes written per WriteFile call.
constexpr DWORD kWriteChunk = 1 << 20;

std::string Slashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// An installed copy keeps its state in the player's roaming application data, made when needed;
// an unzipped (portable) copy keeps it in the folder it is started from.
std::string StateFolder() {
  static const std::string folder = [] {
    const std::string marker = ox_os_ProgramDir() + "/" + OX_INSTALLED_MARKER;
    if (GetFileAttributesW(ox_wide_FromUtf8(marker).c_str()) == INVALID_FILE_ATTRIBUTES) {
      return std::string(".");
    }
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return std::string(".");
    return Slashes(ox_wide_ToUtf8(appData)) + "/" + OX_INSTALLED_STATE_FOLDER;
  }();
  return folder;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kWriteChunk));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, want, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

bool ProcessExists(long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

}  // namespace

std::string ox_os_ProgramDir() {
  std::vector<wchar_t> buffer(kFirstNameUnits);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      const std::string file = Slashes(ox_wide_ToUtf8(std::wstring(buffer.data(), n)));
      const size_t slash = file.rfind('/');
      return slash == std::string::npos ? std::string() : file.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

// "N": the handle is not inherited by the decoding process or any other child.
FILE* ox_os_OpenFile(const std::string& path, const std::string& mode) {
  return _wfopen(ox_wide_FromUtf8(path).c_str(), ox_wide_FromUtf8(mode + "N").c_str());
}

std::string ox_os_StatePath() {
  const std::string folder = StateFolder();
  return folder == "." ? std::string(OX_STATE_PATH) : folder + "/" + OX_STATE_FILE_NAME;
}

long ox_os_ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

void ox_os_RemoveLeftoverSaves() {
  const std::string folder = StateFolder();
  const std::wstring pattern =
      ox_wide_FromUtf8(folder + "/" + OX_STATE_FILE_NAME + ".*" + OX_STATE_TEMP_SUFFIX);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const std::string name = ox_wide_ToUtf8(found.cFileName);
    const long pid = ox_state_LeftoverSavePid(name.c_str());
    if (pid <= 0 || pid == ox_os_ProcessId() || ProcessExists(pid)) continue;
    DeleteFileW(ox_wide_FromUtf8(folder + "/" + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The private file sits beside the state, so the move stays within one volume and replaces the
// state in one step; write-through returns only once the move is on disk.
int ox_os_ReplaceState(const std::string& bytes) {
  const std::string state = ox_os_StatePath();
  CreateDirectoryW(ox_wide_FromUtf8(FolderOf(state)).c_str(), nullptr);  // the per-user folder
  const std::wstring target = ox_wide_FromUtf8(state);
  const std::wstring temp = ox_wide_FromUtf8(ox_state_TempPath(state, ox_os_ProcessId()));

  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OX_SAVE_CANNOT_CREATE;
  bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  if (!CloseHandle(file)) written = false;
  if (!written) {
    DeleteFileW(temp.c_str());
    return OX_SAVE_SHORT_WRITE;
  }
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return OX_SAVE_CANNOT_CREATE;
  }
  return OX_SAVE_OK;
}
