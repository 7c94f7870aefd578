/*
 * Builds and checks the byte frames the simulated scale exchanges. The reader first asks
 * NeededLength how many bytes to collect, then passes exactly that many to Decode, which repeats
 * the length test before it looks at the trailer and the contents. The builders and Decode share
 * one XOR check, and no state is kept between calls.
 */
#include "SimFrameCodec.h"

#include <algorithm>

namespace scalesim {

uint8_t SimFrameCodec::Check(std::span<const uint8_t> f) {
  uint8_t x = 0;
  for (size_t i = 1; i < f.size(); ++i) x = static_cast<uint8_t>(x ^ f[i]);
  return x;
}

std::vector<uint8_t> SimFrameCodec::Command(uint8_t letter) {
  std::vector<uint8_t> f(5);
  f[0] = kStx;
  f[1] = 0x31;
  f[2] = letter;
  f[3] = kEtx;
  // For 'E' the check is 0x31 ^ 0x45 ^ 0x03 = 0x77.
  f[4] = Check(std::span<const uint8_t>(f).first(4));
  return f;
}

std::vector<uint8_t> SimFrameCodec::Ack(bool positive, uint8_t letterOrReason) {
  std::vector<uint8_t> f(6);
  f[0] = kStx;
  f[1] = 0x31;
  f[2] = positive ? 0x31 : 0x30;
  f[3] = letterOrReason;
  f[4] = kEtx;
  f[5] = Check(std::span<const uint8_t>(f).first(5));
  return f;
}

std::vector<uint8_t> SimFrameCodec::Data(uint8_t counter, std::span<const uint8_t> data) {
  // Longer data is cut to 250 bytes, which also keeps the length within its single byte.
  const size_t n = std::min(data.size(), kMaxData);
  std::vector<uint8_t> f(n + 6);
  f[0] = kStx;
  f[1] = 0x31;
  f[2] = counter;
  f[3] = static_cast<uint8_t>(n);
  std::copy(data.begin(), data.begin() + static_cast<long>(n), f.begin() + 4);
  f[n + 4] = kEtx;
  f[n + 5] = Check(std::span<const uint8_t>(f).first(n + 5));
  return f;
}

static bool IsLetter(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

int SimFrameCodec::NeededLength(std::span<const uint8_t> s, bool expectAck) {
  if (s.empty()) return 0;
  if (s[0] != kStx) return -1;
  if (s.size() >= 2 && s[1] != 0x31) return -1;
  if (expectAck) return 6;
  if (s.size() < 4) return 0;
  // A data frame of three bytes also has 0x03 here, so the letter test decides: counter 0 with
  // length 3 falls through and needs 3 + 6 = 9 bytes.
  if (s[3] == kEtx && IsLetter(s[2])) return 5;
  if (s[3] > kMaxData) return -1;
  return s[3] + 6;
}

bool SimFrameCodec::Decode(std::span<const uint8_t> b, bool expectAck, SimFrame& out,
                           std::string& why) {
  out = SimFrame{};
  // The raw bytes are kept even when decoding fails below.
  out.raw.assign(b.begin(), b.end());
  const int need = NeededLength(b, expectAck);
  // Passing this test means at least 5 bytes, so the fixed indexes below stay in range.
  if (need <= 0 || static_cast<size_t>(need) != b.size()) {
    why = need < 0 ? "not a frame" : "wrong length";
    return false;
  }
  if (b[b.size() - 2] != kEtx) {
    why = "no ETX";
    return false;
  }
  if (Check(b.first(b.size() - 1)) != b.back()) {
    why = "bad check byte";
    return false;
  }
  if (expectAck) {
    if (b[2] != 0x31 && b[2] != 0x30) {
      why = "not an acknowledgement";
      return false;
    }
    out.kind = SimFrame::Ack;
    out.positive = b[2] == 0x31;
    out.letter = b[3];
    return true;
  }
  // Only a command needs 5 bytes; even an empty data frame needs 6.
  if (need == 5) {
    out.kind = SimFrame::Command;
    out.letter = b[2];
    return true;
  }
  out.kind = SimFrame::Data;
  out.counter = b[2];
  out.data.assign(b.begin() + 4, b.end() - 2);
  return true;
}

}  // namespace scalesim
