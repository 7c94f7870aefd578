/*
 * Runs the PLU, extra message and production reports from a test database to drawn text and
 * exported CSV. ReportFixture holds the tables, field maps and settings and lends pointers to
 * them; ScriptUi answers the dialogs and TextSink records what is drawn. Init comes first and
 * collects the data; with nothing to list, the production and message reports show a message and
 * return false. Pagination follows, then drawing, while export needs no pages. ReportViewModel
 * bundles these steps, and tests of a single step use the report class directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "datamanager/DmMessages.h"
#include "datamanager/ExMsgListReport.h"
#include "datamanager/MessageRec.h"
#include "datamanager/PluListReport.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ProdReport.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/ProductionTb.h"

using namespace datamanager;
namespace fs = std::filesystem;

namespace {

constexpr double kToday = 46000.0;  // a date value; its day only matters

// The test sets the answers in advance; one left unset acts like a cancelled dialog. ShowMessage
// keeps the ids in order, so a test can check which message came last.
struct ScriptUi : ReportUi {
  std::vector<uint32_t> shown;
  std::optional<uint32_t> plu, message;
  std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> dates;
  std::optional<fs::path> exportPath;
  void ShowMessage(uint32_t id, const std::string&) override { shown.push_back(id); }
  std::optional<uint32_t> SelectPlu(uint32_t) override { return plu; }
  std::optional<uint32_t> SelectExtraMessage(uint32_t) override { return message; }
  std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> AskDateRange(
      framework::OleDateTime, framework::OleDateTime) override {
    return dates;
  }
  std::optional<fs::path> AskExportPath(const FileDialogSpec&) override { return exportPath; }
};

// Bytes 100 twips wide, text 180 high; records every text.
struct TextSink : TwipSink {
  std::vector<std::pair<TwipPoint, std::string>> texts;
  void SetFont(const SinkFont&) override {}
  void SetTextColour(Colour) override {}
  // Fixed metrics make column widths independent of the machine's fonts: nine characters are 900
  // twips.
  TwipSize TextExtent(std::string_view s) override { return {int32_t(s.size()) * 100, 180}; }
  void Text(TwipPoint p, std::string_view s) override { texts.emplace_back(p, std::string(s)); }
  void Line(TwipPoint, TwipPoint) override {}
  void Frame(const TwipRect&) override {}
  void FillRect(const TwipRect&, Colour) override {}
  void FillRoundRect(const TwipRect&, int32_t, Colour) override {}
  void FillPolygon(std::span<const TwipPoint>, Colour) override {}
  void FillChord(const TwipRect&, double, double, Colour) override {}
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t.second);
    return out;
  }
  // Compares whole texts, so a padded number must be asked for with its blanks, as in "  1.25".
  bool Has(const std::string& s) const {
    for (const auto& t : texts)
      if (t.second == s) return true;
    return false;
  }
};

std::unique_ptr<CLabProp> Field(uint16_t id, const char* name, uint16_t width, uint16_t decimals,
                                bool report = true) {
  auto f = std::make_unique<CLabProp>();
  f->m_FieldId = id;
  f->m_Name = name;
  f->m_DisplayWidth = width;
  f->m_Decimals = decimals;
  f->m_PrintInReport = report ? 1 : 0;
  return f;
}

// settings stands before db because members are built in the order of declaration and db is built
// from it. The fixture has to outlive its reports, which are given pointers into it.
struct ReportFixture {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  PluFieldMap pluFields, prodFields;
  ScriptUi ui;
  // The maximum of 99999 gives five-digit PLU numbers, font size 9 gives lines of 240 twips, and
  // seven days of production count as kept.
  ReportFixture() {
    settings.settings.SetMaxPluNumber(99999);
    settings.settings.SetU16(CScaleSettings::kReportFontSize, 9);
    settings.settings.SetU16(CScaleSettings::kProductionDays, 7);
  }
  ReportSources Sources() {
    ReportSources s;
    s.db = &db;
    s.settings = &settings.settings;
    s.pluFields = &pluFields;
    s.productionFields = &prodFields;
    s.ui = &ui;
    // A fixed clock at noon keeps the date tests independent of the day they run.
    s.today = [] { return kToday + 0.5; };
    return s;
  }
  void AddPlu(uint32_t no, const std::string& desc, uint32_t price = 0) {
    auto rec = std::make_unique<CPluRec>();
    rec->SetPluNo(no);
    rec->SetDesc(desc);
    rec->SetUnitPrice(price);
    // The size has to be read before the move, which leaves rec empty.
    uint32_t size = rec->GetUsedSize();
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(db.GetTable(21)->AddRecord(no, size, base));
  }
  void AddMessage(uint32_t no, const std::string& text) {
    auto rec = std::make_unique<CMessageRec>();
    rec->SetText(text);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(db.GetTable(22)->AddRecord(no, CMessageRec::kDataSize, base));
  }
  uint32_t nextSale = 1;
  void AddSale(uint16_t table, uint32_t plu, uint32_t qty, uint32_t weight, uint32_t value,
               double date = kToday + 0.5) {
    auto rec = std::make_unique<recorddb::CProductionRec>();
    rec->SetDate({0, date});
    rec->Set(recorddb::CProductionRec::kPluNo, plu);
    rec->Set(recorddb::CProductionRec::kQuantity, qty);
    rec->Set(recorddb::CProductionRec::kWeight, weight);
    rec->Set(recorddb::CProductionRec::kPrice, value);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    // Table 49 holds one record per PLU under the PLU's number; sales in table 28 get a running
    // number, so a PLU can have several.
    uint32_t key = table == 49 ? plu : nextSale++;
    ASSERT_TRUE(db.GetTable(table)->AddRecord(key, recorddb::CProductionRec::kDataSize, base));
  }
  void ProductionColumns() {
    prodFields.SetAt(1050, Field(1050, "Production Quantity", 6, 0));
    prodFields.SetAt(1051, Field(1051, "Production Weight", 7, 3));
    prodFields.SetAt(1052, Field(1052, "Production Value", 7, 2));
    prodFields.SetAt(1006, Field(1006, "PLU Code", 6, 0));  // never a column
  }
};

// Description lines start with 0D 03; joining several calls gives a text of several lines.
std::string Line(const char* text) {
  return std::string("\x0D\x03") + text;
}

}  // namespace

TEST(ReportFormat, NumbersAndFields) {
  // The width counts digits and the separator comes on top: 125 with two decimals and width 5
  // gives six characters.
  EXPECT_EQ(FormatRightAligned(2, '.', 125, 5), "  1.25");
  EXPECT_EQ(FormatRightAligned(0, '.', 42, 5), "   42");
  EXPECT_EQ(FormatRightAligned(0, '.', 1234567, 3), "123");  // cut at the width
  EXPECT_EQ(FormatRightAligned(2, ':', 1230, 4), "12:30");
  EXPECT_EQ(GetDigitCount(0), 0);
  EXPECT_EQ(GetDigitCount(99999), 5);
  EXPECT_EQ(FormatPluNumber(7, GetDigitCount(99999)), "00007");
  EXPECT_EQ(FormatPluNumber(7, GetDigitCount(9999)), "0007");
  // A digit count of 3 gives six digits, not three, while 4 and 5 are used as they are.
  EXPECT_EQ(FormatPluNumber(7, GetDigitCount(999)), "000007");
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  // Inner quotes are doubled and line breaks stay inside the quotes; the second argument forces
  // quotes on a text that would not need them.
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
  EXPECT_EQ(CsvField("", true), "\"\"");
}

TEST(ReportPage, LayoutAndSize) {
  ReportPageLayout l = LayoutReportPage(0, {11520, 15120}, 500, ReportLineHeight(9));
  EXPECT_EQ(ReportLineHeight(9), 240);
  EXPECT_EQ(l.heading.top, -1400);
  EXPECT_EQ(l.heading.bottom, -1700);
  // Y runs downwards as negative numbers. The body starts 40 twips under the heading and ends at
  // the bottom margin, -14620; its sides are 500 and 11520 - 500 = 11020.
  EXPECT_EQ(l.body, (TwipRect{500, -1740, 11020, -15120 + 500}));
  EXPECT_EQ(l.pageNumber, (TwipRect{11020 - 1800, -540, 11020 - 40, -540 - 240}));
  ReportPageLayout l1 = LayoutReportPage(1, {11520, 15120}, 500, 240);
  EXPECT_EQ(l1.title.bottom, -80 - 240 - 500);
  // A large sheet keeps its size (no 16-bit overflow).
  EXPECT_EQ(PageSizeFromMillimetres(841, 1189), (TwipSize{47678, 67407}));
  // A millimetre is 1440 / 25.4 twips and the fraction is cut: 210 mm is 11905.5 and gives 11905.
  EXPECT_EQ(PageSizeFromMillimetres(210, 297), (TwipSize{11905, 16837}));
}

TEST(ProdReport, SumsPerPluWithinTheRanges) {
  ReportFixture f;
  f.ProductionColumns();
  f.AddPlu(5, Line("PORK CHOPS"));
  // Three sales of one PLU fold into one line: quantity 1 + 2 + 3 = 6 and weight 100 + 200 + 300 =
  // 600.
  for (uint32_t q : {1u, 2u, 3u}) f.AddSale(28, 5, q, 100 * q, 250);
  f.AddSale(28, 2, 4, 0, 99);
  f.AddSale(28, 7, 1, 0, 1, kToday + 86399.0 / 86400.0);  // 23:59:59 today: counted
  f.AddSale(28, 8, 1, 0, 1, kToday + 1.0);                // tomorrow: not
  f.AddSale(28, 9, 1, 0, 1, kToday - 8.0);                // before the kept days
  CProdReport r(f.Sources());
  ASSERT_TRUE(r.Init(kProdReport));
  ASSERT_EQ(r.Lines().size(), 3u);
  EXPECT_EQ(r.Lines()[0].plu, 2u);
  EXPECT_EQ(r.Lines()[1].plu, 5u);
  EXPECT_EQ(r.Lines()[1].quantity, 6u);
  EXPECT_EQ(r.Lines()[1].weight, 600u);
  EXPECT_EQ(r.Lines()[2].plu, 7u);
  // 6 + 4 + 1: the sales left out of the lines are left out of the totals as well.
  EXPECT_EQ(r.Totals().quantity, 11u);
  EXPECT_EQ(r.FieldColumns().size(), 3u);  // "PLU Code" is never a column
  EXPECT_TRUE(r.Bar().showDateRange);
  EXPECT_FALSE(r.Bar().showFullDesc);

  // The date range dialog in reverse order gives whole days.
  f.ui.dates = {{0, kToday - 8.0 + 0.7}, {0, kToday - 20.0 + 0.1}};
  // The earlier date becomes From at the start of its day, the later one To at the last second of
  // its day, one second before kToday - 7.
  ASSERT_TRUE(r.SelectDateRange());
  EXPECT_EQ(DateSeconds(r.DateFrom()), DateSeconds({0, kToday - 20.0}));
  EXPECT_EQ(DateSeconds(r.DateTo()), DateSeconds({0, kToday - 7.0}) - 1);
  r.CollectData();
  ASSERT_EQ(r.Lines().size(), 1u);
  EXPECT_EQ(r.Lines()[0].plu, 9u);

  // The PLU range filters too.
  r.SetDates({0, kToday - 30}, {0, kToday + 30});
  // The dates now admit the five PLUs sold, and 3 to 7 leaves 5 and 7 of them.
  r.SetRange(3, 7);
  r.CollectData();
  ASSERT_EQ(r.Lines().size(), 2u);
  EXPECT_EQ(r.Lines()[0].plu, 5u);
}

TEST(ProdReport, NoDataAndCumulativeLines) {
  ReportFixture f;
  CProdReport empty(f.Sources());
  EXPECT_FALSE(empty.Init(kProdReport));
  // The message comes from Init itself, so a caller that gets false need not show another.
  EXPECT_EQ(f.ui.shown, std::vector<uint32_t>{kMsgNoProductionData});
  // Records only outside the range: the same message.
  f.AddSale(28, 3, 1, 1, 1, kToday - 100);
  CProdReport old(f.Sources());
  EXPECT_FALSE(old.Init(kProdReport));
  EXPECT_EQ(f.ui.shown.size(), 2u);

  f.AddSale(49, 9, 5, 0, 50);
  f.AddSale(49, 4, 2, 0, 20);
  CCumProdReport cum(f.Sources());
  ASSERT_TRUE(cum.Init(kCumProdReport));
  ASSERT_EQ(cum.Lines().size(), 2u);
  EXPECT_EQ(cum.Lines()[0].plu, 4u);
  EXPECT_EQ(cum.Totals().value, 70u);
  EXPECT_FALSE(cum.Bar().showDateRange);
  EXPECT_EQ(cum.GetTitle(), "PLU Cumulative Totals Report");
}

TEST(ReportFactory, EachKindMakesItsReport) {
  ReportFixture f;
  EXPECT_NE(dynamic_cast<CPluListReport*>(CreateReport(kPluListReport, f.Sources()).get()), nullptr);
  EXPECT_NE(dynamic_cast<CExMsgListReport*>(CreateReport(kExMsgListReport, f.Sources()).get()), nullptr);
  auto prod = CreateReport(kProdReport, f.Sources());
  ASSERT_NE(dynamic_cast<CProdReport*>(prod.get()), nullptr);
  // The first cast would also succeed for a class derived from CProdReport, so this one rules out
  // the cumulative report.
  EXPECT_EQ(dynamic_cast<CCumProdReport*>(prod.get()), nullptr);
  EXPECT_NE(dynamic_cast<CCumProdReport*>(CreateReport(kCumProdReport, f.Sources()).get()), nullptr);
  EXPECT_EQ(CreateReport(kCumProdReport + 1, f.Sources()), nullptr);
  EXPECT_EQ(CreateReport(-1, f.Sources()), nullptr);
}

TEST(ProdReport, PaginationKeepsRoomForTotalsAndAlwaysEnds) {
  ReportFixture f;
  f.ProductionColumns();
  for (uint32_t p = 1; p <= 40; ++p) f.AddSale(28, p, 1, 0, 1);
  CProdReport r(f.Sources());
  ASSERT_TRUE(r.Init(kProdReport));
  r.ResetPagination();
  TwipRect body{0, 0, 10000, -40 * 240};  // room for exactly 40 lines
  // The 40 records alone would fill the page, but the totals line needs room as well, so
  // PaginatePage returns true: another page follows.
  EXPECT_TRUE(r.PaginatePage(0, body));
  EXPECT_FALSE(r.PaginatePage(1, body));
  EXPECT_EQ(r.PageCount(), 2);
  // A body lower than one line: one line a page, and it ends.
  r.ResetPagination();
  TwipRect tiny{0, 0, 10000, -100};
  // pages counts the calls that returned true, one less than the number of pages. With 40 records
  // and the totals line at one a page this makes 41; the limit of 1000 stops a loop that would not
  // end.
  int pages = 0;
  while (r.PaginatePage(uint16_t(pages), tiny) && pages < 1000) ++pages;
  EXPECT_EQ(pages + 1, 41);
}

TEST(ProdReport, PrintedPagesAndColumnDropping) {
  ReportFixture f;
  f.ProductionColumns();
  f.prodFields.SetAt(1010, Field(1010, "Unit Price", 5, 2));
  // Takes the place of the entry that ProductionColumns made under the same key.
  f.prodFields.SetAt(1052, Field(1052, "Production Value", 60, 2));  // far too wide
  // PLU 2 is the one PLU with a record in the table; the other 49 are listed as not on file, with
  // an empty price in the export.
  f.AddPlu(2, Line("APPLES"), 199);
  for (uint32_t p = 1; p <= 50; ++p) f.AddSale(28, p, p, 0, 10);
  ReportViewModel view(f.Sources(), kProdReport);
  view.SetPageSize({11520, 15120});
  view.OnUpdate();
  ASSERT_TRUE(view.HasReport());
  // (15120 - 500 - 1740) / 240 = 53 lines a page: 50 lines and the totals fit.
  EXPECT_EQ(view.PageCount(), 1);
  TextSink sink;
  view.DrawPage(sink, 0, true);
  EXPECT_TRUE(sink.Has("PLU Production Report"));
  EXPECT_TRUE(sink.Has("Page: 1/1"));
  EXPECT_TRUE(sink.Has("Printed: " + f.ui.FormatDate({0, kToday})));
  EXPECT_TRUE(sink.Has("TOTALS"));
  EXPECT_TRUE(sink.Has("1275"));  // 1 + 2 + ... + 50
  EXPECT_TRUE(sink.Has("APPLES"));
  EXPECT_TRUE(sink.Has("<PLU not on file>"));
  EXPECT_TRUE(sink.Has("00002"));
  EXPECT_TRUE(sink.Has("Unit Price"));
  EXPECT_TRUE(sink.Has("Production Weight"));
  EXPECT_FALSE(sink.Has("Production Value"));  // the last column does not fit the page
  EXPECT_EQ(view.Report()->ColumnCount(), 5);
  EXPECT_FALSE(view.CanNext());
  EXPECT_FALSE(view.CanPrev());

  // The dropped column stays in the export; CR LF lines, quoted descriptions.
  std::ostringstream out;
  ASSERT_TRUE(view.Report()->WriteExport(out));
  std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
            "PLU No.,Description,Unit Price,Production Quantity,Production Weight,"
            "Production Value\r\n");
  EXPECT_NE(text.find("\r\n2,\"APPLES\",1.99,2,0.000,0.10\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n3,\"<PLU not on file>\",,3,0.000,0.10\r\n"), std::string::npos);
  EXPECT_EQ(text.find("TOTALS"), std::string::npos);
}

TEST(PluListReport, PaginationByDescriptionLines) {
  ReportFixture f;
  f.AddPlu(1, Line("ONE") + Line("TWO") + Line("THREE"));
  f.AddPlu(2, Line("SINGLE"));
  f.AddPlu(3, Line("A") + Line("B") + Line("C"));
  CPluListReport r(f.Sources());
  ASSERT_TRUE(r.Init(kPluListReport));
  EXPECT_TRUE(r.GetFullDescription());
  r.ResetPagination();
  TwipRect body{0, 0, 10000, -5 * 240};  // five lines
  EXPECT_TRUE(r.PaginatePage(0, body));  // 3 + 1 lines, the next record would cross
  EXPECT_FALSE(r.PaginatePage(1, body));
  // An entry is the first record of a page; the empty third entry marks the end, so there is one
  // more entry than there are pages.
  ASSERT_EQ(r.PageStarts().size(), 3u);
  EXPECT_EQ(r.PageStarts()[1], 3u);
  EXPECT_FALSE(r.PageStarts()[2]);
  // First line only: all on one page.
  r.SetFullDescription(false);
  r.ResetPagination();
  EXPECT_FALSE(r.PaginatePage(0, body));
  // A record with more lines than a page keeps a page to itself, and it ends.
  r.SetFullDescription(true);
  r.ResetPagination();
  TwipRect two{0, 0, 10000, -2 * 240};
  // Records 1 and 3 have three lines and get a page of their own, and record 2 lies between them,
  // so two-line pages come to three.
  int pages = 0;
  while (r.PaginatePage(uint16_t(pages), two) && pages < 100) ++pages;
  EXPECT_EQ(pages + 1, 3);
  EXPECT_EQ(r.PageStarts()[1], 2u);
  // From above every PLU: one empty page.
  r.SetRange(500, 99999);
  ReportViewModel view(f.Sources(), kPluListReport);
  view.OnUpdate();
  view.Report()->SetRange(500, 99999);
  // The range was set on the report and not through the view, so the view has to paginate again. A
  // range without records still makes one page, with its page number but no record lines.
  view.Paginate();
  EXPECT_EQ(view.PageCount(), 1);
  TextSink sink;
  view.DrawPage(sink, 0, false);
  EXPECT_TRUE(sink.Has("Page: 1/1"));
  EXPECT_FALSE(sink.Has("SINGLE"));
}

TEST(PluListReport, DrawnFieldsAndExport) {
  ReportFixture f;
  f.pluFields.SetAt(1010, Field(1010, "Unit Price", 5, 2));
  // Display width 0 leaves the width to the values: "By Weight" has nine characters, which is the
  // width checked below.
  auto mode = Field(1011, "Sales Mode", 0, 0);
  mode->m_Values.SetAt(0, std::make_unique<labelmodel::CPropValue>("By Weight", 0));
  mode->m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("By Count", 1));
  f.pluFields.SetAt(1011, std::move(mode));
  f.pluFields.SetAt(1012, Field(1012, "Not Printed", 5, 0, false));
  f.AddPlu(12, Line("HAM, SMOKED") + Line("SECOND LINE"), 125);
  f.AddPlu(13, Line("SAY \"CHEESE\""), 5);
  CPluListReport r(f.Sources());
  ASSERT_TRUE(r.Init(kPluListReport));
  ASSERT_EQ(r.FieldColumns().size(), 2u);
  EXPECT_EQ(r.FieldColumns()[1]->m_DisplayWidth, 9);  // longest meaning
  ReportViewModel view(f.Sources(), kPluListReport);
  view.OnUpdate();
  TextSink sink;
  view.DrawPage(sink, 0, false);
  EXPECT_TRUE(sink.Has("00012"));
  EXPECT_TRUE(sink.Has("HAM, SMOKED"));
  EXPECT_TRUE(sink.Has("SECOND LINE"));
  EXPECT_TRUE(sink.Has("  1.25"));
  EXPECT_TRUE(sink.Has("By Weight"));
  view.SetFullDescription(false);
  TextSink first;
  view.DrawPage(first, 0, false);
  EXPECT_FALSE(first.Has("SECOND LINE"));

  std::ostringstream out;
  ASSERT_TRUE(view.Report()->WriteExport(out));
  // The export has one row per PLU with the first description line; its numbers are plain, 12 and
  // 1.25, without the leading zeros and blanks of the drawn page.
  EXPECT_EQ(out.str(),
            "PLU No.,Description,Unit Price,Sales Mode\r\n"
            "12,\"HAM, SMOKED\",1.25,By Weight\r\n"
            "13,\"SAY \"\"CHEESE\"\"\",0.05,By Weight\r\n");
  // No field column: nothing to export.
  PluFieldMap none;
  ReportSources s = f.Sources();
  s.pluFields = &none;
  CPluListReport bare(s);
  // Init succeeds without field columns because there are PLUs to list; Export is what refuses.
  ASSERT_TRUE(bare.Init(kPluListReport));
  EXPECT_EQ(bare.Export(), ExportResult::NothingToExport);
}

TEST(ExMsgListReport, NumbersLinesAndExport) {
  ReportFixture f;
  CExMsgListReport empty(f.Sources());
  EXPECT_FALSE(empty.Init(kExMsgListReport));
  EXPECT_EQ(f.ui.shown, std::vector<uint32_t>{kMsgNoDataOnFile});
  f.AddMessage(1, Line("KEEP COOL") + Line("B") + Line("C") + Line("D"));
  // A bare line start is an empty message: it is listed as 05 and exported as "".
  f.AddMessage(5, std::string("\x0D\x03"));
  f.AddMessage(42, Line("LAST"));
  ReportViewModel view(f.Sources(), kExMsgListReport);
  view.OnUpdate();
  ASSERT_TRUE(view.HasReport());
  EXPECT_TRUE(view.CanDescriptionOption());
  EXPECT_FALSE(view.CanDateRange());
  TextSink sink;
  view.DrawPage(sink, 0, true);
  EXPECT_TRUE(sink.Has("01"));
  EXPECT_TRUE(sink.Has("05"));
  EXPECT_TRUE(sink.Has("42"));
  EXPECT_TRUE(sink.Has("D"));
  EXPECT_TRUE(sink.Has("Msg. No."));
  std::ostringstream out;
  ASSERT_TRUE(view.Report()->WriteExport(out));
  EXPECT_EQ(out.str(),
            "Msg. No.,Description,\r\n1,\"KEEP COOL\",\r\n5,\"\",\r\n42,\"LAST\",\r\n");
  // Selecting a number that has no message changes nothing; one that exists does.
  f.ui.message = 77;
  EXPECT_FALSE(view.SelectFrom());
  f.ui.message = 5;
  EXPECT_TRUE(view.SelectFrom());
  std::ostringstream from5;
  view.Report()->WriteExport(from5);
  EXPECT_EQ(from5.str(), "Msg. No.,Description,\r\n5,\"\",\r\n42,\"LAST\",\r\n");
}

TEST(Report, RangeSelectionAndPagingCommands) {
  ReportFixture f;
  // 120 records at 54 a page make pages of 54, 54 and 12.
  for (uint32_t p = 1; p <= 120; ++p) f.AddPlu(p, Line("ITEM"));
  ReportViewModel view(f.Sources(), kPluListReport);
  view.OnUpdate();
  // (15120 - 500 - 1740) / 240 = 53.6: 54 records fill a page.
  EXPECT_EQ(view.PageCount(), 3);
  EXPECT_FALSE(view.CanPrev());
  view.NextPage();
  view.NextPage();
  EXPECT_FALSE(view.CanNext());
  TextSink sink;
  // Pages are counted from 0 here and from 1 in the drawn text. The print date stood on page 0 in
  // the production test and is absent from this later page.
  view.DrawPage(sink, 2, true);
  EXPECT_TRUE(sink.Has("Page: 3/3"));
  EXPECT_FALSE(sink.Has("Printed: " + f.ui.FormatDate({0, kToday})));
  // A From above To becomes To; a To below From becomes From.
  view.Report()->SetRange(10, 20);
  // From 50 lies above To 20 and is drawn back to 20, which makes the range the single PLU 20. To
  // 3 then lies below From and becomes 20 too.
  f.ui.plu = 50;
  EXPECT_TRUE(view.SelectFrom());
  uint32_t from = 0, to = 0;
  view.Report()->GetRange(from, to);
  EXPECT_EQ(from, 20u);
  EXPECT_EQ(view.Report()->Bar().fromText, "20");
  f.ui.plu = 3;
  EXPECT_TRUE(view.SelectTo());
  view.Report()->GetRange(from, to);
  EXPECT_EQ(to, 20u);
  f.ui.plu.reset();
  EXPECT_FALSE(view.SelectFrom());
  EXPECT_EQ(view.PageCount(), 1);
}

TEST(Report, ExportWritesAFileOrSaysWhyNot) {
  ReportFixture f;
  f.AddMessage(2, Line("X"));
  CExMsgListReport r(f.Sources());
  ASSERT_TRUE(r.Init(kExMsgListReport));
  char tmpl[] = "/tmp/dmreportXXXXXX";
  // mkdtemp changes tmpl in place and creates a new directory for this run, which is removed at
  // the end.
  fs::path dir = mkdtemp(tmpl);
  // exportPath is still unset, which the report takes as a cancelled dialog.
  EXPECT_EQ(r.Export(), ExportResult::Cancelled);
  f.ui.exportPath = dir / "msgs.txt";
  EXPECT_EQ(r.Export(), ExportResult::Written);
  std::ifstream in(dir / "msgs.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "Msg. No.,Description,\r\n2,\"X\",\r\n");
  // The folder does not exist and the export does not create it: opening fails and a message says
  // so.
  f.ui.exportPath = dir / "missing" / "msgs.txt";
  EXPECT_EQ(r.Export(), ExportResult::OpenFailed);
  EXPECT_EQ(f.ui.shown.back(), kMsgErrorOpeningFile);
  fs::create_directory(dir / "adir");
  // A directory cannot be opened as a file for writing; the test asks no more than that the result
  // is not Written.
  f.ui.exportPath = dir / "adir";
  EXPECT_NE(r.Export(), ExportResult::Written);
  fs::remove_all(dir);
}
