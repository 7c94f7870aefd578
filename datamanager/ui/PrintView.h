#pragma once
// The report pages: the view that shows one report page in twips, on the
// screen as on paper (ReportViewModel draws it through a PainterTwipSink),
// prints, previews and exports it; the report bar's controls with their
// enable rules; the Date Range dialog; and the questions the reports ask,
// answered with the program's dialogs.
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "datamanager/Report.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Printing.h"
#include "framework/ui/ScrollView.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace datamanager {
class CDorrickZentaDoc;
class DmFrame;
}  // namespace datamanager

namespace datamanager::ui {

struct DmEditContext;

namespace reportcmd {
inline constexpr uint32_t NextPage = 32821;
inline constexpr uint32_t PrevPage = 32823;
inline constexpr uint32_t SelectFrom = 32819;
inline constexpr uint32_t SelectTo = 32820;
inline constexpr uint32_t DateRange = 1072;
inline constexpr uint32_t FirstLineOnly = 32851;
inline constexpr uint32_t FullDesc = 32852;
inline constexpr uint32_t Export = 32804;
}  // namespace reportcmd

// OLE date value (days since 1899-12-30) of a date and back.
double ToOleDate(const QDateTime& t);
QDateTime FromOleDate(double d);

// "Date Range" (template 247): the two dates of a production report.
class CDateRangeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CDateRangeDlg(QDateTime from, QDateTime to, QWidget* parent = nullptr);
  QDateTime From() const { return from_; }
  QDateTime To() const { return to_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  QDateTimeEdit *fromEdit_, *toEdit_;
  QDateTime from_, to_;
};

// The reports' questions over the program's dialogs. Choosing a PLU or an
// extra message goes through choosers the main frame gives (the selection
// dialogs of the other pages); without one, nothing is chosen.
class QtReportUi : public ReportUi {
 public:
  explicit QtReportUi(QWidget* parent) : parent_(parent) {}
  void ShowMessage(uint32_t id, const std::string& text) override;
  std::optional<uint32_t> SelectPlu(uint32_t current) override;
  std::optional<uint32_t> SelectExtraMessage(uint32_t current) override;
  std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> AskDateRange(
      framework::OleDateTime from, framework::OleDateTime to) override;
  std::optional<std::filesystem::path> AskExportPath(const FileDialogSpec& spec) override;
  std::string FormatDate(framework::OleDateTime date) const override;
  void BeginWait() override;
  void EndWait() override;

  std::function<std::optional<uint32_t>(uint32_t)> pluChooser, messageChooser;

 private:
  QWidget* parent_;
};

class CPrintView : public framework::ui::ScrollView, public framework::ui::Printable {
  Q_OBJECT
 public:
  CPrintView(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
             const PluFieldMap* productionFields, int kind, QWidget* parent = nullptr);

  ReportViewModel& Model() { return model_; }
  QtReportUi& Ui() { return ui_; }

  void OnInitialUpdate() override;
  void OnUpdate(framework::ui::View* sender, int hint, const void* object) override;
  framework::ui::Mapping ScreenMapping() const override;
  void OnDraw(QPainter& painter) override;

  // The page of the default printer, or 8 x 10.5 inches without one.
  static TwipSize GetPageSize();

  void NextPage();
  void PrevPage();
  void SelectFrom();
  void SelectTo();
  void SelectDateRange();
  void SetFullDescription(bool on);
  ExportResult Export();
  void OnFilePrint();
  void OnFilePrintPreview();
  // Shows the bars around the page again after a preview.
  void OnEndPrintPreview();
  bool PrintToPdf(const QString& path);

  bool OnPreparePrinting(framework::ui::PrintInfo& info) override;
  void OnPrint(QPainter& painter, framework::ui::PrintInfo& info) override;

  void SetBarsHider(std::function<void(bool)> hide) { barsHider_ = std::move(hide); }

 signals:
  void stateChanged();

 private:
  void RegisterCommands();
  void Changed();
  void SetScrollSizesFromPage();
  static ReportSources Sources(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
                               const PluFieldMap* productionFields, ReportUi* ui);

  QtReportUi ui_;
  ReportViewModel model_;
  int printing_ = -1;
  std::function<void(bool)> barsHider_;
};

// A report page: the report bar (dialog bar 228) above the view.
class ReportPage : public QWidget {
  Q_OBJECT
 public:
  ReportPage(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
             const PluFieldMap* productionFields, int kind, QWidget* parent = nullptr);
  CPrintView& View() { return *view_; }
  QWidget& Bar() { return *bar_; }
  void UpdateBar();
  // The two Select... open Select PLU (or Select Extra Message) on ctx.
  void SetEditContext(const DmEditContext& ctx);

 private:
  CPrintView* view_;
  QWidget* bar_;
  QLabel *from_, *to_;
  QPushButton *selectFrom_, *selectTo_, *prev_, *next_, *print_, *export_, *dateRange_;
  QRadioButton *fullDesc_, *firstLine_;
};

}  // namespace datamanager::ui
