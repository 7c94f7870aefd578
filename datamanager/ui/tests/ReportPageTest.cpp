// The four report pages on a fixture database: printed to PDF at a fixed
// page size and read back, paged through with the bar, previewed (the bar
// hides and comes back), exported, and the Date Range dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageRec.h"
#include "datamanager/ProdReport.h"
#include "datamanager/tests/DocFixture.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/PrintView.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/ProductionTb.h"

using namespace datamanager;
using namespace datamanager::ui;
namespace fui = framework::ui;
using fui::test::FileChooser;
using fui::test::MessageRecorder;

namespace {

// The caller gets a descriptor already marked for printing and passes it on to a field map. Width
// and decimals are the numbers the report formats with: 6 and 2 turn a stored price of 101 into
// 1.01.
std::unique_ptr<CLabProp> Field(uint16_t id, const char* name, uint16_t width, uint16_t decimals) {
  auto f = std::make_unique<CLabProp>();
  f->m_FieldId = id;
  f->m_Name = name;
  f->m_DisplayWidth = width;
  f->m_Decimals = decimals;
  f->m_PrintInReport = 1;
  return f;
}

// Waits at most 60 seconds. A program that is missing, hangs or exits with an error fails the
// running test but does not stop it, so the caller still gets whatever was written to standard
// output.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Rows of text in the order they stand.
bool InOrder(const QString& text, const QStringList& items) {
  // The search for an item starts where the one before it was found, so other text may stand
  // between them. An item that occurs only further up gives -1, and the answer is false.
  qsizetype at = 0;
  for (const QString& item : items) {
    at = text.indexOf(item, at);
    if (at < 0) return false;
  }
  return true;
}

// The order of the members matters: frame needs the folder's path, and doc needs frame and ui.
// Destruction runs backwards, so the document goes before the frame and the folder goes last.
// Pages get pointers to the field maps, so a test declares them after the fixture and they are
// destroyed before it.
struct ReportFixture {
  doctest::TempDir dir;
  doctest::TestFrame frame{dir.path};
  doctest::ScriptedUi ui;
  CDorrickZentaDoc doc{frame, ui};
  PluFieldMap pluFields, prodFields;
  // Midnight at the start of the current day, counted in days, so a fraction added to it is a time
  // of day.
  double today = ToOleDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
  // Running key for sales, which lets one PLU have several records in the same table.
  uint32_t nextSale = 1;

  // Uses EXPECT because the fatal ASSERT macros cannot be used in a constructor.
  ReportFixture() {
    EXPECT_TRUE(doc.Database().Create(dir.path / "REPORTS.zdb"));
    EXPECT_TRUE(doc.OpenDatabase(dir.path / "REPORTS.zdb"));
    // With no narrower choice made, this is the end number the bar shows in label 1114.
    frame.settings.SetMaxPluNumber(9999);
    frame.settings.SetU16(CScaleSettings::kReportFontSize, 9);
    frame.settings.SetU16(CScaleSettings::kProductionDays, 7);
    // Two decimals: the price 100 + n that AddPlus stores for PLU 1 comes out as 1.01.
    pluFields.SetAt(1010, Field(1010, "Unit Price", 6, 2));
    prodFields.SetAt(1050, Field(1050, "Production Quantity", 6, 0));
    prodFields.SetAt(1051, Field(1051, "Production Weight", 7, 3));
    prodFields.SetAt(1052, Field(1052, "Production Value", 7, 2));
    // A fixed paper: 8 x 10.5 inches without margins, as the page without a printer.
    fui::PrintJob::SharedPrinter().setPageLayout(
        QPageLayout(QPageSize(QSizeF(8, 10.5), QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  }
  // Makes PLUs 1 to count with prices 101, 102 and so on. The two bytes ahead of the name do not
  // show in the output: the export test expects plain "ITEM 1". A failing ASSERT leaves this
  // helper, not the test that called it.
  void AddPlus(uint32_t count) {
    for (uint32_t n = 1; n <= count; ++n)
      ASSERT_TRUE(doctest::AddPlu(doc, n, 100 + n, std::string("\x0D\x03") + "ITEM " + std::to_string(n)));
  }
  void AddSale(uint16_t table, uint32_t plu, uint32_t qty, uint32_t value) {
    auto rec = std::make_unique<recorddb::CProductionRec>();
    // Half a day after midnight is noon, well inside today's date.
    rec->SetDate({0, today + 0.5});
    rec->Set(recorddb::CProductionRec::kPluNo, plu);
    rec->Set(recorddb::CProductionRec::kQuantity, qty);
    rec->Set(recorddb::CProductionRec::kWeight, 0);
    rec->Set(recorddb::CProductionRec::kPrice, value);
    // AddRecord is handed a variable of the base pointer type, so the record moves there first and
    // rec is empty from here on.
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    // Table 49 is keyed by PLU and so holds one record for a PLU. Other tables take the running
    // number: after sales for PLUs 1 to 60, a second sale of PLU 5 gets key 61.
    const uint32_t key = table == 49 ? plu : nextSale++;
    ASSERT_TRUE(doc.Table(table)->AddRecord(key, recorddb::CProductionRec::kDataSize, base));
  }
  void AddMessage(uint32_t no, const std::string& text) {
    auto rec = std::make_unique<CMessageRec>();
    rec->SetText(text);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(doc.Table(22)->AddRecord(no, CMessageRec::kDataSize, base));
  }
  // Does by hand what brings a page up: size, show, first update, then the pending events. An
  // empty report gives its message during this call, so a test that expects one puts its
  // MessageRecorder in place beforehand. The caller owns the page.
  std::unique_ptr<ReportPage> Open(int kind) {
    auto page = std::make_unique<ReportPage>(doc, frame, &pluFields, &prodFields, kind);
    page->resize(1000, 700);
    page->show();
    page->View().OnInitialUpdate();
    QApplication::processEvents();
    return page;
  }
};

struct Pdf {
  QString info, text;
};
// The PDF lives in a temporary folder that is removed on return, so both tools read it here and
// only their output is handed back. The -layout option keeps a row's columns on one line, which
// the order checks depend on.
Pdf PrintedPdf(CPrintView& view) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("report.pdf");
  EXPECT_TRUE(view.PrintToPdf(path));
  return {Run("pdfinfo", {path}), Run("pdftotext", {"-layout", path, "-"})};
}

}  // namespace

TEST(ReportPages, EachReportPrintsItsPagesToPdf) {
  ReportFixture f;
  f.AddPlus(70);
  for (uint32_t p = 1; p <= 60; ++p) f.AddSale(28, p, 1, 10);
  f.AddSale(28, 5, 2, 10);  // PLU 5 twice: one line, quantity 3
  // Cumulative records, one for a PLU: quantities 10, 20 and 30.
  for (uint32_t p = 1; p <= 3; ++p) f.AddSale(49, p, 10 * p, 100);
  for (uint32_t m = 1; m <= 70; ++m) f.AddMessage(m, std::string("\x0D\x03") + "MESSAGE " + std::to_string(m));

  struct Case {
    int kind;
    const char* title;
    int pages;
    QStringList rows;  // in this order
  } cases[] = {
      {kPluListReport, "PLU List Report", 2, {"0001", "ITEM 1", "0002", "0069", "ITEM 70"}},
      {kExMsgListReport, "Extra Message List Report", 2, {"01", "MESSAGE 1", "MESSAGE 2", "MESSAGE 70"}},
      {kProdReport, "PLU Production Report", 2, {"0001", "0005", "ITEM 5", "0060", "TOTALS"}},
      {kCumProdReport, "PLU Cumulative Totals Report", 1, {"0001", "0002", "0003", "TOTALS"}},
  };
  // Indexed by the report kind, not by the position in cases, so the names must stand in the order
  // of the kind constants, counted from 0.
  const char* const shots[] = {"PluList", "ExMsgList", "Production", "CumulativeTotals"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto page = f.Open(c.kind);
    ASSERT_TRUE(page->View().Model().HasReport());
    const QString shot = QStringLiteral("brimvale_Report_%1").arg(shots[c.kind]);
    fui::test::SaveScreenshot(*page, shot);
    // The responder takes the picture and closes the preview. It refers to shot, which ends with
    // this round of the loop, so it is cleared as soon as the command returns.
    fui::PrintJob::SetResponder([&](QDialog& d) {
      fui::test::SaveScreenshot(d, shot + "_Preview");
      d.reject();
    });
    page->View().HandleCommand(fui::id::FilePrintPreview);
    fui::PrintJob::SetResponder({});
    EXPECT_EQ(page->View().Model().PageCount(), c.pages);
    const Pdf pdf = PrintedPdf(page->View());
    // The newline at the end of the pattern keeps a count of 2 from matching 20.
    EXPECT_TRUE(pdf.info.contains(QRegularExpression("Pages:\\s+" + QString::number(c.pages) + "\\n"))) << pdf.info.toStdString();
    // At 72 points to the inch, 8 x 10.5 inches is 576 x 756.
    EXPECT_TRUE(pdf.info.contains(QRegularExpression("Page size:\\s+576 x 756 pts"))) << pdf.info.toStdString();
    EXPECT_TRUE(pdf.text.contains(c.title));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Page: 1/%1").arg(c.pages))) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains("Printed: "));
    EXPECT_TRUE(InOrder(pdf.text, c.rows)) << pdf.text.toStdString();
    if (c.pages == 2) {
      EXPECT_TRUE(InOrder(pdf.text, {"Page: 1/2", "Page: 2/2"}));
      // pdftotext closes each page with a form feed, so two pages give two of them.
      EXPECT_EQ(pdf.text.count(QChar('\f')), 2);
    }
  }
  // The production report's totals: 62 pieces over 60 PLUs.
  auto prod = f.Open(kProdReport);
  // The model keeps the report; the pointer is good while prod lives.
  auto* report = dynamic_cast<CProdReport*>(prod->View().Model().Report());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Lines().size(), 60u);
  // PLUs 1 to 60 each have a line in number order, so index 4 is PLU 5, with 1 + 2 pieces.
  EXPECT_EQ(report->Lines()[4].quantity, 3u);
  // Sixty single pieces and the extra sale of 2.
  EXPECT_EQ(report->Totals().quantity, 62u);
}

TEST(ReportPages, BarPagesThroughAndPreviewHidesIt) {
  ReportFixture f;
  f.AddPlus(120);
  auto page = f.Open(kPluListReport);
  ReportViewModel& m = page->View().Model();
  ASSERT_EQ(m.PageCount(), 3);
  // Controls are found by object name, which is their numeric id as text.
  auto* next = page->findChild<QPushButton*>("32821");
  auto* prev = page->findChild<QPushButton*>("32823");
  ASSERT_TRUE(next && prev);
  EXPECT_FALSE(prev->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  EXPECT_EQ(page->findChild<QLabel*>("1113")->text(), "1");
  EXPECT_EQ(page->findChild<QLabel*>("1114")->text(), "9999");
  EXPECT_FALSE(page->findChild<QPushButton*>("1072")->isVisible()) << "dates only for production";
  EXPECT_TRUE(page->findChild<QRadioButton*>("32852")->isChecked());
  fui::test::SaveScreenshot(*page, "brimvale_PluListReport");
  next->click();
  next->click();
  // Pages count from 0, so two clicks from the first of three pages reach index 2, the last, where
  // Next goes grey.
  EXPECT_EQ(m.ShownPage(), 2);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(prev->isEnabled());
  fui::test::SaveScreenshot(*page, "brimvale_PluListReport_LastPage");
  prev->click();
  EXPECT_EQ(m.ShownPage(), 1);

  page->findChild<QRadioButton*>("32851")->click();
  EXPECT_FALSE(m.FullDescriptionChecked());
  EXPECT_TRUE(page->findChild<QRadioButton*>("32851")->isChecked());

  // Starts as false, so the check below can pass only if the responder ran and found the bar gone.
  bool hidden = false;
  int previewed = 0;
  fui::PrintJob::SetResponder([&](QDialog& d) {
    ++previewed;
    hidden = !page->Bar().isVisible();
    fui::test::SaveScreenshot(d, "brimvale_PluListReport_Preview");
    d.reject();
  });
  page->View().HandleCommand(fui::id::FilePrintPreview);
  fui::PrintJob::SetResponder({});
  EXPECT_EQ(previewed, 1);
  EXPECT_TRUE(hidden) << "the bar is hidden during the preview";
  EXPECT_TRUE(page->Bar().isVisible()) << "and back after it";

  // Print... shows the print dialog with the report's pages; Cancel prints nothing.
  int printDialogs = 0;
  fui::PrintJob::SetResponder([&](QDialog& d) {
    ++printDialogs;
    fui::test::SaveScreenshot(d, "brimvale_Report_PrintDialog");
    d.reject();
  });
  page->findChild<QPushButton*>("57607")->click();
  fui::PrintJob::SetResponder({});
  EXPECT_EQ(printDialogs, 1);
  EXPECT_TRUE(page->Bar().isVisible());
}

TEST(ReportPages, SelectButtonsNarrowTheRange) {
  ReportFixture f;
  f.AddPlus(120);
  for (uint32_t m = 1; m <= 9; ++m) f.AddMessage(m, std::string("\x0D\x03") + "MESSAGE " + std::to_string(m));
  DescInsertState insert;
  // Holds plain pointers to the fixture's parts and to insert, so these are declared before the
  // pages that receive it and outlive them.
  const DmEditContext ctx{&f.doc, &f.pluFields, &f.frame.settings, &insert};
  auto page = f.Open(kPluListReport);
  page->SetEditContext(ctx);
  // Must be in place before the click, as the dialog is answered while click() runs.
  fui::Dialog::SetResponder([](fui::Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Select PLU");
    // The cast rests on this button opening the PLU dialog, which the title check confirms.
    static_cast<CSelectPluDlg&>(d).List().NumberBox()->setText("100");
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  page->findChild<QPushButton*>("32820")->click();
  fui::Dialog::SetResponder({});
  // The end number drops from 9999 to the chosen 100, and the report is paged anew.
  EXPECT_EQ(page->findChild<QLabel*>("1114")->text(), "100");
  EXPECT_EQ(page->View().Model().PageCount(), 2) << "100 PLUs on two pages";

  auto messages = f.Open(kExMsgListReport);
  messages->SetEditContext(ctx);
  int opened = 0;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    ++opened;
    auto* list = d.ControlAs<QListView>(1005);
    ASSERT_NE(list, nullptr);
    // Rows count from 0 and the messages are numbered from 1 without gaps, so row 3 is message 4.
    list->setCurrentIndex(list->model()->index(3, 0));  // message 4
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  messages->findChild<QPushButton*>("32819")->click();
  fui::Dialog::SetResponder({});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(messages->findChild<QLabel*>("1113")->text(), "4");
}

TEST(ReportPages, ExportFromTheBar) {
  ReportFixture f;
  f.AddPlus(2);
  auto page = f.Open(kPluListReport);
  const std::string path = (f.dir.path / "plus.txt").string();
  // Stands in for the user's choice in the file dialog, so it has to exist before the export
  // button is clicked.
  FileChooser files({fui::FileDialog::Answer{QString::fromStdString(path), 1}});
  page->findChild<QPushButton*>("32804")->click();
  // Binary mode keeps the \r\n line ends as written, so the comparison covers them too.
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The export writes PLU numbers without the leading zeros of the printed report, quotes the
  // descriptions and formats the price with the field's two decimals: 101 becomes 1.01.
  EXPECT_EQ(text, "PLU No.,Description,Unit Price\r\n1,\"ITEM 1\",1.01\r\n2,\"ITEM 2\",1.02\r\n");

  // A folder that cannot take the file: the message, nothing written.
  MessageRecorder messages;
  // The folder "no" is never created, so the file cannot be opened.
  FileChooser bad({fui::FileDialog::Answer{QString::fromStdString((f.dir.path / "no" / "x.txt").string()), 1}});
  page->findChild<QPushButton*>("32804")->click();
  EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{kMsgErrorOpeningFile}));
}

TEST(ReportPages, EmptyReportsSayWhyAndDisableTheBar) {
  ReportFixture f;
  struct Case {
    int kind;
    uint32_t message;
  } cases[] = {{kPluListReport, kMsgNoDataOnFile}, {kExMsgListReport, kMsgNoDataOnFile},
               {kProdReport, kMsgNoProductionData}, {kCumProdReport, kMsgNoProductionData}};
  for (const Case& c : cases) {
    // A new recorder for each kind, made before the page opens, so the list holds this page's
    // message alone.
    MessageRecorder messages;
    auto page = f.Open(c.kind);
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{c.message})) << c.kind;
    EXPECT_FALSE(page->View().Model().HasReport());
    for (const char* id : {"32804", "57607", "32819", "32821"})
      EXPECT_FALSE(page->findChild<QPushButton*>(id)->isEnabled()) << id;
  }
}

// "Today" is read when a report is set up and when a page is drawn: a view
// made before midnight ends a report first made after it with the new day,
// and its "Printed:" date moves on with the clock.
TEST(ReportPages, TodayIsReadWhenTheReportIsMadeAndWhenItIsDrawn) {
  ReportFixture f;
  f.AddPlus(3);
  // A fixed day, so the result does not hang on the clock of the machine.
  const QDate day(2026, 3, 10);
  auto at = [](QDate d, int h, int m) { return std::time_t(QDateTime(d, QTime(h, m)).toSecsSinceEpoch()); };
  f.doc.SetNowForTest(at(day, 23, 30));
  // Declared outside the block so that the page opened before midnight outlives the recorder and
  // is the one updated later.
  std::unique_ptr<ReportPage> page;
  {
    MessageRecorder none;  // no production yet
    page = f.Open(kProdReport);
    EXPECT_EQ(none.ids(), (std::vector<uint32_t>{kMsgNoProductionData}));
  }
  ASSERT_FALSE(page->View().Model().HasReport());

  // After midnight the day's first sales arrive, and the document updates
  // its views.
  f.doc.SetNowForTest(at(day.addDays(1), 0, 30));
  auto rec = std::make_unique<recorddb::CProductionRec>();
  // Ten minutes before the document's new time. AddSale would not do here, as it dates sales by
  // the real current day.
  rec->SetDate({0, ToOleDate(QDateTime(day.addDays(1), QTime(0, 20)))});
  rec->Set(recorddb::CProductionRec::kPluNo, 2);
  rec->Set(recorddb::CProductionRec::kQuantity, 4);
  rec->Set(recorddb::CProductionRec::kWeight, 0);
  rec->Set(recorddb::CProductionRec::kPrice, 100);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(f.doc.Table(28)->AddRecord(1, recorddb::CProductionRec::kDataSize, base));
  // Called directly, as an update from the document would do. The view had no report until now and
  // sets one up with the new time, so its range ends on 11 March.
  page->View().OnUpdate(nullptr, 0, nullptr);
  ASSERT_TRUE(page->View().Model().HasReport());
  auto* report = dynamic_cast<CProdReport*>(page->View().Model().Report());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(FromOleDate(report->DateTo().date).date(), day.addDays(1));
  ASSERT_EQ(report->Lines().size(), 1u);
  EXPECT_EQ(report->Lines()[0].quantity, 4u);

  const auto printed = [](QDate d) { return "Printed: " + QLocale().toString(d, QLocale::ShortFormat); };
  EXPECT_TRUE(PrintedPdf(page->View()).text.contains(printed(day.addDays(1))));
  // The report is not set up again: the same page printed a day later must show 12 March.
  f.doc.SetNowForTest(at(day.addDays(2), 8, 0));
  const QString later = PrintedPdf(page->View()).text;
  EXPECT_TRUE(later.contains(printed(day.addDays(2)))) << later.toStdString();
}

TEST(ReportPages, DateRangeDialogSetsTheProductionDates) {
  ReportFixture f;
  f.AddPlus(3);
  f.AddSale(28, 1, 1, 10);
  f.AddSale(28, 2, 1, 10);
  auto page = f.Open(kProdReport);
  // The same pointer is read again after both dialogs, so the test counts on the page changing the
  // dates within this report.
  auto* report = dynamic_cast<CProdReport*>(page->View().Model().Report());
  ASSERT_NE(report, nullptr);
  auto* button = page->findChild<QPushButton*>("1072");
  ASSERT_TRUE(button->isVisible() && button->isEnabled());
  fui::test::SaveScreenshot(*page, "brimvale_ProductionReport");
  const int64_t fromBefore = DateSeconds(report->DateFrom());

  int opened = 0;
  // One responder serves both clicks: the first time it enters dates and cancels, the second time
  // it accepts.
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    ++opened;
    auto* from = d.ControlAs<QDateTimeEdit>(1074);
    auto* to = d.ControlAs<QDateTimeEdit>(1075);
    ASSERT_TRUE(from && to);
    if (opened == 1) {
      from->setDate(QDate(2020, 1, 1));
      to->setDate(QDate(2019, 12, 1));  // the other way round
      d.ControlAs<QPushButton>(fui::result::Cancel)->click();
      return;
    }
    fui::test::SaveScreenshot(d, "brimvale_DateRange");
    // From is later than To on purpose. After OK the two are expected swapped: 1 December 2019 to
    // 1 January 2020.
    from->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(9, 0)));
    to->setDateTime(QDateTime(QDate(2019, 12, 1), QTime(9, 0)));
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  button->click();
  EXPECT_EQ(DateSeconds(report->DateFrom()), fromBefore) << "Cancel changes nothing";
  button->click();
  fui::Dialog::SetResponder({});
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(FromOleDate(report->DateFrom().date).date(), QDate(2019, 12, 1));
  EXPECT_EQ(FromOleDate(report->DateTo().date).date(), QDate(2020, 1, 1));
  // Both sales are dated today, outside the chosen range. The report stays in place with no lines.
  EXPECT_TRUE(report->Lines().empty()) << "no sales in those days";
  fui::test::SaveScreenshot(*page, "brimvale_ProductionReport_NoLines");
}
