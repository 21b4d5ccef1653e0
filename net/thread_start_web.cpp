// Starting a worker in a browser: the page has no worker threads, so the work runs to its end
// at once on the page's thread (its result is then handed over like a worker's).
#include "net/thread.h"

bool ox_os_StartWorker(OxThread* thread) {
  thread->RunOnWorker();
  return true;
}
