#pragma once
// What the label editing view's model asks of its window, its child frame,
// the document and the main frame: repainting, scrolling, the status bar, the
// toolbox, the dialogs the commands open and the document's modified flag.
// The editing window implements it; tests script it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "labelmodel/DrawSink.h"

namespace labelmodel {
class CGridSetup;
class CTovLabel;
class LabelDocument;
class LabelUi;
}  // namespace labelmodel

namespace labeleditor {

class EditViewHost {
 public:
  virtual ~EditViewHost() = default;

  virtual labelmodel::LabelUi& Ui() = 0;
  // The label document (logo and title maps), or null.
  virtual labelmodel::LabelDocument* Document() = 0;
  virtual void SetModified() = 0;

  // --- the window ---
  // A view-unit rectangle to repaint (the host converts and grows it).
  virtual void InvalidateView(const labelmodel::Rect& viewRect) = 0;
  virtual void InvalidateAll() = 0;
  // The scroll sizes changed (after CalcLayout).
  virtual void LayoutChanged() = 0;
  virtual labelmodel::Point ScrollPosition() const = 0;
  virtual labelmodel::Size ClientSize() const = 0;
  virtual void ScrollTo(labelmodel::Point viewPos) = 0;
  virtual void ScrollPage(int dx, int dy) = 0;
  virtual void SetStatusText(const std::string& text) = 0;

  // --- the child frame ---
  // The toolbox's insert kind, or -1 for the select tool.
  virtual int CurrentTool() const = 0;
  virtual void ResetTool() = 0;
  virtual bool CanInsertKind(int kind) const = 0;
  virtual void RefreshFrame() = 0;
  virtual void CloseFrame() = 0;

  // --- main frame and document ---
  virtual void SetMainGrid(const labelmodel::CGridSetup& grid) = 0;
  virtual bool ClipboardHasObject() const = 0;
  // Stores the label into the label-format table and sends that one label.
  virtual void SendLabel(int labelNo) = 0;
  virtual void UpdateOtherViews() = 0;

  // --- dialogs; true on OK ---
  virtual bool EditZoom(labelmodel::CGridSetup& grid) = 0;
  virtual bool EditGrid(labelmodel::CGridSetup& grid) = 0;
  virtual bool EditSubLabelNames(std::array<std::string, 8>& names) = 0;
  virtual bool EditFieldTitles(std::vector<std::string>& texts, std::vector<uint16_t>& attrs) = 0;
  // Edit Disabled Fields and Label Unit List on the label: true when changed.
  virtual bool EditDisabledFields(labelmodel::CTovLabel& label) = 0;
  virtual bool ShowUnitList(labelmodel::CTovLabel& label) = 0;
};

}  // namespace labeleditor
