#pragma once
// The list of the "Select Extra Message" and "Select Nurition" dialogs
// without their windows: one line per record in key order, the line of the
// current number selected (else the first), and OK turning the selected
// line back into a record number.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "recorddb/ObjDBTable.h"

namespace datamanager {

class SelectRecordModel {
 public:
  using LineOf = std::function<std::string(const recorddb::CObjDBRecord&)>;
  // table and lineOf must outlive the model.
  SelectRecordModel(recorddb::CObjDBTable& table, LineOf lineOf, uint32_t current);

  void FillList();
  const std::vector<std::string>& Lines() const { return lines_; }
  int Selected() const { return selected_; }
  void Select(int line) { selected_ = line; }
  // The chosen number, or nothing (the dialog ends as Cancel).
  std::optional<uint32_t> OnOK();
  // The record on the selected line (for Edit), or null.
  recorddb::CObjDBRecord* SelectedRecord();
  uint32_t Current() const { return current_; }
  void SetCurrent(uint32_t n) { current_ = n; }

 private:
  recorddb::CObjDBTable& table_;
  LineOf lineOf_;
  uint32_t current_;
  std::vector<std::string> lines_;
  int selected_ = -1;
};

}  // namespace datamanager
