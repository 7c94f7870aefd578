/*
 * Keeps the state of a PLU list as plain row numbers: the selected row, the first visible row and
 * an optional name filter. A row means a table position while filtered_ is false and an index into
 * matches_ while it is true, and RecordAtRow translates both. So whoever switches the filter must
 * also set selected_ anew. Actions change selected_ or scroll_, keep scroll_ within ScrollMax and
 * then tell the host to redraw and show the selected PLU.
 */
#include "datamanager/PluListModel.h"

#include <algorithm>

#include "datamanager/DescEditor.h"
#include "datamanager/PluFields.h"
#include "framework/IntegerText.h"

namespace datamanager {

PluListModel::PluListModel(CPluDefTb* table, uint32_t maxPlu, int priceDecimals, PluListHost* host)
    : host_(host ? host : &null_), table_(table), maxPlu_(maxPlu), decimals_(priceDecimals) {}

// The filter, the selection and the scroll position refer to rows of the old table, so they are
// dropped before Refresh selects the first row of the new one. The search history and the last
// valid number stay.
void PluListModel::SetTable(CPluDefTb* table, uint32_t maxPlu) {
  table_ = table;
  maxPlu_ = maxPlu;
  filtered_ = false;
  matches_.clear();
  selected_ = kNone;
  scroll_ = 0;
  Refresh();
}

size_t PluListModel::RowCount() const {
  if (filtered_) return matches_.size();
  return table_ ? table_->GetRecordCount() : 0;
}

CPluRec* PluListModel::RecordAtRow(size_t row) const {
  if (!table_ || row >= RowCount()) return nullptr;
  // matches_ holds PLU numbers, not positions, so a filtered row is looked up by key.
  if (filtered_) return static_cast<CPluRec*>(table_->Index().Lookup(matches_[row]));
  uint32_t key = 0;
  return static_cast<CPluRec*>(table_->GetRecordAt(row, key));
}

std::string PluListModel::FormatNumber(uint32_t plu) const {
  // As many digits as the highest PLU number has: 4 up to 9999, 5 up to
  // 99999, 6 above (a number longer than that is shown whole).
  int digits = maxPlu_ <= 9999 ? 4 : maxPlu_ <= 99999 ? 5 : 6;
  std::string s = std::to_string(plu);
  if (s.size() < size_t(digits)) s.insert(0, size_t(digits) - s.size(), '0');
  return s;
}

PluListModel::Row PluListModel::RowText(size_t row) const {
  Row r;
  const CPluRec* rec = RecordAtRow(row);
  if (!rec) return r;
  r.number = FormatNumber(rec->GetPluNo());
  std::string name = rec->GetName();
  name.resize(table_->GetCodePage().FitBytes(name, 29));
  r.name = name;
  r.price = FormatFixedPoint(decimals_, '.', rec->GetUnitPrice());
  return r;
}

size_t PluListModel::ScrollMax() const {
  size_t n = RowCount();
  // 15 rows or fewer give 0; 16 rows give 1, which brings the last row to the bottom of the view.
  return n >= kRows + 1 ? n - kRows : 0;
}

void PluListModel::UpdateScrollRange() {
  size_t max = ScrollMax();
  if (selected_ != kNone) {
    KeepVisible();
  } else {
    scroll_ = 0;
  }
  scroll_ = std::min(scroll_, max);
  host_->Redraw();
}

// Scrolls no further than needed: with scroll_ 0, selecting row 20 gives 20 - 14 = 6, which puts
// it on the last visible row.
void PluListModel::KeepVisible() {
  if (selected_ == kNone) return;
  if (selected_ < scroll_) scroll_ = selected_;
  else if (selected_ >= scroll_ + kRows) scroll_ = selected_ - (kRows - 1);
  scroll_ = std::min(scroll_, ScrollMax());
}

// Callers pass withName false while the user is typing in the search box, so that the name of the
// selected PLU does not replace the typed text.
void PluListModel::ShowSelected(bool withName) {
  const CPluRec* rec = GetSelectedPlu();
  if (!rec) return;
  host_->ShowNumber(std::to_string(rec->GetPluNo()));
  if (withName) {
    std::string name = rec->GetName();
    name.resize(table_->GetCodePage().FitBytes(name, 19));
    host_->ShowName(name);
  }
}

void PluListModel::Refresh() {
  size_t n = RowCount();
  if (n == 0) {
    selected_ = kNone;
  } else if (filtered_) {
    // With a filter, a missing or outdated selection goes to the last match; without one, a
    // missing selection goes to the first row.
    if (selected_ == kNone || selected_ >= n) selected_ = n - 1;
  } else {
    if (selected_ == kNone) selected_ = 0;
    else if (selected_ >= n) selected_ = n - 1;
  }
  UpdateScrollRange();
  ShowSelected(true);
}

void PluListModel::LeaveFilter() {
  if (!filtered_) return;
  // The PLU number must be read before the filter is cleared: afterwards selected_ would be taken
  // as a table position and point to another PLU.
  uint32_t plu = GetSelectedPlu() ? GetSelectedPlu()->GetPluNo() : 0;
  filtered_ = false;
  matches_.clear();
  if (plu && table_) selected_ = table_->Index().PositionOf(plu);
  UpdateScrollRange();
}

uint32_t PluListModel::ParseNumber(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return 1;
  return framework::ParseInteger<uint32_t>(text, {.blanks = " "}).value_or(0xFFFFFFFF);
}

void PluListModel::FindByNumber(std::string_view text) {
  if (!table_ || table_->GetRecordCount() == 0) return;
  uint32_t num = ParseNumber(text);
  // Text that is no number was parsed as 0xFFFFFFFF, so it is turned away here too unless maxPlu_
  // is that large. The box then gets the last accepted text back.
  if (num > maxPlu_) {
    host_->ShowNumber(lastValid_);
    return;
  }
  lastValid_ = std::string(text);
  filtered_ = false;
  matches_.clear();
  uint32_t key = num;
  size_t n = RowCount();
  // A number without a record selects the next higher one, and a number past the end selects the
  // last row: with PLUs 10 and 20, both 15 and 25 select 20.
  if (table_->GetRecordAtOrAfter(key))
    selected_ = table_->Index().PositionOf(key);
  else
    selected_ = n - 1;
  const CPluRec* rec = GetSelectedPlu();
  if (rec) {
    std::string name = rec->GetName();
    name.resize(table_->GetCodePage().FitBytes(name, 19));
    host_->ShowName(name);
  }
  // Row 30 of 100 gives scroll position 23, so seven rows stand above the match. Near the end
  // ScrollMax wins: row 95 gives 88, cut to 85.
  size_t pos = selected_ >= 7 ? selected_ - 7 : 0;
  if (n >= 7) pos = std::min(pos, n - 7);
  scroll_ = std::min(pos, ScrollMax());
  host_->Redraw();
}

void PluListModel::FilterByName(std::string_view text) {
  if (!table_) return;
  if (text.empty()) {
    // Back to the whole table on the same PLU; the emptied search box
    // stays empty.
    LeaveFilter();
    if (selected_ == kNone && RowCount() > 0) {
      selected_ = 0;
      UpdateScrollRange();
    }
    ShowSelected(false);
    return;
  }
  table_->FindByName(table_->GetCodePage().ToUpperSingleBytes(text), matches_);
  filtered_ = true;
  selected_ = matches_.empty() ? kNone : 0;
  scroll_ = 0;
  UpdateScrollRange();
  ShowSelected(false);
}

void PluListModel::AddSearchHistory(std::string_view text) {
  if (text.empty()) return;
  // A text already in the history keeps its place; a new one goes to the front and pushes out the
  // oldest beyond kHistory.
  if (std::find(history_.begin(), history_.end(), text) != history_.end()) return;
  history_.push_front(std::string(text));
  while (history_.size() > kHistory) history_.pop_back();
}

void PluListModel::SelectByNumber(uint32_t plu) {
  if (!table_) return;
  filtered_ = false;
  matches_.clear();
  uint32_t key = plu;
  if (table_->GetRecordAtOrAfter(key)) selected_ = table_->Index().PositionOf(key);
  Refresh();
}

bool PluListModel::SelectRow(size_t row) {
  if (row >= RowCount()) return false;
  // Clicking the row that is already selected redraws nothing, but its number and name are shown
  // again.
  if (row != selected_) {
    selected_ = row;
    KeepVisible();
    host_->Redraw();
  }
  ShowSelected(true);
  return true;
}

bool PluListModel::HitVisibleRow(size_t k) {
  if (k >= kRows) return false;
  return SelectRow(scroll_ + k);
}

void PluListModel::OnKeyDown(int key, int repeat) {
  size_t n = RowCount();
  if (n == 0) return;
  size_t sel = selected_ == kNone ? 0 : selected_;
  size_t r = std::max(1, repeat);
  size_t target = sel;
  switch (key) {
    case kKeyPageUp:
      if (sel == 0) return;
      // A page is 14 rows, one less than is visible, so one row of the old view stays as context:
      // row 20 goes to 6, and row 14 or less goes to 0.
      target = sel >= kRows ? sel - (kRows - 1) : 0;
      break;
    case kKeyPageDown:
      if (sel + 1 >= n) return;
      target = std::min(sel + (kRows - 1), n - 1);
      break;
    case kKeyUp:
      if (sel == 0) return;
      target = sel > r ? sel - r : 0;
      break;
    case kKeyDown:
      if (sel + 1 >= n) return;
      target = std::min(sel + r, n - 1);
      break;
    default:
      return;
  }
  selected_ = target;
  KeepVisible();
  host_->Redraw();
  ShowSelected(true);
}

// Moves the view alone; the selection stays where it is and may scroll out of sight. The cases may
// set pos as high as n or an unchecked thumb value, because the final min brings it back to
// ScrollMax.
void PluListModel::OnScroll(int code, size_t thumb) {
  size_t n = RowCount();
  size_t pos = scroll_;
  switch (code) {
    case kSbLineUp:
      if (pos == 0) return;
      --pos;
      break;
    case kSbLineDown:
      if (pos >= n) return;
      ++pos;
      break;
    case kSbPageUp:
      pos = pos > kRows ? pos - kRows : 0;
      break;
    case kSbPageDown:
      // With 40 rows, position 0 goes to 15; from 15 a full further page no longer fits, so pos
      // becomes 40 and is cut to 25.
      pos = pos + kRows + kRows <= n ? pos + kRows : n;
      break;
    case kSbThumbPosition:
    case kSbThumbTrack:
      pos = thumb;
      break;
    case kSbTop:
      pos = 0;
      break;
    case kSbBottom:
      pos = n;
      break;
    default:
      return;
  }
  scroll_ = std::min(pos, ScrollMax());
  host_->Redraw();
}

}  // namespace datamanager
