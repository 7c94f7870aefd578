/*
 * Drives a Printable through its callbacks on a QPrinter: prepare, begin, one draw call per page,
 * end. Printing, preview and PDF output share this page loop and differ in the printer and the
 * dialog that lead to it. The shared printer lives on between calls, so what a dialog sets on it
 * carries over to later jobs, and its page layout to PDF files.
 */
#include "framework/ui/Printing.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <memory>

#include "framework/ui/FocusReturn.h"

namespace framework::ui {

namespace {
PrintJob::Responder g_responder;

int RunDialog(QDialog& dialog) {
  if (g_responder) {
    PrintJob::Responder responder = g_responder;
    // exec() blocks, so the responder is queued first and runs inside the dialog's own event loop.
    // With the dialog as context, the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, &dialog, [&dialog, responder] { responder(dialog); });
  }
  FocusReturn focus(dialog.parentWidget());
  return dialog.exec();
}
}  // namespace

void PrintJob::SetResponder(Responder responder) { g_responder = std::move(responder); }

QPrinter& PrintJob::SharedPrinter() {
  // Made on the first call, not at program start, because a QPrinter needs the application object
  // to exist.
  static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer;
}

bool PrintJob::PrintSetup(QWidget* parent) {
  QPageSetupDialog dialog(&SharedPrinter(), parent);
  return RunDialog(dialog) == QDialog::Accepted;
}

bool PrintJob::Render(Printable& printable, QPrinter& printer, bool preview) {
  PrintInfo info;
  info.preview = preview;
  info.printer = &printer;
  if (!printable.OnPreparePrinting(info)) return false;
  int first = info.minPage;
  int last = info.maxPage;
  // Both page numbers are 0 when the user chose no range. Pages 1 to 10 with 3 to 5 chosen print 3
  // to 5.
  if (printer.fromPage() > 0) first = std::max(first, printer.fromPage());
  if (printer.toPage() > 0 && last > 0) last = std::min(last, printer.toPage());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  info.pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
  // The painter's origin is the corner of the printable area, so the margin offset is taken out of
  // the rectangle.
  info.pageRect.moveTopLeft(QPoint(0, 0));
  info.dpiX = printer.logicalDpiX();
  info.dpiY = printer.logicalDpiY();
  printable.OnBeginPrinting(painter, info);
  bool any = false;
  for (int page = first; last == 0 || page <= last; ++page) {
    info.currentPage = page;
    // begin() has already opened the first page; a new page before it would leave a blank sheet.
    if (any && !printer.newPage()) break;
    // Keeps pen, font or transform changes made on one page from reaching the next.
    painter.save();
    printable.OnPrint(painter, info);
    painter.restore();
    any = true;
    if (!info.continuePrinting) break;
    if (last == 0 && page > 10000) break;  // an unbounded run must end
  }
  printable.OnEndPrinting(painter, info);
  painter.end();
  return any;
}

bool PrintJob::Print(Printable& printable, QWidget* parent, const QString& docName) {
  // OnPreparePrinting runs here for the dialog's page range and again in Render on a fresh
  // PrintInfo, so it must bear being called twice.
  PrintInfo probe;
  if (!printable.OnPreparePrinting(probe)) return false;
  QPrinter& printer = SharedPrinter();
  if (!docName.isEmpty()) printer.setDocName(docName);
  QPrintDialog dialog(&printer, parent);
  if (probe.maxPage > 0) dialog.setMinMax(probe.minPage, probe.maxPage);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  return Render(printable, printer, false);
}

void PrintJob::Preview(Printable& printable, QWidget* parent) {
  QPrintPreviewDialog dialog(&SharedPrinter(), parent);
  // The signal comes each time the preview needs its pages again, so the whole callback sequence
  // can run several times for one window.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&printable](QPrinter* printer) { Render(printable, *printer, true); });
  dialog.resize(800, 600);
  RunDialog(dialog);
}

bool PrintJob::PrintToPdf(Printable& printable, const QString& path, const QString& docName) {
  // A printer of its own keeps the PDF format and file name off the shared one.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(SharedPrinter().pageLayout());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  if (!docName.isEmpty()) printer.setDocName(docName);
  return Render(printable, printer, false);
}

}  // namespace framework::ui
