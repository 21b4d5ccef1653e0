// Waiting on a word in a browser: the page has one thread, so no other thread could ever change
// the word; the wait returns at once and the caller looks again at its next pass.
#include "net/thread.h"

void OxThread::WaitWhile(std::atomic<int>&, int, int) {}

void OxThread::Wake(std::atomic<int>&) {}
