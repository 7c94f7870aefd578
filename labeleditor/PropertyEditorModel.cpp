/*
 * Works out one page of a label field's property editor and takes back what the user entered,
 * writing accepted values straight into the field. Build walks the unit type's property list from
 * the start index, makes a row for each property it shows and notes where the next page begins; a
 * row's index then ties its control to a slot in the field's values. Typed text passes through
 * ParseValue and ValidateValue, list choices through ApplyComboValue, on focus loss as well as in
 * OnOK, and a refused value leaves the old one stored. Build has to run before the rows are used.
 * Two flags, m_Closing and m_InFocusCheck, keep focus events from starting further checks while
 * the dialog closes or a check is under way.
 */
#include "labeleditor/PropertyEditorModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "framework/IntegerText.h"
#include "framework/StringTable.h"
#include "labeleditor/EditTexts.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"
#include "recorddb/TextUtil.h"

namespace labeleditor {

using labelmodel::CPropValue;

namespace {
// The property area and text metrics in dialog units: the page-end rules
// depend on where rows fall, not on the pixels of the platform.
constexpr int kAreaHeight = 150;
constexpr int kDigitHeight = 8;

std::string Fmt(const char* fmt, long a, long b, long c, long d) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}
}  // namespace

// Only stores its arguments; the rows stay empty until Build runs. Field, unit and label are held
// by reference and the print ID and document by pointer, so they have to outlive the model. The
// print ID may be null, in which case Special returns 0.
PropertyEditorModel::PropertyEditorModel(CPrintObj& field, const CItemType& unit,
                                         const CPrintID* pid, CTovLabel& label,
                                         labelmodel::LabelDocument* doc, size_t startIndex,
                                         int sequenceNumber, bool dotsMode)
    : m_Field(field),
      m_Unit(unit),
      m_Pid(pid),
      m_Label(label),
      m_Doc(doc),
      m_Start(startIndex),
      m_SeqNo(sequenceNumber),
      m_DotsMode(dotsMode) {}

PropertyEditorModel::~PropertyEditorModel() = default;

bool PropertyEditorModel::IsModel9() const {
  return m_Label.Ctx().Setup().IsModel9_11_13();
}
int PropertyEditorModel::Kind() const {
  return m_Unit.m_Kind;
}
uint16_t PropertyEditorModel::Special() const {
  return m_Pid ? m_Pid->m_Special : 0;
}
const std::array<std::string, 8>& PropertyEditorModel::SubLabelNames() const {
  return m_Label.m_SubLabelNames;
}

// Maps the property codes that hold a size or position to their role; several codes share one
// role. The role decides whether a value is converted to millimetres and whether it is checked
// against the label's size instead of the property's own range.
GeometryRole PropertyEditorModel::RoleOf(uint16_t code) {
  switch (code) {
    case 15: case 21: case 29: return GeometryRole::Height;
    case 16: case 22: case 30: return GeometryRole::Width;
    case 27: return GeometryRole::Y;
    case 28: return GeometryRole::X;
    case 37: return GeometryRole::YEnd;
    case 36: return GeometryRole::XEnd;
    default: return GeometryRole::None;
  }
}

// A result of 0 means "no conversion" to ShowValue, ParseValue and LimitsText: dots mode is on,
// the code is not a geometry property, or the dot size is not positive. Otherwise it is the
// reciprocal of the dot size along the property's axis, so a dot size of 0.125 gives 8 dots per
// mm.
double PropertyEditorModel::GetDotsPerMm(uint16_t code) const {
  const GeometryRole r = RoleOf(code);
  if (m_DotsMode || r == GeometryRole::None) return 0;
  const auto& gen = m_Label.Ctx().Gen();
  const bool vertical = r == GeometryRole::Height || r == GeometryRole::Y || r == GeometryRole::YEnd;
  const double size = vertical ? gen.m_DotSizeY : gen.m_DotSizeX;
  return size > 0 ? 1.0 / size : 0;
}

// Build uses this test to count rows, to place them and to look ahead for the page end, so its
// answer must not change between those passes. The lists below name what is hidden, and a kind
// without a case shows whatever the earlier tests let through.
bool PropertyEditorModel::IsPropertyShown(const CLabProp& p) const {
  const uint16_t t = p.m_PropCode;
  if (labelmodel::IsHiddenProperty(t)) return false;
  // With one allowed value there is nothing to choose; Build stores that value itself.
  if (p.m_Values.size() == 1) return false;
  if (m_Field.m_ScaleUnit == 8 && (t == 7 || t == 8 || t == 35 || t == 47 || t == 66)) return false;
  auto in = [t](std::initializer_list<int> l) { return std::find(l.begin(), l.end(), t) != l.end(); };
  const int k = Kind();
  if (!IsModel9()) {
    if (Special() == labelmodel::kSpecialProductName && in({5, 45, 46, 47, 48, 51, 53, 64}))
      return false;
    switch (k) {
      case 0: return !in({44, 45, 46, 47, 48, 53, 55});
      case 1: return !in({45, 46, 47, 48, 51, 53});
      case 2: return !in({44, 45, 46, 47, 48, 53});
      case 3: return !in({45, 46});
      case 4: return !in({14, 45, 46, 47});
      case 5: return !in({45, 58});
      case 7: case 8: case 9: case 10: case 11: return !in({44, 45, 46, 47, 48});
      default: return true;
    }
  }
  if (Special() == labelmodel::kSpecialProductName && t == 47) return false;
  // On these models this list applies to every kind, and the switch below only adds to it.
  // Property 48 with kind 3, for example, is hidden here but shown by the branch above.
  if (in({45, 46, 48, 51, 53})) return false;
  switch (k) {
    case 0: return !in({44, 47, 55});
    case 1: return t != 47;
    case 2: case 11: return !in({44, 47});
    case 4: return !in({2, 14, 47});
    case 5: return t != 58;
    case 7: case 8: case 9: case 10: return !in({44, 47});
    default: return true;
  }
}

// Codes 17 and 18 are locked for every field. The other locks apply only to text fields with a
// special print ID and depend on settings: without reverse feed a store name has its codes 3, 27
// (Y) and 29 (height) fixed, and a product name has its height fixed while the label has a product
// name area.
bool PropertyEditorModel::IsReadOnly(const CLabProp& p) const {
  const uint16_t t = p.m_PropCode;
  if (t == 17 || t == 18) return true;
  const bool text = Kind() == labelmodel::kKindText;
  if (text && Special() == labelmodel::kSpecialStoreName && !m_Label.Ctx().Gen().m_ReverseFeed &&
      (t == 3 || t == 27 || t == 29))
    return true;
  if (text && Special() == labelmodel::kSpecialProductName && m_Label.m_ProductNameArea && t == 29)
    return true;
  return false;
}

// Filters the entries of the font size list; other properties offer all their values. The order of
// the tests matters: a product or store name is limited to 255 whatever its kind, and Julian dates
// use fixed ranges without looking at the font's flags.
bool PropertyEditorModel::IsValueOffered(uint16_t code, uint16_t value) const {
  if (code != labelmodel::kPropFontSize) return true;
  if (Special() == labelmodel::kSpecialProductName || Special() == labelmodel::kSpecialStoreName)
    return value == 255;
  const int k = Kind();
  if (k == labelmodel::kKindDateJulian) return (value >= 1 && value <= 4) || (value >= 8 && value <= 11);
  const CLabProp* fp = m_Label.Ctx().Definition().FindPropertyByCode(labelmodel::kPropFontSize);
  const auto* font = fp ? dynamic_cast<const labelmodel::CFontValue*>(fp->m_Values.Lookup(value)) : nullptr;
  // A value the definition does not describe as a font has no flags to test, so it stays on offer.
  if (!font) return true;
  if (k == labelmodel::kKindText && !font->m_Alpha) return false;
  if ((k == 2 || k == 7 || k == 8 || k == 10 || k == 11) && !font->m_Numeric) return false;
  if (k == labelmodel::kKindFieldTitle && !font->m_TitleUse) return false;
  return true;
}

bool PropertyEditorModel::HasTitles() const {
  return (m_OwnTitles && !m_OwnTitleMap.empty()) || m_Field.GetTitleValues() != nullptr;
}

// Picks the map a value list is filled from. For the text table ID the model's own titles come
// first, even when that map is empty, then the field's title values, then the property's own
// values. The result is a borrowed pointer, and for own titles it points into m_OwnTitleMap, which
// BuildOwnTitleMap refills.
const framework::WordToObMap<CPropValue>* PropertyEditorModel::ValueSource(const CLabProp& p) const {
  if (p.m_PropCode == labelmodel::kPropImageId && m_Field.GetLogoValues())
    return m_Field.GetLogoValues();
  if (p.m_PropCode == labelmodel::kPropTextTableId) {
    if (m_OwnTitles) return &m_OwnTitleMap;
    if (m_Field.GetTitleValues()) return m_Field.GetTitleValues();
  }
  return &p.m_Values;
}

bool PropertyEditorModel::IsValueListProperty(const CLabProp& p) const {
  if (!p.m_Values.empty()) return true;
  if (p.m_PropCode == labelmodel::kPropImageId && m_Field.GetLogoValues()) return true;
  if (p.m_PropCode == labelmodel::kPropTextTableId && HasTitles()) return true;
  return false;
}

// Numbers the label's titles from 1, so the title at index 0 gets key 1. The bound of 0xFFFF on
// the index keeps i + 1 within 16 bits; the last possible key is 65535. From the definition's text
// table only keys above 50 are taken over, as clones, because the map owns its values.
void PropertyEditorModel::BuildOwnTitleMap() {
  m_OwnTitleMap.RemoveAll();
  for (size_t i = 0; i < m_Label.m_FieldTitles.size() && i < 0xFFFF; ++i) {
    const auto v = static_cast<uint16_t>(i + 1);
    m_OwnTitleMap.SetAt(v, std::make_unique<CPropValue>(m_Label.m_FieldTitles[i], v));
  }
  if (const CLabProp* tt = m_Label.Ctx().Definition().FindPropertyByCode(labelmodel::kPropTextTableId))
    tt->m_Values.ForEach([&](uint16_t k, const CPropValue& v) {
      if (k > 50) m_OwnTitleMap.SetAt(k, v.Clone());
    });
}

void PropertyEditorModel::FillValueCombo(PropertyRow& row) const {
  row.entries.clear();
  const auto* src = ValueSource(*row.prop);
  if (!src) return;
  src->ForEach([&](uint16_t, const CPropValue& v) {
    if (!IsValueOffered(row.code, v.m_Value)) return;
    ComboEntry e{v.m_Value, v.m_Meaning};
    // Shows where the sign stands relative to the number: values 1 to 128 put the name in front
    // ("$ 999"), values from 129 put it behind ("999 $"). The name is cut to 16 bytes, and value 0
    // keeps its plain text.
    if (row.code == 8 && v.m_Value != 0) {
      const std::string name = v.m_Meaning.substr(0, 16);
      e.text = v.m_Value < 129 ? name + " 999" : "999 " + name;
    } else if (row.code == labelmodel::kPropTextTableId &&
               m_Label.Ctx().Gen().m_ModelCode == 13) {
      e.text = recorddb::ExpandTitleMarks(v.m_Meaning, "&e-Pre;");
    }
    row.entries.push_back(std::move(e));
  });
  // Sorting by value makes the list order independent of the order in which the map is walked.
  std::sort(row.entries.begin(), row.entries.end(),
            [](const ComboEntry& a, const ComboEntry& b) { return a.value < b.value; });
}

std::string PropertyEditorModel::GetPropertyCaption(const CLabProp& p) {
  if (p.m_PropCode == labelmodel::kPropBarCodeHeight) {
    // The asterisk points to a note on the page. Build clears the flag and asks for captions of
    // shown rows only, so the note appears just on pages that have this row.
    m_OcrNote = true;
    return p.m_Name + "*";
  }
  if (p.m_PropCode == 7 && m_Field.m_ScaleUnit == 8 && !IsModel9()) return EditText(kStrStartStop);
  return p.m_Name;
}

// Fills the two header choices, each either a list or a fixed text. Both are reset first so that a
// repeated Build does not add the entries twice.
void PropertyEditorModel::BuildHeader() {
  const int k = Kind();
  m_UnitHeader = {};
  const bool noList = (k == labelmodel::kKindText && !IsModel9()) ||
                      (Special() == labelmodel::kSpecialDecimalField && k == labelmodel::kKindNumeric);
  if (!noList && !m_Unit.m_Special.empty()) {
    m_UnitHeader.isList = true;
    m_Unit.m_Special.ForEach([&](uint16_t, const CPropValue& v) {
      m_UnitHeader.entries.push_back({v.m_Value, v.m_Meaning});
    });
    std::sort(m_UnitHeader.entries.begin(), m_UnitHeader.entries.end(),
              [](const ComboEntry& a, const ComboEntry& b) { return a.value < b.value; });
    m_UnitHeader.current = m_Field.m_ScaleUnit;
  } else if (const CPropValue* v = m_Unit.m_Special.Lookup(m_Field.m_ScaleUnit)) {
    m_UnitHeader.text = v->m_Meaning;
  } else {
    m_UnitHeader.text = m_Unit.m_Name;
  }
  m_PidHeader = {};
  if (labelmodel::IsStaticItemKind(k)) {
    m_PidHeader.isList = true;
    const auto& def = m_Label.Ctx().Definition();
    def.m_PrintIDs.ForEach([&](uint16_t, const CPrintID& p) {
      // Print IDs whose item type is not in the definition are left out of the list.
      if (def.FindItemType(p.m_UnitType)) m_PidHeader.entries.push_back({p.m_Code, p.m_Name});
    });
    std::sort(m_PidHeader.entries.begin(), m_PidHeader.entries.end(),
              [](const ComboEntry& a, const ComboEntry& b) { return a.value < b.value; });
    m_PidHeader.current = m_Field.m_PrintID;
  } else {
    m_PidHeader.text = m_Pid ? m_Pid->m_Name : std::string();
  }
}

void PropertyEditorModel::Build() {
  m_Rows.clear();
  m_NextStart = kNoMore;
  m_OcrNote = false;
  m_OwnTitles = IsModel9() && Kind() == labelmodel::kKindFieldTitle;
  m_TitleButton = m_OwnTitles;
  if (m_OwnTitles) BuildOwnTitleMap();
  BuildHeader();
  const auto& def = m_Label.Ctx().Definition();
  // Rows index both the property list and the field's values, so the shorter of the two sets the
  // limit.
  const size_t n = std::min(m_Field.m_Values.size(), m_Unit.m_PropIDs.size());
  auto propAt = [&](size_t i) { return def.FindProperty(m_Unit.m_PropIDs[i]); };
  int count = 0;
  for (size_t i = m_Start; i < n; ++i)
    if (const CLabProp* p = propAt(i); p && IsPropertyShown(*p)) ++count;
  // Few rows are spread out and many are packed, but never closer than 10 units. Up to 17 rows get
  // 145 / 9 = 16, which puts nine in the first column (y from 0 to 128) and leaves room for eight
  // in the second. For 18 rows the pitch is 140 / 9 = 15; for 40 it would be 140 / 20 = 7 and is
  // raised to 10.
  const int rowH = std::max(kDigitHeight + 2, count > 17 ? (kAreaHeight - 10) / ((count + 1) / 2)
                                                         : (kAreaHeight - 5) / 9);
  int edits = 0, combos = 0, placed = 0, y = 0, column = 0;
  for (size_t i = m_Start; i < n; ++i) {
    const CLabProp* p = propAt(i);
    if (!p) continue;
    // This has to come before the visibility test: IsPropertyShown rejects single-valued
    // properties, and the continue below would then skip the assignment.
    if (p->m_Values.size() == 1) {
      // A single allowed value needs no control: the field takes it.
      p->m_Values.ForEach([&](uint16_t, const CPropValue& v) { m_Field.m_Values[i] = v.m_Value; });
    }
    if (!IsPropertyShown(*p)) continue;
    // Tests only whether the digits of this row still fit above the bottom margin, not its whole
    // pitch.
    if (column == 0 && y + kDigitHeight >= kAreaHeight - 5) {
      column = 1;
      y = 5;
    }
    PropertyRow row;
    row.index = i;
    row.prop = p;
    row.code = p->m_PropCode;
    row.caption = GetPropertyCaption(*p);
    row.readOnly = IsReadOnly(*p);
    row.column = column;
    if (IsValueListProperty(*p)) {
      row.kind = RowKind::Combo;
      row.controlId = 1084 + combos++;
      row.wideLeft = row.code == labelmodel::kPropTextTableId;
      FillValueCombo(row);
    } else if (labelmodel::IsBitFieldProperty(row.code)) {
      row.kind = RowKind::BitField;
      row.controlId = 1114;
    } else {
      row.kind = RowKind::Edit;
      row.controlId = 1054 + edits++;
      // A maximum below the minimum means the property has no limits, as in ValidateValue. The
      // test is also needed because std::clamp is undefined for such a pair.
      if (p->m_Max >= p->m_Min)
        m_Field.m_Values[i] = std::clamp(m_Field.m_Values[i], p->m_Min, p->m_Max);
      row.role = RoleOf(row.code);
      if (row.role != GeometryRole::None) row.unitLabel = m_DotsMode ? "Dots" : "mm";
    }
    m_Rows.push_back(std::move(row));
    ++placed;
    y += rowH;
    // Page end: the next property that needs a control of a kind already
    // used 16 times, or the second column full with more than two to go.
    bool laterEdit = false, laterCombo = false;
    for (size_t j = i + 1; j < n; ++j) {
      const CLabProp* q = propAt(j);
      if (!q || !IsPropertyShown(*q)) continue;
      (q->m_Values.empty() ? laterEdit : laterCombo) = true;
    }
    // With one or two rows left the page is not ended for lack of height; they are squeezed in
    // instead. For 40 rows at a pitch of 10 the first column takes 14. After 13 more y is 135, 135
    // + 10 + 5 reaches 150 and 13 rows remain, so the page ends after 27 rows unless a control
    // limit ended it sooner.
    const bool fullColumn = column == 1 && y + rowH + 5 >= kAreaHeight && count - placed > 2;
    if ((edits >= kMaxEdits && laterEdit) || (combos >= kMaxCombos && laterCombo) || fullColumn) {
      // Each condition implies that a shown property is still to come, so the next page gets at
      // least one row. Hidden properties in between, with their single values, are handled by that
      // page's Build.
      m_NextStart = i + 1;
      break;
    }
  }
}

// ---------------------------------------------------------------- values

std::string PropertyEditorModel::ShowValue(const PropertyRow& row, uint16_t value) const {
  const double dpm = GetDotsPerMm(row.code);
  char buf[48];
  if (dpm > 0) {
    const long b = static_cast<long>(value * 10 / dpm);
    std::snprintf(buf, sizeof buf, "%ld.%01ld", b / 10, b % 10);
  } else {
    std::snprintf(buf, sizeof buf, "%d", value);
  }
  return buf;
}

// Callers answer nullopt with the non-numeric message, whereas a huge number comes back as a large
// value and so runs into the range message. Millimetres are rounded to the nearest dot: "3.1" at 8
// dots per mm gives 24.8 + 0.5, cut to 25.
std::optional<int64_t> PropertyEditorModel::ParseValue(const PropertyRow& row,
                                                       const std::string& text) const {
  const double dpm = GetDotsPerMm(row.code);
  // Digits beyond what any property holds only keep the value out of range.
  constexpr int64_t kBig = int64_t{1} << 40;
  if (dpm > 0) {
    size_t i = 0;
    double mm = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // The cap keeps a long run of digits finite; the comparison with kBig below then keeps the
      // cast to int64_t within range.
      mm = std::min(mm * 10 + (text[i] - '0'), 1e15);
      ++i;
    }
    if (i < text.size() && text[i] == '.') {
      ++i;
      double scale = 0.1;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        mm += (text[i] - '0') * scale;
        scale /= 10;
        ++i;
      }
    }
    // Whatever is left over makes the text invalid, such as a sign, a unit or a second decimal
    // point.
    if (i != text.size()) return std::nullopt;
    const double v = mm * dpm + 0.5;
    return v >= static_cast<double>(kBig) ? kBig : static_cast<int64_t>(v);
  }
  // Digits only; a value too large for any property stays out of range.
  const framework::ScannedInteger n = framework::ScanInteger(text);
  if (!n.Found() || n.end != text.size()) return std::nullopt;
  if (n.tooLarge || n.magnitude > static_cast<uint64_t>(kBig)) return kBig;
  return static_cast<int64_t>(n.magnitude);
}

uint16_t PropertyEditorModel::StoredValue(const PropertyRow& row) const {
  return row.index < m_Field.m_Values.size() ? m_Field.m_Values[row.index] : 0;
}

// Largest value in dots that a geometry property may take on this label. Orientations 2 and 4 swap
// the limits for height and width but not those for positions: on a label 400 high and 600 wide, a
// field with orientation 2 may have a height of up to 600.
int64_t PropertyEditorModel::GeometryMax(GeometryRole role) const {
  const int64_t H = m_Label.m_Height, W = m_Label.m_Width;
  const bool side = m_Field.m_Orient == 2 || m_Field.m_Orient == 4;
  switch (role) {
    case GeometryRole::Height: return side ? W : H;
    case GeometryRole::Width: return side ? H : W;
    case GeometryRole::Y:
    case GeometryRole::YEnd: return H;
    default: return W;
  }
}

// Writes the limits in the unit the user types in. Millimetres get two decimals here: 801 dots at
// 8 per mm make 10012 hundredths, shown as 100.12.
std::string PropertyEditorModel::LimitsText(int64_t lo, int64_t hi, uint16_t code) const {
  const double dpm = GetDotsPerMm(code);
  if (dpm <= 0) return framework::SafeFormat(" (Min = %d, Max = %d)", {lo, hi});
  const long a = static_cast<long>(lo * 100 / dpm), b = static_cast<long>(hi * 100 / dpm);
  return Fmt("(Min = %ld.%02ld Max = %ld.%02ld)", a / 100, a % 100, b / 100, b % 100);
}

// Tries a value without keeping it: the slot is set, the size calculated, and then the slot and
// the field's natural width and height are put back. The index must lie within the field's values;
// it is not checked here.
std::pair<int32_t, int32_t> PropertyEditorModel::NaturalSizeWith(size_t index, uint16_t value) {
  const uint16_t old = m_Field.m_Values[index];
  m_Field.m_Values[index] = value;
  const int32_t nw = m_Field.m_NatWidth, nh = m_Field.m_NatHeight;
  auto size = m_Field.CalcDefaultSize(m_Unit);
  m_Field.m_Values[index] = old;
  m_Field.m_NatWidth = nw;
  m_Field.m_NatHeight = nh;
  return size;
}

// Also stores the value when it passes, so callers must not store it again. Geometry values are
// checked against the label alone; others against the property's range, or 0 to 65535 when it has
// none, and then by a trial calculation of the field's size.
bool PropertyEditorModel::ValidateValue(const PropertyRow& row, int64_t value, PropertyEditorUi& ui) {
  const GeometryRole role = RoleOf(row.code);
  if (role != GeometryRole::None) {
    const int64_t hi = GeometryMax(role);
    if (value < 0 || value > hi) {
      ui.Message(kMsgOutsideLabel, EditText(kMsgOutsideLabel) + LimitsText(0, hi, row.code));
      return false;
    }
  } else {
    const CLabProp& p = *row.prop;
    const bool limited = p.m_Max >= p.m_Min;
    if (value < 0 || value > 0xFFFF || (limited && (value < p.m_Min || value > p.m_Max))) {
      const int64_t lo = limited ? p.m_Min : 0, hi = limited ? p.m_Max : 0xFFFF;
      ui.Message(kMsgOutOfRange, EditText(kMsgOutOfRange) +
                                     framework::SafeFormat(" (Min = %d, Max = %d)", {lo, hi}));
      return false;
    }
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    if (m_Field.GetDefinition(pid, unit) && pid) {
      auto [w, h] = NaturalSizeWith(row.index, static_cast<uint16_t>(value));
      if (h > m_Label.m_Height || w > m_Label.m_Width) {
        ui.Message(kMsgOutsideLabel, EditText(kMsgOutsideLabel));
        return false;
      }
    }
  }
  m_Field.m_Values[row.index] = static_cast<uint16_t>(value);
  return true;
}

// Measures the field with the values it holds now, so a new value has to be stored before the call
// and taken back by the caller on failure. The natural size is restored either way.
bool PropertyEditorModel::CheckFitsLabel(PropertyEditorUi& ui) {
  const int32_t nw = m_Field.m_NatWidth, nh = m_Field.m_NatHeight;
  auto [w, h] = m_Field.CalcDefaultSize(m_Unit);
  m_Field.m_NatWidth = nw;
  m_Field.m_NatHeight = nh;
  if (h > m_Label.m_Height || w > m_Label.m_Width) {
    ui.Message(kMsgOutsideLabel, EditText(kMsgOutsideLabel));
    return false;
  }
  return true;
}

bool PropertyEditorModel::ApplyComboValue(const PropertyRow& row, uint16_t value,
                                          PropertyEditorUi& ui) {
  const uint16_t old = StoredValue(row);
  // An unchanged choice is accepted without the size check, so a field that is already too large
  // does not block a list nobody touched.
  if (value == old) return true;
  const int32_t oldOrient = m_Field.m_Orient;
  if (row.code == labelmodel::kPropOrientation) {
    const auto* o = dynamic_cast<const labelmodel::COrientValue*>(row.prop->m_Values.Lookup(value));
    // The field keeps its orientation apart from the property value, so both are changed before
    // the size check and both are put back if it fails. A value without an orientation entry
    // counts as orientation 1.
    m_Field.m_Orient = o ? o->m_Orientation : 1;
  }
  m_Field.m_Values[row.index] = value;
  if (!CheckFitsLabel(ui)) {
    m_Field.m_Orient = oldOrient;
    m_Field.m_Values[row.index] = old;
    return false;
  }
  return true;
}

PropertyEditorModel::EditOutcome PropertyEditorModel::OnEditKillFocus(const PropertyRow& row,
                                                                      const std::string& text,
                                                                      PropertyEditorUi& ui) {
  // A message box takes the focus itself and can cause another focus-loss event before this call
  // returns; the flag stops that event from starting a second check.
  if (m_Closing || m_InFocusCheck) return {true, text};
  m_InFocusCheck = true;
  EditOutcome out{true, text};
  const auto v = ParseValue(row, text);
  if (!v) {
    ui.Message(kMsgNonNumeric, EditText(kMsgNonNumeric));
    out = {false, ShowValue(row, StoredValue(row))};
  } else if (*v != StoredValue(row) && !ValidateValue(row, *v, ui)) {
    out = {false, ShowValue(row, StoredValue(row))};
  }
  m_InFocusCheck = false;
  return out;
}

bool PropertyEditorModel::OnComboKillFocus(const PropertyRow& row, uint16_t value,
                                           PropertyEditorUi& ui) {
  if (m_Closing || m_InFocusCheck) return true;
  m_InFocusCheck = true;
  const bool ok = ApplyComboValue(row, value, ui);
  m_InFocusCheck = false;
  return ok;
}

bool PropertyEditorModel::CheckSubLabels(const std::array<bool, 8>& boxes, PropertyEditorUi& ui) {
  if (std::any_of(boxes.begin(), boxes.end(), [](bool b) { return b; })) return true;
  ui.Message(kMsgNoSubLabel, EditText(kMsgNoSubLabel));
  return false;
}

PropertyEditorModel::OkOutcome PropertyEditorModel::OnOK(const OkInput& in, PropertyEditorUi& ui) {
  // Set first so that focus changes during OK start no checks of their own. The fail helper clears
  // it again because the dialog then stays open; after success it remains set.
  m_Closing = true;
  OkOutcome out;
  auto fail = [&](int row, std::string text) {
    m_Closing = false;
    out.ok = false;
    out.focusRow = row;
    out.showText = std::move(text);
    return out;
  };
  // The header choices and sub-labels are stored before any check and are not taken back on
  // failure. The same holds for rows accepted before the one that fails.
  if (in.printId) m_Field.m_PrintID = m_Field.m_SavedPrintID = *in.printId;
  if (in.unitCode) m_Field.m_ScaleUnit = *in.unitCode;
  m_Field.m_SubLabel = in.subLabels;
  if (!CheckSubLabels(in.subLabels, ui)) return fail(-1, {});
  for (size_t r = 0; r < m_Rows.size() && r < in.rows.size(); ++r) {
    const PropertyRow& row = m_Rows[r];
    const auto& ri = in.rows[r];
    if (row.readOnly && row.kind == RowKind::Edit) continue;
    switch (row.kind) {
      case RowKind::Combo:
        if (!ApplyComboValue(row, ri.value, ui)) return fail(static_cast<int>(r), {});
        break;
      case RowKind::BitField:
        // Only the low byte comes from the check boxes. A stored 0x1203 with an input of 0x05
        // becomes 0x1205.
        m_Field.m_Values[row.index] =
            static_cast<uint16_t>((StoredValue(row) & 0xFF00) | (ri.value & 0xFF));
        break;
      case RowKind::Edit: {
        // Text nobody edited is not parsed, because the display loses precision: at 8 dots per mm,
        // 7 dots show as "0.8", which would read back as 6.
        if (!ri.modified) break;
        const auto v = ParseValue(row, ri.text);
        if (!v) {
          ui.Message(kMsgNonNumeric, EditText(kMsgNonNumeric));
          return fail(static_cast<int>(r), ShowValue(row, StoredValue(row)));
        }
        if (!ValidateValue(row, *v, ui))
          return fail(static_cast<int>(r), ShowValue(row, StoredValue(row)));
        break;
      }
    }
  }
  const auto& gen = m_Label.Ctx().Gen();
  if (gen.m_Transient == 0 && Kind() == labelmodel::kKindFieldTitle) {
    const CPropValue* title = m_Field.GetFieldTitle();
    const labelmodel::CFontValue* font = m_Field.GetFontValue();
    // Asks only when the font has no lower case and upper-casing would really change the title.
    // Answering no keeps the dialog open without pointing to a row.
    if (title && font && !font->m_LowerCase) {
      std::string upper = title->m_Meaning;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper != title->m_Meaning && !ui.Ask(kMsgNoLowerCase, EditText(kMsgNoLowerCase)))
        return fail(-1, {});
    }
  }
  // Tested after the header's print ID has been stored, so the question concerns the ID just
  // chosen.
  if (labelmodel::IsStaticItemKind(Kind()) && m_Field.m_PrintID == 0 &&
      !ui.Ask(kMsgLinkDisables, EditText(kMsgLinkDisables)))
    return fail(-1, {});
  out.ok = true;
  return out;
}

void PropertyEditorModel::ReplaceFieldTitles(std::vector<std::string> texts,
                                             std::vector<uint16_t> attrs, PropertyEditorUi& ui) {
  m_Label.RemoveFieldTitles();
  // Gives every title exactly one attribute, padding with 0 or cutting the surplus. It must come
  // before the move below, which takes the titles out of texts.
  attrs.resize(texts.size(), 0);
  m_Label.m_FieldTitles = std::move(texts);
  m_Label.m_FieldTitleAttrs = std::move(attrs);
  m_Label.BuildFieldTitleMap();
  // The own map is built from the label's titles and the lists are filled from that map, so the
  // order is label, map, lists. Only the lists' entries are renewed; the rows and stored values
  // stay.
  if (m_OwnTitles) BuildOwnTitleMap();
  for (auto& row : m_Rows)
    if (row.kind == RowKind::Combo && row.code == labelmodel::kPropTextTableId) FillValueCombo(row);
  // This only warns: the new titles stay in the label even when the data is too large.
  if (m_Label.GetScaleDataSize() > 2048) ui.Message(kMsgDataTooBig, EditText(kMsgDataTooBig));
}

// The caller owns the new field. It starts as a copy of the working field, so values accepted on
// this page carry over to the next one.
std::unique_ptr<CPrintObj> PropertyEditorModel::MakeNextPageField(PropertyEditorUi& ui) {
  auto f = m_Label.CreatePrintObj(m_Unit.m_Code, m_Pid ? m_Pid->m_Code : m_Field.m_PrintID, m_Doc,
                                  nullptr, nullptr);
  if (!f) {
    ui.Message(kMsgInternal, EditText(kMsgInternal));
    return nullptr;
  }
  f->Copy(m_Field);
  return f;
}

}  // namespace labeleditor
