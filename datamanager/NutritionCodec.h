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

// "mg" for 0, "g " for any other unit byte.
const char* NzUnitText(uint8_t unit);
constexpr size_t kMaxPackedNzPanel = 1024;
// The panel of one PLU as text lines (0x0D, font 1, text) after a 6-byte
// header; returns the length, 0 when out is too small.
size_t PackNzPanel(uint32_t pluNo, const CNzNutritionRec& rec, std::span<uint8_t> out);
constexpr size_t kNzPanelMinSize = 451;
bool UnpackNzPanel(std::span<const uint8_t> in, uint32_t& pluNo, CNzNutritionRec& rec);

}  // namespace datamanager
