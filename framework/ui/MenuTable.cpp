#include "framework/ui/MenuTable.h"

namespace framework::ui {

static void TidySeparators(std::vector<MenuItem>& items) {
  std::vector<MenuItem> out;
  for (auto& item : items) {
    if (item.isSeparator() && (out.empty() || out.back().isSeparator())) continue;
    out.push_back(std::move(item));
  }
  while (!out.empty() && out.back().isSeparator()) out.pop_back();
  items = std::move(out);
}

static bool PruneItems(std::vector<MenuItem>& items, uint32_t id) {
  bool removed = false;
  std::vector<MenuItem> out;
  for (auto& item : items) {
    if (item.id == id && id != 0) {
      removed = true;
      continue;
    }
    if (item.isPopup()) {
      if (PruneItems(item.items, id)) {
        removed = true;
        if (item.items.empty()) continue;
      }
    }
    out.push_back(std::move(item));
  }
  if (removed) TidySeparators(out);
  items = std::move(out);
  return removed;
}

bool PruneMenuTable(MenuTable& table, uint32_t id) { return PruneItems(table, id); }

}  // namespace framework::ui
