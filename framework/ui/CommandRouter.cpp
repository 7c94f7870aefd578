/*
 * Connects menus, toolbars and shortcut keys to a chain of command targets. Actions carry a
 * command id; triggering one goes through Dispatch, which walks the chain until a target runs the
 * command, while Update walks the same chain to learn whether the command is enabled, checked or
 * renamed. Menus refresh as they open, visible toolbars on a timer. Shortcuts share one action per
 * key, and an application-wide event filter decides before each key is matched whether a command
 * or the focused widget gets it. SetShortcutHost must therefore come before any menu or
 * accelerator table that names keys.
 */
#include "framework/ui/CommandRouter.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "framework/StringTable.h"
#include "framework/ui/Text.h"

namespace framework::ui {

// The dynamic property that ties an action to its command; IdOf reads it back.
static const char* kIdProperty = "commandId";

namespace {

// The alternate clipboard keys a text box answers itself, whatever the
// platform's own key bindings say.
enum class TextOp { None, Undo, Cut, Copy, Paste };

// Modifiers must match exactly: Shift+Insert pastes, but Ctrl+Shift+Insert gives None and goes the
// normal way.
TextOp AlternateTextKey(QKeyCombination key) {
  const Qt::KeyboardModifiers mods = key.keyboardModifiers();
  switch (key.key()) {
    case Qt::Key_Backspace: return mods == Qt::AltModifier ? TextOp::Undo : TextOp::None;
    case Qt::Key_Delete: return mods == Qt::ShiftModifier ? TextOp::Cut : TextOp::None;
    case Qt::Key_Insert:
      if (mods == Qt::ControlModifier) return TextOp::Copy;
      return mods == Qt::ShiftModifier ? TextOp::Paste : TextOp::None;
    default: return TextOp::None;
  }
}

// The text box that a focused widget types into, or null.
QWidget* TextBoxOf(QWidget* w) {
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
  // A combo box that cannot be edited has no line edit, so this gives null and its keys are not
  // treated as typing.
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(w)) return w->findChild<QLineEdit*>();
  return nullptr;
}

bool ReadOnly(QWidget* box) {
  if (auto* e = qobject_cast<QLineEdit*>(box)) return e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(box)) return e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(box)) return e->isReadOnly();
  // A widget of another kind counts as read-only, so nothing tries to change it.
  return true;
}

template <class Edit>
void Perform(Edit& edit, TextOp op) {
  switch (op) {
    case TextOp::Undo: edit.undo(); break;
    case TextOp::Cut: edit.cut(); break;
    case TextOp::Copy: edit.copy(); break;
    case TextOp::Paste: edit.paste(); break;
    case TextOp::None: break;
  }
}

void Perform(QWidget* box, TextOp op) {
  if (auto* e = qobject_cast<QLineEdit*>(box)) Perform(*e, op);
  else if (auto* e = qobject_cast<QTextEdit*>(box)) Perform(*e, op);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(box)) Perform(*e, op);
}

// The key of an event as shortcuts name it (the keypad's keys match the
// main block's).
QKeyCombination KeyOf(const QKeyEvent& e) {
  return QKeyCombination(e.modifiers() & ~Qt::KeypadModifier, Qt::Key(e.key()));
}

QString KeyName(const QKeySequence& keys) { return keys.toString(QKeySequence::PortableText); }

bool InScope(QWidget& scope, QWidget* focus) {
  if (focus != nullptr && (focus == &scope || scope.isAncestorOf(focus))) return true;
  auto* sub = qobject_cast<QMdiSubWindow*>(&scope);
  // The active child window counts as in scope even when the focus is elsewhere, for instance in a
  // toolbar, so its keys keep working.
  return sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub;
}

}  // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
  idle_ = new QTimer(this);
  // Only the interval is set here; the timer first starts when there is a toolbar to refresh.
  idle_->setInterval(250);
  connect(idle_, &QTimer::timeout, this, [this] { UpdateToolBars(); });
}

// Asks for the targets afresh on each call, so a change of active view or document takes effect at
// once. Null entries are dropped here, which lets callers dereference without a test.
std::vector<CommandTarget*> CommandRouter::chain() const {
  std::vector<CommandTarget*> out;
  if (!chain_) return out;
  for (CommandTarget* t : chain_())
    if (t != nullptr) out.push_back(t);
  return out;
}

// The first target that answers decides, even if its answer is "disabled". A command that no
// target knows comes back disabled.
CommandUi CommandRouter::Update(uint32_t id) const {
  CommandUi ui;
  ui.id = id;
  for (CommandTarget* t : chain()) {
    if (t->HandleUpdate(ui)) return ui;
  }
  ui.enabled = false;
  return ui;
}

// Returns true only when a target ran the command. The state is asked again just before running,
// so a stale menu or toolbar cannot start a disabled command.
bool CommandRouter::Dispatch(uint32_t id) {
  std::vector<CommandTarget*> targets = chain();
  for (CommandTarget* t : targets) {
    CommandUi ui;
    ui.id = id;
    if (!t->HandleUpdate(ui)) continue;
    // A target that knows the command but disables it ends the search; targets further up do not
    // get to run it instead.
    if (!ui.enabled) return false;
    if (t->HandleCommand(id)) return true;
    // An update handler without a command handler: keep looking further up.
  }
  return false;
}

void CommandRouter::SetPrompt(uint32_t id, const QString& promptAndTip) { prompts_[id] = promptAndTip; }

void CommandRouter::SetPrompts(const framework::StringTable& strings) {
  // Prompts are looked up lazily by MakeAction through prompts_, so copy the
  // texts of the ids actions may use: the framework's and the programs'
  // command ranges.
  for (uint32_t id = 32768; id < 36864; ++id)
    if (strings.Has(id)) prompts_[id] = ToQt(strings.Get(id));
  for (uint32_t id = 57344; id < 61440; ++id)
    if (strings.Has(id)) prompts_[id] = ToQt(strings.Get(id));
}

QString CommandRouter::Prompt(uint32_t id) const {
  auto it = prompts_.find(id);
  // A stored text is "prompt\ntip": "Opens a file\nOpen" gives "Opens a file" here, and
  // section('\n', 1) gives "Open".
  return it == prompts_.end() ? QString() : it->second.section('\n', 0, 0);
}

void CommandRouter::ApplyPrompt(QAction& action, uint32_t id) const {
  auto it = prompts_.find(id);
  if (it == prompts_.end()) return;
  action.setStatusTip(it->second.section('\n', 0, 0));
  QString tip = it->second.section('\n', 1);
  // Without a tip the action keeps the tooltip Qt derives from its text.
  if (!tip.isEmpty()) action.setToolTip(tip);
}

QAction* CommandRouter::MakeAction(uint32_t id, const QString& text, QObject* parent) {
  auto* action = new QAction(text, parent);
  action->setProperty(kIdProperty, QVariant::fromValue<uint>(id));
  ApplyPrompt(*action, id);
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  return action;
}

// Shortcut actions are attached to the host of the moment, so a later change of host does not move
// those already made. The filter is installed once; if no application object exists yet, a later
// call tries again.
void CommandRouter::SetShortcutHost(QWidget* host) {
  host_ = host;
  if (!filtering_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
    filtering_ = true;
  }
}

void CommandRouter::AddShortcut(const QKeySequence& keys, uint32_t id, QWidget* scope) {
  if (keys.isEmpty() || host_ == nullptr) return;
  const QString key = KeyName(keys);
  // One action serves all commands of a key, because Qt reports two enabled actions with the same
  // shortcut in a window as ambiguous and triggers neither.
  auto [it, fresh] = shortcuts_.try_emplace(key);
  KeyShortcut& shortcut = it->second;
  if (fresh) {
    shortcut.key = keys[0];
    shortcut.action = new QAction(host_);
    shortcut.action->setShortcut(keys);
    shortcut.action->setShortcutContext(Qt::WindowShortcut);
    shortcut.action->setProperty(kIdProperty, QVariant::fromValue<uint>(id));
    connect(shortcut.action, &QAction::triggered, this, [this, key] { RunShortcut(key); });
    host_->addAction(shortcut.action);
  }
  // Drops bindings whose scope widget has been destroyed, for instance a closed child window.
  std::erase_if(shortcut.bindings, [](const Binding& b) { return b.scoped && b.scope.isNull(); });
  const bool scoped = scope != nullptr;
  for (const Binding& b : shortcut.bindings)
    if (b.scoped == scoped && b.scope == scope) return;  // the first table that names a key keeps it
  // The scoped flag is stored besides the pointer because a destroyed scope also reads as null;
  // without it such a binding would look like one for the whole window.
  Binding binding{id, scoped, scope};
  if (scoped)
    shortcut.bindings.insert(std::find_if(shortcut.bindings.begin(), shortcut.bindings.end(),
                                          [](const Binding& b) { return !b.scoped; }),
                             binding);
  else
    shortcut.bindings.push_back(binding);
}

void CommandRouter::AddAccelerators(const std::vector<Accelerator>& table, QWidget* scope) {
  for (const auto& a : table) AddShortcut(a.keys, a.id, scope);
}

// Gives the first binding that is both in scope and enabled, so a disabled command of a child
// window falls back to the window's own command for that key. 0 means none applies.
uint32_t CommandRouter::Choose(const KeyShortcut& shortcut, QWidget* focus) const {
  for (const Binding& b : shortcut.bindings) {
    if (b.scoped && (b.scope.isNull() || !InScope(*b.scope, focus))) continue;
    if (Update(b.id).enabled) return b.id;
  }
  return 0;
}

// Tells which command the keys would run at this moment, without running it.
uint32_t CommandRouter::ShortcutCommand(const QKeySequence& keys) const {
  auto it = shortcuts_.find(KeyName(keys));
  return it == shortcuts_.end() ? 0 : Choose(it->second, QApplication::focusWidget());
}

// Keeps the filter away from dialogs and other top-level windows, whose keys must not reach the
// host's commands.
bool CommandRouter::InHostWindow(const QWidget* w) const {
  return host_ != nullptr && w != nullptr && w->window() == host_->window();
}

void CommandRouter::RunShortcut(const QString& key) {
  auto it = shortcuts_.find(key);
  if (it == shortcuts_.end()) return;
  // Copied before Dispatch, since the command that runs may change the shortcut table.
  const QKeyCombination combination = it->second.key;
  QWidget* focus = QApplication::focusWidget();
  // Chosen again rather than remembered from the filter, because focus and command states may have
  // changed in between.
  const uint32_t id = Choose(it->second, focus);
  if (id != 0 && Dispatch(id)) return;
  // Nothing ran the key: it belongs to the focused widget. Sent directly, it
  // does not pass the shortcuts again.
  if (InHostWindow(focus)) {
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
  }
}

// Qt first sends ShortcutOverride to the focused widget, then matches shortcuts, and delivers a
// KeyPress if none takes the key. Accepting the first event keeps the key from being matched as a
// shortcut.
bool CommandRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!InHostWindow(widget)) return false;
  const QKeyCombination key = KeyOf(*static_cast<QKeyEvent*>(event));
  // A text box takes its own keys first: the alternate clipboard keys here,
  // the others as the box itself accepts them (Delete, Ctrl+C, ...).
  if (QWidget* box = TextBoxOf(widget)) {
    const TextOp op = AlternateTextKey(key);
    // Copy also works in a read-only box; the operations that change text do not, and such a key
    // goes on to the shortcut check.
    if (op != TextOp::None && (op == TextOp::Copy || !ReadOnly(box))) {
      // Both events arrive for one keystroke, so acting on the KeyPress alone keeps a paste from
      // happening twice.
      if (type == QEvent::KeyPress) Perform(box, op);
      event->accept();
      return true;
    }
  }
  if (type != QEvent::ShortcutOverride) return false;
  // Decide now, before the key is matched: a shortcut whose command would
  // not run is switched off, so the key reaches the focused widget.
  auto it = shortcuts_.find(KeyName(QKeySequence(key)));
  // Set both ways on each press, so a shortcut switched off earlier comes back once its command
  // can run. Sequences of several keys are not found by this single-key lookup; RunShortcut
  // decides for them.
  if (it != shortcuts_.end()) it->second.action->setEnabled(Choose(it->second, widget) != 0);
  return false;
}

QMenu* CommandRouter::BuildMenu(const MenuItem& popup, QWidget* parent) { return BuildMenuIn(popup, parent, nullptr); }

// Builds submenus by recursion and passes the scope down, so keys named at any depth are bound to
// the same widget.
QMenu* CommandRouter::BuildMenuIn(const MenuItem& popup, QWidget* parent, QWidget* scope) {
  auto* menu = new QMenu(popup.text, parent);
  for (const MenuItem& item : popup.items) {
    if (item.isSeparator()) {
      menu->addSeparator();
    } else if (item.isPopup()) {
      menu->addMenu(BuildMenuIn(item, menu, scope));
    } else {
      menu->addAction(MakeAction(item.id, item.text, menu));
      // The part after the tab names the key: in "&Open\tCtrl+O" the tab is at index 5 and the
      // shortcut becomes Ctrl+O.
      const int tab = item.text.indexOf('\t');
      if (tab >= 0) AddShortcut(QKeySequence(item.text.mid(tab + 1)), item.id, scope);
    }
  }
  QPointer<QMenu> guard(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, guard] {
    if (!guard) return;
    // Hooks run before the update so that entries they add or change get their state as well.
    for (auto& hook : hooks_) hook(*guard);
    UpdateActions(guard->actions());
  });
  return menu;
}

void CommandRouter::FillMenuBar(QMenuBar& bar, const MenuTable& table) {
  for (const MenuItem& item : table) {
    if (item.isPopup())
      bar.addMenu(BuildMenu(item, &bar));
    else if (!item.isSeparator())
      bar.addAction(MakeAction(item.id, item.text, &bar));
  }
}

QList<QAction*> CommandRouter::BuildMenuBarActions(const MenuTable& table, QWidget* owner) {
  // Menus owned by the host get shortcuts for the whole window. For another owner, such as a child
  // frame, the keys work only while it holds the focus or is the active child window.
  QWidget* scope = owner == host_.data() ? nullptr : owner;
  QList<QAction*> out;
  for (const MenuItem& item : table) {
    if (item.isPopup())
      out << BuildMenuIn(item, owner, scope)->menuAction();
    else if (!item.isSeparator())
      out << MakeAction(item.id, item.text, owner);
  }
  return out;
}

QToolBar* CommandRouter::BuildToolBar(const ToolBarTable& table, QWidget* parent) {
  auto* bar = new QToolBar(table.title, parent);
  // QMainWindow's saveState and restoreState recognise toolbars by object name, so titles should
  // differ within a window.
  bar->setObjectName(table.title);
  for (uint32_t id : table.ids) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    QString text = Prompt(id);
    auto it = prompts_.find(id);
    QString tip = it == prompts_.end() ? QString() : it->second.section('\n', 1);
    // The label is the tip, else the prompt, else the number: 57607 without any text shows
    // "57607".
    bar->addAction(MakeAction(id, tip.isEmpty() ? (text.isEmpty() ? QString::number(id) : text) : tip, bar));
  }
  toolbars_.push_back(bar);
  // Removes the pointer when the bar is deleted, so the timer never touches a dead toolbar.
  connect(bar, &QObject::destroyed, this, [this, bar] {
    std::erase(toolbars_, bar);
  });
  if (idle_->interval() > 0 && !idle_->isActive()) idle_->start();
  UpdateActions(bar->actions());
  return bar;
}

void CommandRouter::UpdateActions(const QList<QAction*>& actions) const {
  for (QAction* action : actions) {
    const uint32_t id = IdOf(*action);
    // Separators and submenu entries carry no id and keep their state.
    if (id == 0) continue;
    CommandUi ui = Update(id);
    action->setEnabled(ui.enabled);
    if (ui.checkable) {
      action->setCheckable(true);
      action->setChecked(ui.checked);
    } else if (action->isCheckable()) {
      // The command no longer reports a check state, so a mark left from an earlier update is
      // cleared.
      action->setChecked(false);
    }
    if (ui.text) action->setText(*ui.text);
  }
}

void CommandRouter::UpdateToolBars() const {
  for (QToolBar* bar : toolbars_)
    if (bar->isVisible()) UpdateActions(bar->actions());
}

// An interval of 0 turns the periodic refresh off, and BuildToolBar respects that. With no toolbar
// yet, the timer waits for the first one.
void CommandRouter::SetIdleInterval(int ms) {
  idle_->stop();
  idle_->setInterval(ms);
  if (ms > 0 && !toolbars_.empty()) idle_->start();
}

uint32_t CommandRouter::IdOf(const QAction& action) {
  QVariant v = action.property(kIdProperty);
  return v.isValid() ? v.toUInt() : 0;
}

// Removes every entry with the id, submenus included. The id must not be 0, since IdOf gives 0 for
// separators and submenu entries too.
void CommandRouter::Prune(QWidget& menuOrBar, uint32_t id) {
  // actions() returns a list of its own, so removing entries inside the loop does not disturb the
  // walk.
  for (QAction* action : menuOrBar.actions()) {
    if (IdOf(*action) == id) {
      menuOrBar.removeAction(action);
      // Only an action that this menu owns is deleted, and later, in case it is still in use by
      // the running event.
      if (action->parent() == &menuOrBar) action->deleteLater();
    } else if (QMenu* sub = action->menu()) {
      Prune(*sub, id);
    }
  }
}

// Searches depth first and gives the first match, or null; as in Prune, 0 is not a usable id.
QAction* CommandRouter::FindAction(QWidget& menuOrBar, uint32_t id) {
  for (QAction* action : menuOrBar.actions()) {
    if (IdOf(*action) == id) return action;
    if (QMenu* sub = action->menu())
      if (QAction* found = FindAction(*sub, id)) return found;
  }
  return nullptr;
}

}  // namespace framework::ui
