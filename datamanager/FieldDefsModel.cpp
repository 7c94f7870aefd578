/*
 * Holds edits to field definitions in private copies until they are accepted. FieldDefsModel
 * clones the frame's map, changes the clones by list line, and merges them back in ApplyTo;
 * EditFieldModel does the same for one definition, which Take hands over. List lines are positions
 * in a freshly sorted list, so a line number is only good until the next add, edit or delete.
 */
#include "datamanager/FieldDefsModel.h"

#include <algorithm>
#include <utility>

#include "datamanager/PluFields.h"

namespace datamanager {

FieldDefsModel::FieldDefsModel(const PluFieldMap& frameMap) {
  frameMap.ForEach(
      [&](uint16_t, const CLabProp& def) { working_.SetAt(def.m_FieldId, def.Clone()); });
}

std::vector<uint16_t> FieldDefsModel::SortedIds() const {
  std::vector<uint16_t> ids = working_.Keys();
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> FieldDefsModel::ListLines() const {
  std::vector<std::string> lines;
  for (uint16_t id : SortedIds()) lines.push_back(working_.Lookup(id)->m_Name);
  return lines;
}

std::unique_ptr<CLabProp> FieldDefsModel::CopyOf(int line) const {
  auto ids = SortedIds();
  if (line < 0 || size_t(line) >= ids.size()) return nullptr;
  return working_.Lookup(ids[size_t(line)])->Clone();
}

// The index is clamped, so the id stays between kFirstFieldId and kLastFieldId. A minimum of 50
// with a maximum of 10 becomes 10 and 50.
void FieldDefsModel::Normalise(CLabProp& def, int typeIndex) {
  def.m_FieldId = uint16_t(kFirstFieldId + std::clamp(typeIndex, 0, kLastFieldId - kFirstFieldId));
  if (def.m_Max < def.m_Min) std::swap(def.m_Max, def.m_Min);
}

// Takes ownership of the definition and stores it under the id its type index gives, replacing one
// already there. The returned line is looked up after sorting again.
int FieldDefsModel::Add(std::unique_ptr<CLabProp> edited, int typeIndex) {
  if (!edited || edited->m_Name.empty()) return -1;
  Normalise(*edited, typeIndex);
  // The first sequence number no definition of the working map has yet.
  uint16_t seq = 1;
  // Tries 1, 2, 3 and so on against every definition: with 1, 2 and 4 in use the new one gets 3.
  for (bool used = true; used; ++seq) {
    used = false;
    working_.ForEach([&](uint16_t, const CLabProp& d) { used = used || d.m_SeqNo == seq; });
    if (!used) break;
  }
  edited->m_SeqNo = seq;
  const uint16_t id = edited->m_FieldId;
  working_.SetAt(id, std::move(edited));
  auto ids = SortedIds();
  return int(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

int FieldDefsModel::Edit(int line, const CLabProp& edited, int typeIndex) {
  auto ids = SortedIds();
  if (line < 0 || size_t(line) >= ids.size() || edited.m_Name.empty()) return -1;
  auto copy = edited.Clone();
  Normalise(*copy, typeIndex);
  const uint16_t id = copy->m_FieldId;
  // When the type changed, the old entry has to go, or the definition would be listed under both
  // ids.
  if (id != ids[size_t(line)]) working_.RemoveKey(ids[size_t(line)]);
  working_.SetAt(id, std::move(copy));
  ids = SortedIds();
  return int(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

bool FieldDefsModel::Delete(int line) {
  auto ids = SortedIds();
  if (line < 0 || size_t(line) >= ids.size()) return false;
  working_.RemoveKey(ids[size_t(line)]);
  return true;
}

// Call this once, as the last step. It leaves the working map empty, and a second call would then
// find no match for any frame definition and delete them all.
void FieldDefsModel::ApplyTo(PluFieldMap& frameMap) {
  std::vector<uint16_t> seen;
  for (uint16_t key : frameMap.Keys()) {
    CLabProp* def = frameMap.Lookup(key);
    const CLabProp* work = working_.Lookup(def->m_FieldId);
    if (!work) {
      frameMap.RemoveKey(key);
      continue;
    }
    // Overwrites the frame's object in place rather than replacing it, so the map keeps the same
    // object for this key.
    def->Copy(*work);
    seen.push_back(work->m_FieldId);
  }
  // Ids not met in the frame map are new; their definitions are moved across, not copied.
  for (uint16_t id : working_.Keys())
    if (std::find(seen.begin(), seen.end(), id) == seen.end())
      frameMap.SetAt(id, working_.RemoveKey(id));
  working_.RemoveAll();
}

EditFieldModel::EditFieldModel(const CLabProp& def) : def_(def.Clone()) {}

const labelmodel::CPropValue* EditFieldModel::ValueAt(int line) const {
  auto values = def_->SortedValues();
  if (line < 0 || size_t(line) >= values.size()) return nullptr;
  return values[size_t(line)];
}

std::vector<std::string> EditFieldModel::ValueLines() const {
  std::vector<std::string> lines;
  for (const auto* v : def_->SortedValues())
    lines.push_back(v->GetListText(uint16_t(def_->m_Default)));
  return lines;
}

bool EditFieldModel::AddValue(const labelmodel::CPropValue& value) {
  if (value.m_Meaning.empty()) return false;
  def_->m_Values.SetAt(value.m_Value, value.Clone());
  return true;
}

bool EditFieldModel::EditValue(int line, const labelmodel::CPropValue& edited) {
  const auto* old = ValueAt(line);
  if (!old || edited.m_Meaning.empty()) return false;
  // The number is saved first because old points to the value that the next step may remove.
  const uint16_t oldNo = old->m_Value;
  if (edited.m_Value != oldNo) def_->m_Values.RemoveKey(oldNo);
  def_->m_Values.SetAt(edited.m_Value, edited.Clone());
  return true;
}

bool EditFieldModel::DeleteValue(int line) {
  const auto* v = ValueAt(line);
  if (!v) return false;
  def_->m_Values.RemoveKey(v->m_Value);
  return true;
}

bool EditFieldModel::SetDefault(int line) {
  const auto* v = ValueAt(line);
  if (!v) return false;
  def_->m_Default = v->m_Value;
  return true;
}

// The upper limit is the largest signed 32-bit number, so a negative entry stored as unsigned is
// refused. The order of minimum and maximum is not checked here, as FieldDefsModel swaps them.
bool EditFieldModel::IsValid() const {
  constexpr uint32_t kMax = 2147483647u;
  const CLabProp& d = *def_;
  return d.m_DisplayWidth >= 1 && d.m_DisplayWidth <= 10 && d.m_Decimals <= 4 && d.m_Max <= kMax &&
         d.m_Min <= kMax && d.m_Default <= kMax;
}

}  // namespace datamanager
