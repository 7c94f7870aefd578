// The socket link's own paths: refused connects, a quiet line, a peer that
// resets or closes in the middle of a session.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LinkRig.h"

using namespace linktest;

namespace {

uint16_t ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace

TEST(SocketLink, RefusedConnectIsCannotOpen) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    Rig rig(p, Line::Tcp, {}, false);
    auto* s = static_cast<linkprotocol::CZentaSocketLink*>(rig.link.get());
    s->m_nPort = ClosedPort();
    EXPECT_EQ(62006, rig.link->Send(&rig.provider));
    EXPECT_EQ("TError : Error opening link: Connect error #111\r\n\r\n", rig.LogText());
    EXPECT_FALSE(rig.link->IsOpen());
    EXPECT_EQ(5u, s->m_nSendTimeout);  // reset on every open
  }
}

TEST(SocketLink, ConnectTimeOutIsCannotOpen) {
  // A listener that never accepts: once its queue is full, connects hang.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  std::vector<std::unique_ptr<netlink::CBlockingSocket>> fill;
  for (int i = 0; i < 3; ++i) {
    fill.push_back(std::make_unique<netlink::CBlockingSocket>());
    fill.back()->Create();
    try {
      fill.back()->ConnectWithTimeout(a, 50ms, nullptr);
    } catch (const netlink::CBlockingSocketException&) {
    }
  }
  Rig rig(Program::LabelEditor, Line::Tcp, {}, false);
  auto* s = static_cast<linkprotocol::CZentaSocketLink*>(rig.link.get());
  s->m_nPort = ntohs(a.sin_port);
  auto t = ShortTimeouts();
  t.socketConnectTimeout = 100ms;
  rig.link->SetTimeouts(t);
  EXPECT_EQ(62006, rig.link->Receive(&rig.provider));
  EXPECT_EQ("TError : Error opening link: Connect - Timeout error\r\n\r\n", rig.LogText());
  ::close(fd);
}

TEST(SocketLink, QuietLineReadsNothingAndIsNotLogged) {
  Rig rig(Program::LabelEditor, Line::Tcp, {});
  ASSERT_TRUE(rig.link->Open());
  uint8_t b[8];
  int got = -1;
  EXPECT_TRUE(rig.link->Read(b, sizeof b, got));
  EXPECT_EQ(0, got);
  EXPECT_TRUE(rig.link->Close());
  EXPECT_EQ("", rig.LogText());
}

TEST(SocketLink, PeerResetOrCloseIsACommunicationError) {
  for (auto kind : {scalesim::SimFault::Reset, scalesim::SimFault::HangUp}) {
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    cfg.script = {{'I', {Pattern(600, 1)}}};
    cfg.faults[2] = {kind};
    Rig rig(Program::DataManager, Line::Tcp, cfg);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(62009, rig.link->Receive(&rig.provider));
    // At once: the rig's clock never runs out, so only the failed read ends it.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
    const std::string log = rig.LogText();
    EXPECT_NE(std::string::npos,
              log.find(kind == scalesim::SimFault::Reset
                           ? "TCP/IP socket receive error: Receive error #104"
                           : "TCP/IP socket receive error: Connection closed by the scale"))
        << log;
    // One failed read ends the session: the log does not fill up.
    EXPECT_LT(log.size(), 400u);
    EXPECT_TRUE(rig.provider.received.empty());
  }
}
