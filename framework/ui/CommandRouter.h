#pragma once
// Dispatches command ids through a chain of targets (view -> document ->
// child frame -> main frame -> application, as the frame supplies it) and
// asks the same chain for the update state of each command: menus are
// updated when they are about to show, toolbars on a short idle timer.
// A command that no target in the chain handles is disabled. Builds menus,
// toolbars and accelerators from id tables; every action it makes carries
// its id (property "commandId"), so tests and programs find them by number.
//
// Keyboard shortcuts (menu texts after a tab, accelerator tables) never take
// a key that has nothing to do: just before a key is matched the router
// picks the binding that applies (a child window's own, while the focus is
// in that child, before the frame's) and lets the key through to the focused
// widget when that command is disabled or unhandled. A focused text box
// takes its own editing keys first, the alternate clipboard keys included
// (Shift+Del cut, Ctrl+Ins copy, Shift+Ins paste, Alt+Backspace undo).
#include <QKeySequence>
#include <QObject>
#include <QPointer>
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
  // menu bar and take off again (per-child menus). When owner is not the
  // shortcut host (a child window), the shortcuts of these menus apply
  // while the focus is inside owner (or owner is the active MDI child), and
  // there they come before the frame's own for the same key.
  QList<QAction*> BuildMenuBarActions(const MenuTable& table, QWidget* owner);
  QToolBar* BuildToolBar(const ToolBarTable& table, QWidget* parent);
  // Accelerators live on the host widget (usually the main frame) and
  // dispatch only when the command is enabled; otherwise the key goes on to
  // the focused widget. Within one scope the first table that names a key
  // keeps it. scope: as for BuildMenuBarActions (null: the whole window).
  void SetShortcutHost(QWidget* host);
  void AddAccelerators(const std::vector<Accelerator>& table, QWidget* scope = nullptr);
  // The command a key would run now, with the focus where it is (0: the key
  // goes to the focused widget).
  uint32_t ShortcutCommand(const QKeySequence& keys) const;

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
  struct Binding {
    uint32_t id = 0;
    bool scoped = false;       // false: the whole window of the host
    QPointer<QWidget> scope;   // the child window the binding belongs to
  };
  struct KeyShortcut {
    QAction* action = nullptr;  // on the host, always bound to the key
    QKeyCombination key;
    std::vector<Binding> bindings;  // scoped ones first
  };

  QMenu* BuildMenuIn(const MenuItem& popup, QWidget* parent, QWidget* scope);
  QAction* MakeAction(uint32_t id, const QString& text, QObject* parent);
  void AddShortcut(const QKeySequence& keys, uint32_t id, QWidget* scope);
  void ApplyPrompt(QAction& action, uint32_t id) const;
  // The binding of a key that applies with the focus on focus and whose
  // command is enabled; 0 when none.
  uint32_t Choose(const KeyShortcut& shortcut, QWidget* focus) const;
  void RunShortcut(const QString& key);
  bool InHostWindow(const QWidget* w) const;
  bool eventFilter(QObject* watched, QEvent* event) override;

  Chain chain_;
  std::map<uint32_t, QString> prompts_;
  std::vector<std::function<void(QMenu&)>> hooks_;
  std::vector<QToolBar*> toolbars_;
  std::map<QString, KeyShortcut> shortcuts_;
  QPointer<QWidget> host_;
  bool filtering_ = false;
  QTimer* idle_ = nullptr;
};

}  // namespace framework::ui
