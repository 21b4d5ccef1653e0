// Waiting on a word on Linux: a futex on the word itself, for the socket workers' idle wait and
// its wake-up.
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

#include "net/thread.h"

namespace {

constexpr int kMillisPerSecond = 1000;
constexpr long kNanosPerMilli = 1000000L;

}  // namespace

// The wait is a futex on the word itself: the kernel compares the word with value and sleeps
// only while they are equal, so a change made just before the wait is never missed.
static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex word is a plain int");

void OxThread::WaitWhile(std::atomic<int>& word, int value, int timeoutMs) {
  timespec limit;
  limit.tv_sec = timeoutMs / kMillisPerSecond;
  limit.tv_nsec = static_cast<long>(timeoutMs % kMillisPerSecond) * kNanosPerMilli;
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, value, &limit, nullptr, 0);
}

void OxThread::Wake(std::atomic<int>& word) {
  syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}
