#pragma once
// The data manager's ten pages without their windows: the page table (tab
// command, bitmaps, bar), which pages get a tab under the settings, the
// checks before a report page opens, and the page switch as a state machine
// over a host that makes and shows the views.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {

class CDorrickZentaDoc;

enum DmPageId : int {
  kPagePlu = 1,
  kPageExtraMessages = 2,
  kPageStorage = 3,
  kPageNutrition = 4,
  kPageKeyboard = 5,
  kPageComms = 6,
  kPagePluList = 7,
  kPageExMsgList = 8,
  kPageProduction = 9,
  kPageCumulative = 10,
};
inline constexpr int kPageCount = 10;

enum class PageBar { None, Keyboard, Report };

struct PageInfo {
  int page;
  uint32_t command;          // the tab's and the Window menu's command
  std::string_view name;     // the Window menu's text without '&'
  std::string_view bitmapUp, bitmapDown;
  PageBar bar;
};

const std::array<PageInfo, kPageCount>& PageTable();
// The page of a tab command, 0 for any other id.
int PageOfCommand(uint32_t command);
const PageInfo& PageInfoOf(int page);
inline bool IsReportPage(int page) { return page >= kPagePluList && page <= kPageCumulative; }

// The pages that get a tab, in order: storage instructions need their
// option, nutrition its option with NZ nutrition mode off, the production
// report the production option, the cumulative report the cumulative one.
std::vector<int> TabPages(const CScaleSettings& settings);

// Report pages open only with data: 0, or the message to show instead
// (62038 for the PLU and extra-message lists, 62058 for the production
// reports). Before the production report's view first exists the records
// older than the keep-days setting are purged.
uint32_t ReportPageRefusal(CDorrickZentaDoc& doc, int page, bool viewExists);

// The setup-editing switch of the command line: an argument "D" or "d",
// also written "/D" or "-D".
bool HasSetupEditingSwitch(const std::vector<std::string>& args);

// What the page switch asks of the window side.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // False when the keyboard page shows with pending edits the user keeps.
  virtual bool CanLeaveKeyboardPage() = 0;
  virtual bool HasView(int page) const = 0;
  virtual void CreateView(int page) = 0;
  virtual void ShowBar(PageBar bar) = 0;
  // Hides the old page's view and shows and activates the new one's.
  virtual void ShowView(int oldPage, int newPage) = 0;
  // Shows page's tab pressed and every other released.
  virtual void PressTab(int page) = 0;
  virtual void RefreshReport(int /*page*/) {}
};

class PageSwitcher {
 public:
  explicit PageSwitcher(PageHost& host) : host_(host) {}

  int Current() const { return current_; }
  bool Switching() const { return running_; }
  // Shows page n (1..10). A switch asked while one runs is ignored; a
  // refused keyboard leave keeps the current page with its tab pressed.
  // True when page n shows afterwards.
  bool SwitchPage(int n);

 private:
  PageHost& host_;
  int current_ = kPagePlu;
  bool running_ = false;
};

}  // namespace datamanager
