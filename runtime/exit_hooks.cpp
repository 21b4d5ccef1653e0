// runtime/exit_hooks.cpp: the registry of exit hooks and the one C library exit handler that
// runs them.
#include "runtime/exit_hooks.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

std::vector<ox_exit_fn>& hooks() {
  static std::vector<ox_exit_fn>* list = new std::vector<ox_exit_fn>;  // outlives every exit handler
  return *list;
}
pid_t owner = 0;                         // the process that registered the hooks
volatile std::sig_atomic_t skipped = 0;  // set by the signal handler
bool ran = false;

}  // namespace

void ox_register_exit_hook(ox_exit_fn fn) {
  std::vector<ox_exit_fn>& list = hooks();
  for (ox_exit_fn f : list) {
    if (f == fn) return;
  }
  if (owner == 0) {
    owner = getpid();
    std::atexit(ox_run_exit_hooks);
  }
  list.push_back(fn);
}

void ox_run_exit_hooks() {
  if (ran || skipped || owner != getpid()) return;
  ran = true;
  std::vector<ox_exit_fn>& list = hooks();
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

void ox_skip_exit_hooks() { skipped = 1; }
