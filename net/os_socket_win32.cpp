// Sockets on Windows: Winsock started once (version 1.1), handles closed with closesocket, name
// lookup with getaddrinfo (safe on worker threads), and the one-call send / recv forms the worker
// threads run. Nothing here allocates collected objects.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstring>
#include <mutex>

#include "net/data_buffer.h"
#include "net/os_socket.h"

namespace {

// The Winsock version asked for: 1.1, the oldest with everything used here.
constexpr WORD kWinsockVersion = MAKEWORD(1, 1);

// Winsock is started on first use and stays up for the life of the process.
bool WinsockUp() {
  static std::once_flag once;
  static bool up = false;
  std::call_once(once, [] {
    WSADATA data;
    up = WSAStartup(kWinsockVersion, &data) == 0;
  });
  return up;
}

SOCKET Handle(std::intptr_t sock) { return static_cast<SOCKET>(sock); }

sockaddr_in MakeAddress(const std::string& host, int port, bool* resolved) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<u_short>(port));
  std::uint32_t addr = 0;
  *resolved = ox_socket_ResolveForUse(host, &addr);
  sa.sin_addr.s_addr = addr;
  return sa;
}

void FillAddress(OxSocketAddress* address, const sockaddr_in& sa) {
  address->_addr = sa.sin_addr.s_addr;
  address->_portN = sa.sin_port;
  address->_valid = false;
}

// A handle of the game's own: not inherited by the decoding process or any other child.
std::intptr_t Own(SOCKET s) {
  if (s == INVALID_SOCKET) return -1;
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
  return static_cast<std::intptr_t>(s);
}

}  // namespace

bool ox_os_LookUpIPv4(const std::string& host, std::uint32_t* address) {
  if (!WinsockUp()) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  *address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

// ---- OxSocket -------------------------------------------------------------------------------------

OxSocket::OxSocket() {}

OxSocket::~OxSocket() { Close(); }

bool OxSocket::Open(int protocol) {
  if (_sock >= 0 || protocol < OX_SOCKET_STREAM || !WinsockUp()) return false;
  if (protocol == OX_SOCKET_STREAM || protocol == OX_SOCKET_SERVER) {
    _sock = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (_sock < 0) return false;
    BOOL nodelay = TRUE;
    setsockopt(Handle(_sock), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&nodelay),
               sizeof nodelay);
  } else if (protocol == OX_SOCKET_DATAGRAM) {
    _sock = Own(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (_sock < 0) return false;
  } else {
    return false;
  }
  _proto = protocol;
  _shut.store(false, std::memory_order_release);  // a new handle: its connects may run
  return true;
}

void OxSocket::Close() {
  if (_sock >= 0) closesocket(Handle(_sock));
  _sock = -1;
}

void OxSocket::Shutdown() {
  std::lock_guard<std::mutex> hold(_connectLock);
  _shut.store(true, std::memory_order_release);
  if (_sock >= 0) shutdown(Handle(_sock), SD_BOTH);
}

bool OxSocket::Bind(const String& host, int port) {
  bool resolved = false;
  sockaddr_in sa = MakeAddress(ox_socket_HostBytes(host), port, &resolved);
  return bind(Handle(_sock), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
}

bool OxSocket::Connect(const String& host, int port) { return ConnectHost(ox_socket_HostBytes(host), port); }

bool OxSocket::ConnectHost(const std::string& host, int port) {
  bool resolved = false;
  sockaddr_in sa = MakeAddress(host, port, &resolved);
  // A name that did not resolve must fail here rather than talk to "any".
  if (!resolved) return false;
  // The connect starts without waiting, under the lock that Shutdown takes: one closed before it
  // starts never starts, one closed after is aborted by the shutdown while it waits below.
  int r, error;
  {
    std::lock_guard<std::mutex> hold(_connectLock);
    if (_shut.load(std::memory_order_acquire)) return false;
    u_long nonBlocking = 1;
    if (ioctlsocket(Handle(_sock), FIONBIO, &nonBlocking) != 0) return false;
    r = connect(Handle(_sock), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    error = r != 0 ? WSAGetLastError() : 0;
  }
  if (r != 0 && error == WSAEWOULDBLOCK) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(Handle(_sock), &writable);
    FD_SET(Handle(_sock), &failed);
    const int n = select(0, nullptr, &writable, &failed, nullptr);
    int size = sizeof error;
    if (n <= 0 || getsockopt(Handle(_sock), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
      error = WSAECONNABORTED;
    }
    r = error == 0 ? 0 : -1;
  }
  u_long blocking = 0;
  ioctlsocket(Handle(_sock), FIONBIO, &blocking);  // sends and receives block on the worker
  return r == 0 && !_shut.load(std::memory_order_acquire);
}

bool OxSocket::Listen(int backlog) { return listen(Handle(_sock), backlog) == 0; }

bool OxSocket::Accept() {
  _accepted = Own(accept(Handle(_sock), nullptr, nullptr));
  return _accepted >= 0;
}

OxSocket* OxSocket::Accepted() {
  if (_accepted < 0) return nullptr;
  OxSocket* s = new OxSocket;
  s->_sock = _accepted;
  s->_proto = _proto == OX_SOCKET_SERVER ? OX_SOCKET_STREAM : _proto;
  _accepted = -1;  // the new socket owns the handle now
  return s;
}

int OxSocket::Send(OxDataBuffer* buffer, int offset, int count) {
  if (!ox_socket_Fits(buffer, offset, &count)) return -1;
  const int n = send(Handle(_sock), reinterpret_cast<const char*>(buffer->_data + offset), count, 0);
  return n == SOCKET_ERROR ? -1 : n;
}

int OxSocket::Receive(OxDataBuffer* buffer, int offset, int count) {
  if (!ox_socket_Fits(buffer, offset, &count)) return -1;
  const int n = recv(Handle(_sock), reinterpret_cast<char*>(buffer->_data + offset), count, 0);
  return n == SOCKET_ERROR ? -1 : n;
}

int OxSocket::SendTo(OxDataBuffer* buffer, int offset, int count, OxSocketAddress* address) {
  if (!ox_socket_Fits(buffer, offset, &count)) return -1;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address->_addr;
  sa.sin_port = address->_portN;
  const int n = sendto(Handle(_sock), reinterpret_cast<const char*>(buffer->_data + offset), count, 0,
                       reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  return n == SOCKET_ERROR ? -1 : n;
}

int OxSocket::ReceiveFrom(OxDataBuffer* buffer, int offset, int count, OxSocketAddress* address) {
  if (!ox_socket_Fits(buffer, offset, &count)) return -1;
  sockaddr_in sa{};
  int len = sizeof sa;
  const int n = recvfrom(Handle(_sock), reinterpret_cast<char*>(buffer->_data + offset), count, 0,
                         reinterpret_cast<sockaddr*>(&sa), &len);
  if (n == SOCKET_ERROR) return -1;
  FillAddress(address, sa);
  return n;
}

bool OxSocket::GetLocalAddress(OxSocketAddress* address) {
  sockaddr_in sa{};
  int len = sizeof sa;
  if (getsockname(Handle(_sock), reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  FillAddress(address, sa);
  return true;
}

bool OxSocket::GetRemoteAddress(OxSocketAddress* address) {
  sockaddr_in sa{};
  int len = sizeof sa;
  if (getpeername(Handle(_sock), reinterpret_cast<sockaddr*>(&sa), &len) != 0) return false;
  FillAddress(address, sa);
  return true;
}
