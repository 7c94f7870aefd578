#pragma once
// Packed BCD numbers as the scales' records hold them: an n-digit field takes
// (n + 1) / 2 bytes, two digits a byte, the more significant digit in the high
// nibble, right-aligned (the last digit is the low nibble of the last byte; an
// odd n leaves the high nibble of the first byte unused).
//
// Every function checks that the field has its (n + 1) / 2 bytes and throws
// std::out_of_range otherwise, so a layout error never touches memory outside
// the buffer. A nibble above 9 is not a digit: a field holding one reads as no
// number at all.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recorddb/CodecProfile.h"

namespace recorddb {

// Computed without digits + 1, which would wrap to 0 for the largest count
// and let that field pass every buffer check.
constexpr size_t BcdBytes(unsigned digits) {
  return digits / 2 + digits % 2;
}

// The n digits of the field as text, each nibble written as 0x30 + nibble
// (so 0xA shows as ':').
std::string BcdToAscii(std::span<const uint8_t> bcd, unsigned n);

// The field read as a number (at most 18 digits, parsed in 64 bits). False,
// with value 0, when n is 0 or above 18, or a nibble is above 9.
bool BcdToLong(int64_t& value, std::span<const uint8_t> bcd, unsigned n);
// As BcdToLong; false also when the number does not fit 16 bits.
bool BcdToShort(uint16_t& value, std::span<const uint8_t> bcd, unsigned n);
bool ParseBcdShort(uint16_t& value, std::span<const uint8_t> bcd, unsigned n);
// As BcdToLong; false also when the number does not fit an int.
bool ParseBcdInt(int& value, std::span<const uint8_t> bcd, unsigned n);
// The field as an int; 0 when no number is read.
int BcdToInt(std::span<const uint8_t> bcd, unsigned n);

// Writes value's decimal digits right-aligned into the cleared field. True
// when the whole number fitted (the low digits are written regardless);
// n == 0 gives false.
bool DwordToBcd(std::span<uint8_t> bcd, uint32_t value, unsigned n);
bool WordToBcd(std::span<uint8_t> bcd, uint16_t value, unsigned n);
// As DwordToBcd for a signed number: 0 gives a zero field and true, a
// negative number a zero field and false.
bool IntToBcd(std::span<uint8_t> bcd, int value, unsigned n);

// Packs the first n characters of text from the left of the field (first
// character into the high nibble of byte 0); non-digits and positions past the
// end of the text count as 0.
void AsciiToBcdLeftAligned(std::span<uint8_t> bcd, std::string_view text, unsigned n);
// Clears the field and places the text's first characters (at most n) so that
// the last fills the last nibble; non-digits count as 0. False when the text
// is longer than n characters (its first n are written).
bool AsciiToBcdRightAligned(std::span<uint8_t> bcd, std::string_view text, unsigned n);
// The program's own form of the two above.
bool AsciiToBcd(const CodecProfile& profile, std::span<uint8_t> bcd, std::string_view text,
                unsigned n);

}  // namespace recorddb
