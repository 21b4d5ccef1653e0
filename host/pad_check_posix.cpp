// The pad check's console on POSIX systems: a poll of standard input for the Enter that ends the
// live line.
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "host/pad_check.h"

namespace {

// Bytes of standard input read at a time while looking for the end of a line.
constexpr size_t kConsoleReadBytes = 256;
constexpr int kMicrosPerMilli = 1000;

}  // namespace

bool ox_console_LineEntered(int timeoutMs) {
  struct pollfd in = {STDIN_FILENO, POLLIN, 0};
  int ready = poll(&in, 1, timeoutMs);
  if (ready <= 0) return false;
  if (in.revents & POLLNVAL) {  // no standard input: only the time limit ends the check
    usleep(static_cast<useconds_t>(timeoutMs) * kMicrosPerMilli);
    return false;
  }
  char buffer[kConsoleReadBytes];
  ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  return got <= 0 || std::memchr(buffer, '\n', static_cast<size_t>(got)) != nullptr;
}
