#pragma once
// The serial-link form of the message tables: a header with the number in
// packed BCD (2, 4 or 6 digits by data kind and settings) and a big-endian
// text length, then the text padded to an even length.
#include <cstdint>
#include <span>

#include "datamanager/MessageRec.h"

namespace datamanager {

struct MessageCodecContext {
  uint16_t dataKind = 22;  // 22 extra messages, 48 storage instructions, 50 ingredients
  uint16_t scaleType = 0;
  bool nzNutritionMode = false;
  uint16_t charSet = 0;
  uint32_t minKey = 1;
  uint32_t maxKey = 99;
};

// Highest message number by settings and data kind.
uint32_t MessageMaxKey(uint16_t dataKind, uint16_t scaleType, bool nzNutritionMode);

constexpr size_t kMaxPackedMessage = 6 + CMessageRec::kMaxTextLength + 1;

// Packs one record; 0 when its text is shorter than four bytes (never sent)
// or out is too small.
size_t PackMessage(uint32_t number, const CMessageRec& rec, const MessageCodecContext& ctx,
                   std::span<uint8_t> out);
// False for a short header, a number that is not packed BCD or lies outside
// the key range. The text is cut to what arrived and to 1205 bytes.
bool UnpackMessage(std::span<const uint8_t> in, const MessageCodecContext& ctx, uint32_t& number,
                   CMessageRec& rec);

}  // namespace datamanager
