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

namespace datamanager {

inline bool FieldFits(size_t size, size_t offset, size_t width) {
  return offset <= size && width <= size - offset;
}

uint32_t GetLe(std::span<const uint8_t> data, size_t offset, size_t width);
void SetLe(std::span<uint8_t> data, size_t offset, size_t width, uint32_t value);

// Bytes a BCD field of n digits takes.
constexpr size_t BcdBytes(int digits) {
  return size_t(digits + 1) / 2;
}

// Writes the low n digits of value right-aligned (an odd n leaves the first
// high nibble 0). Returns false when the field does not fit the buffer.
bool PutBcd(std::span<uint8_t> out, size_t offset, uint64_t value, int digits);

// Reads an n-digit field. False when it does not fit the buffer or a nibble
// that belongs to the field is above 9: such a field is not a number.
bool GetBcd(std::span<const uint8_t> in, size_t offset, int digits, uint32_t& value);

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

}  // namespace datamanager
