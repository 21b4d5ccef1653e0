// Files on POSIX systems: the program's folder from /proc/self/exe, fopen on UTF-8 names, and the
// state's atomic save (private file, fsync, rename, folder fsync) and leftover clean-up.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/platform_files.h"

namespace {

// Where the running program's file is named.
constexpr char kSelfExe[] = "/proc/self/exe";
// Permissions of a new state file before the umask (those fopen gives).
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;
// How many links in a row a save follows from the state's name before it gives up.
constexpr int kMaxLinkHops = 40;

// Writes all of bytes to fd; false on any error.
bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The target a symbolic link names, "" when path is no link.
std::string LinkTarget(const std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save must replace: the state's own name, or, when that is a symbolic link (to a
// synced folder, say), the file at the end of its links, so the link itself stays. A target that
// does not exist yet is created by the save; a loop of links is refused.
bool SaveTarget(const std::string& state, std::string* target) {
  std::string path = state;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = path;
      return true;
    }
    const std::string next = LinkTarget(path);
    if (next.empty()) return false;
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  return false;
}

// Makes a finished rename durable; a failure here leaves the new state in place, so it is not one.
void SyncFolder(const std::string& folder) {
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// A process that exists, whether or not it is ours to signal.
bool ProcessExists(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

std::string ox_os_ProgramDir() {
  const std::string file = LinkTarget(kSelfExe);
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

FILE* ox_os_OpenFile(const std::string& path, const std::string& mode) {
  return std::fopen(path.c_str(), mode.c_str());
}

std::string ox_os_StatePath() { return OX_STATE_PATH; }

long ox_os_ProcessId() { return static_cast<long>(getpid()); }

void ox_os_RemoveLeftoverSaves() {
  DIR* dir = opendir(".");
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const long pid = ox_state_LeftoverSavePid(entry->d_name);
    if (pid <= 0 || pid == ox_os_ProcessId() || ProcessExists(pid)) continue;
    struct stat st;
    if (lstat(entry->d_name, &st) == 0 && S_ISREG(st.st_mode)) unlink(entry->d_name);
  }
  closedir(dir);
}

// The private file sits beside the file it replaces, so the rename stays within one file system.
int ox_os_ReplaceState(const std::string& bytes) {
  std::string target;
  if (!SaveTarget(ox_os_StatePath(), &target)) return OX_SAVE_CANNOT_CREATE;
  const std::string temp = ox_state_TempPath(target, ox_os_ProcessId());

  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0 && errno == EEXIST) {  // left by a killed process that had our process id
    unlink(temp.c_str());
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  }
  if (fd < 0) return OX_SAVE_CANNOT_CREATE;

  // The replacement keeps the permissions the player gave the old file.
  struct stat old;
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & kPermissionBits);

  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(temp.c_str());
    return OX_SAVE_SHORT_WRITE;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return OX_SAVE_CANNOT_CREATE;
  }
  SyncFolder(FolderOf(target));
  return OX_SAVE_OK;
}
