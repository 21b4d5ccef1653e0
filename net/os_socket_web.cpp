// Sockets in a browser: a page cannot open TCP or UDP connections, so a socket opens (the game's
// calls go on as usual) but every connect, bind, listen and transfer fails as a network failure.
#include "net/data_buffer.h"
#include "net/os_socket.h"

namespace {

// The handle of an open socket in a browser: a marker, never a real connection.
constexpr std::intptr_t kPageSocket = 0;

}  // namespace

bool ox_os_LookUpIPv4(const std::string&, std::uint32_t* address) {
  *address = 0;
  return false;
}

OxSocket::OxSocket() {}

OxSocket::~OxSocket() { Close(); }

bool OxSocket::Open(int protocol) {
  if (_sock >= 0) return false;
  if (protocol != OX_SOCKET_STREAM && protocol != OX_SOCKET_SERVER && protocol != OX_SOCKET_DATAGRAM) {
    return false;
  }
  _sock = kPageSocket;
  _proto = protocol;
  _shut.store(false, std::memory_order_release);
  return true;
}

void OxSocket::Close() { _sock = -1; }

void OxSocket::Shutdown() { _shut.store(true, std::memory_order_release); }

bool OxSocket::Bind(const String&, int) { return false; }
bool OxSocket::Connect(const String&, int) { return false; }
bool OxSocket::ConnectHost(const std::string&, int) { return false; }
bool OxSocket::Listen(int) { return false; }
bool OxSocket::Accept() { return false; }
OxSocket* OxSocket::Accepted() { return nullptr; }
int OxSocket::Send(OxDataBuffer*, int, int) { return -1; }
int OxSocket::Receive(OxDataBuffer*, int, int) { return -1; }
int OxSocket::SendTo(OxDataBuffer*, int, int, OxSocketAddress*) { return -1; }
int OxSocket::ReceiveFrom(OxDataBuffer*, int, int, OxSocketAddress*) { return -1; }
bool OxSocket::GetLocalAddress(OxSocketAddress*) { return false; }
bool OxSocket::GetRemoteAddress(OxSocketAddress*) { return false; }
