#pragma once
// The fixed parts of a PLU on the scale link, one table of fields per scale
// layout (byte offset and BCD digits of each carried field), and the codec
// that packs a PLU record into a scale record and back. A layout is data:
// its walk is compiled from its table, with the offsets and digit counts
// known, so a new layout needs only a table.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "scaletables/PluRec.h"

namespace scaletables {

enum class PluLayoutId : uint8_t {
  UsaCanada,          // scale types 1, 12
  Default,            // 2 and every type not named elsewhere
  Thailand,           // 3
  IntlPosCode,        // 4
  Turkey,             // 5
  SouthAfrica,        // 6
  SwedenHungary,      // 7, 9
  Taiwan,             // 8
  NzNutrition,        // NZ nutrition mode
  EditorPhilippines,  // the label editor's scale type 102
};

struct PluLayoutField {
  enum Source : uint8_t { Record, PosCode, NzReference, IngredientsReference };
  Source source;
  uint8_t recordOffset;  // data offset in CPluRec (Record)
  uint8_t recordWidth;   // bytes of the record field
  uint8_t scaleOffset;
  uint8_t digits;      // sent
  uint8_t readDigits;  // received (0: not read back)
};

struct PluLayout {
  uint8_t fixedLength;  // the text length follows at this offset
  std::vector<PluLayoutField> fields;
};

const PluLayout& GetPluLayout(PluLayoutId id);
// The data manager's choice by scale type and NZ nutrition mode.
PluLayoutId DataManagerPluLayout(uint16_t scaleType, bool nzNutritionMode);
// The label editor's choice by its scale-type setting (101..108).
PluLayoutId LabelEditorPluLayout(uint16_t scaleType);

struct PluCodecContext {
  PluLayoutId layout = PluLayoutId::Default;
  uint16_t charSet = 0;
  uint32_t maxPlu = 999999;
  // NZ layout only: whether the NZ-nutrition and ingredients tables hold a
  // record with this PLU number.
  std::function<bool(uint32_t)> hasNzNutrition;
  std::function<bool(uint32_t)> hasIngredients;
};

// Largest scale record a PLU packs into.
constexpr size_t kMaxPackedPlu = 36 + 2 + CPluRec::kMaxDescLength;

// Packs rec for the scale; returns the record length, 0 when out is too small.
size_t PackPlu(const CPluRec& rec, const PluCodecContext& ctx, std::span<uint8_t> out);

// Reads a received PLU into rec (cleared first). False, and rec unusable,
// when the record is shorter than its fixed part, a carried number is not
// packed BCD, or the PLU number lies outside 1..maxPlu. The description is
// cut to the bytes that arrived and to 1001 bytes.
bool UnpackPlu(std::span<const uint8_t> in, const PluCodecContext& ctx,
               const framework::CodePage& cp, CPluRec& rec);

}  // namespace scaletables
