#pragma once
// Small bounds-checked helpers over record data blocks and scale records:
// little-endian integers at an offset of a record's data, and packed-BCD
// fields of the scale records (two digits a byte, right-aligned, most
// significant first). A field that does not lie wholly inside the buffer is
// never touched: writes are dropped and reads fail.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace scaletables {

inline bool FieldFits(size_t size, size_t offset, size_t width) {
  return offset <= size && width <= size - offset;
}

inline uint32_t GetLe(std::span<const uint8_t> data, size_t offset, size_t width) {
  if (width > 4 || !FieldFits(data.size(), offset, width)) return 0;
  const uint8_t* p = data.data() + offset;
  switch (width) {
    case 1:
      return p[0];
    case 2:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 4:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    default: {
      uint32_t v = 0;
      for (size_t i = 0; i < width; ++i) v |= uint32_t(p[i]) << (8 * i);
      return v;
    }
  }
}
inline void SetLe(std::span<uint8_t> data, size_t offset, size_t width, uint32_t value) {
  if (width > 4 || !FieldFits(data.size(), offset, width)) return;
  for (size_t i = 0; i < width; ++i) data[offset + i] = uint8_t(value >> (8 * i));
}

// Bytes a BCD field of n digits takes.
constexpr size_t BcdBytes(int digits) {
  return size_t(digits + 1) / 2;
}

namespace detail {
// Two decimal digits as one BCD byte, and a BCD byte as its value (0xFF
// when either nibble is above 9).
struct BcdTables {
  uint8_t toBcd[100];
  uint8_t value[256];
  uint16_t toBcd4[10000];  // four digits as two BCD bytes, high byte first
};
extern const BcdTables kBcd;

// The BCD cores without their checks: callers have made sure the n bytes
// of the field lie inside the buffer.
inline void PutBcdAt(uint8_t* f, uint32_t v, size_t n, bool odd) {
  size_t b = n;
  // Four digits at a time keeps the chain of divisions short.
  for (; b >= 2; b -= 2) {
    const uint16_t pair = kBcd.toBcd4[v % 10000];
    f[b - 2] = uint8_t(pair >> 8);
    f[b - 1] = uint8_t(pair);
    v /= 10000;
  }
  if (b == 1) f[0] = kBcd.toBcd[v % 100];
  if (odd) f[0] &= 0x0F;
}

// An odd count leaves the first byte's high nibble out; then two digits a
// byte, read by table, up to the first nibble above 9.
inline uint32_t GetBcdLenientAt(const uint8_t* f, int digits) {
  const uint8_t* end = f + BcdBytes(digits);
  uint32_t value = 0;
  if (digits % 2) {
    const uint8_t d = *f++ & 0x0F;
    if (d > 9) return 0;
    value = d;
  }
  for (; f < end; ++f) {
    const uint8_t pair = kBcd.value[*f];
    if (pair == 0xFF) {
      if ((*f >> 4) <= 9) value = value * 10 + (*f >> 4);
      break;
    }
    value = value * 100 + pair;
  }
  return value;
}
}  // namespace detail

// Writes the low n digits of value right-aligned (an odd n leaves the first
// high nibble 0). Returns false when the field does not fit the buffer.
inline bool PutBcd(std::span<uint8_t> out, size_t offset, uint32_t value, int digits) {
  if (digits <= 0) return false;
  const size_t n = BcdBytes(digits);
  if (!FieldFits(out.size(), offset, n)) return false;
  detail::PutBcdAt(out.data() + offset, value, n, digits % 2);
  return true;
}

// Reads an n-digit field (n at most 9). False when it does not fit the
// buffer or a nibble that belongs to the field is above 9: such a field is
// not a number.
inline bool GetBcd(std::span<const uint8_t> in, size_t offset, int digits, uint32_t& value) {
  value = 0;
  if (digits <= 0 || digits > 9) return false;
  const size_t n = BcdBytes(digits);
  if (!FieldFits(in.size(), offset, n)) return false;
  const uint8_t* f = in.data() + offset;
  uint32_t v = 0;
  size_t b = 0;
  if (digits % 2) {
    // The unused high nibble of an odd field is not looked at.
    if ((f[0] & 0x0F) > 9) return false;
    v = f[0] & 0x0F;
    b = 1;
  }
  for (; b < n; ++b) {
    const uint8_t d = detail::kBcd.value[f[b]];
    if (d == 0xFF) return false;
    v = v * 100 + d;
  }
  value = v;
  return true;
}

// An n-digit field (n at most 9) read the way a received field is read: its
// nibbles as the characters '0' + nibble, that text as a decimal number, so
// the digits before the first nibble above 9 make the value (0 when the
// first one is above 9). False only when the field does not fit the buffer.
// A bad digit in one field thus never refuses the whole record.
bool GetBcdLenient(std::span<const uint8_t> in, size_t offset, int digits, uint32_t& value);

// The n characters '0' + nibble of a BCD field, whatever the nibbles are;
// false only when the field does not fit the buffer.
bool GetBcdChars(std::span<const uint8_t> in, size_t offset, int digits, std::string& text);

// The text of n ASCII digits of a BCD field; false as GetBcd.
bool GetBcdDigits(std::span<const uint8_t> in, size_t offset, int digits, std::string& text);

// Packs the digits of a text right-aligned into n digits: at most the first
// n characters are taken, any non-digit counts as 0.
bool PutBcdText(std::span<uint8_t> out, size_t offset, std::string_view text, int digits);

// Length of the NUL-terminated text inside a fixed field: never more than the
// field (a stored text without its terminator ends at the field's end).
size_t FieldTextLength(std::span<const uint8_t> data, size_t offset, size_t width);
std::string GetFieldText(std::span<const uint8_t> data, size_t offset, size_t width);
// Writes text cut to width - 1 bytes and zero-fills the rest of the field.
void SetFieldText(std::span<uint8_t> data, size_t offset, size_t width, std::string_view text);

}  // namespace scaletables
