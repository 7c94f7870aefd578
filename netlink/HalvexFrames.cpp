/*
 * Translates between numbers and the byte layouts of the two scale families. The binary family
 * uses little-endian lengths that count only the data, while the text family uses big-endian
 * lengths that include the header, and its codes and counts are packed BCD. The functions keep no
 * state; PutBcd and GetBcd do the digit conversion for the others, and undecodable digits become 0
 * in parsed replies.
 */
#include "netlink/HalvexFrames.h"

#include <algorithm>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"
#include "framework/IntegerText.h"

namespace netlink {

bool IsTextProtocolModelCode(uint16_t m) {
  return m == 9 || m == 10 || m == 11 || m == 15;
}

// Fills from the last byte backwards, two digits a byte, with leading zeros: 1234 in two bytes
// becomes 0x12 0x34, and 7 becomes 0x00 0x07.
bool PutBcd(uint32_t value, std::span<uint8_t> out) {
  uint64_t limit = 1;
  for (size_t i = 0; i < out.size(); ++i) limit *= 100;
  if (value >= limit) return false;
  for (size_t i = out.size(); i-- > 0;) {
    uint8_t lo = value % 10;
    value /= 10;
    uint8_t hi = value % 10;
    value /= 10;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

// 0x12 0x34 gives 1234. Four bytes, at most 99999999, always fit the result; the callers here pass
// one or two.
std::optional<uint32_t> GetBcd(std::span<const uint8_t> bytes) {
  uint32_t v = 0;
  for (uint8_t b : bytes) {
    if ((b >> 4) > 9 || (b & 0xF) > 9) return std::nullopt;
    v = v * 100 + (b >> 4) * 10 + (b & 0xF);
  }
  return v;
}

// The command is written as BCD, so 72 goes out as 0x72. A command above 99 does not fit and
// leaves the frame all zero.
std::array<uint8_t, 8> ControlFrame(uint8_t command) {
  std::array<uint8_t, 8> f{};
  PutBcd(command, std::span(f).subspan(0, 1));
  return f;
}

// With 300 record bytes, the binary length field is 2C 01 00 00; the text one holds 308, that is
// 00 00 01 34. The modulo keeps the command within its digits, so PutBcd cannot fail here.
std::array<uint8_t, 8> BatchHeader(HalvexFamily family, uint16_t command, uint32_t recordBytes) {
  std::array<uint8_t, 8> f{};
  if (family == HalvexFamily::Binary) {
    PutBcd(command % 100, std::span(f).subspan(0, 1));
    f[4] = recordBytes & 0xFF;
    f[5] = (recordBytes >> 8) & 0xFF;
    f[6] = (recordBytes >> 16) & 0xFF;
    f[7] = (recordBytes >> 24) & 0xFF;
  } else {
    PutBcd(command % 10000, std::span(f).subspan(0, 2));
    f[2] = 0x10;
    uint32_t total = recordBytes + 8;
    f[4] = (total >> 24) & 0xFF;
    f[5] = (total >> 16) & 0xFF;
    f[6] = (total >> 8) & 0xFF;
    f[7] = total & 0xFF;
  }
  return f;
}

// The binary header takes 8 bytes and ignores the all flag. The text header takes 16: an outer
// part with the length of the whole frame, then an inner part repeating the code and giving the
// body length alone. A 20-byte body is thus announced as 36 and then 20.
std::vector<uint8_t> RequestFrame(HalvexFamily family, uint16_t typeCode, bool all,
                                  std::span<const uint8_t> body) {
  framework::ByteWriter w(16 + body.size());
  uint8_t code[2] = {0, 0};
  if (family == HalvexFamily::Binary) {
    if (!PutBcd(typeCode, std::span(code, 1))) return {};
    w.u8(code[0]);
    w.fill(3);
    w.u32le(static_cast<uint32_t>(body.size()));
  } else {
    // The inner length field has 16 bits, so a text body above 65535 bytes yields an empty frame.
    if (!PutBcd(typeCode, code) || body.size() > 0xFFFF) return {};
    w.u8(code[0]);
    w.u8(code[1]);
    w.u8(0x10);
    w.u8(0);
    w.u32be(static_cast<uint32_t>(body.size() + 16));
    w.u8(code[0]);
    w.u8(code[1]);
    w.u8(all ? 1 : 0);
    w.fill(3);
    w.u16be(static_cast<uint16_t>(body.size()));
  }
  w.bytes(body);
  return w.take();
}

ReplyHeader ParseReplyHeader(HalvexFamily family, std::span<const uint8_t, 8> b) {
  ReplyHeader h;
  framework::ByteReader r(b);
  if (family == HalvexFamily::Binary) {
    h.code = static_cast<uint16_t>(GetBcd(r.bytes(1)).value_or(0));
    r.skip(2);
    h.status = r.u8();
    h.dataLength = r.u32le();
  } else {
    h.code = static_cast<uint16_t>(GetBcd(r.bytes(2)).value_or(0));
    h.value = static_cast<uint8_t>(GetBcd(r.bytes(1)).value_or(0));
    h.status = r.u8();
    uint32_t v = r.u32be();
    // The announced length includes these 8 header bytes: 20 means 12 still to come. Anything
    // below 8 becomes 0 instead of wrapping to a huge count.
    h.dataLength = v < 8 ? 0 : v - 8;
  }
  return h;
}

StatusBlock ParseStatusBlock(HalvexFamily family, std::span<const uint8_t, 12> b) {
  StatusBlock s;
  framework::ByteReader r(b);
  if (family == HalvexFamily::Binary) {
    // The code is a plain byte here but BCD in the text family, where the status word alone is
    // plain binary.
    s.code = r.u8();
    r.skip(3);
    s.count1 = r.u16le();
    s.count2 = r.u16le();
    s.count3 = r.u16le();
    s.statusWord = r.u16le();
  } else {
    s.code = static_cast<uint16_t>(GetBcd(r.bytes(1)).value_or(0));
    r.skip(3);
    s.count1 = static_cast<uint16_t>(GetBcd(r.bytes(2)).value_or(0));
    s.count2 = static_cast<uint16_t>(GetBcd(r.bytes(2)).value_or(0));
    s.count3 = static_cast<uint16_t>(GetBcd(r.bytes(2)).value_or(0));
    s.statusWord = r.u16be();
  }
  return s;
}

bool HasRecord(HalvexFamily family, std::span<const uint8_t, 8> header) {
  return family == HalvexFamily::Binary || header[1] != 0;
}

// The length sits in the last two bytes, in the family's byte order: 01 2C is 300 for text, while
// binary writes 300 as 2C 01.
uint16_t ParseItemHeader(HalvexFamily family, std::span<const uint8_t, 8> h) {
  return family == HalvexFamily::Binary ? static_cast<uint16_t>(h[6] | h[7] << 8)
                                        : static_cast<uint16_t>(h[6] << 8 | h[7]);
}

uint32_t GetRecordNumber(HalvexFamily family, std::span<const uint8_t> data) {
  if (family == HalvexFamily::Binary) return 0;
  // Up to 14 digits, then a comma.
  const std::string_view text(reinterpret_cast<const char*>(data.data()),
                              std::min<size_t>(data.size(), 15));
  // The 15-character view leaves room for 14 digits and their comma; a comma further on is not
  // found and gives 0.
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return 0;
  return framework::ParseInteger<uint32_t>(text.substr(0, comma)).value_or(0);
}

}  // namespace netlink
