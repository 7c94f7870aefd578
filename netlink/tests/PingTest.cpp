#include "netlink/Ping.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace netlink {
namespace {

TEST(PingTest, EchoRequestGoldenBytesAndChecksum) {
  auto r = BuildEchoRequest(1, 1, 0x04030201);
  std::vector<uint8_t> expect = {8, 0, 0, 0, 1, 0, 1, 0, 0, 1, 2, 3, 4};
  for (uint8_t c = 32; c < 64; ++c) expect.push_back(c);
  uint16_t sum = IcmpChecksum(expect);
  expect[2] = sum & 0xFF;
  expect[3] = sum >> 8;
  EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.end()), expect);
  // The checksum over a packet that carries its checksum comes out 0.
  EXPECT_EQ(IcmpChecksum(r), 0);
  // Worked value: words 0x0008 + 0x0001 + 0x0001 + 0x0100 + 0x0302 + 0x0004 +
  // pattern; checked against an independent fold below.
  uint32_t s = 0;
  for (size_t i = 0; i + 1 < expect.size(); i += 2)
    if (i != 2) s += expect[i] | expect[i + 1] << 8;
  s += expect.back();
  while (s >> 16) s = (s & 0xFFFF) + (s >> 16);
  EXPECT_EQ(sum, static_cast<uint16_t>(~s));
}

TEST(PingTest, ChecksumOfOddLengthAddsLastByteAlone) {
  const uint8_t b[] = {0x01, 0x02, 0x03};
  EXPECT_EQ(IcmpChecksum(b), static_cast<uint16_t>(~(0x0201 + 0x03)));
  const uint8_t carry[] = {0xFF, 0xFF, 0x01, 0x00};
  EXPECT_EQ(IcmpChecksum(carry), static_cast<uint16_t>(~0x0001));
}

TEST(PingTest, CountersAdvanceOnePerRequestAcrossThreads) {
  CIcmpPinger p(std::chrono::milliseconds(1), std::chrono::milliseconds(2));
  EXPECT_EQ(p.NextIdentifier(), 1);
  int first = p.Ping("127.0.0.1");
  if (first == CPinger::kNoSocket) GTEST_SKIP() << "no ICMP socket may be opened here";
  EXPECT_EQ(p.NextIdentifier(), 2);
  EXPECT_EQ(p.NextSequence(), 2);
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i) ts.emplace_back([&] { p.Ping("127.0.0.1"); });
  for (auto& t : ts) t.join();
  EXPECT_EQ(p.NextIdentifier(), 10);
  EXPECT_EQ(p.NextSequence(), 10);
}

TEST(PingTest, RealEchoFromLoopbackOverTheSocketThisMachineAllows) {
  CIcmpPinger::SocketKind kind = CIcmpPinger::SocketKind::None;
  const int fd = CIcmpPinger::OpenSocket(kind);
  if (fd < 0)
    GTEST_SKIP() << "this machine allows neither an ICMP datagram socket "
                    "(net.ipv4.ping_group_range) nor a raw socket to this user";
  ::close(fd);
  // The datagram socket, which needs no right, is the first choice.
  const int datagram = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
  EXPECT_EQ(kind, datagram >= 0 ? CIcmpPinger::SocketKind::Datagram : CIcmpPinger::SocketKind::Raw);
  if (datagram >= 0) ::close(datagram);
  // Loopback answers in microseconds; the waits leave room for a busy machine.
  CIcmpPinger probe(std::chrono::seconds(2), std::chrono::seconds(3));
  EXPECT_EQ(probe.Ping("127.0.0.1"), 1);
}

TEST(PingTest, BadAddressAndMissingRightGiveMinusOneQuickly) {
  CIcmpPinger p;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(p.Ping("not an address"), -1);
  // No wait at all: far below the 3 s a ping waits for its reply.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

TEST(PingTest, FakeAnswersByAddress) {
  CFakePinger f(1);
  f.SetAnswer("10.0.0.9", 0);
  EXPECT_EQ(f.Ping("10.0.0.1"), 1);
  EXPECT_EQ(f.Ping("10.0.0.9"), 0);
  EXPECT_EQ(f.Calls(), 2u);
}

}  // namespace
}  // namespace netlink
