/*
 * Lets tests drive the editing view without a window. The host's answers come from plain members
 * that a test sets beforehand, and what the view asks for is kept in counters and fields to check
 * afterwards. The free functions build fields on a label and pass labels through CLabelFormatRec,
 * so that results can be compared in their stored form.
 */
#pragma once
// A scripted editing-view host over the label-model test fixture.
#include <array>
#include <string>
#include <vector>

#include "labeleditor/EditViewHost.h"
#include "labeleditor/Lab1VwEdit.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/TovLabel.h"
#include "labelmodel/tests/LabelFixture.h"

namespace labeleditor::testing {

using namespace labelmodel;
using namespace labelmodel::testing;

class FakeHost : public EditViewHost {
 public:
  LabelUi& Ui() override { return ui; }
  LabelDocument* Document() override { return &doc; }
  void SetModified() override { ++modified; }
  void InvalidateView(const Rect&) override {}
  void InvalidateAll() override {}
  void LayoutChanged() override { ++layouts; }
  Point ScrollPosition() const override { return scroll; }
  Size ClientSize() const override { return client; }
  void ScrollTo(Point p) override { scroll = p; }
  // A page is 100 units here: from (0, 0), ScrollPage(1, 0) gives (100, 0).
  void ScrollPage(int dx, int dy) override { scroll = {scroll.x + dx * 100, scroll.y + dy * 100}; }
  void SetStatusText(const std::string& t) override { status = t; }
  int CurrentTool() const override { return tool; }
  void ResetTool() override { tool = -1; }
  bool CanInsertKind(int) const override { return true; }
  void RefreshFrame() override {}
  void CloseFrame() override { closed = true; }
  void SetMainGrid(const CGridSetup& g) override { mainGrid = g; }
  bool ClipboardHasObject() const override { return !ui.clipboard.empty(); }
  void SendLabel(int n) override { sent = n; }
  void UpdateOtherViews() override {}
  // Acts as a dialog closed with OK, setting both directions to zoomTo, 200 unless the test
  // changes it.
  bool EditZoom(CGridSetup& g) override {
    g.m_ZoomH = g.m_ZoomV = zoomTo;
    return true;
  }
  bool EditGrid(CGridSetup&) override { return true; }
  // Returns true even when subLabelName is empty, which is an OK without a change; otherwise only
  // the first of the eight names is replaced.
  bool EditSubLabelNames(std::array<std::string, 8>& names) override {
    if (!subLabelName.empty()) names[0] = subLabelName;
    return true;
  }
  // Appends to the texts only; the list of numbers beside them stays as it was passed in.
  bool EditFieldTitles(std::vector<std::string>& texts, std::vector<uint16_t>&) override {
    if (!addTitle.empty()) texts.push_back(addTitle);
    return true;
  }
  bool EditDisabledFields(CTovLabel&) override { return false; }
  bool ShowUnitList(CTovLabel&) override { return false; }

  FakeUi ui;
  FakeDocument doc;
  int modified = 0;
  int layouts = 0;
  Point scroll;
  Size client{800, 600};
  std::string status;
  int tool = -1;
  bool closed = false;
  CGridSetup mainGrid;
  int sent = 0;
  uint16_t zoomTo = 200;
  // What the sub-label and field-title dialogs change when set.
  std::string subLabelName;
  std::string addTitle;
};

// A field of the fixture's definition at a label rectangle.
inline CPrintObj* AddField(CTovLabel& label, uint16_t unit, uint16_t pid, Rect r) {
  // CreatePrintObj fills this in and it is dereferenced next, so unit and pid must exist in the
  // label's definition.
  const CItemType* u = nullptr;
  auto f = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  f->SetDefaultValues(*u);
  // Set after the defaults, so that r is the rectangle StoreObjectGeometry works from.
  f->m_Rect = r;
  label.StoreObjectGeometry(*f);
  label.m_PrintObjs.push_back(std::move(f));
  // The label keeps ownership; do not use the pointer after AsStored, which empties the label and
  // loads it anew.
  return label.m_PrintObjs.back().get();
}

// The label as the undo ring keeps it.
inline std::vector<uint8_t> Snapshot(const CTovLabel& label) {
  // The bytes are copied out of this local record, so a snapshot stays unchanged while the label
  // is edited, and two can be compared for equality.
  CLabelFormatRec rec;
  rec.StoreLabel(label, nullptr);
  return {rec.GetData(), rec.GetData() + CLabelFormatRec::kDataSize};
}

// The label as the document reads it back from its record: fields made by
// hand get the values the record form gives them.
inline void AsStored(CTovLabel& label) {
  CLabelFormatRec rec;
  // The record must be filled before RemoveAll, as it is then the only copy of the fields.
  rec.StoreLabel(label, nullptr);
  label.RemoveAll();
  rec.LoadLabel(label, nullptr, nullptr);
}

}  // namespace labeleditor::testing
