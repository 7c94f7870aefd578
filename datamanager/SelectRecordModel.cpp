/*
 * Builds one display line per record by walking the table, and maps a line index back to its
 * record, which holds only while the table matches the last FillList.
 */
#include "datamanager/SelectRecordModel.h"

#include "recorddb/KeyCursor.h"

namespace datamanager {

SelectRecordModel::SelectRecordModel(recorddb::CObjDBTable& table, LineOf lineOf, uint32_t current)
    : table_(table), lineOf_(std::move(lineOf)), current_(current) {}

void SelectRecordModel::FillList() {
  lines_.clear();
  selected_ = -1;
  recorddb::KeyCursor c;
  while (auto* r = table_.GetNextRecord(c)) {
    if (r->m_Key == current_) selected_ = int(lines_.size());
    lines_.push_back(lineOf_(*r));
  }
  if (selected_ < 0 && !lines_.empty()) selected_ = 0;
}

recorddb::CObjDBRecord* SelectRecordModel::SelectedRecord() {
  if (selected_ < 0) return nullptr;
  uint32_t key = 0;
  return table_.GetRecordAt(size_t(selected_), key);
}

std::optional<uint32_t> SelectRecordModel::OnOK() {
  auto* r = SelectedRecord();
  if (!r) return std::nullopt;
  current_ = r->m_Key;
  return current_;
}

}  // namespace datamanager
