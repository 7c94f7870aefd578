/*
 * Converts between what the label dialogs show or accept and what the label model stores: sizes in
 * dots, hex codes, field titles, unit types and disabled fields. Entry runs from text through
 * parsing and a range check to storage, and display runs the other way. The models work on
 * references to the caller's label, properties or title lists, so an accepted change takes effect
 * there at once, with no commit step. The disabled-field model also keeps raw pointers into the
 * label's field list and has to rebuild its rows whenever that list changes.
 */
#include "labeleditor/LabelDialogModels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "framework/IntegerText.h"
#include "labeleditor/EditTexts.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labeleditor {

using labelmodel::CItemType;
using labelmodel::CPrintID;
using labelmodel::CPrintObj;

namespace {
// Beyond any label size: a typed value this large stays out of range.
constexpr int64_t kBig = int64_t{1} << 40;
}  // namespace

// ---------------------------------------------------------------- mm entry

std::optional<int64_t> MmTextToDots(const std::string& text, double mmPerDot) {
  // Only digits, blanks, '-' and '.' are accepted; the number is what they
  // read as from the start: an optional sign, digits, an optional fraction,
  // up to the first character that does not continue it. Nothing to read
  // (an empty field) is 0, which the bitmap sizes use for "as the label".
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '.')
      return std::nullopt;
  // Blanks are dropped before reading, so "1 2.5" counts as 12.5 and a blank after the sign does
  // no harm.
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  size_t i = 0;
  bool neg = false;
  // The sign is only remembered here and applied to the finished dot count, so rounding works on
  // the magnitude. With 0.5 mm per dot "-1.25" gives 2.5 dots, floor(3.0) = 3, and the result is
  // -3.
  if (i < s.size() && s[i] == '-') neg = true, ++i;
  double mm = 0;
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    // The cap keeps a very long run of digits from growing to infinity. Even capped, the value
    // stays far above kBig at ordinary dot sizes and so remains out of range.
    mm = std::min(mm * 10 + (s[i] - '0'), 1e15);
    digits = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      mm += (s[i] - '0') * scale;
      scale /= 10;
      digits = true;
      ++i;
    }
  }
  (void)digits;
  // A dot size of zero or less cannot be divided by; Enter reports this case with the same message
  // as text that is not a number.
  if (mmPerDot <= 0) return std::nullopt;
  // Half away from zero; the tiny bias absorbs the binary error of values
  // such as 0.5 / 0.1.
  const double dots = std::floor(mm / mmPerDot + 0.5 + 1e-9);
  // The comparison comes before the cast because converting a double that int64_t cannot hold is
  // undefined.
  const int64_t v = dots >= static_cast<double>(kBig) ? kBig : static_cast<int64_t>(dots);
  return neg ? -v : v;
}

// Truncates to whole tenths instead of rounding; the small bias keeps a product just under a whole
// tenth from losing it. The sign goes into the format because the digits come from the absolute
// value: -15 dots at 0.1 mm are 15 tenths, shown as "-1.5".
std::string DotsToMmText(int64_t dots, double mmPerDot) {
  const int64_t tenths = static_cast<int64_t>(std::llabs(dots) * mmPerDot * 10 + 1e-6);
  char buf[48];
  std::snprintf(buf, sizeof buf, dots < 0 ? "-%lld.%01lld" : "%lld.%01lld",
                static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10));
  return buf;
}

// Works like DotsToMmText but in hundredths: 5 dots at 0.125 mm are 0.625 mm, 62 hundredths, shown
// as "0.62".
std::string DotsToMm2(int64_t dots, double mmPerDot) {
  const int64_t h = static_cast<int64_t>(dots * mmPerDot * 100 + 1e-6);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(h / 100),
                static_cast<long long>(h % 100));
  return buf;
}

// ---------------------------------------------------------------- label properties

LabelPropertiesModel::LabelPropertiesModel(const labelmodel::CGenSetup& gen,
                                           labelmodel::LabelProperties& props)
    : m_Gen(gen), m_Props(props) {}

// Brings stored sizes into the range that Enter accepts before they are shown. The lower bound is
// applied last, so 5 wins even if the configured maximum is smaller. Background sizes and offsets
// are left as they are.
void LabelPropertiesModel::Open() {
  m_Props.height = static_cast<int32_t>(
      std::max<int64_t>(5, std::min<int64_t>(m_Props.height, m_Gen.m_MaxLabelHeight)));
  m_Props.width = static_cast<int32_t>(
      std::max<int64_t>(5, std::min<int64_t>(m_Props.width, m_Gen.m_MaxLabelWidth)));
}

// Vertical dimensions use the Y dot size and all others the X one. Show and Enter both go through
// here, so a value is displayed and read back on the same scale.
double LabelPropertiesModel::DotSize(LabelDim d) const {
  switch (d) {
    case LabelDim::Height:
    case LabelDim::BgHeight:
    case LabelDim::BgOffsetV: return m_Gen.m_DotSizeY;
    default: return m_Gen.m_DotSizeX;
  }
}

// The single mapping from a dimension to its stored field, shared by reading and writing. A new
// LabelDim value needs its own case, since the default returns the horizontal background offset.
int32_t& LabelPropertiesModel::Ref(LabelDim d) {
  switch (d) {
    case LabelDim::Height: return m_Props.height;
    case LabelDim::Width: return m_Props.width;
    case LabelDim::BgHeight: return m_Props.bgHeight;
    case LabelDim::BgWidth: return m_Props.bgWidth;
    case LabelDim::BgOffsetV: return m_Props.bgOffsetY;
    default: return m_Props.bgOffsetX;
  }
}

int64_t LabelPropertiesModel::Value(LabelDim d) const {
  // The cast lets the const reader share Ref's switch; the value is only read through it.
  return const_cast<LabelPropertiesModel*>(this)->Ref(d);
}

std::string LabelPropertiesModel::Show(LabelDim d) const { return DotsToMmText(Value(d), DotSize(d)); }

int64_t LabelPropertiesModel::Min(LabelDim d) const {
  if (d == LabelDim::Height || d == LabelDim::Width) return 5;
  // The background dimensions have no limit of their own. The int32_t bounds only make sure that
  // the narrowing cast in Enter loses nothing.
  return std::numeric_limits<int32_t>::min();
}

int64_t LabelPropertiesModel::Max(LabelDim d) const {
  if (d == LabelDim::Height) return m_Gen.m_MaxLabelHeight;
  if (d == LabelDim::Width) return m_Gen.m_MaxLabelWidth;
  return std::numeric_limits<int32_t>::max();
}

// Parses, checks the range and only then stores, so a refused text leaves the old value in place.
// Text that cannot be read and text out of range give different message ids.
LabelPropertiesModel::Check LabelPropertiesModel::Enter(LabelDim d, const std::string& text) {
  const auto v = MmTextToDots(text, DotSize(d));
  if (!v) return {false, kMsgNonNumeric, EditText(kMsgNonNumeric)};
  if (*v < Min(d) || *v > Max(d)) {
    std::string msg = EditText(kMsgOutOfRange) + ": Min = " + DotsToMm2(Min(d), DotSize(d)) +
                      ", Max = " + DotsToMm2(Max(d), DotSize(d));
    // For the background dimensions the limits are merely those of int32_t and would tell the user
    // nothing, so the message goes without them.
    if (d != LabelDim::Height && d != LabelDim::Width) msg = EditText(kMsgOutOfRange);
    return {false, kMsgOutOfRange, msg};
  }
  Ref(d) = static_cast<int32_t>(*v);
  return {};
}

LabelPropertiesModel::OkResult LabelPropertiesModel::OnOK(const std::string (&texts)[6],
                                                          const std::string& countText) {
  OkResult r;
  for (int i = 0; i < 6; ++i) {
    // The index is cast to LabelDim, so the texts must come in the order of that enum. Enter
    // stores each value as it passes: if field 3 fails, fields 0 to 2 already hold their new
    // values.
    r.check = Enter(static_cast<LabelDim>(i), texts[i]);
    if (!r.check.ok) {
      r.failedField = i;
      return r;
    }
  }
  // The count text is only checked, never stored. The test for empty is needed because all_of is
  // true for an empty range.
  const bool digits = !countText.empty() &&
                      std::all_of(countText.begin(), countText.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (!digits) {
    r.failedField = 6;
    r.check = {false, kMsgNonNumeric, EditText(kMsgNonNumeric)};
    return r;
  }
  r.ok = true;
  return r;
}

// ---------------------------------------------------------------- general parameters

const ScaleModelEntry kScaleModels[8] = {
    {"ZentaQZ/KV-620(QZ)", 6}, {"Zenta", 7},           {"Ruvo/Pelk-81/Tarrow-81", 9}, {"KV-620", 10},
    {"Dunmere-96/Corvin-Ruvo", 13}, {"Lisk-67 alpha", 11}, {"Mabry-84 (China)", 14},  {"Mabry-84", 15},
};

int ModelIndexOfCode(uint16_t code) { return labelmodel::CGenSetup::ModelListIndex(code); }

uint16_t CodeOfModelIndex(int index, uint16_t oldCode) {
  return index >= 0 && index < 8 ? labelmodel::CGenSetup::ModelFromListIndex(index) : oldCode;
}

std::optional<uint32_t> ParseHexField(const std::string& text) {
  // Blanks before, then one to eight hex digits and nothing else.
  const framework::ScannedInteger n = framework::ScanInteger(text, {.blanks = " ", .base = 16});
  // The scan has to reach the end of the text, so "1G" is refused. Eight hex digits are 32 bits,
  // which is what the result can hold.
  if (!n.Found() || n.end != text.size() || n.digits > 8) return std::nullopt;
  return n.As<uint32_t>();
}

// ---------------------------------------------------------------- field titles

namespace {
constexpr char kMark[] = "\x81\xC0";
constexpr char kEscapeShown[] = "&e-Pre;";
// Must equal the length of kEscapeShown without its terminating zero, because EncodeMarks compares
// and skips this many characters.
constexpr size_t kEscapeLen = 7;
}  // namespace

FieldTitleListModel::FieldTitleListModel(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                                         std::vector<uint16_t>& attrs)
    : m_Ctx(ctx), m_Texts(texts), m_Attrs(attrs) {
  // Attributes run parallel to the texts: missing ones are added as 0 and surplus ones dropped.
  // Store and Delete rely on this and change both lists together.
  m_Attrs.resize(m_Texts.size(), 0);
}

bool FieldTitleListModel::UsesMarks(uint16_t attr) const {
  return m_Ctx.Gen().m_ModelCode == 13 && attr == 15;
}

// Replaces the visible escape, in any letter case, by the two stored mark bytes and copies
// everything else. "A&E-PRE;B" becomes A, the mark and B, four bytes in all.
std::string FieldTitleListModel::EncodeMarks(const std::string& typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    if (typed.size() - i >= kEscapeLen) {
      bool same = true;
      for (size_t k = 0; k < kEscapeLen && same; ++k)
        same = std::tolower(static_cast<unsigned char>(typed[i + k])) ==
               std::tolower(static_cast<unsigned char>(kEscapeShown[k]));
      if (same) {
        out += kMark;
        i += kEscapeLen;
        continue;
      }
    }
    out += typed[i++];
  }
  return out;
}

std::string FieldTitleListModel::ShowMarks(const std::string& stored) {
  std::string out;
  for (size_t i = 0; i < stored.size();) {
    // Only the complete pair counts as a mark; a lone first byte, also at the end of the text, is
    // copied unchanged.
    if (i + 1 < stored.size() && stored[i] == kMark[0] && stored[i + 1] == kMark[1]) {
      out += kEscapeShown;
      i += 2;
    } else {
      out += stored[i++];
    }
  }
  return out;
}

std::string FieldTitleListModel::RowText(size_t i) const {
  if (i >= m_Texts.size()) return {};
  return UsesMarks(m_Attrs[i]) ? ShowMarks(m_Texts[i]) : m_Texts[i];
}

// Picks the attribute offered for a new title: 6 for scale type 108, otherwise the default of
// property 1, and 3 if the definition has no such property.
uint16_t FieldTitleListModel::NewAttribute() const {
  if (m_Ctx.Gen().m_ScaleType == 108) return 6;
  if (const auto* p = m_Ctx.Definition().FindPropertyByCode(1)) return p->m_Default;
  return 3;
}

bool FieldTitleListModel::Store(size_t i, uint16_t attr, const std::string& typed) {
  if (i > m_Texts.size()) return false;
  // An index equal to the count appends an empty title first, so the assignments below serve both
  // new and existing titles.
  if (i == m_Texts.size()) {
    if (!CanAdd()) return false;
    m_Texts.emplace_back();
    m_Attrs.push_back(0);
  }
  m_Attrs[i] = attr;
  m_Texts[i] = UsesMarks(attr) ? EncodeMarks(typed) : typed;
  return true;
}

// An index past the end returns false with message untouched, while a title that is not the last
// sets it. Removing only from the end keeps the positions of the remaining titles.
bool FieldTitleListModel::Delete(size_t i, std::string& message) {
  if (i >= m_Texts.size()) return false;
  if (i + 1 != m_Texts.size()) {
    message = EditText(kMsgDeleteLastTitle);
    return false;
  }
  m_Texts.pop_back();
  m_Attrs.pop_back();
  return true;
}

// ---------------------------------------------------------------- unit types

std::vector<const CItemType*> UnitTypeCandidates(const labelmodel::CLabDef& def, bool datesOnly) {
  std::vector<const CItemType*> out;
  if (datesOnly) {
    def.m_ItemTypes.ForEach([&](uint16_t, const CItemType& t) {
      if (t.m_Kind == labelmodel::kKindDate || t.m_Kind == labelmodel::kKindDateJulian) out.push_back(&t);
    });
    return out;
  }
  // Collects the unit types that print IDs refer to; repeats do no harm, as the list is only
  // searched.
  std::vector<uint16_t> used;
  def.m_PrintIDs.ForEach([&](uint16_t, const CPrintID& p) { used.push_back(p.m_UnitType); });
  def.m_ItemTypes.ForEach([&](uint16_t, const CItemType& t) {
    if (t.m_Code == 0) return;
    if (labelmodel::IsStaticItemKind(t.m_Kind) || std::find(used.begin(), used.end(), t.m_Code) != used.end())
      out.push_back(&t);
  });
  std::sort(out.begin(), out.end(), [](const CItemType* a, const CItemType* b) { return a->m_Code < b->m_Code; });
  return out;
}

std::string UnitTypeEntry(const CItemType& t) { return t.m_Name.substr(0, 20); }

// ---------------------------------------------------------------- disabled fields

DisabledFieldsModel::DisabledFieldsModel(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc)
    : m_Label(label), m_Doc(doc) {
  Fill();
}

// Rebuilds both lists in step, so a row number selects a line and its field alike. A field counts
// as disabled when its m_PrintID is 0. A full line reads like "Name - Short (X=10, Y=20)"; the
// parts that cannot be found are left out.
void DisabledFieldsModel::Fill() {
  m_Rows.clear();
  m_Lines.clear();
  const auto& def = m_Label.Ctx().Definition();
  for (auto& f : m_Label.m_PrintObjs) {
    if (f->m_PrintID != 0) continue;
    std::string line;
    if (const CItemType* t = def.FindItemType(f->m_UnitType)) {
      line = t->m_Name;
      if (f->m_SavedPrintID != 0)
        if (const CPrintID* p = def.FindPrintID(f->m_SavedPrintID)) line += " - " + p->m_ShortName;
      uint16_t xid = 0, yid = 0;
      const uint16_t x = f->GetPropValue(labelmodel::kPropXPosition, &xid);
      const uint16_t y = f->GetPropValue(labelmodel::kPropYPosition, &yid);
      if (x != 0xFFFF && y != 0xFFFF) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " (X=%d, Y=%d)", x, y);
        line += buf;
      }
    } else {
      line = "Unknown";
    }
    m_Rows.push_back(f.get());
    m_Lines.push_back(line);
  }
}

CPrintObj* DisabledFieldsModel::FieldAt(size_t row) const {
  return row < m_Rows.size() ? m_Rows[row] : nullptr;
}

void DisabledFieldsModel::Delete(size_t row) {
  CPrintObj* f = FieldAt(row);
  if (!f) return;
  m_Label.RemovePrintObj(f);
  m_Changed = true;
  // The removed field's pointer still stands in m_Rows, so the rows are rebuilt before anything
  // can use it.
  Fill();
}

// Builds an enabled replacement for the disabled field, lets the user edit it in place and keeps
// it only if the editor accepts. The unit type is the field's own or, if the definition lacks it,
// one the user chooses.
bool DisabledFieldsModel::Edit(size_t row, labelmodel::LabelUi& ui) {
  CPrintObj* f = FieldAt(row);
  if (!f) return false;
  const auto& def = m_Label.Ctx().Definition();
  const CItemType* unit = f->m_UnitType ? def.FindItemType(f->m_UnitType) : nullptr;
  if (!unit) {
    const auto chosen = ui.SelectUnitTypeFrom(UnitTypeCandidates(def, false), f->m_ScaleUnit);
    if (!chosen) return false;
    unit = def.FindItemType(*chosen);
    if (!unit) {
      ui.Message(EditText(kMsgInternal));
      return false;
    }
  }
  uint16_t pidCode = 0, unitCode = unit->m_Code;
  const CPrintID* saved = f->m_SavedPrintID ? def.FindPrintID(f->m_SavedPrintID) : nullptr;
  // The print ID held before disabling is reused if it still fits the unit type, or if the unit
  // type is of a static kind; otherwise the user has to choose one.
  if (saved && (saved->m_UnitType == unit->m_Code || labelmodel::IsStaticItemKind(unit->m_Kind))) {
    pidCode = saved->m_Code;
  } else {
    uint16_t chosenUnit = unit->m_Code;
    // The unit type's kind asks for print IDs of a compatible kind.
    if (!m_Label.ChoosePrintId(unit->m_Kind, pidCode, chosenUnit, ui)) return false;
  }
  auto n = m_Label.CreatePrintObj(unitCode, pidCode, m_Doc, nullptr, nullptr);
  if (!n) {
    ui.Message(EditText(kMsgInternal));
    return false;
  }
  n->Copy(*f);
  // Set after Copy so that the codes determined above hold whatever was taken over from the
  // disabled field, whose m_PrintID is 0.
  n->m_PrintID = n->m_SavedPrintID = pidCode;
  n->m_UnitType = unitCode;
  n->m_ScaleUnit = f->m_ScaleUnit;
  const size_t count = unit->m_PropIDs.size();
  const size_t had = n->m_Values.size();
  // Values run parallel to the unit type's property list. With 3 copied values and 5 properties,
  // entries 3 and 4 get the property defaults, or 0 for an unknown property; surplus values are
  // cut off.
  n->m_Values.resize(count);
  for (size_t i = had; i < count; ++i) {
    const auto* p = def.FindProperty(unit->m_PropIDs[i]);
    n->m_Values[i] = p ? p->m_Default : 0;
  }
  if (n->GetPropValue(labelmodel::kPropXPosition) == 9999) n->SetPropValue(labelmodel::kPropXPosition, 0);
  m_Label.UpdateObjectRect(*n);
  // The editor runs on the new field while it stands in the disabled one's
  // place; Cancel puts the disabled field back.
  auto& objs = m_Label.m_PrintObjs;
  auto it = std::find_if(objs.begin(), objs.end(), [&](const auto& p) { return p.get() == f; });
  if (it == objs.end()) return false;
  // The disabled field stays alive in old while the editor runs, so it can be put back; on success
  // it is destroyed when this method returns.
  std::unique_ptr<CPrintObj> old = std::move(*it);
  *it = std::move(n);
  if (!m_Label.EditPrintObj(**it, m_Doc, ui)) {
    *it = std::move(old);
    return false;
  }
  m_Changed = true;
  Fill();
  return true;
}

}  // namespace labeleditor
