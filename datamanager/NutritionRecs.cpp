/*
 * Gives both nutrition record types their starting units and their typed access to the raw data
 * bytes, with numbers stored little-endian through GetLe and SetLe, and builds the list line of a
 * numbered record.
 */
#include <cstdio>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"

namespace datamanager {

// data_ is already zeroed by its own initializer, so only the units need setting. ResetData copies
// from a fresh object and therefore gets these units as well.
CNutritionDataRec::CNutritionDataRec() {
  for (int i = 1; i <= kSlots; ++i) SetUnit(i, (i == 3 || i == 4) ? 0 : 1);
}

uint32_t CNutritionDataRec::GetU(size_t offset, size_t width) const {
  return GetLe(data_, offset, width);
}
void CNutritionDataRec::SetU(size_t offset, size_t width, uint32_t v) {
  SetLe(data_, offset, width, v);
}
std::string CNutritionDataRec::GetText(size_t offset, size_t width) const {
  return GetFieldText(data_, offset, width);
}
void CNutritionDataRec::SetText(size_t offset, size_t width, std::string_view text) {
  SetFieldText(data_, offset, width, text);
}

std::string CNutritionDataRec::GetListLine(uint32_t number, const framework::CodePage& cp) const {
  char head[16];
  // The modulo keeps the number to six digits, so head always fits. 7 gives 007 and a blank, 1234
  // is shown in full.
  std::snprintf(head, sizeof head, "%03lu ", static_cast<unsigned long>(number % 1000000));
  std::string name = GetText(kName, kNameSize);
  return head + name.substr(0, cp.FitBytes(name, 30));
}

// Serving and per-100 units start out alike: 0 for slots 3 and 4, 1 for the rest.
CNzNutritionRec::CNzNutritionRec() {
  for (int i = 1; i <= kSlots; ++i) {
    uint8_t u = (i == 3 || i == 4) ? 0 : 1;
    SetUnitServe(i, u);
    SetUnit100(i, u);
  }
}

uint32_t CNzNutritionRec::GetNumber() const {
  return GetLe(data_, kNumber, 4);
}
void CNzNutritionRec::SetNumber(uint32_t n) {
  SetLe(data_, kNumber, 4, n);
}
std::string CNzNutritionRec::GetText(size_t offset, size_t width) const {
  return GetFieldText(data_, offset, width);
}
void CNzNutritionRec::SetText(size_t offset, size_t width, std::string_view text) {
  SetFieldText(data_, offset, width, text);
}

}  // namespace datamanager
