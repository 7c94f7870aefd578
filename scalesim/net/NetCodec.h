#pragma once
// The simulated network scale's own view of the wire: packed-BCD numbers,
// the two frame families' headers, and what each command code means to the
// scale. Kept apart from the product's codecs so that a fault on one side is
// not mirrored on the other.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scalesim {

enum class NetFamily { Binary, Text };

// Text family for model codes 9, 10, 11 and 15, binary for every other.
NetFamily FamilyOfModel(uint16_t model);

enum class NetKind { LabelFormat, Logo, FieldTitle };

// What a command code asks of the scale.
struct NetCommand {
  enum Op { Store, Delete, Request, Control, Unknown } op = Unknown;
  NetKind kind = NetKind::LabelFormat;
  uint16_t storeCode = 0;  // the record code the scale gives back for this kind
};
NetCommand ClassifyCode(NetFamily family, uint16_t code);

// Packed BCD, most significant digit first; nullopt for a nibble above 9.
std::optional<uint32_t> BcdDecode(std::span<const uint8_t> bytes);
void BcdEncode(uint32_t value, std::span<uint8_t> out);

// The decimal number at the start of a text record (before the first comma).
std::optional<uint32_t> LeadingNumber(std::span<const uint8_t> text);

// Reply header and status block in the family's form.
std::vector<uint8_t> ReplyHeader(NetFamily family, uint16_t code, uint8_t status,
                                 uint32_t following);
std::vector<uint8_t> StatusBlock(NetFamily family, uint16_t code, uint16_t count1, uint16_t count2,
                                 uint16_t count3, uint16_t statusWord);
// A record with its 8-byte record header.
std::vector<uint8_t> RecordWithHeader(NetFamily family, uint16_t code,
                                      std::span<const uint8_t> data);

}  // namespace scalesim
