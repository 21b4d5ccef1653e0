// The network layer on Windows: HTTP requests on the loopback address through Winsock, their
// socket work on worker threads and their completions on the main thread, a name looked up on a
// worker, and a connection refused.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <string>
#include <thread>

#include "net/net.h"
#include "support/net_test_util.h"

namespace {

// A one-shot HTTP server on 127.0.0.1, written straight on Winsock (not on the code under test):
// reads the request's header block, answers with reply and closes.
class OneShotServer {
 public:
  explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    listen(listener_, 1);
    int len = sizeof sa;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneShotServer() {
    closesocket(listener_);  // ends an accept still waiting
    thread_.join();
    WSACleanup();
  }
  int Port() const { return port_; }
  std::string Request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  void Serve() {
    SOCKET peer = accept(listener_, nullptr, nullptr);
    if (peer == INVALID_SOCKET) return;
    char block[1024];
    int n;
    while (request_.find("\r\n\r\n") == std::string::npos && (n = recv(peer, block, sizeof block, 0)) > 0) {
      request_.append(block, static_cast<size_t>(n));
    }
    send(peer, reply_.data(), static_cast<int>(reply_.size()), 0);
    shutdown(peer, SD_BOTH);
    closesocket(peer);
  }

  std::string reply_, request_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
};

class Completion : public Object, public virtual c_IOnHttpRequestComplete {
 public:
  std::atomic<int> calls{0};
  bool onMainThread = true;
  int status = 0;
  String text;
  int p_OnHttpRequestComplete(c_HttpRequest* request) override {
    if (std::this_thread::get_id() != mainThread) onMainThread = false;
    if (calls++ == 0) {
      status = request->p_Status();
      text = request->p_ResponseText();
    }
    return 0;
  }
  std::thread::id mainThread = std::this_thread::get_id();
};

struct Outcome {
  int status = 0;
  std::string text;
  bool onMainThread = false;
};

Outcome Fetch(const std::string& url) {
  Completion* done = new Completion;
  qrtest::Keep(done);
  c_HttpRequest* req = (new c_HttpRequest)->m_new();
  qrtest::Keep(req);
  req->p_Open(String("GET"), String(url.c_str()), done);
  req->p_Send();
  EXPECT_TRUE(qrtest::PumpUntil([&] { return done->calls > 0; })) << "no completion for " << url;
  Outcome out;
  out.status = done->status;
  out.text = qrtest::Narrow(done->text);
  out.onMainThread = done->onMainThread;
  return out;
}

TEST(WindowsHttp, ARequestOnLoopbackSendsItsBytesAndReadsTheAnswer) {
  struct Case {
    const char* host;  // the name the request looks up on its worker
  } cases[] = {{"127.0.0.1"}, {"localhost"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    OneShotServer server("HTTP/1.0 200 OK\r\nServer: t\r\n\r\nhello from Winsock");
    const std::string url = std::string("http://") + c.host + ":" + std::to_string(server.Port()) + "/scores?x=1";
    Outcome o = Fetch(url);
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.text, "hello from Winsock");
    EXPECT_TRUE(o.onMainThread);
    const std::string request = server.Request();
    EXPECT_EQ(request.rfind("GET /scores?x=1 HTTP/1.", 0), 0u) << request;
  }
}

TEST(WindowsHttp, FailuresFinishWithoutAStatus) {
  // A port nothing listens on: one the system gave a server that has gone.
  int closedPort = 0;
  {
    OneShotServer server("");
    closedPort = server.Port();
  }
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(closedPort) + "/",  // refused
      "http://name.invalid/",                                   // never resolves
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Fetch(url).status, OX_HTTP_NO_STATUS);
  }
}

}  // namespace
