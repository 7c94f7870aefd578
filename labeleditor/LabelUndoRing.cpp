/*
 * Keeps label snapshots in a circular array. Save writes the slot after m_Current, while Undo and
 * Redo move m_Current between m_Oldest and m_Newest and load that slot. m_Saving is false during
 * an undo run, when the shown state already has a slot.
 */
#include "labeleditor/LabelUndoRing.h"

#include "labelmodel/TovLabel.h"

namespace labeleditor {

LabelUndoRing::LabelUndoRing() {
  for (auto& s : m_Slots) s = std::make_unique<labelmodel::CLabelFormatRec>();
}

void LabelUndoRing::Reset() {
  m_Newest = -1;
  m_Oldest = 0;
  m_Current = 0;
  m_Saving = true;
}

void LabelUndoRing::Save(const labelmodel::CTovLabel& label) {
  if (!m_Saving) {
    m_Saving = true;
    m_Newest = m_Current;
    return;
  }
  m_Current = (m_Current + 1) % kSlots;
  m_Newest = m_Current;
  // The 16th save after a reset wraps to slot 0, so m_Oldest moves on to 1.
  if (m_Current == m_Oldest) m_Oldest = (m_Oldest + 1) % kSlots;
  *m_Slots[m_Current] = labelmodel::CLabelFormatRec();
  m_Slots[m_Current]->StoreLabel(label, nullptr);
  m_Saving = true;
}

bool LabelUndoRing::Load(int slot, labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc) {
  label.RemoveAll();
  return m_Slots[slot]->LoadLabel(label, doc, nullptr);
}

bool LabelUndoRing::Undo(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc) {
  if (m_Newest < 0) return false;
  // The shown state needs its own slot first, or a later Redo could not return to it.
  if (m_Saving) Save(label);
  const int i = (m_Current + kSlots - 1) % kSlots;
  if (i == m_Oldest) return false;
  m_Saving = false;
  m_Current = i;
  Load(i, label, doc);
  return true;
}

bool LabelUndoRing::Redo(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc) {
  if (m_Newest < 0 || m_Current == m_Newest) return false;
  m_Current = (m_Current + 1) % kSlots;
  Load(m_Current, label, doc);
  return true;
}

bool LabelUndoRing::CanUndo() const {
  if (m_Newest < 0) return false;
  return !(!m_Saving && (m_Current + kSlots - 1) % kSlots == m_Oldest);
}

bool LabelUndoRing::CanRedo() const {
  return !(m_Newest < 0 || m_Newest == m_Current);
}

}  // namespace labeleditor
