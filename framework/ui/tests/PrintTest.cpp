// Mapping modes, the scroll view's sizes and positions, and a print to PDF
// read back with pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include "framework/ui/Mapping.h"
#include "framework/ui/Printing.h"
#include "framework/ui/ScrollView.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace framework::ui;

TEST(Mapping, FixedModesAndExtentsMapAsTheDrawingCodeExpects) {
  // Twips on 96 dpi: one inch is 96 pixels, Y grows upward.
  Mapping twips(Mapping::Twips, 96, 96);
  // At 1440 twips to the inch, 1440 * 96 / 1440 gives 96 across; -2880 gives 192 down, because
  // device Y grows downward and the sign flips.
  EXPECT_EQ(twips.LogicalToDevice(QPoint(1440, -2880)), QPoint(96, 192));
  EXPECT_EQ(twips.DeviceToLogical(QPoint(48, 96)), QPoint(720, -1440));
  // At 254 dpi a tenth of a millimetre is exactly one pixel, so only the sign of Y changes.
  Mapping lometric(Mapping::LoMetric, 254, 254);
  EXPECT_EQ(lometric.LogicalToDevice(QPoint(100, -100)), QPoint(100, 100));

  // Anisotropic as the reports set it: window 1440 x 1440, viewport
  // (dpi, -dpi) at 60 % zoom.
  Mapping report(Mapping::Anisotropic);
  report.SetWindowExt({1440, 1440});
  report.SetViewportExt({57, -57});
  // 16327 * 57 / 1440 is 646.3 and 7483 * 57 / 1440 is 296.2. The height comes back positive
  // although the viewport's Y extent is negative.
  EXPECT_EQ(report.LogicalToDevice(QSize(16327, 7483)), QSize(646, 296));
  // One zero is enough to refuse the whole pair; the valid 5 is not taken either.
  report.SetWindowExt({0, 5});  // refused, as by the platform
  EXPECT_EQ(report.windowExt(), QSize(1440, 1440));

  // Isotropic keeps square units: the wider axis is shrunk.
  Mapping iso(Mapping::Isotropic);
  iso.SetWindowExt({100, 100});
  iso.SetViewportExt({400, 200});
  // The axes would scale by 4 and 2; the smaller factor wins, leaving 100 * 2 on both.
  EXPECT_EQ(iso.viewportExt(), QSize(200, 200));
  iso.SetWindowOrg({10, 10});
  iso.SetViewportOrg({5, 5});
  // The window origin is subtracted before scaling and the viewport origin added after it: (20 -
  // 10) * 2 + 5 = 25.
  EXPECT_EQ(iso.LogicalToDevice(QPoint(20, 20)), QPoint(25, 25));
}

namespace {

class Sheet : public ScrollView {
 public:
  // Draws in twips on a 4 by 3 inch sheet. Y and the heights are negative because the mapping's Y
  // axis points up.
  void OnDraw(QPainter& p) override {
    p.fillRect(QRect(0, 0, 1440 * 4, -1440 * 3), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRect(720, -720, 1440, -1440));
    p.setFont(QFont("DejaVu Sans", 12));
    p.drawText(QPoint(720, -2520), "Twips sheet");
  }
};

class Report : public Printable {
 public:
  // Counts OnPrint calls, not distinct pages, so a page drawn twice counts twice.
  int pages = 0;
  bool OnPreparePrinting(PrintInfo& info) override {
    info.maxPage = 2;
    return true;
  }
  void OnPrint(QPainter& p, PrintInfo& info) override {
    ++pages;
    p.setFont(QFont("DejaVu Sans", 14));
    p.drawText(QPoint(info.dpiX, info.dpiY), QStringLiteral("PLU List Report page %1 of 2").arg(info.currentPage));
  }
};

}  // namespace

TEST(ScrollView, TotalSizeInLogicalUnitsDrivesTheBarsAndMapping) {
  Sheet view;
  // Smaller than the sheet, which is 384 by 288 pixels at 96 dpi, so there is something to scroll.
  view.resize(160, 120);
  view.show();
  view.SetScrollSizes(Mapping::Twips, QSize(1440 * 4, 1440 * 3));
  const int dpi = view.logicalDpiX();
  EXPECT_EQ(view.totalSize(), QSize(4 * dpi, 3 * view.logicalDpiY()));
  EXPECT_EQ(view.lineSize().width(), view.pageSize().width() / 10);
  // The bar's range ends where the sheet's right edge meets the viewport's.
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 4 * dpi - view.viewport()->width());
  // The target is in logical units, while scrollPosition() reports device pixels, here one inch
  // each way.
  view.ScrollToPosition(QPoint(1440, -1440));
  EXPECT_EQ(view.scrollPosition(), QPoint(dpi, view.logicalDpiY()));
  EXPECT_EQ(view.ClientToLogical(QPoint(0, 0)), QPoint(1440, -1440));
  // ClientToView only adds the scroll offset in pixels; ClientToLogical also applies the mapping.
  EXPECT_EQ(view.ClientToView(QPoint(5, 6)), QPoint(dpi + 5, view.logicalDpiY() + 6));
  view.ScrollToDevicePosition({0, 0});
  test::SaveScreenshot(view, "framework_ScrollView");
}

TEST(PrintJob, PrintsEveryPageToAPdfThatReadsBack) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  Report report;
  ASSERT_TRUE(PrintJob::PrintToPdf(report, pdf, "PLU List"));
  EXPECT_EQ(report.pages, 2);
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  // Also false when pdftotext cannot be started, so the test needs it on the path.
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("PLU List Report page 1 of 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("PLU List Report page 2 of 2"));
  // pdftotext ends each page with a form feed, the last one included.
  EXPECT_EQ(text.count(QChar('\f')), 2) << "two pages";
}

TEST(PrintJob, PreviewRendersThePagesAndPrintDialogCancelPrintsNothing) {
  Report report;
  int seen = 0;
  // Both modal dialogs land here, the preview first and the print dialog second; `seen` picks the
  // screenshot name, so the order of the calls below matters.
  PrintJob::SetResponder([&](QDialog& d) {
    ++seen;
    test::SaveScreenshot(d, seen == 1 ? "framework_PrintPreview" : "framework_PrintDialog");
    d.reject();
  });
  PrintJob::Preview(report);
  EXPECT_GE(report.pages, 2) << "the preview draws the pages";
  // The preview has already counted its pages; from zero, any page printed after the cancel would
  // show.
  report.pages = 0;
  EXPECT_FALSE(PrintJob::Print(report));
  EXPECT_EQ(report.pages, 0);
  EXPECT_EQ(seen, 2);
  // The responder holds references to this test's locals and must not outlive them.
  PrintJob::SetResponder({});
}
