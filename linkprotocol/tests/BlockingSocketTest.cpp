/*
 * Exercises the blocking socket against real loopback peers inside one process, with no helper
 * thread. Each network test opens a listener on a port the kernel picks, connects the socket under
 * test to it and, where a peer is needed, accepts the other end as a raw descriptor to send, close
 * or reset. Failures are told apart by the operation text and error code the exception carries, so
 * those strings are part of what is checked. The last test needs no connection and checks only how
 * the exception words its message.
 */
#include "netlink/BlockingSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

using netlink::CBlockingSocket;
using netlink::CBlockingSocketException;
using namespace std::chrono_literals;

namespace {

// Takes the port in host order; port 0 asks bind for a free one.
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A listening socket on an ephemeral loopback port.
struct Listener {
  int fd = -1;
  uint16_t port = 0;
  explicit Listener(int backlog = 4) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    EXPECT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
    EXPECT_EQ(0, ::listen(fd, backlog));
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The bind was to port 0, so the real number is known only after getsockname has refilled the
    // address.
    port = ntohs(a.sin_port);
  }
  int Accept() { return ::accept(fd, nullptr, nullptr); }
  ~Listener() {
    if (fd >= 0) ::close(fd);
  }
};

// Gives the operation text of a socket exception, or "" if the call returned normally. Other
// exception types pass through and fail the test.
std::string Thrown(auto&& f) {
  try {
    f();
  } catch (const CBlockingSocketException& e) {
    return e.Operation();
  }
  return "";
}

}  // namespace

TEST(BlockingSocket, ConnectSendReceiveAndPeerClose) {
  Listener l;
  CBlockingSocket s;
  s.Create();
  // Connecting before Accept works on one thread because the kernel completes the handshake into
  // the listen queue.
  EXPECT_EQ(0, s.ConnectWithTimeout(Loopback(l.port), 2, nullptr));
  int peer = l.Accept();
  ASSERT_GE(peer, 0);
  const uint8_t msg[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(5, s.Write(msg, sizeof msg, 1));
  uint8_t got[8] = {};
  // TCP may deliver the five bytes in pieces; MSG_WAITALL holds out for all of them.
  EXPECT_EQ(5, ::recv(peer, got, 5, MSG_WAITALL));
  EXPECT_EQ(0, std::memcmp(got, msg, 5));
  ::send(peer, "xy", 2, 0);
  EXPECT_EQ(2, s.Receive(got, sizeof got, 1));
  // A zero-length write still makes one send and returns 0.
  EXPECT_EQ(0, s.Write(msg, 0, 1));
  ::close(peer);
  EXPECT_EQ(0, s.Receive(got, sizeof got, 1));  // orderly close reads as 0
  s.Close();
  EXPECT_FALSE(s.IsOpen());
}

TEST(BlockingSocket, QuietPeerIsATimeoutNotAnError) {
  Listener l;
  CBlockingSocket s;
  s.Create();
  ASSERT_EQ(0, s.ConnectWithTimeout(Loopback(l.port), 2, nullptr));
  uint8_t b[4];
  auto t0 = std::chrono::steady_clock::now();
  try {
    s.Receive(b, sizeof b, 30ms);
    FAIL() << "no time-out";
  } catch (const CBlockingSocketException& e) {
    EXPECT_EQ("Receive timeout (select)", e.Operation());
    EXPECT_FALSE(e.IsError());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);  // the 30 ms wait, with room for load
}

TEST(BlockingSocket, PeerResetIsAReceiveError) {
  Listener l;
  CBlockingSocket s;
  s.Create();
  ASSERT_EQ(0, s.ConnectWithTimeout(Loopback(l.port), 2, nullptr));
  int peer = l.Accept();
  // Lingering with a zero time makes close send a reset instead of an orderly end, which would
  // read as 0 bytes.
  linger lg{1, 0};
  ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  ::close(peer);
  uint8_t b[4];
  try {
    s.Receive(b, sizeof b, 1);
    FAIL() << "reset not reported";
  } catch (const CBlockingSocketException& e) {
    EXPECT_EQ("Receive", e.Operation());
    EXPECT_TRUE(e.IsError());
    EXPECT_EQ(ECONNRESET, e.ErrorCode());
  }
}

TEST(BlockingSocket, ConnectFailures) {
  uint16_t closedPort;
  {
    // Leaving this scope closes the listener, so its port number now refuses connections.
    Listener l;
    closedPort = l.port;
  }
  CBlockingSocket s;
  s.Create();
  EXPECT_EQ("Connect", Thrown([&] { s.ConnectWithTimeout(Loopback(closedPort), 2, nullptr); }));
  s.Close();

  // An already signalled cancel ends the attempt before any wait.
  Listener l;
  framework::Event cancel(true, true);
  s.Create();
  EXPECT_EQ("Connect - Cancel",
            Thrown([&] { s.ConnectWithTimeout(Loopback(l.port), 5, &cancel); }));
  s.Close();
}

TEST(BlockingSocket, ConnectTimesOutOnAFullBacklog) {
  // A listener that never accepts: once its queue is full the kernel drops
  // further SYNs, so the next connect hangs.
  Listener l(0);
  std::vector<std::unique_ptr<CBlockingSocket>> fillers;
  std::string last;
  // How many connects the queue takes before it is full is up to the kernel, so up to 8 are tried;
  // those that succeed leave "" in last.
  for (int i = 0; i < 8 && last != "Connect - Timeout"; ++i) {
    auto s = std::make_unique<CBlockingSocket>();
    s->Create();
    auto t0 = std::chrono::steady_clock::now();
    last = Thrown([&] { s->ConnectWithTimeout(Loopback(l.port), 100ms, nullptr); });
    if (last == "Connect - Timeout") {
      EXPECT_GE(std::chrono::steady_clock::now() - t0, 100ms);
      EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);  // not the system's own connect wait
    }
    // Keeps the earlier sockets open until the test ends.
    fillers.push_back(std::move(s));
  }
  EXPECT_EQ("Connect - Timeout", last);
}

TEST(BlockingSocket, ErrorMessageFormsAndCutting) {
  CBlockingSocketException withCode("Receive", 104);
  CBlockingSocketException noCode("Send timeout", 0);
  EXPECT_EQ("Receive error #104", withCode.GetErrorMessage());
  EXPECT_EQ("Send timeout error", noCode.GetErrorMessage());
  char small[6];
  EXPECT_TRUE(withCode.GetErrorMessage(small, sizeof small));
  // Six bytes hold five characters and the terminator, so the text is cut yet the call still
  // returns true.
  EXPECT_STREQ("Recei", small);
}
