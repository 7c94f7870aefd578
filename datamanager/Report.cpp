/*
 * Formats, lays out, paginates, draws and exports reports whose rows come from subclasses of
 * CReport. ReportViewModel drives one report: OnUpdate creates and initialises it, collects its
 * data and paginates, and DrawPage then lays out the columns before headings and body are drawn.
 * Both classes derive the line height from the same font setting, so the pages counted and the
 * pages drawn use one measure. Vertical positions are negative twips going down from the top edge.
 */
#include "datamanager/Report.h"
#include "datamanager/StartSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "datamanager/DmMessages.h"
#include "datamanager/PluFields.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "framework/Files.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

// --- formatting ------------------------------------------------------------------

int GetDigitCount(uint32_t n) {
  int digits = 0;
  for (; n; n /= 10) ++digits;
  return digits;
}

// With decimals the width grows by one for the sign: width 6 and 2 decimals give 7 characters.
// Longer text keeps its first characters.
std::string FormatRightAligned(int decimals, char sign, uint32_t value, int width) {
  std::string text = FormatFixedPoint(decimals, sign, value);
  size_t w = size_t(std::max(0, width + (decimals > 0 ? 1 : 0)));
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

std::string FormatPluNumber(uint32_t no, int digitCount) {
  char buf[32];
  // Digit counts other than 4 and 5 use six places. The width is only a minimum: 42 with a count
  // of 4 gives 0042, while a longer number is printed whole.
  int width = digitCount == 4 ? 4 : digitCount == 5 ? 5 : 6;
  std::snprintf(buf, sizeof buf, "%0*lu", width, (unsigned long)no);
  return buf;
}

std::string CsvField(std::string_view text, bool always) {
  bool quote = always || text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // A quote inside the text is written twice, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string ReportUi::FormatDate(framework::OleDateTime date) const {
  // Days since 1899-12-30 to a civil date.
  long days = long(std::floor(date.date)) - 25569 + 719468;  // days since 0000-03-01
  // An era is 400 years, or 146097 days. Integer division rounds towards zero, so negative day
  // counts are shifted first to round down. Date value 45000 gives 738899 days, era 5 and day 8414
  // within it.
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long doe = days - era * 146097;
  // Removes the leap days before dividing by 365. Day 8414 of the era gives year 23, so y is 2023
  // and doy 14, counted from 1 March.
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March, which puts the leap day at the end of the year. Here mp is 0 and d is
  // 15, so date value 45000 prints as 15/03/2023.
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the year that began the March before, so the calendar year is
  // one higher.
  if (m <= 2) ++y;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld", d, m, y);
  return buf;
}

// --- geometry ------------------------------------------------------------------------

TwipSize PageSizeFromMillimetres(double widthMm, double heightMm) {
  // The factor is 1440 twips per inch over 25.4 mm, and the fraction is cut off: 210 mm gives
  // 11905.
  return {int32_t(widthMm * 56.69291338582677), int32_t(heightMm * 56.69291338582677)};
}

ReportPageLayout LayoutReportPage(int page, TwipSize size, int32_t m, int32_t h) {
  ReportPageLayout l;
  const int32_t W = size.cx;
  l.page = {0, 0, W, -size.cy};
  // The first page has a taller title for the date and subtitle. With margin 500 and line height
  // 260 the title ends at -1300 there and at -840 on later pages, so the first body starts at
  // -1760 instead of -1300.
  l.title = {m, -m, W - m, page == 0 ? -800 - m : -80 - h - m};
  l.heading = {m, l.title.bottom - 100, W - m, l.title.bottom - h - 160};
  l.pageNumber = {l.title.right - 1800, l.title.top - 40, l.title.right - 40,
                  l.title.top - h - 40};
  l.body = {l.heading.left, l.heading.bottom - 40, l.heading.right, l.page.bottom + m};
  return l;
}

void TextAt(TwipSink& sink, TwipPoint p, std::string_view text) {
  if (!text.empty()) sink.Text(p, text);
}

void TextInRect(TwipSink& sink, const TwipRect& r, std::string_view text, unsigned flags) {
  if (text.empty()) return;
  TwipSize e = sink.TextExtent(text);
  int32_t x = r.left;
  if (flags & kCenter) x = r.left + (r.Width() - e.cx) / 2;
  // Right alignment wins when both horizontal flags are set.
  if (flags & kRight) x = r.right - e.cx;
  int32_t y = r.top;
  if (flags & kVCenter) y = r.top - (r.Height() - e.cy) / 2;
  sink.Text({x, y}, text);
}

recorddb::CObjDBTable* ReportSources::Table(uint16_t id) const {
  return db ? db->GetTable(id) : nullptr;
}

// --- CReport ---------------------------------------------------------------------------

CReport::CReport(ReportSources src)
    : src_(std::move(src)),
      lineHeight_(ReportLineHeight(src_.settings ? ReportFontSize(*src_.settings) : kStartReportFontSize)) {}

bool CReport::Init(int kind) {
  kind_ = kind;
  BuildColumns();
  return true;
}

void CReport::GetRange(uint32_t& from, uint32_t& to) const {
  from = from_;
  to = to_;
}

// The bar texts are set together with the range so that they agree. The order of the two numbers
// is not checked here; SelectNumber does that for chosen numbers.
void CReport::SetRange(uint32_t from, uint32_t to) {
  from_ = from;
  to_ = to;
  bar_.fromText = std::to_string(from);
  bar_.toText = std::to_string(to);
}

uint32_t CReport::MaxPlu() const {
  return src_.settings ? src_.settings->GetMaxPluNumber() : 999999;
}

bool CReport::SelectNumber(bool from, std::optional<uint32_t> chosen) {
  if (!chosen) return false;
  uint32_t n = *chosen;
  if (from) {
    if (n == from_) return false;
    // The chosen number is limited to the other end, so the range cannot turn round: with 1 to
    // 100, choosing 500 as the start gives 100 to 100.
    SetRange(std::min(n, to_), to_);
  } else {
    if (n == to_) return false;
    SetRange(from_, std::max(n, from_));
  }
  return true;
}

bool CReport::SelectFrom() {
  if (!src_.ui) return false;
  return SelectNumber(true, src_.ui->SelectPlu(from_));
}

bool CReport::SelectTo() {
  if (!src_.ui) return false;
  return SelectNumber(false, src_.ui->SelectPlu(to_));
}

// The number column has room for every digit of the highest PLU number, and the description column
// for 48 digit widths.
int CReport::LayoutColumns(TwipSink& sink, int32_t digitWidth, TwipRect& heading) {
  return LayoutTable(sink, digitWidth, heading, "PLU No.", GetDigitCount(MaxPlu()) * digitWidth,
                     48, true);
}

void CReport::DrawHeadings(TwipSink& sink, const TwipRect& heading, int page, int32_t bodyBottom) {
  DrawColumnHeadings(sink, heading, page, bodyBottom, "PLU No.");
}

void CReport::BuildFieldColumns(const PluFieldMap* set) {
  fields_.clear();
  if (!set) return;
  set->ForEach([&](uint16_t, const CLabProp& def) {
    if (!def.m_PrintInReport || def.m_FieldId == 1006) return;
    // The width is changed on a copy, leaving the shared definition in the field set as it was.
    auto copy = def.Clone();
    if (!copy->m_Values.empty()) {
      size_t longest = 0;
      copy->m_Values.ForEach([&](uint16_t, const labelmodel::CPropValue& v) {
        longest = std::max(longest, v.m_Meaning.size());
      });
      copy->m_DisplayWidth = uint16_t(longest);
    }
    // Inserting before the first id that is not smaller keeps fields_ ascending, whatever order
    // ForEach delivers.
    auto at = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
      return f->m_FieldId >= copy->m_FieldId;
    });
    fields_.insert(at, std::move(copy));
  });
}

int CReport::LayoutTable(TwipSink& sink, int32_t w, TwipRect& heading, const char* numberTitle,
                         int32_t minNumberWidth, int descDigits, bool withFields) {
  const int32_t L = heading.left;
  // R refers to the caller's rectangle, so narrowing it below also moves the edge that headings
  // and body are drawn to.
  int32_t& R = heading.right;
  columnEnds_.clear();
  int32_t x0 = L + std::max(sink.TextExtent(numberTitle).cx + 80, minNumberWidth);
  int32_t x1 = x0 + descDigits * w + 40;
  // Entry 0 ends the number column and entry 1 the description, so field i ends at entry i + 2.
  // With left edge 500, digit width 100 and a number column of 780, these are 1280 and 6120.
  columnEnds_ = {x0, x1};
  if (!withFields) {
    columnCount_ = 2;
    return columnCount_;
  }
  int32_t end = x1;
  for (const auto& f : fields_) {
    if (end >= R) break;
    // One more character for the decimal sign: a field of width 6 with decimals takes 7 digit
    // widths plus 80, unless its name is wider.
    int32_t chars = int32_t(f->m_DisplayWidth) + (f->m_Decimals ? 1 : 0);
    end += std::max(sink.TextExtent(f->m_Name).cx + 80, chars * w + 80);
    columnEnds_.push_back(end);
  }
  // Columns that end at or beyond the right edge are dropped from the page.
  while (columnEnds_.size() > 2 && columnEnds_.back() >= R) columnEnds_.pop_back();
  // The number and description columns are never dropped, so there is always an end to take.
  R = columnEnds_.back();
  columnCount_ = uint16_t(columnEnds_.size());
  return columnCount_;
}

void CReport::DrawColumnHeadings(TwipSink& sink, const TwipRect& heading, int page,
                                 int32_t bodyBottom, const char* numberTitle) {
  if (columnEnds_.size() < 2) return;
  const int32_t L = heading.left, top = heading.top;
  // lastTableBottom_ comes from PaginatePage, so the lines stop at the last row only after
  // pagination has reached the end.
  int32_t lineBottom = (page + 1 == pageCount_) ? lastTableBottom_ : bodyBottom;
  sink.Frame({L, top, columnEnds_.back(), heading.bottom});
  TextAt(sink, {L + 20, top - 20}, numberTitle);
  sink.Line({L, top}, {L, lineBottom});
  TextAt(sink, {columnEnds_[0] + 20, top - 20}, "Description");
  sink.Line({columnEnds_[0], top}, {columnEnds_[0], lineBottom});
  for (size_t i = 2; i < columnEnds_.size(); ++i) {
    // A column begins where the one before it ends.
    TextAt(sink, {columnEnds_[i - 1] + 20, top - 20}, fields_[i - 2]->m_Name);
    sink.Line({columnEnds_[i - 1], top}, {columnEnds_[i - 1], lineBottom});
  }
  int32_t last = std::min(columnEnds_.back(), heading.right);
  sink.Line({last, top}, {last, lineBottom});
  sink.Line({L, lineBottom}, {last, lineBottom});
}

std::string CReport::PluFieldText(const CLabProp& def, const CPluRec* plu) const {
  if (!plu) return {};
  uint32_t value = GetPluFieldById(plu->Fixed(), def);
  if (!def.m_Values.empty()) {
    std::string name;
    // A value without a listed meaning prints as blank, not as its number.
    return GetValueName(def, value, name) ? name : std::string();
  }
  char sign = (def.m_FieldId == 1026 || def.m_FieldId == 1028) ? ':' : '.';
  return FormatFixedPoint(def.m_Decimals, sign, value);
}

std::string CReport::FirstDescLine(const CPluRec& plu) const {
  std::string line;
  plu.GetDescLine(0, line, 64, src_.codePage);
  return line;
}

ExportResult CReport::Export() {
  // The whole text is built in memory first, so an empty report never opens the file dialog and
  // the text need not be made twice.
  std::ostringstream probe;
  if (!WriteExport(probe)) return ExportResult::NothingToExport;
  if (!src_.ui) return ExportResult::Cancelled;
  FileDialogSpec spec;
  spec.defaultExt = "txt";
  spec.fileName = "*.txt";
  spec.filter = "text file (*.txt)|*.txt|All files (*.*) |*.*||";
  spec.overwritePrompt = true;
  std::optional<std::filesystem::path> path = src_.ui->AskExportPath(spec);
  if (!path) return ExportResult::Cancelled;
  src_.ui->BeginWait();
  const std::string text = probe.str();
  std::error_code ec = framework::WriteFileAtomic(
      *path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  src_.ui->EndWait();
  if (!ec) return ExportResult::Written;
  const auto& strings = DmStrings();
  // These three codes mean the failure came while writing; any other error is reported as a
  // failure to open the file.
  bool written = ec == std::errc::no_space_on_device || ec == std::errc::io_error ||
                 ec == std::errc::file_too_large;
  if (written) {
    src_.ui->ShowMessage(kMsgErrorWritingFile, strings.Get(kMsgErrorWritingFile));
    return ExportResult::WriteFailed;
  }
  src_.ui->ShowMessage(kMsgErrorOpeningFile, strings.Get(kMsgErrorOpeningFile));
  return ExportResult::OpenFailed;
}

// --- the page's model -----------------------------------------------------------------

ReportViewModel::ReportViewModel(ReportSources src, int kind)
    : src_(std::move(src)),
      kind_(kind),
      lineHeight_(ReportLineHeight(src_.settings ? ReportFontSize(*src_.settings) : kStartReportFontSize)) {}

ReportPageLayout ReportViewModel::LayoutPage(int page) const {
  return LayoutReportPage(page, pageSize_, margin_, lineHeight_);
}

int32_t ReportViewModel::GetDigitWidth(TwipSink& sink, int32_t h) {
  if (digitWidth_ == 0) {
    // Measured in whatever font the sink has selected, and kept for later calls, so the report
    // font must be set before the first one. DrawPage does this.
    int32_t w = sink.TextExtent("0000").cx / 4;
    digitWidth_ = w > 0 ? w : h - 60;
  }
  return digitWidth_;
}

void ReportViewModel::OnUpdate() {
  shown_ = 0;
  // An existing report is kept, with its range and options; only its data and pages are renewed.
  if (!report_) {
    report_ = CreateReport(kind_, src_);
    if (!report_) return;
    if (!report_->Init(kind_)) {
      // Dropping the report lets the next update try again from the start.
      report_.reset();
      pageCount_ = 0;
      return;
    }
  }
  report_->CollectData();
  Paginate();
}

void ReportViewModel::Paginate() {
  pageCount_ = 0;
  if (!report_) return;
  report_->ResetPagination();
  for (;;) {
    ReportPageLayout l = LayoutPage(pageCount_);
    bool more = report_->PaginatePage(pageCount_, l.body);
    // Counted even when the report has nothing to show, so an empty report still has one page with
    // title and headings.
    ++pageCount_;
    // Stops before the 16-bit page number would wrap to 0.
    if (!more || pageCount_ == 0xFFFF) break;
  }
  // Fewer pages may remain than before: page index 4 becomes 1 when two pages are left.
  if (shown_ >= pageCount_) shown_ = pageCount_ ? pageCount_ - 1 : 0;
}

void ReportViewModel::DrawPage(TwipSink& sink, int page, bool printing) {
  if (!report_) return;
  ReportPageLayout l = LayoutPage(page);
  const int32_t W = pageSize_.cx, H = pageSize_.cy, h = lineHeight_;
  if (!printing) sink.Frame({40, -40, W - 40, -H + 40});
  SinkFont font;
  font.face = src_.settings ? src_.settings->GetDisplayFontFace() : std::string();
  font.weight = 800;
  font.height = h - 60;
  SinkFont titleFont = font;
  titleFont.height = 2 * (h - 60);
  sink.SetTextColour(kBlack);
  if (page == 0) {
    sink.SetFont(titleFont);
    TextInRect(sink, l.title, report_->GetTitle(), kCenter | kVCenter);
    // Back to the normal font before anything is measured or laid out.
    sink.SetFont(font);
  } else {
    sink.SetFont(font);
    TextInRect(sink, l.title, report_->GetTitle(), kVCenter);
  }
  std::string pageText = "Page: " + std::to_string(page + 1) + "/" + std::to_string(pageCount_);
  TwipRect pn = l.pageNumber;
  pn.left += 40;
  TextInRect(sink, pn, pageText, kCenter | kVCenter);
  if (page == 0) {
    TwipRect t = l.title;
    t.left += 40;
    std::string date = src_.ui ? src_.ui->FormatDate({0, src_.Today()}) : std::string();
    TextInRect(sink, t, "Printed: " + date, kVCenter);
    TwipRect sub = l.title;
    // Lowers the rectangle by 440 twips, which puts the subtitle under the "Printed:" line.
    sub.top -= 440;
    sub.bottom -= 440;
    sub.left += 40;
    report_->DrawSubTitle(sink, sub);
  }
  TwipRect heading = l.heading;
  // Must come before the headings and body: it sets the column ends and may narrow heading, from
  // which body then takes its right edge.
  report_->LayoutColumns(sink, GetDigitWidth(sink, h), heading);
  report_->DrawHeadings(sink, heading, page, l.page.bottom + margin_);
  TwipRect body{heading.left, heading.bottom - 40, heading.right, l.page.bottom + margin_};
  report_->DrawBody(sink, page, body);
}

// Collects and paginates again only after a real change. The shown page stays where it is unless
// it no longer exists, while OnUpdate returns to the first.
bool ReportViewModel::Refresh(bool changed) {
  if (!changed || !report_) return false;
  report_->CollectData();
  Paginate();
  return true;
}

bool ReportViewModel::SelectFrom() {
  return report_ && Refresh(report_->SelectFrom());
}
bool ReportViewModel::SelectTo() {
  return report_ && Refresh(report_->SelectTo());
}
bool ReportViewModel::SelectDateRange() {
  return CanDateRange() && Refresh(report_->SelectDateRange());
}
void ReportViewModel::SetFullDescription(bool on) {
  if (!report_ || !report_->HasDescriptionOption()) return;
  report_->SetFullDescription(on);
  // The option changes how many lines a record takes, not which records are listed, so the data is
  // not collected again.
  Paginate();
}
ExportResult ReportViewModel::Export() {
  return report_ ? report_->Export() : ExportResult::NothingToExport;
}

}  // namespace datamanager

#include "datamanager/ExMsgListReport.h"
#include "datamanager/PluListReport.h"
#include "datamanager/ProdReport.h"

namespace datamanager {

// Null for an unknown kind leaves the view without a report, and DrawPage and the bar's commands
// then do nothing.
std::unique_ptr<CReport> CreateReport(int kind, const ReportSources& src) {
  switch (kind) {
    case kPluListReport:
      return std::make_unique<CPluListReport>(src);
    case kExMsgListReport:
      return std::make_unique<CExMsgListReport>(src);
    case kProdReport:
      return std::make_unique<CProdReport>(src);
    case kCumProdReport:
      return std::make_unique<CCumProdReport>(src);
    default:
      return nullptr;
  }
}

}  // namespace datamanager
