/*
 * Produces the values a program starts with when it has no stored ones. A PLU layout chosen from
 * the scale settings becomes a list of ids and digit counts, which is sorted and turned into
 * numbered definitions that the returned map owns. The settings functions write straight into the
 * object passed in. Scale type, nutrition mode and highest PLU number are read from that object,
 * so they must be set before these calls.
 */
#include "datamanager/StartSetup.h"

#include <algorithm>
#include <vector>

#include "datamanager/OptionsModel.h"
#include "datamanager/PluFields.h"

namespace datamanager {

namespace {

using S = CScaleSettings;

// One field of a PLU layout: its id, the BCD digits the scale carries and
// the decimals of its text.
struct LayoutField {
  uint16_t id;
  int digits;
  uint16_t decimals = 0;
};

constexpr uint16_t kSalesMode = 1007, kMarkdownPrice = 1009, kUnitPrice = 1010, kFixedWeight = 1012,
                   kPackQuantity = 1013, kTare = 1015, kDateFlag = 1017, kShelfLife = 1018, kItem = 1021,
                   kExtraMessage = 1023, kPosCodeSelect = 1029, kPosCode = 1031, kNutrition = 1035,
                   kPropTare = 1055, kPresetKey = 1057, kNewPrice = 1058, kStorage = 1059,
                   kUnitQuantity = 1060, kExtraMessage3 = 1062;

// The fields of the scale type's layout on the scale link, with their
// digits. Where a layout sends six digits of fixed weight but reads back
// only five, five are offered.
std::vector<LayoutField> LayoutOf(const CScaleSettings& s) {
  const bool nutrition = s.GetUseNutrition();
  // Tested before the scale type, so this layout replaces the per-type ones whole; it adds no
  // kNutrition field.
  if (s.IsNzNutritionMode())
    return {{kSalesMode, 1}, {kUnitPrice, 6, 2}, {kFixedWeight, 5, 3}, {kPackQuantity, 2}, {kTare, 4, 3},
            {kDateFlag, 1}, {kShelfLife, 4}, {kItem, 8}, {kExtraMessage, 3}, {kPropTare, 3},
            {kStorage, 3}, {kExtraMessage3, 3}};
  // The order matters: the switch below changes entries by index, f[1] being kUnitPrice and f[8]
  // kExtraMessage, so a new entry belongs at the end.
  std::vector<LayoutField> f = {{kSalesMode, 1}, {kUnitPrice, 6, 2}, {kFixedWeight, 5, 3},
                                {kPackQuantity, 2}, {kTare, 4, 3}, {kDateFlag, 1},
                                {kShelfLife, 4}, {kItem, 8}, {kExtraMessage, 2}};
  auto nutritionDigits = [&](int digits) {
    if (nutrition) f.push_back({kNutrition, digits});
  };
  switch (s.GetScaleType()) {
    case S::kUsaMexico:
    case S::kCanada:
      nutritionDigits(3);
      f.push_back({kPropTare, 3});
      break;
    case S::kThailand:
      f[8].digits = 4;
      nutritionDigits(2);
      f.push_back({kPropTare, 3});
      f.push_back({kPosCode, 10});
      break;
    case S::kIntlPosCode:
      nutritionDigits(2);
      f.push_back({kPropTare, 3});
      f.push_back({kPosCode, 10});
      f.push_back({kPosCodeSelect, 1});
      break;
    case S::kTurkey:
    case S::kSouthAfrica:
      // Eight digits raise the price maximum from 999999 to 99999999; neither kPropTare nor
      // kNutrition is offered here.
      f[1].digits = 8;
      break;
    case S::kSweden:
    case S::kHungary:
      f.push_back({kStorage, 2});
      f.push_back({kNewPrice, 6, 2});
      break;
    case S::kTaiwan:
      f.push_back({kUnitQuantity, 2});
      f.push_back({kMarkdownPrice, 6, 2});
      break;
    default:
      // A type with no case of its own gets two nutrition digits, if nutrition is in use, and
      // three for kPropTare.
      nutritionDigits(2);
      f.push_back({kPropTare, 3});
      break;
  }
  return f;
}

uint32_t Largest(int digits) {
  uint32_t v = 0;
  // Four digits run 9, 99, 999, 9999. Ten nines would not fit in 32 bits, so the count stops at
  // nine and the ten-digit kPosCode gets 999999999.
  for (int i = 0; i < digits && i < 9; ++i) v = v * 10 + 9;
  return v;
}

std::unique_ptr<CLabProp> Definition(uint16_t id, uint16_t seq) {
  auto def = std::make_unique<CLabProp>();
  def->m_FieldId = id;
  def->m_SeqNo = seq;
  def->m_Name = std::string(PluFieldName(id));
  return def;
}

void AddValues(CLabProp& def, std::initializer_list<std::pair<uint16_t, const char*>> values) {
  for (const auto& [value, name] : values)
    def.m_Values.SetAt(value, std::make_unique<labelmodel::CPropValue>(name, value));
}

}  // namespace

uint16_t ReportFontSize(const CScaleSettings& settings) {
  const uint16_t size = settings.GetReportFontSize();
  return size ? size : kStartReportFontSize;
}

void ApplyStartSettings(CScaleSettings& settings) {
  settings.SetU16(S::kReportFontSize, kStartReportFontSize);
  settings.SetU16(S::kProductionDays, kStartProductionDays);
  const auto block = OptionsModel::MissingKeyBlock();
  for (int n = 1; n <= S::kDefaultKeys; ++n) settings.SetDefaultKeyBlock(n, block);
  ApplyStartLabelRanges(settings);
}

void ApplyStartLabelRanges(CScaleSettings& settings) {
  // Only a pair still at 0 and 0 counts as unset; a range with either end filled in is kept.
  for (int i = 0; i < S::kLabelSizes; ++i)
    if (settings.GetRangeFirst(i) == 0 && settings.GetRangeLast(i) == 0)
      settings.SetRange(i, 1, settings.GetMaxPluNumber());
}

PluFieldMap StartPluFields(const CScaleSettings& settings) {
  std::vector<LayoutField> fields = LayoutOf(settings);
  // Sorting must precede numbering, as seq follows the position: Taiwan's kMarkdownPrice is
  // appended last but has the second lowest id and gets number 2.
  std::sort(fields.begin(), fields.end(), [](const LayoutField& a, const LayoutField& b) { return a.id < b.id; });
  PluFieldMap map;
  uint16_t seq = 0;
  for (const LayoutField& f : fields) {
    auto def = Definition(f.id, ++seq);
    def->m_Min = 0;
    def->m_Max = Largest(f.digits);
    def->m_Decimals = f.decimals;
    def->m_DisplayWidth = uint16_t(f.digits);
    def->m_Display = 1;
    def->m_PrintInReport = (f.id == kUnitPrice || f.id == kExtraMessage) ? 1 : 0;
    if (f.id == kSalesMode) AddValues(*def, {{0, "Weight"}, {1, "Fixed Price"}, {2, "By Count"}});
    map.SetAt(seq, std::move(def));
  }
  // The key types of the keyboard page: what a preset key does on the scale.
  auto keys = Definition(kPresetKey, ++seq);
  keys->m_Max = 18;
  AddValues(*keys, {{0, "Not Used"}, {1, "PLU"}, {2, "Tare"}, {16, "Price"}, {17, "Price 2"}});
  // Added after the sort, so it takes the last number even where the layout holds higher ids, such
  // as kStorage.
  map.SetAt(seq, std::move(keys));
  return map;
}

PluFieldMap StartProductionFields() {
  struct Field {
    uint16_t id, width, decimals;
  };
  PluFieldMap map;
  uint16_t seq = 0;
  for (const Field& f : {Field{1050, 6, 0}, Field{1051, 7, 3}, Field{1052, 7, 2}}) {
    auto def = Definition(f.id, ++seq);
    // The largest signed 32-bit value, so these totals are not held to a digit count as the PLU
    // fields are.
    def->m_Max = 0x7FFFFFFF;
    def->m_DisplayWidth = f.width;
    def->m_Decimals = f.decimals;
    def->m_Display = 1;
    def->m_PrintInReport = 1;
    map.SetAt(seq, std::move(def));
  }
  return map;
}

}  // namespace datamanager
