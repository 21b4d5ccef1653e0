// The pad check's console on Windows: Enter on a console, or a line (or its end) on a pipe.
#include <windows.h>

#include <cstring>

#include "host/pad_check.h"

namespace {

// Console input records read at a time, and bytes of a pipe read at a time.
constexpr DWORD kConsoleRecords = 64;
constexpr DWORD kPipeReadBytes = 256;

bool EnterOnConsole(HANDLE in, int timeoutMs) {
  if (WaitForSingleObject(in, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return false;
  INPUT_RECORD records[kConsoleRecords];
  DWORD got = 0;
  if (!ReadConsoleInputW(in, records, kConsoleRecords, &got)) return true;
  for (DWORD i = 0; i < got; ++i) {
    const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    if (records[i].EventType == KEY_EVENT && key.bKeyDown && key.wVirtualKeyCode == VK_RETURN) return true;
  }
  return false;
}

bool LineOnPipe(HANDLE in, int timeoutMs) {
  DWORD ready = 0;
  if (!PeekNamedPipe(in, nullptr, 0, nullptr, &ready, nullptr)) return true;  // the writer is gone
  if (ready == 0) {
    Sleep(static_cast<DWORD>(timeoutMs));
    return false;
  }
  char buffer[kPipeReadBytes];
  DWORD got = 0;
  if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) return true;
  return std::memchr(buffer, '\n', got) != nullptr;
}

}  // namespace

bool ox_console_LineEntered(int timeoutMs) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE) {  // no standard input: only the time limit
    Sleep(static_cast<DWORD>(timeoutMs));
    return false;
  }
  if (GetConsoleMode(in, &mode)) return EnterOnConsole(in, timeoutMs);
  if (GetFileType(in) == FILE_TYPE_PIPE) return LineOnPipe(in, timeoutMs);
  char byte = 0;  // a file: read on until its end or a line's
  DWORD got = 0;
  while (ReadFile(in, &byte, 1, &got, nullptr) && got == 1) {
    if (byte == '\n') return true;
  }
  return true;
}
