// Child processes of tests: posix_spawn with a working directory and an adjusted environment,
// standard output read on a thread, and waits that always have a time limit.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// ChildEnvironment copies from this, so each child starts from this process's environment as it is
// at spawn time, with the requested changes applied on top.
extern char** environ;

namespace qr_test {

namespace {

constexpr auto kReapPoll = std::chrono::milliseconds(20);  // exit-status polling interval
// Bytes per read. A line longer than this is put together across reads in ReadOutput's partial
// buffer.
constexpr int kOutputChunk = 4096;
// RunCommand waits at most this long for output, so it checks its deadline at least this often
// even when the child is silent.
constexpr int kPollMs = 50;

// Our environment with `changes` applied: "NAME=value" sets a variable, a bare "NAME" removes it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  // Example: changes {"A=1", "B"} first drop every "A=..." entry and append "A=1", then drop every
  // "B=..." entry and append nothing.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const size_t eq = change.find('=');
    const std::string name = change.substr(0, eq);
    for (size_t i = 0; i < env.size();) {
      // The match includes the '=', so removing "A" leaves "AB=2" alone.
      if (env[i].compare(0, name.size() + 1, name + "=") == 0) {
        env.erase(env.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    if (eq != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers point into `strings`, which must outlive the result and must not be resized
// meanwhile. The trailing null ends the array, as posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Spawns argv[0] (looked up on PATH) with stdout on `outFd` and stderr on `errFd` (or the
// test's own when -1); the child's pid, or -1.
pid_t Spawn(std::vector<std::string> argv, const ChildSetup& setup, int outFd, int errFd, int closeFd) {
  // Returning before any file action exists lets callers handle an empty argv like a failed spawn:
  // they close both pipe ends.
  if (argv.empty()) return -1;
  std::vector<std::string> env = ChildEnvironment(setup.env);
  std::vector<char*> argp = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
  // The child changes into workdir before exec. With no workdir, it runs in the test's own folder.
  if (!setup.workdir.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.workdir.c_str());
  pid_t pid = -1;
  // A nonzero rc means no child was created; callers see it as pid -1.
  int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// A normal exit gives its code (0 to 255). A child ended by a signal gives -1. It never returns
// nullopt.
std::optional<int> DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
  // The reader thread ends only at end of file on the pipe, so the child is killed before the
  // join.
  Kill();
  if (reader_.joinable()) reader_.join();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildSetup& setup) {
  // A child run before in this object has ended: its output reader is done with.
  Kill();
  if (reader_.joinable()) reader_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    closed_ = false;
  }
  status_.reset();
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child except through the dup2 onto its standard
  // output.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  int err = setup.errorFile.empty()
                ? -1
                : open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = Spawn(argv, setup, fds[1], err, fds[0]);
  // Until the parent's write end is closed, ReadOutput would never see end of file.
  close(fds[1]);
  if (err >= 0) close(err);
  if (pid_ < 0) {
    close(fds[0]);
    return false;
  }
  // The thread owns the read end and closes it when the output ends.
  reader_ = std::thread([this, fd = fds[0]] { ReadOutput(fd); });
  return true;
}

void ChildProcess::ReadOutput(int fd) {
  // Every complete line in one read gets that read's arrival time. Example: the chunk "a\r\nb"
  // adds line "a" now, and "b" waits in partial for the next read or for end of file.
  std::string partial;
  char buf[kOutputChunk];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) != 0) {
    if (n < 0) {
      // An interrupted read is retried. Any other error ends reading as end of file would.
      if (errno == EINTR) continue;
      break;
    }
    const Clock::time_point at = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    partial.append(buf, static_cast<size_t>(n));
    size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
      // A Windows program (under Wine) ends its lines with "\r\n": the line is the same.
      const size_t length = end > 0 && partial[end - 1] == '\r' ? end - 1 : end;
      lines_.push_back({partial.substr(0, length), at});
      partial.erase(0, end + 1);
    }
    changed_.notify_all();
  }
  close(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  // An unterminated last line still counts, stamped with the time the output closed.
  if (!partial.empty()) lines_.push_back({partial, Clock::now()});
  closed_ = true;
  changed_.notify_all();
}

// The caller must hold mutex_.
bool ChildProcess::SeenLocked(const std::string& line) const {
  for (const Line& l : lines_)
    if (l.text == line) return true;
  return false;
}

bool ChildProcess::WaitForLine(const std::string& line, Seconds patience) {
  return WaitForAll({line}, patience);
}

// True only when every wanted line has been seen as an exact match. It stops early once output has
// closed. An empty list is true at once.
bool ChildProcess::WaitForAll(const std::vector<std::string>& wanted, Seconds patience) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto all = [&] {
    for (const std::string& w : wanted)
      if (!SeenLocked(w)) return false;
    return true;
  };
  changed_.wait_for(lock, patience, [&] { return all() || closed_; });
  return all();
}

// Returns the index of the first line at or after `from` that starts with `prefix`, or -1 on
// timeout or closed output. Passing the result plus one finds the next match.
int ChildProcess::WaitFor(const std::string& prefix, Seconds patience, size_t from) {
  std::unique_lock<std::mutex> lock(mutex_);
  int found = -1;
  changed_.wait_for(lock, patience, [&] {
    for (size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].text.rfind(prefix, 0) == 0) {
        found = static_cast<int>(i);
        return true;
      }
    }
    return closed_;
  });
  return found;
}

// An empty prefix matches every line.
std::vector<std::string> ChildProcess::Lines() { return Lines(""); }

std::vector<std::string> ChildProcess::Lines(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
  return out;
}

// Counts lines stamped in the half-open range from..to.
int ChildProcess::Count(const std::string& prefix, Clock::time_point from, Clock::time_point to) {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Line& l : lines_)
    if (l.at >= from && l.at < to && l.text.rfind(prefix, 0) == 0) ++n;
  return n;
}

size_t ChildProcess::LineCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

Clock::time_point ChildProcess::TimeOf(size_t index) {
  std::lock_guard<std::mutex> lock(mutex_);
  return index < lines_.size() ? lines_[index].at : Clock::time_point();
}

// True when there is no child or it was just reaped. Clearing pid_ ensures a child is reaped only
// once.
bool ChildProcess::Reap(bool block) {
  if (pid_ < 0) return true;
  int status = 0;
  pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    status_ = DecodeStatus(status);
    pid_ = -1;
    return true;
  }
  return false;
}

bool ChildProcess::Running() { return !Reap(false); }

// Also nullopt when the child died by a signal, or when no child was ever started.
std::optional<int> ChildProcess::WaitExit(Seconds patience) {
  const auto until = Clock::now() + patience;
  while (!Reap(false)) {
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(kReapPoll);
  }
  if (!status_ || *status_ < 0) return std::nullopt;
  return status_;
}

void ChildProcess::Kill() {
  if (pid_ > 0) {
    // After SIGKILL, the blocking reap leaves no zombie. A child that had already exited still
    // gets its real exit code recorded.
    kill(pid_, SIGKILL);
    Reap(true);
  }
}

// Returns the exit code, or -1 on spawn failure, timeout or death by signal. A null `out` discards
// standard output.
int RunCommand(const std::vector<std::string>& argv, Seconds patience, std::string* out,
               const ChildSetup& setup) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  int err = setup.errorFile.empty()
                ? -1
                : open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = Spawn(argv, setup, fds[1], err, fds[0]);
  close(fds[1]);
  if (err >= 0) close(err);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  const auto until = Clock::now() + patience;
  bool timedOut = false;
  char buf[kOutputChunk];
  for (;;) {
    pollfd p = {fds[0], POLLIN, 0};
    int ready = poll(&p, 1, kPollMs);
    if (ready > 0) {
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n > 0) {
        if (out) out->append(buf, static_cast<size_t>(n));
        continue;
      }
      // A read of 0 is end of file. If poll timed out or failed, control falls through to the
      // deadline check.
      if (n == 0) break;
      if (errno != EINTR) break;
    }
    if (Clock::now() >= until) {
      timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  // The child may outlive its standard output, so it is waited for against the same deadline.
  while (!timedOut && waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(kReapPoll);
  }
  if (timedOut) {
    // A killed child is reaped here, so it leaves no zombie.
    waitpid(pid, &status, 0);
    return -1;
  }
  std::optional<int> code = DecodeStatus(status);
  return code ? *code : -1;
}

}  // namespace qr_test
