// Which files of a folder tree a program opens, as the kernel reports them (inotify): a journey
// sees which of the data folder's images the real program read, without asking the program.
#pragma once

#include <map>
#include <set>
#include <string>

namespace e2e {

class OpenedFiles {
 public:
  // Watches `root` and every folder below it, as they are now.
  explicit OpenedFiles(const std::string& root);
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // Every file opened since the watch began, by its path below `root` ("common/icons-hd.png").
  const std::set<std::string>& Seen();

 private:
  int fd_ = -1;
  std::map<int, std::string> folders_;  // watch descriptor -> folder below root ("" for root)
  std::set<std::string> seen_;
};

}  // namespace e2e
