/*
 * Copies numbers, raw bytes and texts between a record buffer and variables at a given offset.
 * Fixed-size fields pass through one range check before any byte is touched, while text reads
 * shorten themselves to what the buffer holds. The returned width does not depend on whether a BCD
 * conversion succeeded, so callers that care must pass the optional flag.
 */
#include "recorddb/FieldCodec.h"

#include <algorithm>
#include <stdexcept>

#include "recorddb/Bcd.h"

namespace recorddb {

namespace {

void CheckRange(size_t bufferSize, size_t offset, size_t length) {
  // Comparing with the remaining space avoids offset + length, which could wrap around. With 10
  // bytes, offset 8 and length 3, 3 > 2 throws; the first test keeps the subtraction from going
  // below zero.
  if (offset > bufferSize || length > bufferSize - offset)
    throw std::out_of_range("record field lies outside its buffer");
}

}  // namespace

size_t PutBcd(std::span<uint8_t> buffer, uint32_t value, unsigned n, size_t offset, bool* fitted) {
  CheckRange(buffer.size(), offset, BcdBytes(n));
  const bool ok = DwordToBcd(buffer.subspan(offset, BcdBytes(n)), value, n);
  // A number that does not fit raises no exception; it shows only in this flag.
  if (fitted) *fitted = ok;
  return BcdBytes(n);
}

size_t PutBcdWord(std::span<uint8_t> buffer, uint16_t value, unsigned n, size_t offset,
                  bool* fitted) {
  // Widening a 16-bit value loses nothing, so one encoder serves both.
  return PutBcd(buffer, value, n, offset, fitted);
}

size_t PutBytes(std::span<uint8_t> buffer, std::span<const uint8_t> bytes, size_t offset) {
  CheckRange(buffer.size(), offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<ptrdiff_t>(offset));
  return bytes.size();
}

size_t GetBcdLong(std::span<const uint8_t> buffer, int64_t& value, unsigned n, size_t offset,
                  bool* read) {
  CheckRange(buffer.size(), offset, BcdBytes(n));
  const bool ok = BcdToLong(value, buffer.subspan(offset, BcdBytes(n)), n);
  if (read) *read = ok;
  return BcdBytes(n);
}

size_t GetBcdShort(std::span<const uint8_t> buffer, uint16_t& value, unsigned n, size_t offset,
                   bool* read) {
  CheckRange(buffer.size(), offset, BcdBytes(n));
  const bool ok = BcdToShort(value, buffer.subspan(offset, BcdBytes(n)), n);
  if (read) *read = ok;
  return BcdBytes(n);
}

size_t GetBytes(std::span<const uint8_t> buffer, std::span<uint8_t> bytes, size_t offset) {
  CheckRange(buffer.size(), offset, bytes.size());
  std::copy_n(buffer.begin() + static_cast<ptrdiff_t>(offset), bytes.size(), bytes.begin());
  return bytes.size();
}

size_t GetText(std::span<const uint8_t> buffer, std::string& text, int maximum, size_t offset) {
  text.clear();
  if (maximum <= 0 || offset >= buffer.size()) return 0;
  const size_t limit = std::min(static_cast<size_t>(maximum), buffer.size() - offset);
  size_t n = 0;
  while (n < limit && buffer[offset + n] != 0) ++n;
  text.assign(reinterpret_cast<const char*>(buffer.data() + offset), n);
  // The NUL is not counted, so a caller stepping past a terminated text must add it.
  return n;
}

size_t GetTrimmedText(std::span<const uint8_t> buffer, std::string& text, int maximum,
                      size_t offset) {
  int skipped = 0;
  while (skipped < maximum && offset + static_cast<size_t>(skipped) < buffer.size() &&
         buffer[offset + static_cast<size_t>(skipped)] == ' ')
    ++skipped;
  // Blanks use up the maximum: two blanks and "AB" with maximum 3 give "A" and return 3. If blanks
  // take all of it, GetText receives 0 and leaves the text empty.
  return static_cast<size_t>(skipped) +
         GetText(buffer, text, maximum - skipped, offset + static_cast<size_t>(skipped));
}

}  // namespace recorddb
