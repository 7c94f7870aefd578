/*
 * Fills the BCD lookup tables used by the inline cores in the header, and reads and writes digit
 * fields and NUL-padded text fields. Each function checks that the field fits before touching it.
 * The digit readers clear their result first, so a failed read leaves 0 or an empty text.
 */
#include "scaletables/FieldBytes.h"

#include <algorithm>
#include <cstring>

namespace scaletables {

namespace detail {
namespace {
BcdTables MakeTables() {
  BcdTables t{};
  for (int i = 0; i < 100; ++i) t.toBcd[i] = uint8_t((i / 10) << 4 | (i % 10));
  // Built from toBcd, which must be filled first: 1234 joins 0x12 and 0x34 into 0x1234.
  for (int i = 0; i < 10000; ++i) t.toBcd4[i] = uint16_t(t.toBcd[i / 100] << 8 | t.toBcd[i % 100]);
  // Valid bytes reach 99 at most, so 0xFF cannot be mistaken for a value: 0x47 gives 47, 0x4A
  // gives 0xFF.
  for (int b = 0; b < 256; ++b)
    t.value[b] = ((b >> 4) > 9 || (b & 15) > 9) ? 0xFF : uint8_t((b >> 4) * 10 + (b & 15));
  return t;
}
}  // namespace
const BcdTables kBcd = MakeTables();
}  // namespace detail

namespace {
// Nibble k (0 = most significant) of an n-digit right-aligned field.
inline uint8_t Nibble(const uint8_t* f, int digits, int k) {
  // An odd count skips the first high nibble. In the three-digit field 01 23, digit 0 is at
  // position 1 and reads 1.
  int pos = k + (digits % 2);  // nibble position counted from the field's first high nibble
  uint8_t b = f[pos / 2];
  return (pos % 2 == 0) ? uint8_t(b >> 4) : uint8_t(b & 0x0F);
}
}  // namespace

bool GetBcdLenient(std::span<const uint8_t> in, size_t offset, int digits, uint32_t& value) {
  value = 0;
  // Nine digits always fit 32 bits; ten might not.
  if (digits <= 0 || digits > 9 || !FieldFits(in.size(), offset, BcdBytes(digits))) return false;
  value = detail::GetBcdLenientAt(in.data() + offset, digits);
  return true;
}

bool GetBcdChars(std::span<const uint8_t> in, size_t offset, int digits, std::string& text) {
  text.clear();
  if (digits <= 0 || !FieldFits(in.size(), offset, BcdBytes(digits))) return false;
  const uint8_t* f = in.data() + offset;
  // A nibble above 9 gives the character after '9' onwards, so 0xA becomes ':'.
  for (int k = 0; k < digits; ++k) text.push_back(char('0' + Nibble(f, digits, k)));
  return true;
}

bool GetBcdDigits(std::span<const uint8_t> in, size_t offset, int digits, std::string& text) {
  text.clear();
  if (digits <= 0) return false;
  size_t n = BcdBytes(digits);
  if (!FieldFits(in.size(), offset, n)) return false;
  const uint8_t* f = in.data() + offset;
  // Collected apart, so that a bad nibble midway leaves the caller's text empty and not half
  // filled.
  std::string t;
  for (int k = 0; k < digits; ++k) {
    uint8_t d = Nibble(f, digits, k);
    if (d > 9) return false;
    t.push_back(char('0' + d));
  }
  text = std::move(t);
  return true;
}

bool PutBcdText(std::span<uint8_t> out, size_t offset, std::string_view text, int digits) {
  if (digits <= 0) return false;
  size_t n = BcdBytes(digits);
  if (!FieldFits(out.size(), offset, n)) return false;
  uint8_t* f = out.data() + offset;
  // The digits are ORed in below, so old bits must go first; this also supplies the leading zeros
  // of a short text.
  std::memset(f, 0, n);
  // In three digits, "12" becomes 00 12 and "12345" becomes 01 23.
  size_t len = std::min(text.size(), size_t(digits));
  // The text's last taken character fills the field's last nibble.
  for (size_t i = 0; i < len; ++i) {
    char c = text[len - 1 - i];
    uint8_t d = (c >= '0' && c <= '9') ? uint8_t(c - '0') : 0;
    int k = digits - 1 - int(i);
    int pos = k + (digits % 2);
    if (pos % 2 == 0)
      f[pos / 2] |= uint8_t(d << 4);
    else
      f[pos / 2] |= d;
  }
  return true;
}

size_t FieldTextLength(std::span<const uint8_t> data, size_t offset, size_t width) {
  if (offset >= data.size()) return 0;
  // Offset is below the size here, so the subtraction cannot wrap and the search stays inside the
  // buffer.
  width = std::min(width, data.size() - offset);
  const void* nul = std::memchr(data.data() + offset, 0, width);
  return nul ? size_t(static_cast<const uint8_t*>(nul) - (data.data() + offset)) : width;
}

std::string GetFieldText(std::span<const uint8_t> data, size_t offset, size_t width) {
  size_t n = FieldTextLength(data, offset, width);
  // The clamp keeps the pointer within the buffer or at its end when offset lies beyond it; the
  // length is then 0.
  return std::string(reinterpret_cast<const char*>(data.data() + std::min(offset, data.size())), n);
}

void SetFieldText(std::span<uint8_t> data, size_t offset, size_t width, std::string_view text) {
  // A width of 0 has to leave here, because width - 1 below would wrap to a huge count.
  if (width == 0 || !FieldFits(data.size(), offset, width)) return;
  size_t n = std::min(text.size(), width - 1);
  if (n > 0) std::memcpy(data.data() + offset, text.data(), n);
  std::memset(data.data() + offset + n, 0, width - n);
}

}  // namespace scaletables
