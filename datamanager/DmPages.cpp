/*
 * Decides which data manager pages can be reached and carries out the change from one to another.
 * A fixed table describes the pages; the lookups, the tab list and the switcher read it instead of
 * holding page facts of their own. PageSwitcher keeps the current page and a busy flag, and leaves
 * window work to its PageHost. It does not ask ReportPageRefusal itself, so a caller wanting that
 * check makes it before SwitchPage.
 */
#include "datamanager/DmPages.h"

#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"

namespace datamanager {

const std::array<PageInfo, kPageCount>& PageTable() {
  // Rows must stand in page order, because PageInfoOf takes page n from index n - 1.
  static const std::array<PageInfo, kPageCount> table{{
      {kPagePlu, 32771, "PLUs", "TABBUTTON_PLU_U", "TABBUTTON_PLU_D", PageBar::None},
      {kPageExtraMessages, 32772, "Extra Messages", "TABBUTTON_MSG_U", "TABBUTTON_MSG_D",
       PageBar::None},
      {kPageStorage, 32820, "Storage Instructions", "TABBUTTON_INS_U", "TABBUTTON_INS_D",
       PageBar::None},
      {kPageNutrition, 32810, "Nutrition", "TABBUTTON_NUTR_U", "TABBUTTON_NUTR_D", PageBar::None},
      {kPageKeyboard, 32773, "Keyboard", "TABBUTTON_KBD_U", "TABBUTTON_KBD_D", PageBar::Keyboard},
      {kPageComms, 32782, "Comms", "TABBUTTON_COMMS_U", "TABBUTTON_COMMS_D", PageBar::None},
      {kPagePluList, 32778, "PLU List", "TABBUTTON_REPORT_U", "TABBUTTON_REPORT_D",
       PageBar::Report},
      {kPageExMsgList, 32812, "Extra Msg. List", "TABBUTTON_EXMSGREP_U", "TABBUTTON_EXMSGREP_D",
       PageBar::Report},
      {kPageProduction, 32816, "Production Report", "TABBUTTON_PLUPRODREP_U",
       "TABBUTTON_PLUPRODREP_D", PageBar::Report},
      {kPageCumulative, 32824, "Cumulative Prod. Totals", "TABBUTTON_CUMPRODREP_U",
       "TABBUTTON_CUMPRODREP_D", PageBar::Report},
  }};
  return table;
}

int PageOfCommand(uint32_t command) {
  for (const PageInfo& p : PageTable())
    if (p.command == command) return p.page;
  return 0;
}

const PageInfo& PageInfoOf(int page) {
  // A page outside 1..10 gets the first row, so the returned reference is valid for whatever
  // number comes in.
  const int i = (page >= 1 && page <= kPageCount) ? page - 1 : 0;
  return PageTable()[size_t(i)];
}

std::vector<int> TabPages(const CScaleSettings& s) {
  std::vector<int> out;
  for (const PageInfo& p : PageTable()) {
    if (p.page == kPageStorage && !s.GetUseStorageInstructions()) continue;
    if (p.page == kPageNutrition && !(s.GetUseNutrition() && !s.IsNzNutritionMode())) continue;
    if (p.page == kPageProduction && !s.GetUseProduction()) continue;
    if (p.page == kPageCumulative && !s.GetUseCumulative()) continue;
    out.push_back(p.page);
  }
  return out;
}

uint32_t ReportPageRefusal(CDorrickZentaDoc& doc, int page, bool viewExists) {
  auto count = [&](uint16_t table) -> size_t {
    // A closed database or a missing table counts as 0 records, so the page is refused rather than
    // opened empty.
    auto* t = doc.Database().IsOpen() ? doc.Table(table) : nullptr;
    return t ? t->GetRecordCount() : 0;
  };
  switch (page) {
    case kPagePluList:
      return count(21) ? 0 : kMsgNoDataOnFile;
    case kPageExMsgList:
      return count(22) ? 0 : kMsgNoDataOnFile;
    case kPageProduction:
      // The purge runs before the count because it may remove the last records, and the page must
      // then be refused.
      if (!viewExists && doc.Database().IsOpen()) doc.PurgeOldProduction();
      return count(28) ? 0 : kMsgNoProductionReport;
    case kPageCumulative:
      return count(49) ? 0 : kMsgNoProductionReport;
    default:
      return 0;
  }
}

bool HasSetupEditingSwitch(const std::vector<std::string>& args) {
  for (std::string a : args) {
    // One leading character is removed at most: "/D" becomes "D" and matches, while "--D" becomes
    // "-D" and does not.
    if (!a.empty() && (a[0] == '/' || a[0] == '-')) a.erase(0, 1);
    if (a == "D" || a == "d") return true;
  }
  return false;
}

bool PageSwitcher::SwitchPage(int n) {
  if (n < 1 || n > kPageCount || running_) return false;
  if (n == current_) {
    host_.PressTab(n);
    return true;
  }
  // Set before the first question to the host, so a SwitchPage call arriving from inside a host
  // call returns at once.
  running_ = true;
  if (!host_.CanLeaveKeyboardPage()) {
    running_ = false;
    host_.PressTab(current_);
    return false;
  }
  host_.ShowBar(PageInfoOf(n).bar);
  if (!host_.HasView(n)) host_.CreateView(n);
  const int old = current_;
  // The view exists by now, and current_ still names the old page until the host has swapped them.
  host_.ShowView(old, n);
  current_ = n;
  running_ = false;
  host_.PressTab(n);
  if (IsReportPage(n)) host_.RefreshReport(n);
  return true;
}

}  // namespace datamanager
