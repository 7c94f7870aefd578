#pragma once
// The Field Definitions and Edit Field dialogs without their windows. Both
// work on copies: the Field Definitions list edits a working map keyed by
// field id that ApplyTo merges back into the main frame's map only on OK;
// Edit Field edits a copy of one definition and its allowed values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamanager/LabProp.h"

namespace datamanager {

class FieldDefsModel {
 public:
  // Deep copies of every definition of the frame's map.
  explicit FieldDefsModel(const PluFieldMap& frameMap);

  // The names, in increasing field-id order.
  std::vector<std::string> ListLines() const;
  size_t Count() const { return working_.size(); }
  // A copy of the definition on a list line, for Edit Field; null past the end.
  std::unique_ptr<CLabProp> CopyOf(int line) const;

  // After Edit Field's OK with typeIndex (field id - 1005): nothing when the
  // name is empty; else a maximum below the minimum is swapped with it.
  // Returns the line of the definition, -1 when nothing changed.
  int Add(std::unique_ptr<CLabProp> edited, int typeIndex);
  int Edit(int line, const CLabProp& edited, int typeIndex);
  bool Delete(int line);

  const PluFieldMap& Working() const { return working_; }
  // The OK merge: definitions whose field id left the working map are
  // deleted from frameMap, the others overwritten, new ids added.
  void ApplyTo(PluFieldMap& frameMap);

 private:
  std::vector<uint16_t> SortedIds() const;
  static void Normalise(CLabProp& def, int typeIndex);
  PluFieldMap working_;
};

class EditFieldModel {
 public:
  explicit EditFieldModel(const CLabProp& def);

  CLabProp& Def() { return *def_; }
  int TypeIndex() const { return def_->m_FieldId - 1005; }
  // The allowed values' list lines, in increasing value order, with the default marked.
  std::vector<std::string> ValueLines() const;
  // Set Property Value's OK: an empty name changes nothing.
  bool AddValue(const labelmodel::CPropValue& value);
  bool EditValue(int line, const labelmodel::CPropValue& edited);
  bool DeleteValue(int line);
  bool SetDefault(int line);
  // While allowed values exist Set Default is enabled and the number edits
  // are not; without values the other way round.
  bool SetDefaultEnabled() const { return !def_->m_Values.empty(); }
  bool NumberEditsEnabled() const { return def_->m_Values.empty(); }
  // The edits' ranges: width 1..10, decimals 0..4, numbers 0..2147483647.
  bool IsValid() const;
  std::unique_ptr<CLabProp> Take() { return std::move(def_); }

 private:
  const labelmodel::CPropValue* ValueAt(int line) const;
  std::unique_ptr<CLabProp> def_;
};

}  // namespace datamanager
