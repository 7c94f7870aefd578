#pragma once
// The PLU list without its window: fifteen visible rows over the PLU table
// (or over the PLUs whose name matched the search), the selected row, the
// scroll position in rows, the number search that puts the match on the 8th
// row, the wildcard name filter and its 15-entry history. Rows are counted
// in size_t: a table of 100,000 PLUs does not wrap. What the host shows in
// the number box and the search box comes back through PluListHost.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"

namespace datamanager {

class PluListHost {
 public:
  virtual ~PluListHost() = default;
  virtual void ShowNumber(const std::string&) {}  // number box 111
  virtual void ShowName(const std::string&) {}    // search box 112
  virtual void Redraw() {}                        // rows, selection or scroll changed
};

class PluListModel {
 public:
  static constexpr size_t kRows = 15;
  static constexpr size_t kNone = size_t(-1);
  static constexpr size_t kHistory = 15;

  PluListModel(CPluDefTb* table, uint32_t maxPlu, int priceDecimals, PluListHost* host = nullptr);
  void SetTable(CPluDefTb* table, uint32_t maxPlu);
  void SetHost(PluListHost* host) { host_ = host ? host : &null_; }
  CPluDefTb* Table() const { return table_; }

  size_t RowCount() const;
  size_t SelectedRow() const { return selected_; }
  bool Filtered() const { return filtered_; }
  const std::vector<uint32_t>& Matches() const { return matches_; }
  CPluRec* RecordAtRow(size_t row) const;
  CPluRec* GetSelectedPlu() const { return selected_ == kNone ? nullptr : RecordAtRow(selected_); }

  struct Row {
    std::string number, name, price;
  };
  Row RowText(size_t row) const;
  std::string FormatNumber(uint32_t plu) const;

  size_t ScrollPos() const { return scroll_; }
  size_t ScrollMax() const;
  void UpdateScrollRange();
  // Re-counts, keeps the selection inside the rows and shows the selected
  // PLU's number and name.
  void Refresh();
  void LeaveFilter();

  // The number box's text changed (or it got the focus).
  void FindByNumber(std::string_view text);
  const std::string& LastValidNumberText() const { return lastValid_; }
  void FilterByName(std::string_view text);
  void AddSearchHistory(std::string_view text);
  const std::deque<std::string>& History() const { return history_; }
  void SelectByNumber(uint32_t plu);
  // A click on visible row k (0..14); false when no row is there.
  bool HitVisibleRow(size_t k);
  bool SelectRow(size_t row);
  void OnKeyDown(int key, int repeat = 1);
  void OnScroll(int code, size_t thumb = 0);

  // Number typed by the user: empty is 1, anything that is no number (or
  // does not fit 32 bits) 0xFFFFFFFF.
  static uint32_t ParseNumber(std::string_view text);

 private:
  void ShowSelected(bool withName);
  void KeepVisible();

  PluListHost null_;
  PluListHost* host_;
  CPluDefTb* table_;
  uint32_t maxPlu_;
  int decimals_;
  size_t selected_ = kNone;
  size_t scroll_ = 0;
  bool filtered_ = false;
  std::vector<uint32_t> matches_;
  std::string lastValid_ = "1";
  std::deque<std::string> history_;
};

}  // namespace datamanager
