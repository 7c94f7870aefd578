/*
 * Reads and writes the settings body as little-endian numbers built byte by byte, so the stored
 * form is the same on any host. The numeric accessors check their offset: a read past the body
 * gives 0 and a write past it does nothing. Font face and key blocks are copied to and from the
 * body directly. Lookups by PLU number scan the size ranges at each call, so they follow a new
 * body at once.
 */
#include "scaletables/ScaleSettings.h"

#include "recorddb/CharsetSettings.h"

#include <algorithm>

namespace scaletables {

CScaleSettings::CScaleSettings(BlankTag) {
  for (int i = 0; i < kLabelSizes; ++i) SetSizeWidth(i, 60);
}

CScaleSettings::CScaleSettings() : CScaleSettings(BlankTag{}) {
  SetMaxPluNumber(999999);
  SetU16(kTareIncrement, 1);
  SetU16(kFixedWeightIncrement, 1);
}

CScaleSettings CScaleSettings::Blank() {
  return CScaleSettings(BlankTag{});
}

bool CScaleSettings::SetBody(std::span<const uint8_t> bytes) {
  if (bytes.size() != kBodySize) return false;
  std::copy(bytes.begin(), bytes.end(), body_.begin());
  return true;
}

uint16_t CScaleSettings::GetU16(size_t off) const {
  if (off + 2 > kBodySize) return 0;
  return uint16_t(body_[off] | (body_[off + 1] << 8));
}

uint32_t CScaleSettings::GetU32(size_t off) const {
  if (off + 4 > kBodySize) return 0;
  // Each byte is widened before its shift, since a top byte of 0x80 or more would overflow an int.
  return uint32_t(body_[off]) | (uint32_t(body_[off + 1]) << 8) | (uint32_t(body_[off + 2]) << 16) |
         (uint32_t(body_[off + 3]) << 24);
}

void CScaleSettings::SetU8(size_t off, uint8_t v) {
  if (off < kBodySize) body_[off] = v;
}

void CScaleSettings::SetU16(size_t off, uint16_t v) {
  if (off + 2 > kBodySize) return;
  body_[off] = uint8_t(v);
  body_[off + 1] = uint8_t(v >> 8);
}

void CScaleSettings::SetU32(size_t off, uint32_t v) {
  if (off + 4 > kBodySize) return;
  for (int i = 0; i < 4; ++i) body_[off + size_t(i)] = uint8_t(v >> (8 * i));
}

// Firsts and lasts are separate arrays: size 2 uses offsets 12936 and 12960. A range with first
// above last holds no number.
void CScaleSettings::SetRange(int i, uint32_t first, uint32_t last) {
  SetU32(kRangeFirst + 4 * size_t(i), first);
  SetU32(kRangeLast + 4 * size_t(i), last);
}

std::string CScaleSettings::GetDisplayFontFace() const {
  const uint8_t* face = body_.data() + kDisplayFont + 28;
  size_t n = 0;
  while (n < 32 && face[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(face), n);
}

void CScaleSettings::SetDisplayFont(int32_t height, uint32_t weight, bool italic,
                                    std::string_view face) {
  // Zeroing all 60 bytes first removes the tail of a longer old face name.
  std::fill_n(body_.begin() + kDisplayFont, 60, 0);
  SetU32(kDisplayFont, uint32_t(height));
  SetU32(kDisplayFont + 16, weight);
  SetU8(kDisplayFont + 20, italic ? 1 : 0);
  // At 31 bytes the field's last byte stays zero and ends the name.
  face = face.substr(0, std::min<size_t>(face.size(), 31));
  std::copy(face.begin(), face.end(), body_.begin() + kDisplayFont + 28);
}

framework::CodePage CScaleSettings::GetCodePage() const {
  return recorddb::CodePageForCharacterSet(GetCharSet());
}

// The loop runs on after a hit so that a later size can override it. An unset range is 0..0 and
// holds number 0.
int CScaleSettings::GetLabelWidth(uint32_t plu) const {
  int width = 60;
  for (int i = 0; i < kLabelSizes; ++i)
    if (plu >= GetRangeFirst(i) && plu <= GetRangeLast(i)) width = GetSizeWidth(i);
  return width;
}

// A size that matches with a stored length of 0 gives 0, not 132.
int CScaleSettings::GetDescLength(uint32_t plu) const {
  int len = 132;
  for (int i = 0; i < kLabelSizes; ++i)
    if (plu >= GetRangeFirst(i) && plu <= GetRangeLast(i)) len = GetSizeDescLength(i);
  return len;
}

// The text shows width even when no size has it.
CScaleSettings::WidthCombo CScaleSettings::FillLabelWidthCombo(int width) const {
  WidthCombo combo;
  combo.text = std::to_string(width);
  for (int i = 0; i < kLabelSizes; ++i) {
    int w = GetSizeWidth(i);
    if (w < 20 || w > 60) continue;
    if (std::find(combo.items.begin(), combo.items.end(), w) == combo.items.end())
      combo.items.push_back(w);
  }
  return combo;
}

std::span<const uint8_t> CScaleSettings::GetDefaultKeyBlock(int recordNo) const {
  // Records count from 1; record 133 ends at 152 + 96 * 133 = 12920, below the tare increment at
  // 12924.
  if (recordNo < 1 || recordNo > kDefaultKeys) return {};
  return std::span<const uint8_t>(body_).subspan(
      kDefaultKeysheet + kKeyBlockSize * size_t(recordNo - 1), kKeyBlockSize);
}

void CScaleSettings::SetDefaultKeyBlock(int recordNo, std::span<const uint8_t> block) {
  if (recordNo < 1 || recordNo > kDefaultKeys) return;
  // A short block replaces just its leading bytes, and the rest of the old block stays.
  size_t n = std::min(block.size(), kKeyBlockSize);
  std::copy_n(block.begin(), n,
              body_.begin() + long(kDefaultKeysheet + kKeyBlockSize * size_t(recordNo - 1)));
}

}  // namespace scaletables
