/*
 * Builds the list window and links its bars with the outside: tab and filter clicks leave as
 * signals, while status text and filter bar visibility come in through setters. For a model that
 * HasBars refuses, the bar pointers stay null and those setters do nothing. Closing goes through
 * closeEvent, where the document can still refuse.
 */
#include "labeleditor/ui/MyChildWnd.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QMainWindow>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include "framework/ui/Dialog.h"
#include "framework/ui/View.h"
#include "labeleditor/ui/ZentaLabelDoc.h"

namespace labeleditor::ui {

bool CMyChildWnd::HasBars(uint16_t m) {
  return m == 6 || m == 14 || m == 9 || m == 10 || m == 11 || m == 13 || m == 15;
}

CMyChildWnd::CMyChildWnd(CZentaLabelDoc& doc, framework::ui::View& view, uint16_t model, QWidget* parent)
    : ChildFrame(parent), doc_(doc) {
  setObjectName(QStringLiteral("LabelListWindow"));
  if (HasBars(model)) {
    auto* tabBar = new QToolBar(QStringLiteral("Tabs"));
    tabBar->setObjectName(QStringLiteral("116"));
    tabBar->setMovable(false);
    tabs_ = new QTabBar;
    framework::ui::Dialog::SetId(*tabs_, 1000);
    tabs_->addTab(QStringLiteral("Labels"));
    tabs_->addTab(QStringLiteral("Logos"));
    if (!(model == 9 || model == 11 || model == 13)) tabs_->addTab(QStringLiteral("Field Titles"));
    tabs_->setExpanding(false);
    tabBar->addWidget(tabs_);
    inner().addToolBar(Qt::TopToolBarArea, tabBar);
    // Connected after the tabs are added, because QTabBar reports a current tab as soon as the
    // first one goes in, and that would send tabSelected during construction.
    connect(tabs_, &QTabBar::currentChanged, this, &CMyChildWnd::tabSelected);

    filterBar_ = new QToolBar(QStringLiteral("Title Filter"));
    filterBar_->setObjectName(QStringLiteral("117"));
    filterBar_->setMovable(false);
    auto* product = new QRadioButton(QStringLiteral("Product Label Titles Only"));
    auto* all = new QRadioButton(QStringLiteral("All Titles"));
    framework::ui::Dialog::SetId(*product, 1030);
    framework::ui::Dialog::SetId(*all, 1032);
    product->setChecked(true);
    auto* group = new QButtonGroup(filterBar_);
    // These group ids, not the control ids 1030 and 1032, are what filterSelected carries.
    // idClicked answers user clicks only, so the setChecked above sends nothing.
    group->addButton(product, 0);
    group->addButton(all, 2);
    filterBar_->addWidget(product);
    filterBar_->addWidget(all);
    connect(group, &QButtonGroup::idClicked, this, &CMyChildWnd::filterSelected);
    inner().addToolBar(Qt::BottomToolBarArea, filterBar_);
    filterBar_->hide();

    status_ = new QStatusBar;
    inner().setStatusBar(status_);
  }
  SetView(view);
  connect(&doc, &framework::ui::Document::titleChanged, this, &CMyChildWnd::Retitle);
  Retitle();
}

void CMyChildWnd::SetStatusText(const QString& text) {
  if (status_ != nullptr) status_->showMessage(text);
}

void CMyChildWnd::ShowFilterBar(bool shown) {
  if (filterBar_ != nullptr) filterBar_->setVisible(shown);
}

QString CMyChildWnd::TitleText() const {
  const auto& path = doc_.Model().Path();
  const QString name = path.empty() ? QStringLiteral("Untitled")
                                    : QString::fromStdString(path.filename().string());
  return QStringLiteral("Label List: ") + name;
}

void CMyChildWnd::Retitle() { setWindowTitle(TitleText()); }

// When the document is already closing, the save question is skipped and only the window closes.
// If SaveModified returns false, the event is ignored and everything stays open. A maximized or
// minimized window reports its restored size through closing.
void CMyChildWnd::closeEvent(QCloseEvent* event) {
  if (!doc_.isClosing()) {
    if (!doc_.SaveModified()) {
      event->ignore();
      return;
    }
    doc_.SetModifiedFlag(false);
    // The list window is the document's main window: its other windows go too.
    emit closing(isMaximized() || isMinimized() ? normalGeometry().size() : size());
    doc_.OnCloseDocument();
  }
  ChildFrame::closeEvent(event);
}

}  // namespace labeleditor::ui
