#pragma once
// Menus, toolbars and accelerators as tables of command ids, so that a
// program builds them in one place and can prune a command by its id before
// or after building. A menu text may carry its shortcut after a tab
// ("&Print...\tCtrl+P"): the menu shows it and the shortcut works.
#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <vector>

namespace framework::ui {

struct MenuItem {
  QString text;                 // empty with id 0: a separator
  uint32_t id = 0;              // 0 with items: a submenu
  std::vector<MenuItem> items;

  static MenuItem Command(uint32_t id, const QString& text) { return {text, id, {}}; }
  static MenuItem Separator() { return {}; }
  static MenuItem Popup(const QString& text, std::vector<MenuItem> items) { return {text, 0, std::move(items)}; }
  bool isSeparator() const { return id == 0 && items.empty() && text.isEmpty(); }
  bool isPopup() const { return id == 0 && !isSeparator(); }
};

using MenuTable = std::vector<MenuItem>;   // the menu bar: one popup per entry

// Removes every item of id (and separators left doubled, leading or trailing,
// and popups left empty). Returns true when something was removed.
bool PruneMenuTable(MenuTable& table, uint32_t id);

// A toolbar: ids in order, 0 for a separator.
struct ToolBarTable {
  QString title;
  std::vector<uint32_t> ids;
};

struct Accelerator {
  QKeySequence keys;
  uint32_t id = 0;
};

// The framework's standard accelerator table: New, Open, Save, Print, Undo,
// Cut, Copy, Paste with their alternate keys (Alt+Backspace, Shift+Del,
// Ctrl+Ins, Shift+Ins), next and previous pane (F6, Shift+F6), help (F1,
// Shift+F1).
std::vector<Accelerator> StandardAccelerators();

}  // namespace framework::ui
