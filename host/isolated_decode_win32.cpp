// The decoding process on Windows: this same program started again (CreateProcessW) with two pipes
// and a marker argument; before main runs it serves requests: a decoder and a duplicated file
// handle in, a header (success, the four numbers, the size) and the bytes out. A failed decode
// ends it; a crash, a silence or an oversized answer gets it ended; either way the next request
// starts a fresh one. Its replies are checked against what the caller expects before a byte of
// them is used, and a job object ends it with the game.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

#include "host/isolated_decode.h"

namespace {

// A decoding process that sends nothing for this long is taken to hang on its file.
constexpr DWORD kSilenceMs = 10000;
// How often a wait for the reply looks at the pipe again.
constexpr DWORD kPollMs = 1;
// The reply pipe's buffer: a picture comes through in a few large reads, not thousands of small
// ones.
constexpr DWORD kReplyPipeBytes = 1 << 20;
// The argument that makes a start of the program the decoding process, followed by the handles
// of its request and reply pipes.
constexpr wchar_t kServeArgument[] = L"--qr-decoding-process";
constexpr int kServeArguments = 4;  // program, marker, request pipe, reply pipe
// Exit status of a decoding process that crashed.
constexpr UINT kCrashedExit = 3;

// What the game asks: the decoder (as a distance from a function both processes share, since the
// program may load at another address in each), the file's handle in the child, and the offset.
struct Request {
  int64_t decoder;
  uint64_t file;
  int64_t offset;
};

int64_t DecoderDistance(OxDecoder decoder) {
  return reinterpret_cast<intptr_t>(decoder) - reinterpret_cast<intptr_t>(&ox_reply_fits);
}

OxDecoder DecoderAt(int64_t distance) {
  return reinterpret_cast<OxDecoder>(reinterpret_cast<intptr_t>(&ox_reply_fits) + distance);
}

bool WriteAll(HANDLE pipe, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD wrote = 0;
    if (!WriteFile(pipe, p, static_cast<DWORD>(size), &wrote, nullptr) || wrote == 0) return false;
    p += wrote;
    size -= wrote;
  }
  return true;
}

// Blocking read of exactly size bytes (the decoding process's side).
bool ReadAll(HANDLE pipe, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    DWORD got = 0;
    if (!ReadFile(pipe, p, static_cast<DWORD>(size), &got, nullptr) || got == 0) return false;
    p += got;
    size -= got;
  }
  return true;
}

// The game's side: reads exactly size bytes unless the process ends or stays silent too long.
bool ReadReply(HANDLE pipe, HANDLE process, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  ULONGLONG quietSince = GetTickCount64();
  while (size > 0) {
    DWORD ready = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr)) return false;
    if (ready == 0) {
      if (WaitForSingleObject(process, kPollMs) == WAIT_OBJECT_0) {
        // Ended: what it wrote before may still be in the pipe.
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr) || ready == 0) return false;
      } else if (GetTickCount64() - quietSince > kSilenceMs) {
        return false;
      }
      continue;
    }
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size, ready));
    if (!ReadFile(pipe, p, want, &got, nullptr) || got == 0) return false;
    p += got;
    size -= got;
    quietSince = GetTickCount64();
  }
  return true;
}

// A fault in the decoding process ends it quietly: no error box, no debugger.
LONG WINAPI EndOnFault(EXCEPTION_POINTERS*) {
  ExitProcess(kCrashedExit);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The decoding process: serves requests until the game closes its pipe or a decode fails.
[[noreturn]] void Serve(HANDLE requests, HANDLE replies) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(EndOnFault);
  for (;;) {
    Request request{};
    if (!ReadAll(requests, &request, sizeof request)) ExitProcess(0);
    OxDecoded decoded;
    OxDecodeReplyHeader header{};
    const int fd = _open_osfhandle(static_cast<intptr_t>(request.file), _O_RDONLY | _O_BINARY);
    FILE* f = fd >= 0 ? _fdopen(fd, "rb") : nullptr;
    if (f && _fseeki64(f, request.offset, SEEK_SET) == 0) {
      header.ok = DecoderAt(request.decoder)(f, &decoded) ? 1 : 0;
    }
    if (f) {
      std::fclose(f);
    } else if (fd >= 0) {
      _close(fd);
    } else {
      CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(request.file)));
    }
    for (int i = 0; i < 4; ++i) header.info[i] = decoded.info[i];
    header.size = header.ok ? decoded.size : 0;
    const bool sent = WriteAll(replies, &header, sizeof header) && WriteAll(replies, decoded.data, header.size);
    std::free(decoded.data);
    if (!sent || !header.ok) ExitProcess(0);
  }
}

// Started with the marker argument, this process is a decoding process: it serves before main.
struct ServeWhenAsked {
  ServeWhenAsked() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return;
    if (argc == kServeArguments && std::wcscmp(argv[1], kServeArgument) == 0) {
      HANDLE requests = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(_wcstoui64(argv[2], nullptr, 10)));
      HANDLE replies = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(_wcstoui64(argv[3], nullptr, 10)));
      Serve(requests, replies);
    }
    LocalFree(argv);
  }
} serve_when_asked;

// The game's side: the process, its pipes and the job that ends it with the game, used by one
// caller at a time.
std::mutex server_lock;
HANDLE server_process = nullptr;
HANDLE server_requests = nullptr;  // the game writes here
HANDLE server_replies = nullptr;   // and reads here
HANDLE server_job = nullptr;

void CloseIf(HANDLE* h) {
  if (*h) CloseHandle(*h);
  *h = nullptr;
}

void StopServer() {
  if (!server_process) return;
  TerminateProcess(server_process, 0);
  WaitForSingleObject(server_process, INFINITE);
  CloseIf(&server_process);
  CloseIf(&server_requests);
  CloseIf(&server_replies);
}

HANDLE Job() {
  if (server_job) return server_job;
  server_job = CreateJobObjectW(nullptr, nullptr);
  if (server_job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(server_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  return server_job;
}

bool StartServer() {
  if (server_process) return true;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE requestRead = nullptr, requestWrite = nullptr, replyRead = nullptr, replyWrite = nullptr;
  if (!CreatePipe(&requestRead, &requestWrite, &inherit, 0)) return false;
  if (!CreatePipe(&replyRead, &replyWrite, &inherit, kReplyPipeBytes)) {
    CloseHandle(requestRead);
    CloseHandle(requestWrite);
    return false;
  }
  // Only the child's ends are inherited.
  SetHandleInformation(requestWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(replyRead, HANDLE_FLAG_INHERIT, 0);

  std::vector<wchar_t> self(MAX_PATH);
  DWORD n;
  while ((n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) >= self.size()) {
    self.resize(self.size() * 2);
  }
  std::wstring command = L"\"" + std::wstring(self.data(), n) + L"\" " + kServeArgument + L" " +
                         std::to_wstring(reinterpret_cast<uintptr_t>(requestRead)) + L" " +
                         std::to_wstring(reinterpret_cast<uintptr_t>(replyWrite));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(self.data(), &command[0], nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr,
                                      &startup, &info);
  CloseHandle(requestRead);
  CloseHandle(replyWrite);
  if (!started) {
    CloseHandle(requestWrite);
    CloseHandle(replyRead);
    return false;
  }
  if (HANDLE job = Job()) AssignProcessToJobObject(job, info.hProcess);
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  server_process = info.hProcess;
  server_requests = requestWrite;
  server_replies = replyRead;
  return true;
}

// One request to the running decoding process, and its reply taken under the checks.
bool Ask(OxDecoder decoder, FILE* f, long offset, const OxReplyShape& shape, OxDecoded* result) {
  HANDLE own = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  HANDLE theirs = nullptr;
  if (own == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), own, server_process, &theirs, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return false;
  }
  const Request request{DecoderDistance(decoder), reinterpret_cast<uintptr_t>(theirs), offset};
  if (!WriteAll(server_requests, &request, sizeof request)) return false;
  const auto read = [](void* data, size_t size) {
    return ReadReply(server_replies, server_process, data, size);
  };
  return ox_decode_TakeReply(read, shape, result);
}

}  // namespace

void ox_decode_server_start() {
  std::lock_guard<std::mutex> hold(server_lock);
  StartServer();
}

bool ox_decode_isolated(OxDecoder decoder, FILE* f, const OxReplyShape& shape, OxDecoded* result) {
  const long offset = std::ftell(f);
  if (offset < 0) return false;
  std::fflush(f);
  std::lock_guard<std::mutex> hold(server_lock);
  // One that ended since the last request (ended from outside) is replaced before asking.
  if (server_process && WaitForSingleObject(server_process, 0) == WAIT_OBJECT_0) {
    CloseIf(&server_process);
    CloseIf(&server_requests);
    CloseIf(&server_replies);
  }
  if (!StartServer()) return ox_decode_here(decoder, f, offset, shape, result);
  if (Ask(decoder, f, offset, shape, result)) return true;
  StopServer();  // failed, crashed, silent or oversized: the next request gets a fresh one
  return false;
}
