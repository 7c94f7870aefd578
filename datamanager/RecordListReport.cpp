/*
 * Splits a table's records between from_ and to_ into pages, then draws them one page at a time.
 * ResetPagination seeds starts_ with the first record, PaginatePage appends where the next page
 * begins, and DrawBody reads the table again from one start up to the next, so pagination has to
 * run before drawing.
 */
#include "datamanager/RecordListReport.h"

#include "recorddb/ObjDBTable.h"

namespace datamanager {

recorddb::CObjDBRecord* CRecordListReport::RecordFrom(uint32_t& key) const {
  auto* table = src_.Table(TableId());
  if (!table) return nullptr;
  recorddb::CObjDBRecord* rec = table->GetRecordAtOrAfter(key);
  if (!rec || key > to_) return nullptr;
  return rec;
}

void CRecordListReport::ResetPagination() {
  pageCount_ = 0;
  starts_.clear();
  uint32_t key = from_;
  // RecordFrom moves key to the first number really present; an empty range stores no start, and
  // pageCount_ then stays 0.
  starts_.push_back(RecordFrom(key) ? std::optional<uint32_t>(key) : std::nullopt);
}

bool CRecordListReport::PaginatePage(uint16_t page, const TwipRect& body) {
  // Pages must be taken in order, though an earlier one may be redone: the resize then drops the
  // starts after it.
  if (page > pageCount_ || page >= starts_.size() || !starts_[page]) return false;
  starts_.resize(page + 1);
  const int32_t h = lineHeight_;
  int32_t y = body.top;
  uint32_t key = *starts_[page];
  bool first = true;
  for (;;) {
    recorddb::CObjDBRecord* rec = RecordFrom(key);
    if (!rec) {
      starts_.push_back(std::nullopt);
      pageCount_ = uint16_t(page + 1);
      lastTableBottom_ = std::max(y - h, body.bottom);
      return false;
    }
    // Twips fall down the page, so y below body.bottom means the page's first record was cut and
    // nothing may follow it.
    if (!first && y < body.bottom) {
      starts_.push_back(key);
      pageCount_ = uint16_t(page + 1);
      return true;
    }
    int lines = full_ ? std::max(1, RecordLines(*rec)) : 1;
    y -= lines * h;
    if (y < body.bottom && !first) {
      starts_.push_back(key);
      pageCount_ = uint16_t(page + 1);
      return true;
    }
    first = false;
    // Incrementing the highest key would wrap to 0 and list the range again without end.
    if (key == UINT32_MAX) {
      starts_.push_back(std::nullopt);
      pageCount_ = uint16_t(page + 1);
      lastTableBottom_ = std::max(y - h, body.bottom);
      return false;
    }
    ++key;
  }
}

void CRecordListReport::UpdateReportBar() {
  bar_.showFullDesc = true;
  bar_.showFirstLine = true;
  bar_.showDateRange = false;
}

void CRecordListReport::DrawBody(TwipSink& sink, int page, const TwipRect& body) {
  if (page < 0 || page >= pageCount_ || size_t(page) >= starts_.size() || !starts_[size_t(page)])
    return;
  const int32_t h = lineHeight_;
  int32_t y = body.top - 40;
  if (y - h <= body.bottom) {
    // A body lower than one line: the page's first record is still shown.
    uint32_t key = *starts_[size_t(page)];
    if (auto* rec = RecordFrom(key)) DrawRecord(sink, *rec, key, y, body);
    return;
  }
  std::optional<uint32_t> next =
      size_t(page) + 1 < starts_.size() ? starts_[size_t(page) + 1] : std::nullopt;
  uint32_t key = *starts_[size_t(page)];
  while (y - h > body.bottom) {
    recorddb::CObjDBRecord* rec = RecordFrom(key);
    // RecordFrom may have jumped a gap in the numbers, so key is checked against the next page's
    // start after the read.
    if (!rec || (next && key >= *next)) break;
    y = DrawRecord(sink, *rec, key, y, body);
    if (key == UINT32_MAX) break;
    ++key;
  }
}

}  // namespace datamanager
