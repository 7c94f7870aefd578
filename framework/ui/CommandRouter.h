#pragma once
// Dispatches command ids through a chain of targets (view -> document ->
// child frame -> main frame -> application, as the frame supplies it) and
// asks the same chain for the update state of each command: menus are
// updated when they are about to show, toolbars on a short idle timer.
// A command that no target in the chain handles is disabled. Builds menus,
// toolbars and accelerators from id tables; every action it makes carries
// its id (property "commandId"), so tests and programs find them by number.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "framework/ui/CommandTarget.h"
#include "framework/ui/MenuTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class QTimer;

namespace framework {
class StringTable;
}

namespace framework::ui {

class CommandRouter : public QObject {
  Q_OBJECT
 public:
  using Chain = std::function<std::vector<CommandTarget*>()>;

  explicit CommandRouter(QObject* parent = nullptr);

  // The targets to ask, first first. Null entries are skipped.
  void SetChain(Chain chain) { chain_ = std::move(chain); }
  std::vector<CommandTarget*> chain() const;

  // Gives id to the first target that handles it; false when none does or
  // when the command is disabled by its update handler.
  bool Dispatch(uint32_t id);
  // The state of id as the chain reports it.
  CommandUi Update(uint32_t id) const;

  // Status-bar prompts and tooltips: "prompt\ntooltip" (the tooltip part is
  // optional), applied to every action of id made from now on.
  void SetPrompt(uint32_t id, const QString& promptAndTip);
  // Takes the prompt of every id in the table that a command may have (the
  // program's strings share their ids with the commands).
  void SetPrompts(const framework::StringTable& strings);
  QString Prompt(uint32_t id) const;

  // Builds a popup (recursively) or fills a menu bar; each popup updates its
  // items when about to show. Shortcuts written after a tab become
  // accelerators of the shortcut host (see SetShortcutHost).
  QMenu* BuildMenu(const MenuItem& popup, QWidget* parent);
  void FillMenuBar(QMenuBar& bar, const MenuTable& table);
  // The menu-bar entries of table as actions owned by owner, to put on a
  // menu bar and take off again (per-child menus).
  QList<QAction*> BuildMenuBarActions(const MenuTable& table, QWidget* owner);
  QToolBar* BuildToolBar(const ToolBarTable& table, QWidget* parent);
  // Accelerators live on the host widget (usually the main frame) and
  // dispatch only when the command is enabled.
  void SetShortcutHost(QWidget* host) { host_ = host; }
  void AddAccelerators(const std::vector<Accelerator>& table);

  // Updates the given actions from the chain (what menus do on show).
  void UpdateActions(const QList<QAction*>& actions) const;
  // Updates every toolbar built here (what the idle timer does).
  void UpdateToolBars() const;
  // Interval of the toolbar updates; 0 stops them.
  void SetIdleInterval(int ms);

  // Called with every menu just before its items are updated; lets a part
  // rebuild dynamic items (the recent-file list, window lists).
  void AddMenuHook(std::function<void(QMenu&)> hook) { hooks_.push_back(std::move(hook)); }

  // Removes every action of id from a widget's action list, recursively
  // through submenus.
  static void Prune(QWidget& menuOrBar, uint32_t id);
  static uint32_t IdOf(const QAction& action);
  // A new action of id that dispatches through this router (for items a
  // menu hook adds).
  QAction* NewAction(uint32_t id, const QString& text, QObject* parent) { return MakeAction(id, text, parent); }
  // The action of id in a menu tree or toolbar, or null.
  static QAction* FindAction(QWidget& menuOrBar, uint32_t id);

 private:
  QAction* MakeAction(uint32_t id, const QString& text, QObject* parent);
  void AddShortcut(const QKeySequence& keys, uint32_t id);
  void ApplyPrompt(QAction& action, uint32_t id) const;

  Chain chain_;
  std::map<uint32_t, QString> prompts_;
  std::vector<std::function<void(QMenu&)>> hooks_;
  std::vector<QToolBar*> toolbars_;
  std::map<QString, QAction*> shortcuts_;
  QWidget* host_ = nullptr;
  QTimer* idle_ = nullptr;
};

}  // namespace framework::ui
