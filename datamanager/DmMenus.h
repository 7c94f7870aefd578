#pragma once
// The data manager's menu bar as a table of command ids, and its pruning by
// the settings: the commands an option or the setup-editing switch leaves
// out are deleted, then every submenu loses a separator that comes first,
// follows another separator or is left last.
#include <cstdint>
#include <string>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {

struct DmMenuItem {
  std::string text;  // empty with id 0 and no items: a separator
  uint32_t id = 0;
  std::vector<DmMenuItem> items;

  static DmMenuItem Command(uint32_t id, std::string text) { return {std::move(text), id, {}}; }
  static DmMenuItem Separator() { return {}; }
  static DmMenuItem Popup(std::string text, std::vector<DmMenuItem> items) {
    return {std::move(text), 0, std::move(items)};
  }
  bool IsSeparator() const { return id == 0 && items.empty() && text.empty(); }
};

using DmMenuBar = std::vector<DmMenuItem>;

// Every command, in the program's order.
DmMenuBar FullMenuBar();
// The commands the settings and the switch leave out.
std::vector<uint32_t> PrunedCommands(const CScaleSettings& settings, bool setupEditing);
// Deletes the commands (in every submenu) and runs the separator pass.
void PruneMenu(DmMenuBar& bar, const std::vector<uint32_t>& ids);
// FullMenuBar pruned for the settings.
DmMenuBar MenuBarFor(const CScaleSettings& settings, bool setupEditing);
// True when the command is anywhere in the menu.
bool MenuHasCommand(const DmMenuBar& bar, uint32_t id);

}  // namespace datamanager
