#pragma once
// The simulated scale's own frame codec, written apart from the product's so
// that one mistake cannot hide in both. Strict: it checks STX, the "1" byte,
// ETX, the check byte and the length of every frame it decodes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scalesim {

inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr size_t kMaxData = 250;

struct SimFrame {
  enum Kind { Command, Ack, Data } kind = Command;
  uint8_t letter = 0;     // Command: the letter; Ack: byte 3 (letter or reason)
  bool positive = false;  // Ack: "1"
  uint8_t counter = 0;    // Data: block counter
  std::vector<uint8_t> data;
  std::vector<uint8_t> raw;  // the bytes as they were on the line
};

class SimFrameCodec {
 public:
  // XOR of every byte after the STX up to and including the ETX.
  static uint8_t Check(std::span<const uint8_t> frameWithoutCheck);
  static std::vector<uint8_t> Command(uint8_t letter);
  static std::vector<uint8_t> Ack(bool positive, uint8_t letterOrReason);
  // data must be at most 250 bytes.
  static std::vector<uint8_t> Data(uint8_t counter, std::span<const uint8_t> data);
  // Decodes one complete frame; on failure returns false and says why.
  static bool Decode(std::span<const uint8_t> bytes, bool expectAck, SimFrame& out,
                     std::string& why);
  // Bytes a frame needs in all, judged from its first bytes: 0 while it
  // cannot yet be told (fewer than 4 bytes), -1 when it can never be a frame.
  static int NeededLength(std::span<const uint8_t> start, bool expectAck);
};

}  // namespace scalesim
