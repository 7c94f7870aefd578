#pragma once
// An MDI child window: a QMdiSubWindow holding an inner QMainWindow, so a
// child can carry its own toolbars and dock bars (an item toolbox) around
// its view. A child may have its own menu table: while it is active the main
// frame shows that menu bar instead of its own. The child frame is a command
// target in the chain after its active view and that view's document.
// Closing it asks the document to save first when it holds the document's
// last view.
#include <QMdiSubWindow>
#include <optional>

#include "framework/ui/CommandTarget.h"
#include "framework/ui/MenuTable.h"

class QMainWindow;
class QMenuBar;

namespace framework::ui {

class View;
class Document;

class ChildFrame : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit ChildFrame(QWidget* parent = nullptr);
  ~ChildFrame() override;

  QMainWindow& inner() const { return *inner_; }
  // Puts the view in the middle of the frame and makes it the active view.
  void SetView(View& view);
  View* activeView() const { return active_; }
  void SetActiveView(View* view);
  Document* document() const;

  // The menu shown while this child is active (none: the main frame's).
  void SetMenuTable(MenuTable table) { menu_ = std::move(table); }
  const std::optional<MenuTable>& menuTable() const { return menu_; }

  // Follows the document's title ("name" or "name:2" for a second window).
  void SetTitleSuffix(const QString& suffix);

 public slots:
  void UpdateTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QMainWindow* inner_;
  View* active_ = nullptr;
  std::optional<MenuTable> menu_;
  QString suffix_;
};

}  // namespace framework::ui
