#pragma once
// The frames of the Halvex scales' TCP protocol in both families: control
// frames, batch and request headers going out, and the reply header, status
// block and record headers coming back. Decoders take exactly the bytes of
// their layout and never read past them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace netlink {

enum class HalvexFamily { Binary, Text };

// Text family for model codes 9, 10, 11 and 15.
bool IsTextProtocolModelCode(uint16_t model);
inline HalvexFamily FamilyOf(uint16_t model) {
  return IsTextProtocolModelCode(model) ? HalvexFamily::Text : HalvexFamily::Binary;
}

// Packed BCD of value in out.size() bytes; false (out untouched) when value
// has more digits than fit.
bool PutBcd(uint32_t value, std::span<uint8_t> out);
// The value of packed BCD bytes; nullopt when a nibble is above 9.
std::optional<uint32_t> GetBcd(std::span<const uint8_t> bytes);

enum : uint8_t { kControlTest = 72, kControlStart = 80, kControlEnd = 81 };

std::array<uint8_t, 8> ControlFrame(uint8_t command);
std::array<uint8_t, 8> BatchHeader(HalvexFamily family, uint16_t command, uint32_t recordBytes);
// Request header and body as one frame; empty when typeCode does not fit.
std::vector<uint8_t> RequestFrame(HalvexFamily family, uint16_t typeCode, bool allFromPosition,
                                  std::span<const uint8_t> body);

struct ReplyHeader {
  uint16_t code = 0;
  uint8_t value = 0;
  uint8_t status = 0;
  uint32_t dataLength = 0;  // bytes that follow the header
};
ReplyHeader ParseReplyHeader(HalvexFamily family, std::span<const uint8_t, 8> bytes);

struct StatusBlock {
  uint16_t code = 0;
  uint16_t count1 = 0, count2 = 0, count3 = 0;
  uint16_t statusWord = 0;
};
// Text-family digits that are not BCD read as 0.
StatusBlock ParseStatusBlock(HalvexFamily family, std::span<const uint8_t, 12> bytes);

// Record header of a received record: whether a record follows it (text
// family: a second byte that is not 0) and the length of its data.
bool HasRecord(HalvexFamily family, std::span<const uint8_t, 8> header);
uint16_t ParseItemHeader(HalvexFamily family, std::span<const uint8_t, 8> header);
// Text family: the decimal number before the first comma, from at most 14
// characters, 0 when there is none; binary family 0.
uint32_t GetRecordNumber(HalvexFamily family, std::span<const uint8_t> data);

}  // namespace netlink
