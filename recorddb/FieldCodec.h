#pragma once
// Field copies at an offset of a scale record buffer. Each returns the number
// of buffer bytes it covered, so an encoder or decoder can advance its offset
// by the result. A fixed-size field that does not lie wholly inside the buffer
// throws std::out_of_range (nothing is written or read outside it); a text
// read stops at the end of the buffer.
#include <cstdint>
#include <span>
#include <string>

namespace recorddb {

// The number as an n-digit right-aligned BCD field at offset; fitted, when
// given, tells whether the whole number fitted.
size_t PutBcd(std::span<uint8_t> buffer, uint32_t value, unsigned n, size_t offset,
              bool* fitted = nullptr);
size_t PutBcdWord(std::span<uint8_t> buffer, uint16_t value, unsigned n, size_t offset,
                  bool* fitted = nullptr);
size_t PutBytes(std::span<uint8_t> buffer, std::span<const uint8_t> bytes, size_t offset);

// The n-digit BCD field at offset; value is 0 when the field holds no number
// (read, when given, says which).
size_t GetBcdLong(std::span<const uint8_t> buffer, int64_t& value, unsigned n, size_t offset,
                  bool* read = nullptr);
size_t GetBcdShort(std::span<const uint8_t> buffer, uint16_t& value, unsigned n, size_t offset,
                   bool* read = nullptr);
size_t GetBytes(std::span<const uint8_t> buffer, std::span<uint8_t> bytes, size_t offset);

// Bytes from offset up to a NUL, the maximum count or the end of the buffer;
// returns the count copied (0 and an empty text when maximum <= 0 or offset is
// at or past the end).
size_t GetText(std::span<const uint8_t> buffer, std::string& text, int maximum, size_t offset);
// Skips leading blanks (while fewer than maximum), then GetText with the rest
// of the maximum; returns blanks skipped plus bytes copied.
size_t GetTrimmedText(std::span<const uint8_t> buffer, std::string& text, int maximum,
                      size_t offset);

}  // namespace recorddb
