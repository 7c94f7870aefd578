#pragma once
// The label editing window: a scrolling view over CLab1VwEdit that paints the
// label in layers (grey surround and shadow, the outline, the grid dots in
// one batched call, the fields through the QPainter draw sink, the tracker,
// the insert band), forwards mouse, keys and the context menu to the model,
// handles the editing commands as the first target of the command chain and
// prints the label fitted to the page.
//
// Standalone it needs only a label: the child frame that hosts it sets the
// hooks below (toolbox, title refresh, close, send, the main frame's grid,
// the modified flag, the status bar); a hook left unset does the plain thing
// (select tool, every kind insertable, nothing sent).
//
//   LabelEditView view(&doc, label, slot);
//   view.hooks.currentTool = [&] { return toolbox.Tool(); };
//   router.SetChain([&] { return std::vector<CommandTarget*>{&view, ...}; });
#include <QString>
#include <functional>
#include <memory>

#include "framework/ui/Printing.h"
#include "framework/ui/RectTracker.h"
#include "framework/ui/ScrollView.h"
#include "labeleditor/EditViewHost.h"
#include "labeleditor/Lab1VwEdit.h"

class QMenu;

namespace labelmodel {
class LabelDocument;
class CTovLabel;
class CDib;
}  // namespace labelmodel

namespace labeleditor::ui {

class QtLabelUi;

// What the window asks of its frame, the document and the main frame.
struct EditViewHooks {
  std::function<int()> currentTool;               // -1: select tool
  std::function<void()> resetTool;
  std::function<bool(int kind)> canInsertKind;
  std::function<void()> refreshFrame;
  std::function<void()> closeFrame;
  std::function<void(const labelmodel::CGridSetup&)> setMainGrid;
  std::function<bool()> clipboardHasObject;       // default: the private format is offered
  std::function<void(int labelNo)> sendLabel;
  std::function<void()> setModified;
  std::function<void()> updateOtherViews;
  std::function<void(const QString&)> statusText;
  // The label's background bitmap, or null.
  std::function<const labelmodel::CDib*(uint16_t labelNo)> backgroundBitmap;
  // Dialogs the editing view does not own (the Label Unit List).
  std::function<bool(labelmodel::CTovLabel&)> showUnitList;
};

class LabelEditView : public framework::ui::ScrollView,
                      public EditViewHost,
                      public framework::ui::Printable {
  Q_OBJECT
 public:
  // doc may be null. The label is owned by the document (or the caller) and
  // must outlive the view; slot is its index (label number - 1).
  LabelEditView(labelmodel::LabelDocument* doc, labelmodel::CTovLabel* label, int slot,
                QWidget* parent = nullptr);
  ~LabelEditView() override;

  CLab1VwEdit& Model() { return model_; }
  const CLab1VwEdit& Model() const { return model_; }
  labelmodel::CTovLabel* Label() const { return model_.GetLabel(); }
  // The dialogs and messages of label operations, bound to this label.
  QtLabelUi& LabelDialogs() { return *ui_; }
  EditViewHooks hooks;

  // Commands of the editing window, as the command chain dispatches them.
  bool RunCommand(uint32_t id);
  framework::ui::CommandUi CommandState(uint32_t id);

  // The context menu of a right press at a client point (what the press
  // shows); its actions run the entries.
  std::unique_ptr<QMenu> BuildContextMenu(QPoint client);

  // Printing: the framework's dialog, or straight to a PDF file.
  bool Print();
  bool PrintToPdf(const QString& path);

  QString statusText() const { return status_; }
  // The client rectangle of the tracker (empty when nothing is selected).
  QRect TrackerClientRect() const;
  // The last paint's count of grid dots, and of painter calls that drew them.
  int lastGridDots() const { return lastDots_; }
  int lastGridCalls() const { return lastDotCalls_; }

  // Draws the label (and, on screen, its surround and shadow) into painter in
  // view units; clip is in view units.
  void DrawLabel(QPainter& painter, const QRect& clip, bool screen);

  // --- EditViewHost ---
  labelmodel::LabelUi& Ui() override;
  labelmodel::LabelDocument* Document() override { return doc_; }
  void SetModified() override;
  void InvalidateView(const labelmodel::Rect& viewRect) override;
  void InvalidateAll() override;
  void LayoutChanged() override;
  labelmodel::Point ScrollPosition() const override;
  labelmodel::Size ClientSize() const override;
  void ScrollTo(labelmodel::Point viewPos) override;
  void ScrollPage(int dx, int dy) override;
  void SetStatusText(const std::string& text) override;
  int CurrentTool() const override;
  void ResetTool() override;
  bool CanInsertKind(int kind) const override;
  void RefreshFrame() override;
  void CloseFrame() override;
  void SetMainGrid(const labelmodel::CGridSetup& grid) override;
  bool ClipboardHasObject() const override;
  void SendLabel(int labelNo) override;
  void UpdateOtherViews() override;
  bool EditZoom(labelmodel::CGridSetup& grid) override;
  bool EditGrid(labelmodel::CGridSetup& grid) override;
  bool EditSubLabelNames(std::array<std::string, 8>& names) override;
  bool EditFieldTitles(std::vector<std::string>& texts, std::vector<uint16_t>& attrs) override;
  bool EditDisabledFields(labelmodel::CTovLabel& label) override;
  bool ShowUnitList(labelmodel::CTovLabel& label) override;

  // --- Printable ---
  bool OnPreparePrinting(framework::ui::PrintInfo& info) override;
  void OnPrint(QPainter& painter, framework::ui::PrintInfo& info) override;

  void OnInitialUpdate() override;
  void OnDraw(QPainter& painter) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  class Tracker;
  void RegisterCommands();
  void UpdateCursor(QPoint client);

  labelmodel::LabelDocument* doc_;
  int slot_;
  std::unique_ptr<QtLabelUi> ui_;
  CLab1VwEdit model_;
  std::unique_ptr<Tracker> tracker_;
  QRect clip_;
  QString status_;
  int lastDots_ = 0;
  int lastDotCalls_ = 0;
  bool initialised_ = false;
};

}  // namespace labeleditor::ui
