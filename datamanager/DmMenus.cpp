/*
 * Builds the whole menu bar as a tree and then cuts it down to what the settings allow. MenuBarFor
 * runs the steps in order: FullMenuBar makes a fresh tree, PrunedCommands turns the settings into
 * a list of ids, and PruneMenu deletes those ids and tidies the separators. The steps share
 * nothing but the command ids, which therefore have to agree between the table and the pruning
 * rules.
 */
#include "datamanager/DmMenus.h"

#include <algorithm>

namespace datamanager {

namespace {
using I = DmMenuItem;

// Rebuilds the list, keeping a separator only after an entry that is not one. With B deleted from
// A, separator, B, separator, C, the two separators that now meet become one.
void SeparatorPass(std::vector<DmMenuItem>& items) {
  std::vector<DmMenuItem> out;
  for (auto& item : items) {
    if (item.IsSeparator() && (out.empty() || out.back().IsSeparator())) continue;
    out.push_back(std::move(item));
  }
  // One pop is enough, because the loop never lets two separators stand together in out.
  if (!out.empty() && out.back().IsSeparator()) out.pop_back();
  for (auto& item : out)
    if (!item.items.empty()) SeparatorPass(item.items);
  items = std::move(out);
}

// Popups and separators carry id 0 and are passed over, so a 0 in ids cannot remove them. A popup
// whose commands are all deleted stays in the bar with its text.
void Delete(std::vector<DmMenuItem>& items, const std::vector<uint32_t>& ids) {
  std::erase_if(items, [&](const DmMenuItem& i) {
    return i.id != 0 && std::find(ids.begin(), ids.end(), i.id) != ids.end();
  });
  for (auto& item : items)
    if (!item.items.empty()) Delete(item.items, ids);
}
}  // namespace

// Each call returns a new tree, so pruning one bar leaves the next call's bar whole. In the texts
// "&" marks the access key, "&&" shows a plain ampersand and a tab sets off the shortcut. The ids
// of the Keyboard commands are also the keys of their prompts in DmStrings, so a changed id has to
// change there too.
DmMenuBar FullMenuBar() {
  return {
      I::Popup("&File",
               {I::Command(32819, "&New Database..."), I::Command(32779, "&Change Database"),
                I::Command(32780, "Save &As..."), I::Separator(),
                I::Command(32825, "&Import Prices"), I::Separator(),
                I::Command(57607, "&Print...\tCtrl+P"), I::Command(57609, "Print Pre&view"),
                I::Command(57606, "P&rint Setup..."), I::Separator(),
                I::Command(32803, "Pr&operties"), I::Separator(), I::Command(57665, "E&xit")}),
      I::Popup("&Edit",
               {I::Command(57635, "Cu&t\tCtrl+X"), I::Command(57634, "&Copy\tCtrl+C"),
                I::Command(57637, "&Paste\tCtrl+V"), I::Separator(), I::Command(32805, "&Add"),
                I::Command(32806, "&Edit"), I::Command(32807, "&Delete"),
                I::Command(32808, "Delete &Range..."), I::Separator(),
                I::Command(32826, "Delete &Nutrition"),
                I::Command(32827, "Delete &Ingredients")}),
      I::Popup("&Scale",
               {I::Command(121, "&Price Changes..."), I::Separator(),
                I::Command(32774, "&Store Name && Address..."),
                I::Command(32802, "ROM Switch Settings...")}),
      I::Popup("&Keyboard",
               {I::Command(32786, "&Edit Key..."),
                I::Popup("&Zoom", {I::Command(32801, "60%"), I::Command(32789, "75%"),
                                   I::Command(32790, "100%"), I::Command(32791, "125%"),
                                   I::Command(32792, "150%"), I::Command(32793, "&Custom...")}),
                I::Separator(), I::Command(32794, "&Set Default..."),
                I::Command(32795, "&Delete Key"), I::Separator(), I::Command(32796, "&Save"),
                I::Command(32797, "&Clear Changes"), I::Separator(),
                I::Popup("&View", {I::Command(32798, "&Upper Keys"),
                                   I::Command(32799, "&Lower Keys"),
                                   I::Command(32800, "&Keysheet Template")})}),
      I::Popup("Comms",
               {I::Popup("&Send to scale",
                         {I::Command(1000, "&All Data"), I::Separator(),
                          I::Command(1001, "&Store Name && Address"), I::Command(1002, "&PLUs"),
                          I::Command(1003, "Preset &Keys"), I::Command(1004, "&Messages"),
                          I::Command(32822, "Storage &Instructions"),
                          I::Command(32809, "&Nutrition")}),
                I::Command(32776, "&Receive from scale")}),
      I::Popup("&Report",
               {I::Command(32823, "Pre&v. Page"), I::Command(32821, "&Next Page"), I::Separator(),
                I::Command(32804, "&Export to Text File..."), I::Separator(),
                I::Command(32852, "Show &All Description"),
                I::Command(32851, "Show &1st Line Only"), I::Separator(),
                I::Command(32818, "&Clear Production Totals")}),
      I::Popup("Set&up",
               {I::Command(32777, "&Options..."), I::Command(32781, "&Comms Setup..."),
                I::Separator(), I::Command(32785, "&PLU Fields..."),
                I::Command(32817, "Production &Report Fields..."), I::Separator(),
                I::Command(32811, "&Label Sizes..."), I::Separator(),
                I::Command(32815, "L&oad Setup"), I::Command(32814, "&Save Setup")}),
      I::Popup("&Window",
               {I::Command(32771, "&PLUs"), I::Command(32772, "Extra &Messages"),
                I::Command(32820, "&Storage Instructions"), I::Command(32810, "&Nutrition"),
                I::Command(32773, "&Keyboard"), I::Command(32782, "&Comms"), I::Separator(),
                I::Command(32778, "PLU &List"), I::Command(32812, "&Extra Msg. List"),
                I::Command(32816, "P&roduction Report"),
                I::Command(32824, "Cumulative Prod. Totals")}),
      I::Popup("&Help",
               {I::Command(57666, "&Help Index"), I::Separator(),
                I::Command(57664, "&About Brimvale...")}),
  };
}

// An id may be listed twice, which does no harm because Delete only asks whether it is present.
// With every option off, no NZ mode and no setup editing, the list has 14 entries but 13 different
// ids: 32817 comes from both the production rule and the setup-editing rule.
std::vector<uint32_t> PrunedCommands(const CScaleSettings& s, bool setupEditing) {
  std::vector<uint32_t> ids;
  const bool nz = s.IsNzNutritionMode();
  // The Nutrition send and window commands need the nutrition option and a mode other than NZ. The
  // two Edit menu deletions below go the other way and stay only in NZ mode, so no setting shows
  // both pairs.
  if (!(s.GetUseNutrition() && !nz)) ids.insert(ids.end(), {32809, 32810});
  if (!nz) ids.insert(ids.end(), {32826, 32827});
  if (!s.GetUseStorageInstructions()) ids.insert(ids.end(), {32822, 32820});
  if (!s.GetUseProduction()) {
    ids.insert(ids.end(), {32816, 32818});
    // The report fields command serves production and cumulative totals, so it goes only when both
    // are off.
    if (!s.GetUseCumulative()) ids.push_back(32817);
  }
  if (!s.GetUseCumulative()) ids.push_back(32824);
  if (!setupEditing) ids.insert(ids.end(), {32785, 32817, 32802, 32819});
  return ids;
}

void PruneMenu(DmMenuBar& bar, const std::vector<uint32_t>& ids) {
  Delete(bar, ids);
  // Runs after the deletions, since they are what leaves separators doubled or at an end. Without
  // setup editing, for example, Setup loses both field commands and the separators around them
  // close up to one.
  for (auto& popup : bar) SeparatorPass(popup.items);
}

DmMenuBar MenuBarFor(const CScaleSettings& settings, bool setupEditing) {
  DmMenuBar bar = FullMenuBar();
  PruneMenu(bar, PrunedCommands(settings, setupEditing));
  return bar;
}

bool MenuHasCommand(const DmMenuBar& bar, uint32_t id) {
  // Searches depth first and stops at the first hit. An id of 0 would match a popup or separator,
  // so only real command ids give a useful answer.
  for (const auto& item : bar)
    if (item.id == id || MenuHasCommand(item.items, id)) return true;
  return false;
}

}  // namespace datamanager
