// The simulated scale on its own, driven by raw bytes: its codec refuses
// what a scale would, it stores as the letters say, it resends and gives up
// as a sender, and it paces its line.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "scalesim/SimFrameCodec.h"
#include "scalesim/SimScale.h"

using namespace scalesim;
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

namespace {

// The program's end of the line, as raw bytes.
struct RawEnd {
  int fd = -1;
  explicit RawEnd(int f) : fd(f) {}
  ~RawEnd() {
    if (fd >= 0) ::close(fd);
  }
  void Send(const Bytes& b) {
    ASSERT_EQ(static_cast<ssize_t>(b.size()), ::write(fd, b.data(), b.size()));
  }
  // Exactly n bytes, or fewer when the wait passes.
  Bytes Take(size_t n, std::chrono::milliseconds wait = 1000ms) {
    Bytes out;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (out.size() < n && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      uint8_t b[512];
      ssize_t r = ::read(fd, b, std::min(sizeof b, n - out.size()));
      if (r <= 0) break;
      out.insert(out.end(), b, b + r);
    }
    return out;
  }
};

int OpenPty(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  return fd;
}

int ConnectTcp(const std::string& address) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(address.find(':') + 1))));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
  return fd;
}

}  // namespace

TEST(SimCodec, DecodesGoodFramesAndRefusesBadOnes) {
  SimFrame f;
  std::string why;
  EXPECT_EQ((Bytes{0x02, 0x31, 0x49, 0x03, 0x7B}), SimFrameCodec::Command('I'));
  ASSERT_TRUE(SimFrameCodec::Decode(SimFrameCodec::Data(2, Bytes{1, 2, 3}), false, f, why));
  EXPECT_EQ(SimFrame::Data, f.kind);
  EXPECT_EQ(2, f.counter);
  EXPECT_EQ((Bytes{1, 2, 3}), f.data);
  ASSERT_TRUE(SimFrameCodec::Decode(SimFrameCodec::Ack(false, '2'), true, f, why));
  EXPECT_FALSE(f.positive);
  EXPECT_EQ('2', f.letter);

  Bytes badCheck = SimFrameCodec::Command('M');
  badCheck.back() ^= 1;
  Bytes noEtx = SimFrameCodec::Data(0, Bytes{9});
  noEtx[noEtx.size() - 2] = 0x04;
  noEtx.back() = SimFrameCodec::Check(std::span<const uint8_t>(noEtx).first(noEtx.size() - 1));
  Bytes shortData = SimFrameCodec::Data(0, Bytes{1, 2, 3});
  shortData.erase(shortData.begin() + 4);
  const std::vector<std::pair<Bytes, bool>> bad{
      {badCheck, false},
      {noEtx, false},
      {shortData, false},
      {{0x03, 0x31, 0x49, 0x03, 0x7B}, false},              // no STX
      {{0x02, 0x32, 0x49, 0x03, 0x78}, false},              // not "1"
      {{0x02, 0x31, 0x00, 0xFB, 0x00, 0x03, 0x00}, false},  // 251 announced
      {{0x02, 0x31, 0x35, 0x49, 0x03, 0x4E}, true},         // neither ACK nor NAK
  };
  for (const auto& [bytes, ack] : bad) EXPECT_FALSE(SimFrameCodec::Decode(bytes, ack, f, why));
}

TEST(SimReceiver, StoresAsTheLettersSayAndChecksCounters) {
  auto pty = std::make_unique<PtyTransport>();
  const std::string path = pty->Address();
  SimScale sim(std::move(pty), {});
  sim.Start();
  RawEnd pc(OpenPty(path));
  auto exchange = [&](const Bytes& frame) {
    pc.Send(frame);
    return pc.Take(6);
  };
  // A data frame before any command is refused.
  EXPECT_EQ(SimFrameCodec::Ack(false, '1'), exchange(SimFrameCodec::Data(0, Bytes{1})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Command('P')));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Data(0, Bytes{1, 1})));
  // Counters must fall by one within a record.
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Data(2, Bytes{2})));
  EXPECT_EQ(SimFrameCodec::Ack(false, '1'), exchange(SimFrameCodec::Data(0, Bytes{3})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Data(1, Bytes{3})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Data(0, Bytes{4})));
  // Lower case replaces what the kind held; upper case adds to it.
  EXPECT_EQ(SimFrameCodec::Ack(true, 'm'), exchange(SimFrameCodec::Command('m')));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'm'), exchange(SimFrameCodec::Data(0, Bytes{5})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'p'), exchange(SimFrameCodec::Command('p')));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'p'), exchange(SimFrameCodec::Data(0, Bytes{6})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Command('P')));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'P'), exchange(SimFrameCodec::Data(0, Bytes{7})));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'E'), exchange(SimFrameCodec::Command('E')));
  ASSERT_TRUE(sim.Wait(1s));
  EXPECT_EQ(SimScale::Completed, sim.GetOutcome());
  auto stored = sim.Stored();
  EXPECT_EQ((std::vector<Bytes>{{6}, {7}}), stored['P']);
  EXPECT_EQ((std::vector<Bytes>{{5}}), stored['M']);
  EXPECT_EQ((Bytes{'P', 'm', 'p', 'P', 'E'}), sim.Commands());
}

TEST(SimSender, ResendsRefusedAndUnansweredFramesThenGivesUp) {
  SimConfig cfg;
  cfg.role = SimConfig::Sender;
  cfg.ackTimeout = 50ms;
  Bytes rec(251);
  for (size_t i = 0; i < rec.size(); ++i) rec[i] = static_cast<uint8_t>(i);
  cfg.script = {{'S', {rec}}};
  auto tcp = std::make_unique<TcpServerTransport>();
  const std::string address = tcp->Address();
  SimScale sim(std::move(tcp), cfg);
  sim.Start();
  RawEnd pc(ConnectTcp(address));
  EXPECT_EQ(SimFrameCodec::Command('S'), pc.Take(5));
  pc.Send(SimFrameCodec::Ack(true, 'S'));
  const Bytes first = SimFrameCodec::Data(1, std::span<const uint8_t>(rec).first(250));
  EXPECT_EQ(first, pc.Take(256));
  pc.Send(SimFrameCodec::Ack(false, '0'));  // refused: sent again
  EXPECT_EQ(first, pc.Take(256));
  pc.Send(SimFrameCodec::Ack(true, 'S'));
  EXPECT_EQ(SimFrameCodec::Data(0, std::span<const uint8_t>(rec).subspan(250)), pc.Take(7));
  // Left unanswered: three tries in all, then the scale gives up.
  EXPECT_EQ(14u, pc.Take(14, 500ms).size());
  ASSERT_TRUE(sim.Wait(1s));
  EXPECT_EQ(SimScale::GaveUp, sim.GetOutcome());
  size_t lastFrameSends = 0;
  for (const auto& f : sim.FramesOut()) lastFrameSends += f.size() == 7;
  EXPECT_EQ(3u, lastFrameSends);
}

// A sending scale started before the program is there keeps offering its
// first frame until the program answers, and an offer nobody read does not
// pile up on the line; with a number of tries it gives up after them.
TEST(SimSender, OffersTheFirstFrameUntilTheProgramAnswers) {
  SimConfig cfg;
  cfg.role = SimConfig::Sender;
  cfg.ackTimeout = 1000ms;
  cfg.offerTries = 0;
  const Bytes rec = {1, 2, 3};
  cfg.script = {{'M', {rec}}};
  auto pty = std::make_unique<PtyTransport>();
  const std::string path = pty->Address();
  SimScale sim(std::move(pty), cfg);
  sim.Start();
  // Far more offers than the three tries of any other frame, none read.
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (sim.FramesOut().size() < 5 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  ASSERT_GE(sim.FramesOut().size(), 5u);
  EXPECT_EQ(SimScale::Running, sim.GetOutcome());
  RawEnd pc(OpenPty(path));
  // One offer waits (a second at most, when one was written meanwhile).
  const Bytes waiting = pc.Take(15, 300ms);
  ASSERT_GE(waiting.size(), 5u);
  EXPECT_LE(waiting.size(), 10u);
  EXPECT_EQ(Bytes(waiting.begin(), waiting.begin() + 5), SimFrameCodec::Command('M'));
  pc.Send(SimFrameCodec::Ack(true, 'M'));
  // Behind the answer: the record (after any offer written before it), then "E".
  Bytes data;
  for (int i = 0; i < 3 && data != SimFrameCodec::Data(0, rec); ++i) {
    data = pc.Take(5, 30s);
    if (data == SimFrameCodec::Command('M')) continue;
    Bytes rest = pc.Take(4, 30s);
    data.insert(data.end(), rest.begin(), rest.end());
  }
  EXPECT_EQ(SimFrameCodec::Data(0, rec), data);
  pc.Send(SimFrameCodec::Ack(true, 'M'));
  EXPECT_EQ(SimFrameCodec::Command('E'), pc.Take(5, 30s));
  pc.Send(SimFrameCodec::Ack(true, 'E'));
  ASSERT_TRUE(sim.Wait(30s));
  EXPECT_EQ(SimScale::Completed, sim.GetOutcome());

  SimConfig two = cfg;
  two.ackTimeout = 20ms;
  two.offerTries = 2;
  SimScale gives(std::make_unique<PtyTransport>(), two);
  gives.Start();
  ASSERT_TRUE(gives.Wait(60s));
  EXPECT_EQ(SimScale::GaveUp, gives.GetOutcome());
  EXPECT_EQ(2u, gives.FramesOut().size());
}

TEST(SimLine, PacesItsBytesAtTheBaudRate) {
  SimConfig cfg;
  cfg.baud = 9600;  // 960 bytes a second
  auto pty = std::make_unique<PtyTransport>();
  const std::string path = pty->Address();
  SimScale sim(std::move(pty), cfg);
  sim.Start();
  RawEnd pc(OpenPty(path));
  const auto t0 = std::chrono::steady_clock::now();
  pc.Send(SimFrameCodec::Command('E'));
  EXPECT_EQ(SimFrameCodec::Ack(true, 'E'), pc.Take(6));
  // 5 bytes in and 6 out at 1.04 ms each.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 11ms);
  ASSERT_TRUE(sim.Wait(1s));
  const auto j = sim.Journal();
  ASSERT_EQ(2u, j.size());
  EXPECT_EQ(JournalEntry::In, j[0].dir);
  EXPECT_EQ(JournalEntry::Out, j[1].dir);
  EXPECT_LE(j[0].time, j[1].time);
}
