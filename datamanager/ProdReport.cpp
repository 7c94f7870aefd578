/*
 * Reports production records per PLU, either summed over a date range or, in the cumulative form,
 * one line per record without regard to dates. CollectData turns the table into lines_ and
 * totals_, and pagination, drawing and export work from these, looking up the PLU table just for
 * descriptions and other fields. A changed date or number range therefore shows only after
 * CollectData has run again. ResetPagination and then PaginatePage, page by page in order, must
 * come before DrawBody, which relies on the recorded page starts.
 */
#include "datamanager/ProdReport.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "datamanager/DmMessages.h"
#include "datamanager/PluFields.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/ProductionTb.h"

namespace datamanager {

// Dates count in days with the time as a fraction, so 1.5 becomes 129600. Rounding to whole
// seconds keeps tiny floating-point differences from deciding whether a record lies on a range
// limit.
int64_t DateSeconds(const framework::OleDateTime& d) {
  return std::llround(d.date * 86400.0);
}

namespace {
framework::OleDateTime DayStart(double day) {
  return {0, std::floor(day)};
}
framework::OleDateTime DayEnd(double day) {
  // The last second of the day, 23:59:59, so that a comparison including the upper limit covers
  // the whole day.
  return {0, std::floor(day) + 86399.0 / 86400.0};
}
}  // namespace

CProdReport::CProdReport(ReportSources src, bool cumulative)
    : CReport(std::move(src)), cumulative_(cumulative) {}

std::string CProdReport::GetTitle() const {
  return cumulative_ ? "PLU Cumulative Totals Report" : "PLU Production Report";
}

bool CProdReport::Init(int kind) {
  auto* table = src_.Table(TableId());
  // Used twice: for an empty table, and after collecting when no record falls into the range.
  auto noData = [&] {
    if (src_.ui) src_.ui->ShowMessage(kMsgNoProductionData, DmStrings().Get(kMsgNoProductionData));
    return false;
  };
  if (!table || table->GetRecordCount() == 0) return noData();
  CReport::Init(kind);
  if (!cumulative_) {
    uint16_t days = src_.settings ? src_.settings->GetProductionDays() : 0;
    const double today = src_.Today();
    dateTo_ = DayEnd(today);
    // The range covers today and the given number of days before it: day 100.6 with 7 days runs
    // from the start of day 93 to the end of day 100. With 0 days it is today alone.
    dateFrom_ = DayStart(std::floor(today) - days);
  }
  // The number range must be set before CollectData, which drops PLUs outside it.
  SetRange(1, MaxPlu());
  CollectData();
  if (lines_.empty()) return noData();
  UpdateReportBar();
  return true;
}

// Takes the limits exactly as given, without widening them to whole days as SelectDateRange does.
void CProdReport::SetDates(framework::OleDateTime from, framework::OleDateTime to) {
  dateFrom_ = from;
  dateTo_ = to;
}

void CProdReport::CollectData() {
  lines_.clear();
  totals_ = {};
  auto* table = src_.Table(TableId());
  if (!table) return;
  const int64_t fromSec = DateSeconds(dateFrom_), toSec = DateSeconds(dateTo_);
  // Lines found by PLU through a hash map: the cost grows with the records,
  // not with lines x records. They are put in PLU order once at the end.
  std::unordered_map<uint32_t, uint32_t> lineOfPlu;
  lineOfPlu.reserve(1024);
  const size_t count = table->GetRecordCount();
  for (size_t i = 0; i < count; ++i) {
    uint32_t key = 0;
    auto* rec = dynamic_cast<recorddb::CProductionRec*>(table->GetRecordAt(i, key));
    if (!rec) continue;
    uint32_t plu = rec->Get(recorddb::CProductionRec::kPluNo);
    if (plu < from_ || plu > to_) continue;
    uint32_t q = rec->Get(recorddb::CProductionRec::kQuantity);
    uint32_t w = rec->Get(recorddb::CProductionRec::kWeight);
    uint32_t v = rec->Get(recorddb::CProductionRec::kPrice);
    if (cumulative_) {
      // One line per record; a second record of a PLU gets a line of its own.
      ProdLine line{rec->GetDate(), plu, q, w, v};
      lines_.push_back(line);
      continue;
    }
    int64_t s = DateSeconds(rec->GetDate());
    if (s < fromSec || s > toSec) continue;
    // The map holds an index and not a pointer, because push_back can move the lines. A fresh line
    // starts at zero and receives its first record through the same additions as later ones. Its
    // date remains that of the first record found.
    auto [it, fresh] = lineOfPlu.try_emplace(plu, uint32_t(lines_.size()));
    if (fresh) lines_.push_back(ProdLine{rec->GetDate(), plu, 0, 0, 0});
    ProdLine& line = lines_[it->second];
    line.quantity += q;
    line.weight += w;
    line.value += v;
  }
  if (cumulative_) {
    // Several lines can have the same PLU here, and the stable sort keeps them in table order.
    // With summed lines each PLU occurs once, so the plain sort is enough.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const ProdLine& a, const ProdLine& b) { return a.plu < b.plu; });
  } else {
    std::sort(lines_.begin(), lines_.end(),
              [](const ProdLine& a, const ProdLine& b) { return a.plu < b.plu; });
  }
  for (const auto& l : lines_) {
    totals_.quantity += l.quantity;
    totals_.weight += l.weight;
    totals_.value += l.value;
  }
}

void CProdReport::ResetPagination() {
  pageCount_ = 0;
  firstLine_.assign(1, 0);
}

// Finds where the next page starts and returns whether there is one. Each call depends on the
// start stored by the call for the page before, and a page whose start is unknown returns false.
bool CProdReport::PaginatePage(uint16_t page, const TwipRect& body) {
  if (page >= firstLine_.size()) return false;
  // A page shorter than a line still takes one line.
  uint32_t perPage = std::max<int32_t>(1, (body.top - body.bottom) / lineHeight_);
  uint32_t start = firstLine_[page];
  pageCount_ = uint16_t(page + 1);
  // A page that is filled exactly still gets a successor: 40 lines at 40 per page give a second
  // page without lines, which carries the totals. With 39 lines one page is enough.
  if (start + perPage < lines_.size() + 1) {
    // Cuts off page starts left from an earlier pass before the new one is added.
    firstLine_.resize(page + 1);
    firstLine_.push_back(start + perPage);
    return true;
  }
  lastTableBottom_ = body.top - int32_t(lines_.size() - start) * lineHeight_ - 80;
  firstLine_.resize(page + 1);
  return false;
}

bool CProdReport::SelectDateRange() {
  if (cumulative_ || !src_.ui) return false;
  auto chosen = src_.ui->AskDateRange(dateFrom_, dateTo_);
  if (!chosen) return false;
  double a = chosen->first.date, b = chosen->second.date;
  // The two dates may be chosen in either order.
  if (a > b) std::swap(a, b);
  dateFrom_ = DayStart(a);
  dateTo_ = DayEnd(b);
  return true;
}

void CProdReport::UpdateReportBar() {
  bar_.showFullDesc = false;
  bar_.showFirstLine = false;
  bar_.showDateRange = !cumulative_;
}

// Null when the PLU table or the record is missing, for example for a PLU deleted after it was
// produced; callers then print a placeholder as the description.
const CPluRec* CProdReport::Plu(uint32_t no) const {
  auto* table = src_.Table(21);
  return table ? dynamic_cast<const CPluRec*>(table->GetRecord(no)) : nullptr;
}

std::string CProdReport::ColumnText(const CLabProp& def, const ProdLine& line,
                                    const CPluRec* plu) const {
  // The three cases take their values from the line, so they work without a PLU record; other
  // fields are read from plu, which may be null.
  switch (def.m_FieldId) {
    case 1050:
      return FormatFixedPoint(def.m_Decimals, '.', line.quantity);
    case 1051:
      return FormatFixedPoint(def.m_Decimals, '.', line.weight);
    case 1052:
      return FormatFixedPoint(def.m_Decimals, '.', line.value);
    default:
      return PluFieldText(def, plu);
  }
}

void CProdReport::DrawBody(TwipSink& sink, int page, const TwipRect& body) {
  if (page < 0 || size_t(page) >= firstLine_.size() || columnEnds_.size() < 2) return;
  const int32_t L = body.left, h = lineHeight_;
  const int digits = GetDigitCount(MaxPlu());
  size_t first = firstLine_[size_t(page)];
  // A page ends where the next one starts, and the last page takes the remaining lines.
  size_t end = size_t(page) + 1 < firstLine_.size() ? firstLine_[size_t(page) + 1] : lines_.size();
  end = std::min(end, lines_.size());
  // The first two column ends belong to number and description; each further one closes a field
  // column.
  const size_t kept = columnEnds_.size() - 2;
  auto cells = [&](int32_t y, auto&& text) {
    for (size_t c = 0; c < kept; ++c) {
      TwipRect cell{columnEnds_[c + 1] + 40, y, columnEnds_[c + 2] - 40, y - h};
      TextInRect(sink, cell, text(*fields_[c]), kRight | kVCenter);
    }
  };
  int32_t y = body.top - 40;
  for (size_t i = first; i < end; ++i) {
    const ProdLine& line = lines_[i];
    const CPluRec* plu = Plu(line.plu);
    TextAt(sink, {L + 40, y}, FormatPluNumber(line.plu, digits));
    TextAt(sink, {columnEnds_[0] + 40, y}, plu ? FirstDescLine(*plu) : "<PLU not on file>");
    cells(y, [&](const CLabProp& def) { return ColumnText(def, line, plu); });
    y -= h;
  }
  // pageCount_ was left by the last PaginatePage call, so the totals appear on the final page
  // only.
  if (size_t(page) + 1 == pageCount_) {
    int32_t ty = y - 160;
    TextAt(sink, {columnEnds_[0] + 40, ty}, "TOTALS");
    cells(ty, [&](const CLabProp& def) {
      // Columns other than the three summed ones stay blank in the totals row.
      bool total = def.m_FieldId >= 1050 && def.m_FieldId <= 1052;
      return total ? ColumnText(def, totals_, nullptr) : std::string();
    });
  }
}

void CProdReport::DrawSubTitle(TwipSink& sink, const TwipRect& r) {
  if (cumulative_ || !src_.ui) return;
  std::string text = "Production from " + src_.ui->FormatDate(dateFrom_) + " to " +
                     src_.ui->FormatDate(dateTo_);
  TextInRect(sink, r, text, kVCenter);
}

// Writes the lines as last collected, with every field even if the page had no room for its
// column, and without a totals row. With no fields it returns false before writing anything.
bool CProdReport::WriteExport(std::ostream& out) {
  if (fields_.empty()) return false;
  out << "PLU No.,Description,";
  for (size_t i = 0; i < fields_.size(); ++i)
    out << CsvField(fields_[i]->m_Name) << (i + 1 < fields_.size() ? "," : "");
  out << "\r\n";
  for (const auto& line : lines_) {
    const CPluRec* plu = Plu(line.plu);
    out << line.plu << ',' << CsvField(plu ? FirstDescLine(*plu) : "<PLU not on file>", true)
        << ',';
    for (size_t i = 0; i < fields_.size(); ++i)
      out << CsvField(ColumnText(*fields_[i], line, plu)) << (i + 1 < fields_.size() ? "," : "");
    out << "\r\n";
  }
  return true;
}

}  // namespace datamanager
