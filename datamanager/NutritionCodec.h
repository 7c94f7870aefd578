#pragma once
// Serial-link forms of the nutrition tables: the numbered nutrition record
// (96 bytes, 163 for Canadian scales) and the NZ panel, which travels as a
// finished text panel and comes back in the scale's fixed-column form.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"

namespace datamanager {

constexpr size_t kNutritionRecordSize = 96;
constexpr size_t kNutritionRecordSizeCanada = 163;

// Packs for the scale type; returns the length, 0 when out is too small.
size_t PackNutrition(uint32_t number, const CNutritionDataRec& rec, uint16_t scaleType,
                     std::span<uint8_t> out);
// False when the number is not packed BCD or lies outside 1-999, or a
// number field is not BCD. Bytes missing at the end of a short record read
// as zero.
bool UnpackNutrition(std::span<const uint8_t> in, uint16_t scaleType, uint32_t& number,
                     CNutritionDataRec& rec);

// Writes 0x0D, font 1, the text and its NUL at pos; returns 2 + text
// length, so the next line overwrites the NUL. 0 (nothing written) when the
// line does not fit.
size_t AppendNzPanelLine(std::span<uint8_t> buffer, size_t pos, std::string_view text);
// "mg" for 0, "g " for any other unit byte.
const char* NzUnitText(uint8_t unit);
constexpr size_t kMaxPackedNzPanel = 1024;
// The panel of one PLU as text lines (0x0D, font 1, text) after a 6-byte
// header; returns the length, 0 when out is too small.
size_t PackNzPanel(uint32_t pluNo, const CNzNutritionRec& rec, std::span<uint8_t> out);
constexpr size_t kNzPanelMinSize = 451;
bool UnpackNzPanel(std::span<const uint8_t> in, uint32_t& pluNo, CNzNutritionRec& rec);

}  // namespace datamanager
