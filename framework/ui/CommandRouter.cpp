#include "framework/ui/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include "framework/StringTable.h"
#include "framework/ui/Text.h"

namespace framework::ui {

static const char* kIdProperty = "commandId";

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
  idle_ = new QTimer(this);
  idle_->setInterval(250);
  connect(idle_, &QTimer::timeout, this, [this] { UpdateToolBars(); });
}

std::vector<CommandTarget*> CommandRouter::chain() const {
  std::vector<CommandTarget*> out;
  if (!chain_) return out;
  for (CommandTarget* t : chain_())
    if (t != nullptr) out.push_back(t);
  return out;
}

CommandUi CommandRouter::Update(uint32_t id) const {
  CommandUi ui;
  ui.id = id;
  for (CommandTarget* t : chain()) {
    if (t->HandleUpdate(ui)) return ui;
  }
  ui.enabled = false;
  return ui;
}

bool CommandRouter::Dispatch(uint32_t id) {
  std::vector<CommandTarget*> targets = chain();
  for (CommandTarget* t : targets) {
    CommandUi ui;
    ui.id = id;
    if (!t->HandleUpdate(ui)) continue;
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
  return it == prompts_.end() ? QString() : it->second.section('\n', 0, 0);
}

void CommandRouter::ApplyPrompt(QAction& action, uint32_t id) const {
  auto it = prompts_.find(id);
  if (it == prompts_.end()) return;
  action.setStatusTip(it->second.section('\n', 0, 0));
  QString tip = it->second.section('\n', 1);
  if (!tip.isEmpty()) action.setToolTip(tip);
}

QAction* CommandRouter::MakeAction(uint32_t id, const QString& text, QObject* parent) {
  auto* action = new QAction(text, parent);
  action->setProperty(kIdProperty, QVariant::fromValue<uint>(id));
  ApplyPrompt(*action, id);
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  return action;
}

void CommandRouter::AddShortcut(const QKeySequence& keys, uint32_t id) {
  if (keys.isEmpty() || host_ == nullptr) return;
  const QString key = keys.toString(QKeySequence::PortableText);
  if (shortcuts_.count(key) != 0) return;  // the first table that names a key keeps it
  auto* action = new QAction(host_);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setProperty(kIdProperty, QVariant::fromValue<uint>(id));
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  host_->addAction(action);
  shortcuts_[key] = action;
}

void CommandRouter::AddAccelerators(const std::vector<Accelerator>& table) {
  for (const auto& a : table) AddShortcut(a.keys, a.id);
}

QMenu* CommandRouter::BuildMenu(const MenuItem& popup, QWidget* parent) {
  auto* menu = new QMenu(popup.text, parent);
  for (const MenuItem& item : popup.items) {
    if (item.isSeparator()) {
      menu->addSeparator();
    } else if (item.isPopup()) {
      menu->addMenu(BuildMenu(item, menu));
    } else {
      menu->addAction(MakeAction(item.id, item.text, menu));
      const int tab = item.text.indexOf('\t');
      if (tab >= 0) AddShortcut(QKeySequence(item.text.mid(tab + 1)), item.id);
    }
  }
  QPointer<QMenu> guard(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, guard] {
    if (!guard) return;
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
  QList<QAction*> out;
  for (const MenuItem& item : table) {
    if (item.isPopup())
      out << BuildMenu(item, owner)->menuAction();
    else if (!item.isSeparator())
      out << MakeAction(item.id, item.text, owner);
  }
  return out;
}

QToolBar* CommandRouter::BuildToolBar(const ToolBarTable& table, QWidget* parent) {
  auto* bar = new QToolBar(table.title, parent);
  bar->setObjectName(table.title);
  for (uint32_t id : table.ids) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    QString text = Prompt(id);
    auto it = prompts_.find(id);
    QString tip = it == prompts_.end() ? QString() : it->second.section('\n', 1);
    bar->addAction(MakeAction(id, tip.isEmpty() ? (text.isEmpty() ? QString::number(id) : text) : tip, bar));
  }
  toolbars_.push_back(bar);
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
    if (id == 0) continue;
    CommandUi ui = Update(id);
    action->setEnabled(ui.enabled);
    if (ui.checkable) {
      action->setCheckable(true);
      action->setChecked(ui.checked);
    } else if (action->isCheckable()) {
      action->setChecked(false);
    }
    if (ui.text) action->setText(*ui.text);
  }
}

void CommandRouter::UpdateToolBars() const {
  for (QToolBar* bar : toolbars_)
    if (bar->isVisible()) UpdateActions(bar->actions());
}

void CommandRouter::SetIdleInterval(int ms) {
  idle_->stop();
  idle_->setInterval(ms);
  if (ms > 0 && !toolbars_.empty()) idle_->start();
}

uint32_t CommandRouter::IdOf(const QAction& action) {
  QVariant v = action.property(kIdProperty);
  return v.isValid() ? v.toUInt() : 0;
}

void CommandRouter::Prune(QWidget& menuOrBar, uint32_t id) {
  for (QAction* action : menuOrBar.actions()) {
    if (IdOf(*action) == id) {
      menuOrBar.removeAction(action);
      if (action->parent() == &menuOrBar) action->deleteLater();
    } else if (QMenu* sub = action->menu()) {
      Prune(*sub, id);
    }
  }
}

QAction* CommandRouter::FindAction(QWidget& menuOrBar, uint32_t id) {
  for (QAction* action : menuOrBar.actions()) {
    if (IdOf(*action) == id) return action;
    if (QMenu* sub = action->menu())
      if (QAction* found = FindAction(*sub, id)) return found;
  }
  return nullptr;
}

}  // namespace framework::ui
