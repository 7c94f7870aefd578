/*
 * Describes a type of label field by its kind, its property ids and its own special values, and
 * supplies names and prompts for each kind. The ids are mere references, which
 * HasPositionProperties resolves through the map it is given, while m_Special owns its values.
 * Loading replaces that map and Copy rebuilds it with new objects. The tables are indexed by kind
 * number.
 */
#include "labelmodel/ItemType.h"

#include <array>

#include "labelmodel/LabProp.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

namespace {

// Entries must stay in kind order. An entry left out when kItemKindCount grows would leave a null
// pointer at the end. The display names differ in places: kind 9 is "Date (Julian)" here but "Date
// (NZ)" there.
constexpr std::array<const char*, kItemKindCount> kKindNames = {
    "Field Title", "Variable Text", "Numeric",       "Line/Box",    "Logo",
    "Bar Code",    "Graph",         "Date",          "Date (USA)",  "Date (Julian)",
    "Date (Aust)", "Time",          "Register Code", "User-Defined"};

constexpr std::array<const char*, kItemKindCount> kDisplayNames = {
    "Field Title", "Text Field", "Numeric",   "Line/Box",    "Logo", "Bar Code", "Graph",
    "Date",        "Date (USA)", "Date (NZ)", "Date (Aust)", "Time", "Reg Code", "Other"};

struct Prompt {
  uint32_t id;
  const char* text;
};
// The ids do not follow the kind numbers, and kinds 7 to 10 share 32798, so an id cannot be turned
// back into one date kind.
constexpr std::array<Prompt, kItemKindCount> kPrompts = {{
    {32791, "Insert field title from the standard text table"},
    {32792, "Insert a text field (product name, etc.)"},
    {32793, "Insert a numeric field"},
    {32794, "Insert a line or box"},
    {32795, "Insert a logo image (bitmap)"},
    {32796, "Insert a bar code field"},
    {32802, "Insert a bar graph"},
    {32798, "Insert a date field"},
    {32798, "Insert a date field"},
    {32798, "Insert a date field"},
    {32798, "Insert a date field"},
    {32799, "Insert a time field"},
    {32801, "Insert a register code field"},
    {32803, "Insert a user-defined field"},
}};
constexpr Prompt kOtherPrompt = {0, "Insert a field"};  // no string of its own

}  // namespace

void CItemType::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Name);
    ar.WriteWord(m_Code);
    ar.WriteWord(0);
    ar.WriteWord(m_Kind);
    if (!ArchiveIsExportForm(ar)) {
      ar.WriteWordArray(m_PropIDs);
      ar.WriteMap(m_Special);
      return;
    }
    ar.WriteWord(static_cast<uint16_t>(m_PropIDs.size()));
    for (uint16_t id : m_PropIDs) ar.WriteWord(id);
    ar.WriteWord(static_cast<uint16_t>(m_Special.size()));
    // The qualified call bypasses the virtual one, so only the base part of a value is written,
    // and its key is left out.
    m_Special.ForEach([&](uint16_t, CPropValue& v) { v.CPropValue::Serialize(ar); });
    return;
  }
  m_Name = ar.ReadString();
  m_Code = ar.ReadWord();
  (void)ar.ReadWord();
  m_Kind = ar.ReadWord();
  m_PropIDs = ar.ReadWordArray();
  // The map is read into a local first, so m_Special is replaced only once the whole map has been
  // read.
  framework::WordToObMap<CPropValue> special;
  ar.ReadMap(special);
  m_Special = std::move(special);
}

void CItemType::Copy(const CItemType& src) {
  // Without this check, copying an object onto itself would empty m_Special before it is read.
  if (&src == this) return;
  m_Name = src.m_Name;
  m_Kind = src.m_Kind;
  m_Code = src.m_Code;
  m_Special.RemoveAll();
  src.m_Special.ForEach([&](uint16_t key, CPropValue& v) {
    auto copy = std::make_unique<CPropValue>();
    copy->CPropValue::Copy(v);
    m_Special.SetAt(key, std::move(copy));
  });
  m_PropIDs = src.m_PropIDs;
}

bool CItemType::HasPositionProperties(const framework::WordToObMap<CLabProp>& props) const {
  bool x = false, y = false;
  // Ids missing from the map are skipped; the two positions may come in either order.
  for (uint16_t id : m_PropIDs) {
    const CLabProp* p = props.Lookup(id);
    if (!p) continue;
    x = x || p->m_PropCode == kPropXPosition;
    y = y || p->m_PropCode == kPropYPosition;
  }
  return x && y;
}

bool CItemType::IsNumericKind() const {
  switch (m_Kind) {
    case kKindNumeric:
    case kKindDate:
    case kKindDateUsa:
    case kKindDateAust:
    case kKindTime:
      return true;
    default:
      return false;
  }
}

const char* CItemType::GetKindName(int kind) {
  // Unlike GetInsertPrompt, which falls back to a general text, this gives null for a kind out of
  // range, so test the result before making a string of it.
  if (kind < 0 || kind >= kItemKindCount) return nullptr;
  return kKindNames[static_cast<size_t>(kind)];
}

const char* CItemType::GetDisplayName(int kind) {
  if (kind < 0 || kind >= kItemKindCount) return nullptr;
  return kDisplayNames[static_cast<size_t>(kind)];
}

std::string GetInsertPrompt(int kind) {
  if (kind < 0 || kind >= kItemKindCount) return kOtherPrompt.text;
  return kPrompts[static_cast<size_t>(kind)].text;
}

uint32_t GetInsertPromptId(int kind) {
  if (kind < 0 || kind >= kItemKindCount) return kOtherPrompt.id;
  return kPrompts[static_cast<size_t>(kind)].id;
}

}  // namespace labelmodel
