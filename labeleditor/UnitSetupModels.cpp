/*
 * Applies the editing rules for unit properties, their values, unit types and print IDs, which
 * live in maps keyed by a 16-bit number. That number is also stored in the object, and the two
 * must stay equal, so a change of number moves the object to another key. The links are numbers
 * too: a print ID holds a unit type's code, and a unit type holds a list of property IDs. Deleting
 * a property or unit type is refused while such a link to it exists. Edits are made on a copy that
 * ApplyEdit takes over.
 */
#include "labeleditor/UnitSetupModels.h"

#include <algorithm>
#include <cstdio>

#include "labeleditor/EditTexts.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/PropertyCodes.h"

namespace labeleditor {

namespace {
// The pointers returned still belong to the map and are good only while their entries stay in it.
// Equal keys keep the order in which ForEach gave them.
template <class T, class Key>
std::vector<T*> SortedBy(const framework::WordToObMap<T>& map, Key key) {
  std::vector<T*> out;
  map.ForEach([&](uint16_t, T& v) { out.push_back(&v); });
  std::stable_sort(out.begin(), out.end(), [&](const T* a, const T* b) { return key(*a) < key(*b); });
  return out;
}
}  // namespace

// An unknown name gives 0, which is also the index of the first code, so the result does not tell
// the two apart.
uint16_t PropertyTypeIndex(const std::string& name) {
  for (int i = 0; i < labelmodel::kPropertyCodeCount; ++i)
    if (const char* n = labelmodel::GetPropertyCodeName(i); n && name == n) return static_cast<uint16_t>(i);
  return 0;
}

std::string PropertyTypeName(uint16_t code) {
  const char* n = labelmodel::GetPropertyCodeName(code);
  return n ? n : std::string();
}

// ---------------------------------------------------------------- unit properties

std::vector<CLabProp*> UnitPropertiesModel::Sorted() const {
  // Sorted by type first, then by ID within a type.
  return SortedBy(m_Props, [](const CLabProp& p) { return std::pair(p.m_PropCode, p.m_PropID); });
}

uint16_t UnitPropertiesModel::LowestFreeId() const {
  // The counter is wider than an ID so that the loop can end: 16 bits would wrap to 0 after
  // 0xFFFF. With IDs 1, 2 and 4 taken the result is 3; 0 is never given out and means that none is
  // free.
  for (uint32_t id = 1; id <= 0xFFFF; ++id)
    if (!m_Props.Lookup(static_cast<uint16_t>(id))) return static_cast<uint16_t>(id);
  return 0;
}

bool UnitPropertiesModel::IsUsedByUnitType(uint16_t id) const {
  bool used = false;
  m_Units.ForEach([&](uint16_t, const CItemType& t) {
    used = used || std::find(t.m_PropIDs.begin(), t.m_PropIDs.end(), id) != t.m_PropIDs.end();
  });
  return used;
}

namespace {
void TakeTypeAndLimits(CLabProp& p, const std::string& typeName, bool bcd) {
  p.m_PropCode = PropertyTypeIndex(typeName);
  p.m_BcdFlag = bcd ? 1 : 0;
  // Limits entered the wrong way round are exchanged: minimum 10 and maximum 5 become 5 and 10.
  if (p.m_Max < p.m_Min) std::swap(p.m_Max, p.m_Min);
}
}  // namespace

// Null when the name is empty or no ID is free; the property passed in is then destroyed, as this
// function owns it.
CLabProp* UnitPropertiesModel::Add(std::unique_ptr<CLabProp> p, const std::string& typeName, bool bcd) {
  if (!p || p->m_Name.empty()) return nullptr;
  const uint16_t id = LowestFreeId();
  if (id == 0) return nullptr;
  TakeTypeAndLimits(*p, typeName, bcd);
  p->m_PropID = id;
  CLabProp* raw = p.get();
  m_Props.SetAt(id, std::move(p));
  return raw;
}

bool UnitPropertiesModel::ApplyEdit(CLabProp& target, CLabProp& copy, const std::string& typeName, bool bcd) {
  if (copy.m_Name.empty()) return false;
  // Kept aside and put back after Copy, since the map key and the unit types' lists go by this ID,
  // whatever the copy holds.
  const uint16_t id = target.m_PropID;
  target.Copy(copy);
  target.m_PropID = id;
  TakeTypeAndLimits(target, typeName, bcd);
  return true;
}

// False with messageId 0 means that there was no such property; a refusal because of use sets the
// message.
bool UnitPropertiesModel::Delete(uint16_t id, uint32_t& messageId) {
  messageId = 0;
  if (IsUsedByUnitType(id)) {
    messageId = kMsgPropertyUsed;
    return false;
  }
  return m_Props.RemoveKey(id) != nullptr;
}

// ---------------------------------------------------------------- one property

std::vector<const CPropValue*> UnitPropertyDefModel::SortedValues() const {
  std::vector<const CPropValue*> out;
  for (CPropValue* v : SortedBy(m_Prop.m_Values, [](const CPropValue& v) { return v.m_Value; })) out.push_back(v);
  return out;
}

std::vector<std::string> UnitPropertyDefModel::Lines() const {
  std::vector<std::string> out;
  for (const CPropValue* v : SortedValues()) out.push_back(v->GetListText(m_Prop.m_Default));
  return out;
}

bool UnitPropertyDefModel::CanLoadFromFile() const {
  return m_Prop.m_PropCode == labelmodel::kPropImageId || m_Prop.m_PropCode == labelmodel::kPropTextTableId;
}

void UnitPropertyDefModel::ChangeType(uint16_t code) {
  const bool wasImage = m_Prop.m_PropCode == labelmodel::kPropImageId;
  const bool isImage = code == labelmodel::kPropImageId;
  // Values are dropped only when the type changes to or from Image ID, whose values carry bitmaps;
  // between two other types they are kept.
  if (wasImage != isImage) m_Prop.RemoveAllValues();
  m_Prop.m_PropCode = code;
}

bool UnitPropertyDefModel::StoreValue(std::optional<uint16_t> oldNumber, std::unique_ptr<CPropValue> value) {
  if (!value || value->m_Meaning.empty()) return false;
  const uint16_t number = value->m_Value;
  // oldNumber is empty for a new value. Changing value 3 to number 5 removes 3 and replaces a 5
  // that was there.
  if (oldNumber && *oldNumber != number) m_Prop.m_Values.RemoveKey(*oldNumber);
  // Numbers stay unique: a value of the same number is replaced.
  m_Prop.m_Values.SetAt(number, std::move(value));
  return true;
}

// ---------------------------------------------------------------- unit types

const char* const kUnitKindNames[14] = {
    "Field Title", "Variable Text", "Numeric",     "Line/Box",      "Logo",         "Bar Code", "Graph",
    "Date",        "Date (USA)",    "Date (Julian)", "Date (Aust)", "Time",         "Register Code", "User-Defined",
};
const char* const kSpecialMeaningNames[6] = {"None",         "Product Name",  "Store Name",
                                             "POP Messages", "Decimal Field", "Message/Coupon"};

uint16_t KindIndex(const std::string& name) {
  for (uint16_t i = 0; i < 14; ++i)
    if (name == kUnitKindNames[i]) return i;
  // An unknown name counts as the last kind, "User-Defined".
  return 13;
}

std::vector<CItemType*> UnitTypesModel::Sorted() const {
  return SortedBy(m_Units, [](const CItemType& t) { return t.m_Code; });
}

bool UnitTypesModel::IsCodeUsedByPrintId(uint16_t code) const {
  bool used = false;
  m_Pids.ForEach([&](uint16_t, const CPrintID& p) { used = used || p.m_UnitType == code; });
  return used;
}

CItemType* UnitTypesModel::Add(std::unique_ptr<CItemType> t, const std::string& kindName, uint16_t code) {
  if (!t || t->m_Name.empty()) return nullptr;
  t->m_Kind = KindIndex(kindName);
  t->m_Code = code;
  // A code already in use is overwritten in place: the existing object stays in the map, so
  // pointers to it remain good, and t is destroyed.
  if (CItemType* existing = m_Units.Lookup(code)) {
    existing->Copy(*t);
    existing->m_PropIDs = t->m_PropIDs;
    return existing;
  }
  CItemType* raw = t.get();
  m_Units.SetAt(code, std::move(t));
  return raw;
}

CItemType* UnitTypesModel::ApplyEdit(CItemType& selected, const CItemType& copy, const std::string& kindName,
                                     uint16_t code) {
  if (copy.m_Name.empty()) return nullptr;
  // Read before take runs, which overwrites m_Code.
  const uint16_t oldCode = selected.m_Code;
  auto take = [&](CItemType& into) {
    into.Copy(copy);
    into.m_PropIDs = copy.m_PropIDs;
    into.m_Kind = KindIndex(kindName);
    into.m_Code = code;
  };
  if (code == oldCode) {
    take(selected);
    return &selected;
  }
  // The object itself moves to the new key, so pointers to it stay good. Null here means that the
  // map had nothing under the old code, and nothing has been changed.
  std::unique_ptr<CItemType> moved = m_Units.RemoveKey(oldCode);
  if (!moved) return nullptr;
  m_Units.RemoveKey(code);  // a unit type already holding the new code goes
  take(*moved);
  CItemType* raw = moved.get();
  m_Units.SetAt(code, std::move(moved));
  return raw;
}

bool UnitTypesModel::Delete(uint16_t code, uint32_t& messageId) {
  messageId = 0;
  if (IsCodeUsedByPrintId(code)) {
    messageId = kMsgUnitTypeUsed;
    return false;
  }
  return m_Units.RemoveKey(code) != nullptr;
}

// ---------------------------------------------------------------- one unit type

int UnitTypeDefModel::Width(const CLabProp& p) const { return labelmodel::GetPropertyValueWidth(p.m_PropCode, m_Gen); }

std::vector<const CLabProp*> UnitTypeDefModel::Used() const {
  std::vector<const CLabProp*> out;
  // Keeps the order of the unit type's list; an ID without a property is passed over and so adds
  // nothing to Budget.
  for (uint16_t id : m_Type.m_PropIDs)
    if (const CLabProp* p = m_Props.Lookup(id)) out.push_back(p);
  return out;
}

std::vector<const CLabProp*> UnitTypeDefModel::Available() const {
  std::vector<const CLabProp*> out;
  for (CLabProp* p : SortedBy(m_Props, [](const CLabProp& p) { return p.m_PropID; }))
    if (std::find(m_Type.m_PropIDs.begin(), m_Type.m_PropIDs.end(), p->m_PropID) == m_Type.m_PropIDs.end())
      out.push_back(p);
  return out;
}

int UnitTypeDefModel::Budget() const {
  int sum = 0;
  for (const CLabProp* p : Used()) sum += Width(*p);
  return sum;
}

// Tells only that some room is left; whether a given property fits is decided in AddProperties.
bool UnitTypeDefModel::CanAdd() const { return Budget() < m_Gen.m_FieldPacketSize; }

void UnitTypeDefModel::AddProperties(const std::vector<uint16_t>& ids) {
  int budget = Budget();
  for (uint16_t id : ids) {
    const CLabProp* p = m_Props.Lookup(id);
    if (!p) continue;
    // Passes over this one but goes on, as a narrower one may still fit. With a packet size of 10
    // and 7 in use, widths 4 and 2 give: 4 skipped (11), 2 added (9).
    if (budget + Width(*p) > m_Gen.m_FieldPacketSize) continue;
    m_Type.m_PropIDs.push_back(id);
    budget += Width(*p);
  }
}

void UnitTypeDefModel::RemoveProperties(const std::vector<uint16_t>& ids) {
  for (uint16_t id : ids) {
    auto it = std::find(m_Type.m_PropIDs.begin(), m_Type.m_PropIDs.end(), id);
    if (it != m_Type.m_PropIDs.end()) m_Type.m_PropIDs.erase(it);
  }
}

uint32_t UnitTypeDefModel::CheckOk(uint16_t code, int oldCode) const {
  // Tested first, so its message wins when both checks fail. A negative oldCode leaves out the
  // second check.
  if (!m_Type.HasPositionProperties(m_Props)) return kMsgMissingPosition;
  if (oldCode >= 0 && code != oldCode && !m_Type.m_Special.Lookup(static_cast<uint16_t>(oldCode)))
    return kMsgCodeStillUsed;
  return 0;
}

// ---------------------------------------------------------------- print IDs

std::string PrintIdLine(const CPrintID& p) {
  char buf[64];
  // Fixed columns: the code gets leading zeros up to four digits, and the name is padded or cut to
  // 22 characters. Code 57 starts the line with "0057"; a five-digit code widens it by one.
  std::snprintf(buf, sizeof buf, "%4.4d  %-22.22s ", static_cast<int>(p.m_Code), p.m_Name.c_str());
  return buf;
}

std::vector<CPrintID*> PrintIdsModel::Sorted() const {
  return SortedBy(m_Pids, [](const CPrintID& p) { return p.m_Code; });
}

uint16_t PrintIdsModel::UnitTypeCode(const std::string& name) const {
  uint16_t code = 0;
  bool found = false;
  m_Units.ForEach([&](uint16_t, const CItemType& t) {
    // The first match in the map's order counts when names repeat; without a match the code stays
    // 0.
    if (!found && t.m_Name == name) code = t.m_Code, found = true;
  });
  return code;
}

std::string PrintIdsModel::UnitTypeName(uint16_t code) const {
  const CItemType* t = m_Units.Lookup(code);
  return t ? t->m_Name : std::string();
}

CPrintID* PrintIdsModel::Add(std::unique_ptr<CPrintID> p, const std::string& unitName, uint16_t code) {
  if (!p || p->m_Name.empty()) return nullptr;
  // Set before the lookup so that an existing entry receives the unit type through Copy as well.
  p->m_UnitType = UnitTypeCode(unitName);
  p->m_Code = code;
  if (CPrintID* existing = m_Pids.Lookup(code)) {
    existing->Copy(*p);
    return existing;
  }
  CPrintID* raw = p.get();
  m_Pids.SetAt(code, std::move(p));
  return raw;
}

CPrintID* PrintIdsModel::ApplyEdit(CPrintID& selected, const CPrintID& copy, const std::string& unitName,
                                   uint16_t code) {
  if (copy.m_Name.empty()) return nullptr;
  const uint16_t oldCode = selected.m_Code;
  auto take = [&](CPrintID& into) {
    into.Copy(copy);
    into.m_UnitType = UnitTypeCode(unitName);
    into.m_Code = code;
  };
  if (code == oldCode) {
    take(selected);
    return &selected;
  }
  std::unique_ptr<CPrintID> moved = m_Pids.RemoveKey(oldCode);
  if (!moved) return nullptr;
  // A print ID already holding the new code is deleted and replaced by the moved one.
  m_Pids.RemoveKey(code);
  take(*moved);
  CPrintID* raw = moved.get();
  m_Pids.SetAt(code, std::move(moved));
  return raw;
}

}  // namespace labeleditor
