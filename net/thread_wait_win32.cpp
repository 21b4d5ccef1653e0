// Waiting on a word on Windows: WaitOnAddress on the word itself, for the socket workers' idle
// wait and its wake-up.
#include <windows.h>

#include "net/thread.h"

void OxThread::WaitWhile(std::atomic<int>& word, int value, int timeoutMs) {
  WaitOnAddress(reinterpret_cast<volatile void*>(&word), &value, sizeof value,
                static_cast<DWORD>(timeoutMs));
}

void OxThread::Wake(std::atomic<int>& word) { WakeByAddressAll(reinterpret_cast<void*>(&word)); }
