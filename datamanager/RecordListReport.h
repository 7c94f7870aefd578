#pragma once
// The base of the two list reports (PLU list, extra messages): records of a
// number range read straight from their table, page by page, one line each
// or every line of their text. A page starts at a record; a record that
// would cross the page's bottom starts the next page, unless it is the
// page's first, which then keeps the page to itself and is cut, so that
// pagination always ends.
#include <cstdint>
#include <optional>
#include <vector>

#include "datamanager/Report.h"

namespace recorddb {
class CObjDBRecord;
}

namespace datamanager {

class CRecordListReport : public CReport {
 public:
  using CReport::CReport;

  void ResetPagination() override;
  bool PaginatePage(uint16_t page, const TwipRect& body) override;
  void SetFullDescription(bool on) override { full_ = on; }
  bool GetFullDescription() const override { return full_; }
  bool HasDescriptionOption() const override { return true; }
  void UpdateReportBar() override;
  void DrawBody(TwipSink& sink, int page, const TwipRect& body) override;

  // First record of each page (none after the last page).
  const std::vector<std::optional<uint32_t>>& PageStarts() const { return starts_; }

 protected:
  virtual uint16_t TableId() const = 0;
  // Lines of a record with the full description on (at least 1).
  virtual int RecordLines(recorddb::CObjDBRecord& rec) const = 0;
  // Draws a record from y; returns the y after it.
  virtual int32_t DrawRecord(TwipSink& sink, recorddb::CObjDBRecord& rec, uint32_t number,
                             int32_t y, const TwipRect& body) = 0;
  // The record at key or the next in key order within the range; key is
  // set to its number.
  recorddb::CObjDBRecord* RecordFrom(uint32_t& key) const;

  std::vector<std::optional<uint32_t>> starts_;
  bool full_ = true;
};

}  // namespace datamanager
