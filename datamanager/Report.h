#pragma once
// The report pages without their windows: the page in twips that is the
// same on screen and on paper, its rectangles, the pagination loop, the
// title, "Page: n/m" and "Printed:" lines, and CReport, the base of the four
// reports (PLU list, extra messages, production and cumulative totals),
// with the column texts and the comma-separated export they share. Drawing
// goes to a TwipSink; questions and dialogs go through ReportUi.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "datamanager/DmDocumentUi.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"
#include "datamanager/TablesFwd.h"
#include "datamanager/TwipSink.h"
#include "framework/Archive.h"
#include "framework/CodePage.h"

namespace recorddb {
class CObjDB;
class CObjDBTable;
}  // namespace recorddb

namespace datamanager {

// --- shared formatting ---------------------------------------------------------

// Decimal digits of n (0 for 0).
int GetDigitCount(uint32_t n);
// The fixed-point text right-aligned in width characters (one more for the
// decimal sign when there are decimals), blanks on the left or cut there.
std::string FormatRightAligned(int decimals, char sign, uint32_t value, int width);
// "%04ld", "%05ld" or "%06ld" by the digit count of the highest PLU number.
std::string FormatPluNumber(uint32_t no, int digitCount);
// A comma-separated field: quoted (embedded quotes doubled) when it holds a
// comma, a quote or a line end, or when always is set.
std::string CsvField(std::string_view text, bool always = false);

// --- page geometry ---------------------------------------------------------------

constexpr int32_t kReportMargin = 500;
constexpr int32_t ReportLineHeight(uint16_t fontSize) { return (int32_t(fontSize) + 3) * 20; }
// Without a printer: 8 x 10.5 inches.
constexpr TwipSize kNoPrinterPage{11520, 15120};
// The page of a printer of that size in millimetres, in whole twips (32-bit:
// large paper does not overflow).
TwipSize PageSizeFromMillimetres(double widthMm, double heightMm);

struct ReportPageLayout {
  TwipRect page, title, heading, pageNumber, body;
};
ReportPageLayout LayoutReportPage(int page, TwipSize size, int32_t margin, int32_t lineHeight);

// --- what reports ask ---------------------------------------------------------------

class ReportUi {
 public:
  virtual ~ReportUi() = default;
  virtual void ShowMessage(uint32_t id, const std::string& text) = 0;
  // "Select PLU" with the current number; the chosen number or nothing.
  virtual std::optional<uint32_t> SelectPlu(uint32_t current) = 0;
  // "Select Extra Message" (without its Edit button).
  virtual std::optional<uint32_t> SelectExtraMessage(uint32_t current) = 0;
  // "Date Range" with the two dates; the two dates chosen, in any order.
  virtual std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> AskDateRange(
      framework::OleDateTime from, framework::OleDateTime to) = 0;
  virtual std::optional<std::filesystem::path> AskExportPath(const FileDialogSpec& spec) = 0;
  // A date (its day only) in the user's form.
  virtual std::string FormatDate(framework::OleDateTime date) const;
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

struct ReportSources {
  recorddb::CObjDB* db = nullptr;
  const CScaleSettings* settings = nullptr;
  const PluFieldMap* pluFields = nullptr;
  const PluFieldMap* productionFields = nullptr;
  framework::CodePage codePage;
  ReportUi* ui = nullptr;
  // Today (local) as a date value, asked each time it is needed (a report
  // lives past midnight); its time of day is ignored.
  std::function<double()> today;
  double Today() const { return today ? today() : 0; }
  recorddb::CObjDBTable* Table(uint16_t id) const;
};

// What the report bar shows.
struct ReportBarState {
  std::string fromText, toText;
  bool showFullDesc = false;
  bool showFirstLine = false;
  bool showDateRange = false;
};

enum class ExportResult { Written, Cancelled, NothingToExport, OpenFailed, WriteFailed };

enum ReportKind : int { kPluListReport = 0, kExMsgListReport = 1, kProdReport = 2, kCumProdReport = 3 };

// --- the report base ---------------------------------------------------------------

class CReport {
 public:
  explicit CReport(ReportSources src);
  virtual ~CReport() = default;
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  // Stores the kind and builds the columns; true when the report can be shown.
  virtual bool Init(int kind);
  virtual void CollectData() {}
  virtual void BuildColumns() {}
  virtual void GetRange(uint32_t& from, uint32_t& to) const;
  virtual void SetRange(uint32_t from, uint32_t to);
  virtual void ResetPagination() = 0;
  // Records where page ends; true while another page follows. Every page
  // takes at least one line or record, so pagination always ends.
  virtual bool PaginatePage(uint16_t page, const TwipRect& body) = 0;
  virtual void SetFullDescription(bool) {}
  virtual bool GetFullDescription() const { return false; }
  virtual bool HasDescriptionOption() const { return false; }
  virtual bool SelectFrom();
  virtual bool SelectTo();
  virtual bool SelectDateRange() { return false; }
  virtual void UpdateReportBar() = 0;
  // Column positions; may move heading's right edge in to the table's.
  virtual int LayoutColumns(TwipSink& sink, int32_t digitWidth, TwipRect& heading);
  virtual void DrawHeadings(TwipSink& sink, const TwipRect& heading, int page, int32_t bodyBottom);
  virtual void DrawBody(TwipSink& sink, int page, const TwipRect& body) = 0;
  virtual std::string GetTitle() const = 0;
  virtual void DrawSubTitle(TwipSink&, const TwipRect&) {}
  // Asks for a file and writes the export; messages on failure.
  ExportResult Export();
  // Writes the export text; false when there is nothing to export.
  virtual bool WriteExport(std::ostream& out) = 0;

  uint16_t PageCount() const { return pageCount_; }
  const ReportBarState& Bar() const { return bar_; }
  int Kind() const { return kind_; }
  const std::vector<std::unique_ptr<CLabProp>>& FieldColumns() const { return fields_; }
  int ColumnCount() const { return columnCount_; }
  const std::vector<int32_t>& ColumnEnds() const { return columnEnds_; }

 protected:
  // The field columns: definitions marked for reports (but "PLU Code"),
  // copies sorted by field id; a field with allowed values is as wide as
  // its longest meaning.
  void BuildFieldColumns(const PluFieldMap* set);
  // Number and description columns, then the field columns that fit.
  int LayoutTable(TwipSink& sink, int32_t digitWidth, TwipRect& heading, const char* numberTitle,
                  int32_t minNumberWidth, int descDigits, bool withFields);
  // Headings over the columns laid out; lines down to the body bottom or,
  // on the last page, to the table bottom.
  void DrawColumnHeadings(TwipSink& sink, const TwipRect& heading, int page, int32_t bodyBottom,
                          const char* numberTitle);
  // A PLU's field text: the meaning of its value for a field with allowed
  // values, else the fixed-point value (":" for the two time fields).
  std::string PluFieldText(const CLabProp& def, const CPluRec* plu) const;
  std::string FirstDescLine(const CPluRec& plu) const;
  bool SelectNumber(bool from, std::optional<uint32_t> chosen);
  uint32_t MaxPlu() const;

  ReportSources src_;
  int32_t lineHeight_;
  std::vector<int32_t> columnEnds_;
  uint16_t columnCount_ = 0;
  uint16_t pageCount_ = 0;
  int32_t lastTableBottom_ = 0;
  int kind_ = 0;
  uint32_t from_ = 0, to_ = 0;
  ReportBarState bar_;
  std::vector<std::unique_ptr<CLabProp>> fields_;
};

// Text placement of the page's drawing (y upwards).
void TextAt(TwipSink& sink, TwipPoint p, std::string_view text);
enum TextFlags : unsigned { kLeft = 0, kCenter = 1, kRight = 2, kVCenter = 4 };
void TextInRect(TwipSink& sink, const TwipRect& r, std::string_view text, unsigned flags);

// The report of a kind, or null for another kind.
std::unique_ptr<CReport> CreateReport(int kind, const ReportSources& src);

// --- the report page's model -----------------------------------------------------------

class ReportViewModel {
 public:
  ReportViewModel(ReportSources src, int kind);

  void SetPageSize(TwipSize size) { pageSize_ = size; }
  TwipSize PageSize() const { return pageSize_; }
  int32_t LineHeight() const { return lineHeight_; }
  ReportPageLayout LayoutPage(int page) const;
  // The width of a digit in the report font ("0000" / 4), measured once;
  // h - 60 when the font gives none.
  int32_t GetDigitWidth(TwipSink& sink, int32_t h);

  // Makes and initialises the report when there is none, collects its data
  // and paginates; the shown page goes back to 0.
  void OnUpdate();
  void Paginate();
  // Draws one page; the outline only on the screen.
  void DrawPage(TwipSink& sink, int page, bool printing);

  CReport* Report() { return report_.get(); }
  uint16_t PageCount() const { return pageCount_; }
  int ShownPage() const { return shown_; }
  bool CanNext() const { return shown_ + 1 < pageCount_; }
  bool CanPrev() const { return shown_ > 0; }
  void NextPage() { if (CanNext()) ++shown_; }
  void PrevPage() { if (CanPrev()) --shown_; }
  bool HasReport() const { return report_ != nullptr; }
  bool CanDateRange() const { return report_ && kind_ == kProdReport; }
  bool CanDescriptionOption() const { return report_ && report_->HasDescriptionOption(); }
  bool FullDescriptionChecked() const { return report_ && report_->GetFullDescription(); }
  // The bar's commands; true when the page changed.
  bool SelectFrom();
  bool SelectTo();
  bool SelectDateRange();
  void SetFullDescription(bool on);
  ExportResult Export();
  int Kind() const { return kind_; }

 private:
  bool Refresh(bool changed);

  ReportSources src_;
  int kind_;
  std::unique_ptr<CReport> report_;
  TwipSize pageSize_ = kNoPrinterPage;
  int32_t margin_ = kReportMargin;
  int32_t lineHeight_;
  uint16_t pageCount_ = 0;
  int shown_ = 0;
  int32_t digitWidth_ = 0;
};

}  // namespace datamanager
