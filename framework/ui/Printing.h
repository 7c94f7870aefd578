#pragma once
// Printing for the programs' views and reports: one printer shared by the
// whole program (Print Setup changes it, Print and Print Preview use it),
// and a run of pages that a Printable draws. Print shows the print dialog
// first; Preview shows the preview window; PrintToPdf writes a PDF file with
// the same pages and no dialog. Tests install a responder that sees each
// print dialog once it runs and may accept or reject it.
#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace framework::ui {

struct PrintInfo {
  int minPage = 1;
  int maxPage = 1;            // 0: not known, OnPrint ends the run
  int currentPage = 1;
  bool preview = false;
  bool continuePrinting = true;  // OnPrint clears it to stop
  QRect pageRect;             // the printable area, device pixels
  int dpiX = 0, dpiY = 0;     // device resolution
  QPrinter* printer = nullptr;
};

class Printable {
 public:
  virtual ~Printable() = default;
  // Before any dialog: set the page range; false cancels.
  virtual bool OnPreparePrinting(PrintInfo& info) { (void)info; return true; }
  virtual void OnBeginPrinting(QPainter& painter, PrintInfo& info) { (void)painter; (void)info; }
  // Draws info.currentPage; the painter is in device pixels of the page.
  virtual void OnPrint(QPainter& painter, PrintInfo& info) = 0;
  virtual void OnEndPrinting(QPainter& painter, PrintInfo& info) { (void)painter; (void)info; }
};

class PrintJob {
 public:
  static QPrinter& SharedPrinter();

  // The printer and page dialog; true when confirmed.
  static bool PrintSetup(QWidget* parent = nullptr);
  // The print dialog, then the pages; true when something was printed.
  static bool Print(Printable& printable, QWidget* parent = nullptr, const QString& docName = {});
  static void Preview(Printable& printable, QWidget* parent = nullptr);
  static bool PrintToPdf(Printable& printable, const QString& path, const QString& docName = {});
  // Runs the pages onto printer (no dialog).
  static bool Render(Printable& printable, QPrinter& printer, bool preview = false);

  using Responder = std::function<void(QDialog&)>;
  static void SetResponder(Responder responder);
};

}  // namespace framework::ui
