// Starting a worker on the desktop: a detached operating-system thread (std::thread, on POSIX
// threads or Windows threads alike).
#include <system_error>
#include <thread>

#include "net/thread.h"

bool ox_os_StartWorker(OxThread* thread) {
  try {
    std::thread([thread] { thread->RunOnWorker(); }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}
