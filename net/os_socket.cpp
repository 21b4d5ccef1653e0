// Sockets' shared half: host names in 8 bits, the resolver in use and the reserved domain that
// never resolves, buffer clipping, and socket addresses in both forms. The system calls live in
// os_socket_posix.cpp and its siblings.
#include "net/os_socket.h"

#include <cstdio>
#include <cstring>

#include <atomic>

#include "net/data_buffer.h"

namespace {

// Host names this long or longer are not looked up.
constexpr size_t kMaxHostName = 1024;
// The reserved top-level domain whose names never resolve.
constexpr const char* kInvalidDomain = "invalid";
// Bits in a byte, for the port's network byte order.
constexpr int kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

std::atomic<OxResolver> resolver{nullptr};

bool EqualsNoCase(const std::string& a, size_t from, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() - from != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[from + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// True for "invalid", "x.invalid" and "x.invalid." in any letter case.
bool InInvalidDomain(std::string host) {
  if (!host.empty() && host.back() == '.') host.pop_back();
  size_t dot = host.rfind('.');
  return EqualsNoCase(host, dot == std::string::npos ? 0 : dot + 1, kInvalidDomain);
}

}  // namespace

std::string ox_socket_HostBytes(const String& host) {
  std::string out(static_cast<size_t>(host.Length()), '\0');
  for (int i = 0; i < host.Length(); ++i) out[static_cast<size_t>(i)] = static_cast<char>(host[i]);
  return out;
}

bool ox_socket_Resolve(const std::string& host, std::uint32_t* address) {
  *address = 0;
  if (host.empty() || host.find('\0') != std::string::npos || InInvalidDomain(host)) return false;
  return ox_os_LookUpIPv4(host, address);
}

void ox_socket_SetResolver(OxResolver replacement) {
  resolver.store(replacement, std::memory_order_release);
}

bool ox_socket_ResolveForUse(const std::string& host, std::uint32_t* address) {
  *address = 0;
  if (host.empty() || host.size() >= kMaxHostName) return false;
  OxResolver resolve = resolver.load(std::memory_order_acquire);
  return (resolve ? resolve : ox_socket_Resolve)(host, address);
}

std::uint16_t ox_socket_PortBytes(int port) {
  const unsigned char bytes[2] = {static_cast<unsigned char>((port >> kByteBits) & kByteMask),
                                  static_cast<unsigned char>(port & kByteMask)};
  std::uint16_t n;
  std::memcpy(&n, bytes, sizeof n);
  return n;
}

bool ox_socket_Fits(OxDataBuffer* buffer, int offset, int* count) {
  if (!buffer || !buffer->_data || offset < 0 || offset > buffer->_length || *count < 0) return false;
  if (*count > buffer->_length - offset) *count = buffer->_length - offset;
  return true;
}

// ---- OxSocketAddress ------------------------------------------------------------------------------

OxSocketAddress::OxSocketAddress() {}

void OxSocketAddress::Set(const String& host, int port) {
  ox_socket_ResolveForUse(ox_socket_HostBytes(host), &_addr);
  _portN = ox_socket_PortBytes(port);
  _valid = false;
}

void OxSocketAddress::Validate() {
  if (_valid) return;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&_addr);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  _host = String(text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&_portN);
  _port = (p[0] << kByteBits) | p[1];
  _valid = true;
}

String OxSocketAddress::Host() {
  Validate();
  return _host;
}

int OxSocketAddress::Port() {
  Validate();
  return _port;
}
