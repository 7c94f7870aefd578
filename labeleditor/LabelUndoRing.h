#pragma once
// Sixteen snapshots of one label in its label-format record form, for the
// editing view's undo and redo. A snapshot holds exactly what the record
// holds, so restoring one gives the label as the document would store and
// read it. Undo never reaches the oldest slot: once the ring has wrapped, 14
// earlier states can be reached by successive undos.
#include <array>
#include <memory>

#include "labelmodel/LabelFormatRec.h"

namespace labelmodel {
class CTovLabel;
class LabelDocument;
}  // namespace labelmodel

namespace labeleditor {

class LabelUndoRing {
 public:
  static constexpr int kSlots = 16;

  LabelUndoRing();
  // Empties the ring (at construction and after the unit list changed the
  // label).
  void Reset();
  // Saves the label as the newest state; after an undo or redo only ends
  // the undo run (the shown state is already in its slot) and drops the
  // redo states.
  void Save(const labelmodel::CTovLabel& label);
  // Replace the label's fields and settings by the previous or next state;
  // false (label untouched) when there is none.
  bool Undo(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc);
  bool Redo(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc);
  bool CanUndo() const;
  bool CanRedo() const;

  int Newest() const { return m_Newest; }
  int Oldest() const { return m_Oldest; }
  int Current() const { return m_Current; }
  bool Saving() const { return m_Saving; }

 private:
  bool Load(int slot, labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc);
  std::array<std::unique_ptr<labelmodel::CLabelFormatRec>, kSlots> m_Slots;
  int m_Newest = -1;
  int m_Oldest = 0;
  int m_Current = 0;
  bool m_Saving = true;
};

}  // namespace labeleditor
