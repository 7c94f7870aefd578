/*
 * Prunes one command out of a nested menu table and supplies the default shortcuts. Pruning
 * rebuilds each level in a new vector, depth first: a popup's own items are pruned before it is
 * decided whether the popup stays. A level's separators are tidied when something went from it or
 * from a popup below it.
 */
#include "framework/ui/MenuTable.h"

#include "framework/ui/CommandIds.h"

namespace framework::ui {

static void TidySeparators(std::vector<MenuItem>& items) {
  std::vector<MenuItem> out;
  for (auto& item : items) {
    // [sep, A, sep, sep, B, sep] comes out as [A, sep, B].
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
    // Separators and popups carry id 0, so without the second test a call with 0 would remove
    // them.
    if (item.id == id && id != 0) {
      removed = true;
      continue;
    }
    if (item.isPopup()) {
      if (PruneItems(item.items, id)) {
        removed = true;
        // A popup that was already empty stays, as nothing was removed from it.
        if (item.items.empty()) continue;
      }
    }
    out.push_back(std::move(item));
  }
  if (removed) TidySeparators(out);
  // Needed even when nothing was removed, since the loop has moved the kept items out of the old
  // vector.
  items = std::move(out);
  return removed;
}

bool PruneMenuTable(MenuTable& table, uint32_t id) { return PruneItems(table, id); }

std::vector<Accelerator> StandardAccelerators() {
  return {
      {QKeySequence(Qt::CTRL | Qt::Key_N), id::FileNew},
      {QKeySequence(Qt::CTRL | Qt::Key_O), id::FileOpen},
      {QKeySequence(Qt::CTRL | Qt::Key_S), id::FileSave},
      {QKeySequence(Qt::CTRL | Qt::Key_P), id::FilePrint},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), id::EditUndo},
      {QKeySequence(Qt::CTRL | Qt::Key_X), id::EditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_C), id::EditCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_V), id::EditPaste},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), id::EditUndo},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), id::EditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), id::EditCopy},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), id::EditPaste},
      {QKeySequence(Qt::Key_F6), id::NextPane},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), id::PrevPane},
      {QKeySequence(Qt::Key_F1), id::Help},
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), id::ContextHelp},
  };
}

}  // namespace framework::ui
