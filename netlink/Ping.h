#pragma once
// The reachability check made before a network link connects: one ICMP echo
// request and a short wait for any ICMP packet from the scale's address.
// The request goes over an ICMP datagram socket, which ordinary users may
// open where the system allows it (net.ipv4.ping_group_range), or else over
// a raw socket, which needs a right most desktop sessions lack. Behind an
// interface so that tests can answer with CFakePinger.
//
// Every call keeps its own request buffer; identifier and sequence counters
// are atomic, so workers of many links may ping at once.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>

namespace netlink {

class CPinger {
 public:
  virtual ~CPinger() = default;
  // 1 when an ICMP packet from address arrived in time, 0 when none did, -1
  // when the address is no address or a send or wait failed, kNoSocket when
  // this process may open no ICMP socket at all.
  static constexpr int kNoSocket = -2;
  virtual int Ping(const std::string& address) = 0;
};

// RFC 1071 checksum over bytes (16-bit words in memory order).
uint16_t IcmpChecksum(std::span<const uint8_t> bytes);

inline constexpr size_t kEchoRequestSize = 45;
// The 45-byte echo request with identifier, sequence and tick count stored
// little-endian and the checksum filled in.
std::array<uint8_t, kEchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence,
                                                       uint32_t tickMs);

class CIcmpPinger final : public CPinger {
 public:
  // replyWait: one wait for a packet; deadline: the whole ping.
  explicit CIcmpPinger(std::chrono::milliseconds replyWait = std::chrono::seconds(3),
                       std::chrono::milliseconds deadline = std::chrono::seconds(4))
      : replyWait_(replyWait), deadline_(deadline) {}
  int Ping(const std::string& address) override;

  enum class SocketKind { None, Datagram, Raw };
  // An ICMP socket: the datagram kind where allowed, else a raw one; -1 and
  // None when neither may be opened.
  static int OpenSocket(SocketKind& kind);

  // The counters of the next request (both start at 1).
  uint16_t NextIdentifier() const { return identifier_.load(); }
  uint16_t NextSequence() const { return sequence_.load(); }

 private:
  std::chrono::milliseconds replyWait_, deadline_;
  std::atomic<uint16_t> identifier_{1}, sequence_{1};
};

// Answers by address (a default for the rest) and counts the calls.
class CFakePinger final : public CPinger {
 public:
  explicit CFakePinger(int defaultAnswer = 1) : defaultAnswer_(defaultAnswer) {}
  void SetAnswer(const std::string& address, int answer);
  int Ping(const std::string& address) override;
  size_t Calls() const { return calls_.load(); }

 private:
  int defaultAnswer_;
  std::mutex m_;
  std::map<std::string, int> answers_;
  std::atomic<size_t> calls_{0};
};

}  // namespace netlink
