/*
 * Ties the main window's children, menus and commands together. The router asks the frame for its
 * command chain, which is built from whatever child and view are active at that moment. Activating
 * a child swaps the menu bar between the frame's own menus and a set kept for that child. Closing
 * runs in two passes over the open documents: first each is asked to save, then each is closed.
 */
#include "framework/ui/MainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "framework/ui/Application.h"
#include "framework/ui/ChildFrame.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Document.h"
#include "framework/ui/View.h"

namespace framework::ui {

MainFrame::MainFrame(Kind kind, QWidget* parent) : QMainWindow(parent), router_(new CommandRouter(this)) {
  router_->SetShortcutHost(this);
  // The chain is computed at each call, so it follows the active child without being updated. The
  // view, document and child entries can be null. appSet_ lets a caller set a null application
  // target, which a null check on app_ could not tell from one never set.
  router_->SetChain([this] {
    View* view = activeView();
    Document* doc = view != nullptr ? view->document() : nullptr;
    CommandTarget* app = appSet_ ? app_ : Application::instance();
    return std::vector<CommandTarget*>{view, doc, activeChild(), this, app};
  });
  if (Application* app = Application::instance()) app->AttachRouter(*router_);
  statusBar();  // prompts need the bar from the start
  if (kind == Mdi) {
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // The child is null when no window is active or the window is not a ChildFrame. The menus are
    // swapped before the signal goes out.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
      auto* child = qobject_cast<ChildFrame*>(w);
      OnChildActivated(child);
      emit activeChildChanged(child);
    });
    // These commands are registered on an MDI frame only, so their handlers can use mdi_ without a
    // null check.
    OnCommand(id::WindowCascade, [this] { mdi_->cascadeSubWindows(); });
    OnCommand(id::WindowTileHorz, [this] { mdi_->tileSubWindows(); });
    OnCommand(id::WindowTileVert, [this] { mdi_->tileSubWindows(); });
    OnCommand(id::WindowArrange, [this] { mdi_->tileSubWindows(); });
    for (uint32_t cmd : {id::WindowCascade, id::WindowTileHorz, id::WindowTileVert, id::WindowArrange})
      OnUpdate(cmd, [this](CommandUi& ui) { ui.Enable(!mdi_->subWindowList().isEmpty()); });
  }
  // Exit goes through closeEvent, so it can be cancelled at a save question.
  OnCommand(id::AppExit, [this] { close(); });
  OnCommand(id::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  OnUpdate(id::ViewStatusBar, [this](CommandUi& ui) { ui.SetCheck(statusBar()->isVisible()); });
}

MainFrame::~MainFrame() {
  // The children go after this part of the frame is gone; their activation
  // signals must not reach it any more.
  if (mdi_ != nullptr) mdi_->disconnect(this);
  // Nor may the children's end reach the menus kept for them.
  for (auto& [child, menus] : childMenus_) child->disconnect(this);
}

void MainFrame::SetMenuTable(MenuTable table) {
  // The old menus are deleted later, not at once, since this may run from a command of one of
  // them.
  for (QAction* a : ownMenus_) {
    menuBar()->removeAction(a);
    if (QMenu* m = a->menu()) m->deleteLater();
    else a->deleteLater();
  }
  ownMenus_ = router_->BuildMenuBarActions(table, this);
  ChildFrame* child = activeChild();
  // While a child with its own table is active its menus stay on the bar; the new ones appear at
  // the next switch to the frame's own.
  if (child == nullptr || !child->menuTable()) ShowMenus(ownMenus_);
}

void MainFrame::ShowMenus(const QList<QAction*>& actions) {
  QMenuBar* bar = menuBar();
  // Clearing a QMenuBar only takes the actions off it; they live on in ownMenus_ and childMenus_
  // to be shown again.
  bar->clear();
  bar->addActions(actions);
}

void MainFrame::OnChildActivated(ChildFrame* child) {
  if (child != nullptr && child->menuTable()) {
    auto it = childMenus_.find(child);
    // A child's menus are built at its first activation and reused afterwards. The entry goes when
    // the child is destroyed, where the pointer serves only as a key.
    if (it == childMenus_.end()) {
      it = childMenus_.emplace(child, router_->BuildMenuBarActions(*child->menuTable(), child)).first;
      connect(child, &QObject::destroyed, this, [this, child] { childMenus_.erase(child); });
    }
    ShowMenus(it->second);
  } else if (child != nullptr || mdi_ == nullptr || mdi_->subWindowList().isEmpty() ||
             mdi_->activeSubWindow() == nullptr) {
    // A null activation while the area still has an active window matches neither branch and
    // leaves the bar as it is.
    ShowMenus(ownMenus_);
  }
}

void MainFrame::PruneCommand(uint32_t id) {
  // The frame's own menus are pruned through the list because they may be off the bar while a
  // child's are shown.
  for (QAction* a : ownMenus_)
    if (QMenu* m = a->menu()) CommandRouter::Prune(*m, id);
  CommandRouter::Prune(*menuBar(), id);
  for (QToolBar* bar : findChildren<QToolBar*>()) CommandRouter::Prune(*bar, id);
}

QToolBar* MainFrame::AddToolBarTable(const ToolBarTable& table) {
  QToolBar* bar = router_->BuildToolBar(table, this);
  addToolBar(bar);
  return bar;
}

void MainFrame::CascadePlace(QMdiSubWindow& child) {
  const QSize area = mdi_->viewport()->size();
  QSize size = child.sizeHint();
  if (!size.isValid() || size.width() < 200 || size.height() < 150) size = QSize(area.width() * 2 / 3, area.height() * 2 / 3);
  // The minimum is applied last, so it wins in an area smaller than 200 by 150.
  size = size.boundedTo(area).expandedTo(QSize(200, 150));
  // In an area of 800 by 600 with children of 533 by 400, the ninth child sits at 192; the tenth
  // would start at 216 and reach 616, so it goes back to 0.
  int step = placed_ * kCascadeStep;
  if (step + size.width() > area.width() || step + size.height() > area.height()) {
    placed_ = 0;
    step = 0;
  }
  child.setGeometry(step, step, size.width(), size.height());
  ++placed_;
}

void MainFrame::AddChild(ChildFrame* child) {
  if (mdi_ == nullptr) return;
  mdi_->addSubWindow(child);
  CascadePlace(*child);
  child->show();
  mdi_->setActiveSubWindow(child);
  if (View* v = child->activeView()) v->widget().setFocus();
}

ChildFrame* MainFrame::activeChild() const {
  if (mdi_ == nullptr) return nullptr;
  QMdiSubWindow* w = mdi_->activeSubWindow();
  // The active window is null while a window outside the area is active; the current one still
  // names the child that commands should reach.
  if (w == nullptr) w = mdi_->currentSubWindow();
  return qobject_cast<ChildFrame*>(w);
}

std::vector<ChildFrame*> MainFrame::children() const {
  std::vector<ChildFrame*> out;
  if (mdi_ == nullptr) return out;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* c = qobject_cast<ChildFrame*>(w)) out.push_back(c);
  return out;
}

void MainFrame::SetView(View& view) {
  view_ = &view;
  // QMainWindow takes ownership of the widget and deletes the one it replaces.
  if (mdi_ == nullptr) setCentralWidget(&view.widget());
}

View* MainFrame::activeView() const {
  if (ChildFrame* c = activeChild()) return c->activeView();
  return mdi_ == nullptr ? view_ : nullptr;
}

Document* MainFrame::activeDocument() const {
  View* v = activeView();
  return v != nullptr ? v->document() : nullptr;
}

std::vector<Document*> MainFrame::documents() const {
  std::vector<Document*> out;
  // A document shown in several children is listed once, so it is asked about and closed once.
  auto add = [&out](View* v) {
    if (v != nullptr && v->document() != nullptr &&
        std::find(out.begin(), out.end(), v->document()) == out.end())
      out.push_back(v->document());
  };
  for (ChildFrame* c : children()) add(c->activeView());
  if (mdi_ == nullptr) add(view_);
  return out;
}

bool MainFrame::SaveAllModified() {
  for (Document* d : documents())
    if (!d->SaveModified()) return false;
  return true;
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // All questions come before the first close, so a Cancel at the last document still leaves every
  // window open.
  if (!SaveAllModified()) {
    event->ignore();
    return;
  }
  // The documents were asked; close their windows without asking again.
  for (Document* d : documents()) d->OnCloseDocument();
  QMainWindow::closeEvent(event);
}

}  // namespace framework::ui
