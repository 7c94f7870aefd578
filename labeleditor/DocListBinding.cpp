/*
 * Carries out the label list's commands: the document does the data work, and DocWindows whatever
 * needs a window or the clipboard. A list index and a document slot are the same number. Commands
 * that need an existing label go through LabelAt and do nothing when it answers null.
 */
#include "labeleditor/DocListBinding.h"

#include "labelmodel/TovLabel.h"

namespace labeleditor {

// m_Transfers is handed this object while it is still being built; m_Doc and m_Windows are
// declared before it and so are already bound.
CDocListBinding::CDocListBinding(CZentaDbDoc& doc, DocWindows& windows, TransferUi& ui)
    : m_Doc(doc), m_Windows(windows), m_Transfers(*this, ui) {}

labelmodel::CTovLabel* CDocListBinding::LabelAt(size_t index) {
  return index < m_Doc.LabelSlotCount() ? m_Doc.GetLabel(Slot(index)) : nullptr;
}

void CDocListBinding::OpenLabel(size_t index) {
  int slot = Slot(index);
  // A new label may be numbered into another slot by its properties dialog:
  // the window opens on the slot it went to.
  if (!m_Doc.GetLabel(slot) && !m_Doc.CreateLabel(slot, m_Windows.LabelDialogs(), &slot)) return;
  m_Doc.SetCurrentLabel(slot);
  m_Windows.OpenLabelWindow(slot);
}

bool CDocListBinding::EditLabelProperties(size_t index) {
  labelmodel::CTovLabel* label = LabelAt(index);
  if (!label || !label->EditLabelProperties(&m_Doc, m_Windows.LabelDialogs())) return false;
  m_Doc.SetModifiedFlag();
  m_Windows.LabelChanged(Slot(index));
  return true;
}

bool CDocListBinding::ViewUnitList(size_t index) {
  return LabelAt(index) && m_Windows.ViewUnitList(Slot(index));
}

void CDocListBinding::DumpLabel(size_t index) {
  if (labelmodel::CTovLabel* label = LabelAt(index)) label->DumpFieldList(m_Windows.LabelDialogs());
}

bool CDocListBinding::CopyLabel(size_t index) {
  if (!LabelAt(index)) return false;
  // CopyLabelBlock takes no slot, so the label to copy is made the current one first.
  m_Doc.SetCurrentLabel(Slot(index));
  std::vector<uint8_t> block = m_Doc.CopyLabelBlock();
  if (block.empty()) return false;
  m_Windows.PutLabelClipboard(block);
  return true;
}

bool CDocListBinding::PasteLabel(size_t index) {
  // The clipboard is read first, so that without a label block the current label stays as it was.
  auto block = m_Windows.GetLabelClipboard();
  if (!block) return false;
  m_Doc.SetCurrentLabel(Slot(index));
  return m_Doc.PasteLabelBlock(*block) == CZentaDbDoc::PasteResult::Pasted;
}

void CDocListBinding::DeleteLabel(size_t index) {
  // The windows close first, so that none stays open on a label the document has given up.
  m_Windows.CloseLabelWindows(Slot(index));
  m_Doc.TakeLabel(Slot(index));
}

void CDocListBinding::StoreLabelFormat(size_t index) {
  m_Doc.StoreLabel(Slot(index));
}

}  // namespace labeleditor
