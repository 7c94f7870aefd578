/*
 * Converts packed BCD fields to and from integers and digit texts. Number reads all go through
 * ParseDigits, which gathers the digits in 64 bits and leaves narrower limits to its callers;
 * number writes all go through DwordToBcd, which clears the field first. Digits are mostly counted
 * from the right, so one formula serves odd and even lengths, and only left-aligned packing counts
 * from the front. No state is kept between calls.
 */
#include "recorddb/Bcd.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace recorddb {

namespace {

void CheckField(size_t have, unsigned n) {
  if (have < BcdBytes(n)) throw std::out_of_range("BCD field is larger than its buffer");
}

// Nibble of digit i counted from the right (i = 0 is the units digit).
unsigned NibbleFromRight(std::span<const uint8_t> bcd, unsigned n, unsigned i) {
  // With n = 5 the field has bytes 0 to 2: digit 0 is the low nibble of byte 2, digit 4 the low
  // nibble of byte 0. n must not be 0, since n - 1 would wrap; callers' loops do not run then.
  const uint8_t b = bcd[(n - 1) / 2 - i / 2];
  return (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
}

// Keeps the other nibble of the byte, so digits can be set in any order.
void SetNibbleFromRight(std::span<uint8_t> bcd, unsigned n, unsigned i, unsigned digit) {
  uint8_t& b = bcd[(n - 1) / 2 - i / 2];
  if (i % 2 == 0)
    b = static_cast<uint8_t>((b & 0xF0) | (digit & 0x0F));
  else
    b = static_cast<uint8_t>((b & 0x0F) | ((digit & 0x0F) << 4));
}

// Eighteen nines stay below 2^63, so a parsed value also fits int64_t; nineteen would not.
constexpr unsigned kMaxDigits = 18;

bool ParseDigits(uint64_t& value, std::span<const uint8_t> bcd, unsigned n) {
  // Set before the first check, so a failure or a throw leaves the caller with 0 and not an old
  // number.
  value = 0;
  CheckField(bcd.size(), n);
  if (n == 0 || n > kMaxDigits) return false;
  uint64_t v = 0;
  // Runs from the most significant digit down to 0 without the unsigned index going below zero.
  // Bytes 01 23 with n = 3 give 1, 12, 123.
  for (unsigned i = n; i-- > 0;) {
    const unsigned d = NibbleFromRight(bcd, n, i);
    if (d > 9) return false;
    v = v * 10 + d;
  }
  value = v;
  return true;
}

void Clear(std::span<uint8_t> bcd, unsigned n) {
  CheckField(bcd.size(), n);
  // Clears whole bytes, so the unused high nibble of an odd-length field becomes 0 too.
  std::fill_n(bcd.begin(), BcdBytes(n), uint8_t{0});
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Texts may come from fixed-size buffers: they end at their first NUL.
std::string_view CutAtNul(std::string_view t) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  return t.substr(0, t.find('\0'));
}

}  // namespace

std::string BcdToAscii(std::span<const uint8_t> bcd, unsigned n) {
  CheckField(bcd.size(), n);
  std::string text(n, '0');
  for (unsigned i = 0; i < n; ++i)
    text[n - 1 - i] = static_cast<char>(0x30 + NibbleFromRight(bcd, n, i));
  return text;
}

bool BcdToLong(int64_t& value, std::span<const uint8_t> bcd, unsigned n) {
  uint64_t v = 0;
  const bool ok = ParseDigits(v, bcd, n);
  value = static_cast<int64_t>(v);
  return ok;
}

bool BcdToShort(uint16_t& value, std::span<const uint8_t> bcd, unsigned n) {
  uint64_t v = 0;
  value = 0;
  // The range is tested before narrowing; a cast alone would turn 70000 into 4464.
  if (!ParseDigits(v, bcd, n) || v > std::numeric_limits<uint16_t>::max()) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

bool ParseBcdShort(uint16_t& value, std::span<const uint8_t> bcd, unsigned n) {
  return BcdToShort(value, bcd, n);
}

bool ParseBcdInt(int& value, std::span<const uint8_t> bcd, unsigned n) {
  uint64_t v = 0;
  value = 0;
  if (!ParseDigits(v, bcd, n) || v > static_cast<uint64_t>(std::numeric_limits<int>::max()))
    return false;
  value = static_cast<int>(v);
  return true;
}

int BcdToInt(std::span<const uint8_t> bcd, unsigned n) {
  int v = 0;
  // The result can be dropped because v is 0 after a failure. Callers that must tell a zero field
  // from an unreadable one need ParseBcdInt.
  ParseBcdInt(v, bcd, n);
  return v;
}

bool DwordToBcd(std::span<uint8_t> bcd, uint32_t value, unsigned n) {
  Clear(bcd, n);
  if (n == 0) return false;
  unsigned i = 0;
  // Value 1234 with n = 3 writes 4, 3 and 2, giving bytes 02 34; the 1 left in value makes the
  // result false.
  for (; i < n && value > 0; ++i, value /= 10) SetNibbleFromRight(bcd, n, i, value % 10);
  return value == 0;
}

bool WordToBcd(std::span<uint8_t> bcd, uint16_t value, unsigned n) {
  return DwordToBcd(bcd, value, n);
}

bool IntToBcd(std::span<uint8_t> bcd, int value, unsigned n) {
  // Caught before the cast, which would turn -1 into 4294967295.
  if (value < 0) {
    Clear(bcd, n);
    return false;
  }
  return DwordToBcd(bcd, static_cast<uint32_t>(value), n);
}

void AsciiToBcdLeftAligned(std::span<uint8_t> bcd, std::string_view text, unsigned n) {
  Clear(bcd, n);
  text = CutAtNul(text);
  for (unsigned pos = 0; pos < n && pos < text.size(); ++pos) {
    const unsigned d = IsDigit(text[pos]) ? static_cast<unsigned>(text[pos] - '0') : 0;
    uint8_t& b = bcd[pos / 2];
    // OR is enough here because Clear has zeroed both nibbles. Text "123" with n = 4 becomes 12
    // 30, where right alignment gives 01 23.
    b = static_cast<uint8_t>(pos % 2 == 0 ? (b | (d << 4)) : (b | d));
  }
}

bool AsciiToBcdRightAligned(std::span<uint8_t> bcd, std::string_view text, unsigned n) {
  Clear(bcd, n);
  text = CutAtNul(text);
  const size_t len = std::min<size_t>(text.size(), n);
  for (size_t k = 0; k < len; ++k) {
    // Walks back from the last character kept: "12345" with n = 3 keeps "123" and stores 01 23.
    const char c = text[len - 1 - k];
    SetNibbleFromRight(bcd, n, static_cast<unsigned>(k),
                       IsDigit(c) ? static_cast<unsigned>(c - '0') : 0);
  }
  return text.size() <= n;
}

bool AsciiToBcd(const CodecProfile& profile, std::span<uint8_t> bcd, std::string_view text,
                unsigned n) {
  if (profile.bcdTextLeftAligned) {
    AsciiToBcdLeftAligned(bcd, text, n);
    return true;
  }
  return AsciiToBcdRightAligned(bcd, text, n);
}

}  // namespace recorddb
