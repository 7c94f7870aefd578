#pragma once
// The main window of either program. As an MDI frame it holds a QMdiArea of
// ChildFrames, places new children cascaded, and swaps the menu bar to the
// active child's menu table (its own table when no child has one). As a
// single-view frame it holds one view in the middle. It owns the
// CommandRouter, whose chain it supplies: active view, its document, active
// child, this frame, the application. Handles the Window commands (cascade,
// tile, arrange) and Exit; closing asks every open document to save first.
#include <QMainWindow>
#include <map>

#include "framework/ui/CommandTarget.h"
#include "framework/ui/MenuTable.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace framework::ui {

class ChildFrame;
class CommandRouter;
class Document;
class View;

class MainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT
 public:
  enum Kind { Mdi, SingleView };
  explicit MainFrame(Kind kind = Mdi, QWidget* parent = nullptr);
  ~MainFrame() override;

  CommandRouter& router() const { return *router_; }
  QMdiArea* mdiArea() const { return mdi_; }

  // The application's place in the chain; Application::instance() when
  // never set.
  void SetApplicationTarget(CommandTarget* app) { app_ = app; appSet_ = true; }

  // The menu bar shown when no child (or a child without its own) is active.
  void SetMenuTable(MenuTable table);
  // Removes a command from this frame's menus and toolbars.
  void PruneCommand(uint32_t id);
  QToolBar* AddToolBarTable(const ToolBarTable& table);

  // Adds a child (the frame takes it), cascaded below the last, shown and
  // activated.
  void AddChild(ChildFrame* child);
  ChildFrame* activeChild() const;
  std::vector<ChildFrame*> children() const;
  // Single-view frame: the view in the middle.
  void SetView(View& view);
  View* activeView() const;
  Document* activeDocument() const;

  // The documents shown in this frame's views.
  std::vector<Document*> documents() const;
  // Asks every modified document to save; false when one was cancelled.
  bool SaveAllModified();

  // Steps between cascaded children, in pixels.
  static constexpr int kCascadeStep = 24;

 signals:
  void activeChildChanged(ChildFrame* child);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Called when the active child changes; the default swaps the menus.
  virtual void OnChildActivated(ChildFrame* child);

 private:
  void ShowMenus(const QList<QAction*>& actions);
  void CascadePlace(QMdiSubWindow& child);

  CommandRouter* router_;
  QMdiArea* mdi_ = nullptr;
  View* view_ = nullptr;
  CommandTarget* app_ = nullptr;
  bool appSet_ = false;
  QList<QAction*> ownMenus_;
  std::map<ChildFrame*, QList<QAction*>> childMenus_;
  int placed_ = 0;
};

}  // namespace framework::ui
