// inotify watches, one per folder, read without blocking: the events queued since the last read
// are taken each time the journey asks.
#include "support/opened_files.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

namespace e2e {

namespace fs = std::filesystem;

OpenedFiles::OpenedFiles(const std::string& root) {
  // IN_NONBLOCK makes the read in Seen return instead of waiting once the queue is empty; if this
  // fails, fd_ stays negative and Watching() is false.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  auto watch = [&](const fs::path& folder, const std::string& below) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    if (wd >= 0) folders_[wd] = below;
    return wd >= 0;
  };
  std::error_code error;
  bool ok = watch(root, "");
  for (auto it = fs::recursive_directory_iterator(root, error);
       ok && !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // A folder "root/common" gets the prefix "common/", so opening icons-hd.png there is recorded
    // as "common/icons-hd.png".
    if (it->is_directory()) ok = watch(it->path(), fs::relative(it->path(), root).string() + "/");
  }
  // Any failed watch or walk error drops the whole watch rather than keeping a partial one.
  if (!ok || error) {
    close(fd_);
    fd_ = -1;
  }
}

OpenedFiles::~OpenedFiles() {
  if (fd_ >= 0) close(fd_);
}

const std::set<std::string>& OpenedFiles::Seen() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = fd_ < 0 ? -1 : read(fd_, buffer, sizeof buffer);
    // Once the queue is drained, the non-blocking read returns -1, ending the loop.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // An event with no name concerns the watched folder itself; opened subfolders are skipped
      // too.
      if (e->len > 0 && !(e->mask & IN_ISDIR)) {
        auto folder = folders_.find(e->wd);
        if (folder != folders_.end()) seen_.insert(folder->second + e->name);
      }
      // Each record is the fixed header followed by `len` bytes of padded name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return seen_;
}

}  // namespace e2e
