#pragma once
// The label list window of a document: its view in the middle and, for the
// models with a tab bar (6 and 14, and 9, 10, 11, 13, 15), the tab bar at the
// top ("Labels", "Logos" and, except for models 9, 11 and 13, "Field
// Titles"), the title filter bar at the bottom (hidden until the view asks
// for it) and a status bar of one pane. Closing it asks the document to
// save and then closes every window of the document.
#include <QSize>
#include <QString>

#include "framework/ui/ChildFrame.h"

class QTabBar;
class QToolBar;
class QStatusBar;
class QRadioButton;

namespace labeleditor::ui {

class CZentaLabelDoc;

class CMyChildWnd : public framework::ui::ChildFrame {
  Q_OBJECT
 public:
  CMyChildWnd(CZentaLabelDoc& doc, framework::ui::View& view, uint16_t model, QWidget* parent = nullptr);

  // Models with the bars.
  static bool HasBars(uint16_t model);
  QTabBar* TabBar() const { return tabs_; }
  QToolBar* FilterBar() const { return filterBar_; }
  QStatusBar* StatusBar() const { return status_; }
  void SetStatusText(const QString& text);
  void ShowFilterBar(bool shown);
  // "Label List: <file name>" or "Label List: Untitled".
  QString TitleText() const;
  CZentaLabelDoc& Doc() const { return doc_; }

 signals:
  void tabSelected(int tab);
  // 0 "Product Label Titles Only", 2 "All Titles".
  void filterSelected(int filter);
  // The window's normal size as it closes (the next list window's size).
  void closing(QSize size);

 public slots:
  void Retitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CZentaLabelDoc& doc_;
  QTabBar* tabs_ = nullptr;
  QToolBar* filterBar_ = nullptr;
  QStatusBar* status_ = nullptr;
};

}  // namespace labeleditor::ui
