#pragma once
// The label editing window of one label: the editing view in the middle and
// the toolbox docked at the left: the cursor button (101) and one button for
// each field kind the definition uses (102 + i, at most 11, see
// ToolboxKinds). One button is down at a time; the cursor is selected at
// first. The editing view asks GetSelectedKind when the user clicks into the
// label and ResetTool after a field was inserted.
#include <QString>
#include <vector>

#include "framework/ui/ChildFrame.h"

class QToolBar;
class QToolButton;
class QButtonGroup;

namespace labelmodel {
class CLabDef;
}

namespace labeleditor::ui {

class CZentaLabelDoc;

class CEditChildWnd : public framework::ui::ChildFrame {
  Q_OBJECT
 public:
  static constexpr int kCursorId = 101;
  static constexpr int kFirstToolId = 102;
  static constexpr const char* kCursorPrompt = "Cursor mode: Select or drag using the mouse or cursor keys";

  CEditChildWnd(CZentaLabelDoc& doc, int slot, framework::ui::View& view,
                const labelmodel::CLabDef& def, QWidget* parent = nullptr);

  int Slot() const { return slot_; }
  CZentaLabelDoc& Doc() const { return doc_; }
  // The field kind of the selected tool, -1 for the cursor.
  int GetSelectedKind() const;
  // Selects the cursor (-1) or tool button index i.
  void SelectTool(int index);
  const std::vector<int>& Kinds() const { return kinds_; }
  QToolBar* Toolbox() const { return toolbox_; }
  // The window size that shows a view content of this size whole beside
  // the toolbox, all of whose buttons show too.
  QSize SizeToShow(QSize content) const;
  // "Label Edit: " and the first 20 characters of the label's name.
  QString TitleText() const;

 signals:
  // The status prompt of the selected tool, for the main frame's status bar.
  void toolPrompt(const QString& text);

 public slots:
  void Retitle();

 private:
  CZentaLabelDoc& doc_;
  int slot_;
  QToolBar* toolbox_ = nullptr;
  QButtonGroup* group_ = nullptr;
  std::vector<int> kinds_;
  int selected_ = -1;
};

}  // namespace labeleditor::ui
