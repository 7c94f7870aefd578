/*
 * Sends one ICMP echo request and turns what follows into a small integer result.
 * CIcmpPinger::Ping parses the address, takes a socket from OpenSocket, has BuildEchoRequest fill
 * a buffer and add the IcmpChecksum, then waits until a packet comes from the target or time runs
 * out. The socket lives for a single call. CFakePinger answers from a map instead and touches no
 * network.
 */
#include "netlink/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "framework/ByteWriter.h"

namespace netlink {

uint16_t IcmpChecksum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  size_t i = 0;
  // Words in memory order: on a little-endian host the first byte is the low one.
  for (; i + 1 < bytes.size(); i += 2) sum += static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8);
  // An odd last byte counts as a word with a zero high byte: 01 02 03 sums to 0x0201 + 0x0003 =
  // 0x0204, and 0xFDFB is returned.
  if (i < bytes.size()) sum += bytes[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  // The first fold can carry again, as 0x1FFFF becomes 0x10000; this one brings that carry back
  // into the low word.
  sum += sum >> 16;
  return static_cast<uint16_t>(~sum);
}

std::array<uint8_t, kEchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence,
                                                       uint32_t tickMs) {
  framework::ByteWriter w(kEchoRequestSize);
  w.u8(8);
  w.u8(0);
  // The checksum field must be zero while the sum is taken; the result then goes in low byte
  // first, the order in which IcmpChecksum reads words.
  w.u16le(0);
  w.u16le(identifier);
  w.u16le(sequence);
  w.u8(0);
  w.u32le(tickMs);
  // Eight header bytes, one zero, four tick bytes and these 32 make the 45 that the copy below
  // reads.
  for (uint8_t c = 32; c < 64; ++c) w.u8(c);
  std::array<uint8_t, kEchoRequestSize> out{};
  const auto& d = w.data();
  for (size_t i = 0; i < out.size(); ++i) out[i] = d[i];
  uint16_t sum = IcmpChecksum(out);
  out[2] = static_cast<uint8_t>(sum & 0xFF);
  out[3] = static_cast<uint8_t>(sum >> 8);
  return out;
}

int CIcmpPinger::OpenSocket(SocketKind& kind) {
  // The kernel fills in the identifier and the checksum of a request sent
  // over a datagram socket and hands back only the replies to it; a raw
  // socket sends the request as built and sees every ICMP packet.
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    kind = SocketKind::Datagram;
    return fd;
  }
  fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  kind = fd >= 0 ? SocketKind::Raw : SocketKind::None;
  return fd;
}

int CIcmpPinger::Ping(const std::string& address) {
  using namespace std::chrono;
  in_addr dest{};
  if (::inet_pton(AF_INET, address.c_str(), &dest) != 1) return -1;
  SocketKind kind = SocketKind::None;
  int fd = OpenSocket(kind);
  if (fd < 0) return kNoSocket;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = dest;
  auto tick = static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  auto request = BuildEchoRequest(identifier_.fetch_add(1), sequence_.fetch_add(1), tick);
  int result = 0;
  if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) <
      0) {
    result = -1;
  } else {
    const auto deadline = steady_clock::now() + deadline_;
    for (;;) {
      auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
      // This also keeps a spent deadline from reaching poll as a negative timeout, which would
      // wait without end.
      if (left <= milliseconds(0)) break;
      // Each wait is clipped to the deadline.
      auto wait = std::min(left, replyWait_);
      pollfd p{fd, POLLIN, 0};
      int n = ::poll(&p, 1, static_cast<int>(wait.count()));
      if (n < 0) {
        if (errno == EINTR) continue;
        result = -1;
        break;
      }
      // One silent wait ends the ping: with the defaults that takes 3 seconds, and the 4-second
      // deadline matters only when other packets or signals keep restarting the wait.
      if (n == 0) break;
      uint8_t packet[321];
      sockaddr_in from{};
      socklen_t fromLen = sizeof from;
      ssize_t got =
          ::recvfrom(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
      if (got < 0) {
        result = -1;
        break;
      }
      if (got == 0) break;
      if (from.sin_addr.s_addr == dest.s_addr) {
        result = 1;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

void CFakePinger::SetAnswer(const std::string& address, int answer) {
  std::lock_guard lock(m_);
  answers_[address] = answer;
}

int CFakePinger::Ping(const std::string& address) {
  ++calls_;
  std::lock_guard lock(m_);
  auto it = answers_.find(address);
  return it == answers_.end() ? defaultAnswer_ : it->second;
}

}  // namespace netlink
