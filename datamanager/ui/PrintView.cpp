/*
 * Shows one report at a time on screen, on paper or in a PDF, and runs the bar above it.
 * ReportPage turns clicks into command ids for CPrintView, whose handlers change the
 * ReportViewModel and then call Changed, which repaints and makes the bar read its state again.
 * Screen and printer differ just in the mapping and the sink; the model draws the page for both in
 * twips. Questions the model has on the way go back through QtReportUi to dialogs. The document
 * and frame are held by address, so they must outlive the page.
 */
#include "datamanager/ui/PrintView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/PainterTwipSink.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "recorddb/ProductionTb.h"

namespace datamanager::ui {

namespace fui = framework::ui;

namespace {
const QDate kOleEpoch(1899, 12, 30);
// Lines on paper: a solid pen of 20 twips.
constexpr int32_t kPrintPenTwips = 20;
}  // namespace

// Whole days come from the date and the fraction from the milliseconds since midnight: noon on
// 1900-01-01 gives 2 + 43200000 / 86400000 = 2.5.
double ToOleDate(const QDateTime& t) {
  const QTime time = t.time();
  return double(kOleEpoch.daysTo(t.date())) + (time.msecsSinceStartOfDay() / 86400000.0);
}

// Splits with floor, so the fraction is not negative even for days before the epoch: 2.5 gives day
// 2 and 43200000 ms, noon on 1900-01-01.
QDateTime FromOleDate(double d) {
  const double day = std::floor(d);
  const int msecs = int(std::lround((d - day) * 86400000.0));
  // A fraction just under 1 can round up to 86400000 ms, which would be midnight of the next day;
  // the cap keeps it at 23:59:59.999 of its own day.
  return QDateTime(kOleEpoch.addDays(qint64(day)), QTime(0, 0)).addMSecs(std::min(msecs, 86399999));
}

// --- Date Range ---------------------------------------------------------------------------------

CDateRangeDlg::CDateRangeDlg(QDateTime from, QDateTime to, QWidget* parent)
    : Dialog(parent), from_(std::move(from)), to_(std::move(to)) {
  setWindowTitle(QStringLiteral("Date Range"));
  fromEdit_ = new QDateTimeEdit(this);
  SetId(*fromEdit_, 1074);
  toEdit_ = new QDateTimeEdit(this);
  SetId(*toEdit_, 1075);
  for (QDateTimeEdit* e : {fromEdit_, toEdit_}) {
    e->setCalendarPopup(true);
    // The edits hold full date-times but show just the date, in the short form of the user's
    // locale.
    e->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  }
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
  grid->addWidget(fromEdit_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
  grid->addWidget(toEdit_, 1, 1);
  auto* note = new QLabel(
      QStringLiteral("Note: Dates represent the date that the data was received from the Zenta. "
                     "This may not be the same as the date of the actual sales on the Zenta."),
      this);
  note->setWordWrap(true);
  note->setMinimumWidth(QFontMetrics(note->font()).averageCharWidth() * 44);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addWidget(MakeOkCancel());
  // Ties the dialog to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDateRangeDlg::OnInitDialog() {
  fromEdit_->setDateTime(from_);
  toEdit_->setDateTime(to_);
}

// Copies the edits back before the dialog closes, since the caller reads From() and To() after
// Exec. On Cancel both keep the values given to the constructor.
void CDateRangeDlg::OnOK() {
  from_ = fromEdit_->dateTime();
  to_ = toEdit_->dateTime();
  EndDialog(fui::result::Ok);
}

// --- the reports' questions ------------------------------------------------------------------------

void QtReportUi::ShowMessage(uint32_t id, const std::string& text) {
  // A nonzero id picks the stored message and text is then ignored; text is shown just for id 0.
  if (id != 0)
    fui::MessageBox::ShowId(id, fui::MessageBox::Ok, fui::MessageBox::Warning, {}, parent_);
  else
    fui::MessageBox::Show(fui::ToQt(text), fui::MessageBox::Ok, fui::MessageBox::Warning, parent_);
}

// The chooser is tested first because calling an empty std::function throws. SelectExtraMessage
// does the same.
std::optional<uint32_t> QtReportUi::SelectPlu(uint32_t current) {
  return pluChooser ? pluChooser(current) : std::nullopt;
}

std::optional<uint32_t> QtReportUi::SelectExtraMessage(uint32_t current) {
  return messageChooser ? messageChooser(current) : std::nullopt;
}

// Converts the OLE dates for the dialog and back again. Cancel gives nullopt, which the caller
// must tell apart from an unchanged range.
std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> QtReportUi::AskDateRange(
    framework::OleDateTime from, framework::OleDateTime to) {
  CDateRangeDlg dlg(FromOleDate(from.date), FromOleDate(to.date), parent_);
  if (dlg.Exec() != fui::result::Ok) return std::nullopt;
  return std::pair{framework::OleDateTime{0, ToOleDate(dlg.From())}, framework::OleDateTime{0, ToOleDate(dlg.To())}};
}

std::optional<std::filesystem::path> QtReportUi::AskExportPath(const FileDialogSpec& spec) {
  fui::FileDialog::Request r;
  r.mode = fui::FileDialog::SaveAs;
  r.title = fui::ToQt(spec.title);
  r.fileName = fui::ToQt(spec.fileName);
  r.defaultExt = fui::ToQt(spec.defaultExt);
  r.filter = fui::ToQt(spec.filter);
  r.overwritePrompt = spec.overwritePrompt;
  // A save may name a file that does not exist yet.
  r.mustExist = false;
  fui::FileDialog dialog(r);
  if (!dialog.Exec(parent_)) return std::nullopt;
  return dialog.fsPath();
}

std::string QtReportUi::FormatDate(framework::OleDateTime date) const {
  // The time of day is dropped; 2.5 prints as 1900-01-01 in the locale's short form.
  return fui::FromQt(QLocale().toString(FromOleDate(date.date).date(), QLocale::ShortFormat));
}

// Qt stacks override cursors, so each BeginWait needs its own EndWait or the wait cursor stays.
void QtReportUi::BeginWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void QtReportUi::EndWait() { QApplication::restoreOverrideCursor(); }

// --- the view ---------------------------------------------------------------------------------------

ReportSources CPrintView::Sources(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
                                  const PluFieldMap* productionFields, ReportUi* ui) {
  ReportSources s;
  s.db = &doc.Database();
  s.settings = &frame.Settings();
  s.pluFields = pluFields;
  s.productionFields = productionFields;
  s.codePage = fui::DisplayCodePage();
  s.ui = ui;
  // The document's clock, read whenever a report asks.
  s.today = [&doc] {
    const double now = recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::from_time_t(doc.Now())).date;
    return std::floor(now);
  };
  return s;
}

// The model is given the address of ui_, which works because ui_ is declared before model_ and so
// is built first and destroyed last. Keep that order in the class.
CPrintView::CPrintView(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
                       const PluFieldMap* productionFields, int kind, QWidget* parent)
    : ScrollView(parent), ui_(this), model_(Sources(doc, frame, pluFields, productionFields, &ui_), kind) {
  setObjectName(QStringLiteral("CPrintView%1").arg(kind));
  setMinimumSize(320, 240);
  RegisterCommands();
  SetScrollSizesFromPage();
}

// Pairs each command with its enable rule, which UpdateBar asks for through HandleUpdate. The
// updaters are registered as CommandTarget::OnUpdate because this class's own OnUpdate, the view's
// refresh, hides that name.
void CPrintView::RegisterCommands() {
  using fui::CommandUi;
  OnCommand(reportcmd::NextPage, [this] { NextPage(); });
  CommandTarget::OnUpdate(reportcmd::NextPage, [this](CommandUi& u) { u.Enable(model_.CanNext()); });
  OnCommand(reportcmd::PrevPage, [this] { PrevPage(); });
  CommandTarget::OnUpdate(reportcmd::PrevPage, [this](CommandUi& u) { u.Enable(model_.CanPrev()); });
  OnCommand(reportcmd::SelectFrom, [this] { SelectFrom(); });
  CommandTarget::OnUpdate(reportcmd::SelectFrom, [this](CommandUi& u) { u.Enable(model_.HasReport()); });
  OnCommand(reportcmd::SelectTo, [this] { SelectTo(); });
  CommandTarget::OnUpdate(reportcmd::SelectTo, [this](CommandUi& u) { u.Enable(model_.HasReport()); });
  OnCommand(reportcmd::DateRange, [this] { SelectDateRange(); });
  CommandTarget::OnUpdate(reportcmd::DateRange, [this](CommandUi& u) { u.Enable(model_.CanDateRange()); });
  OnCommand(reportcmd::FirstLineOnly, [this] { SetFullDescription(false); });
  CommandTarget::OnUpdate(reportcmd::FirstLineOnly, [this](CommandUi& u) {
    u.Enable(model_.CanDescriptionOption());
    // Needs both tests: for a report without the description option FullDescriptionChecked may be
    // false, and its negation alone would then show this choice as checked.
    u.SetCheck(model_.CanDescriptionOption() && !model_.FullDescriptionChecked());
  });
  OnCommand(reportcmd::FullDesc, [this] { SetFullDescription(true); });
  CommandTarget::OnUpdate(reportcmd::FullDesc, [this](CommandUi& u) {
    u.Enable(model_.CanDescriptionOption());
    u.SetCheck(model_.FullDescriptionChecked());
  });
  OnCommand(reportcmd::Export, [this] { Export(); });
  CommandTarget::OnUpdate(reportcmd::Export, [this](CommandUi& u) { u.Enable(model_.HasReport()); });
  OnCommand(fui::id::FilePrint, [this] { OnFilePrint(); });
  CommandTarget::OnUpdate(fui::id::FilePrint, [this](CommandUi& u) { u.Enable(model_.HasReport()); });
  OnCommand(fui::id::FilePrintPreview, [this] { OnFilePrintPreview(); });
  CommandTarget::OnUpdate(fui::id::FilePrintPreview, [this](CommandUi& u) { u.Enable(model_.HasReport()); });
}

// Uses the printable area, without the margins, of the shared printer's layout. With no default
// printer, or a width or height that is not positive, the fixed fallback page is used so the
// report still has a page to fill.
TwipSize CPrintView::GetPageSize() {
  if (QPrinterInfo::defaultPrinter().isNull()) return kNoPrinterPage;
  const QRectF mm = fui::PrintJob::SharedPrinter().pageLayout().paintRect(QPageLayout::Millimeter);
  const TwipSize size = PageSizeFromMillimetres(mm.width(), mm.height());
  return size.cx > 0 && size.cy > 0 ? size : kNoPrinterPage;
}

void CPrintView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// Reads the page size anew, so a changed default printer takes effect at the next refresh. The
// size goes to the model before it updates, and the scroll range is taken from the model
// afterwards.
void CPrintView::OnUpdate(fui::View*, int, const void*) {
  model_.SetPageSize(GetPageSize());
  model_.OnUpdate();
  SetScrollSizesFromPage();
  Changed();
}

// Maps 1440 units, one inch in twips, to one inch of screen pixels. The y extent is negative, so y
// grows upwards and the page runs down into negative values: at 96 dpi, y = -1440 lands 96 pixels
// below the origin. The max keeps an extent from being zero.
fui::Mapping CPrintView::ScreenMapping() const {
  fui::Mapping m(fui::Mapping::Anisotropic, logicalDpiX(), logicalDpiY());
  m.SetWindowExt(QSize(1440, 1440));
  m.SetViewportExt(QSize(std::max(1, logicalDpiX()), -std::max(1, logicalDpiY())));
  return m;
}

// Scroll steps are a fifth and a twentieth of the page. For 8 x 10.5 inches, 11520 x 15120 twips,
// that is 2304 x 3024 and 576 x 756.
void CPrintView::SetScrollSizesFromPage() {
  const TwipSize s = model_.PageSize();
  const QSize total(s.cx, s.cy);
  SetScrollSizes(fui::Mapping::Anisotropic, total, total / 5, total / 20);
}

void CPrintView::OnDraw(QPainter& painter) {
  painter.save();
  // The viewport's rectangle is in pixels, so the background is filled without the twip mapping;
  // restore brings the mapping back before the model draws.
  painter.resetTransform();
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  painter.restore();
  PainterTwipSink sink(painter);
  model_.DrawPage(sink, model_.ShownPage(), false);
}

// Call this after any change to what the model shows: the signal is what makes ReportPage update
// its bar.
void CPrintView::Changed() {
  viewport()->update();
  emit stateChanged();
}

void CPrintView::NextPage() {
  model_.NextPage();
  Changed();
}
void CPrintView::PrevPage() {
  model_.PrevPage();
  Changed();
}
void CPrintView::SelectFrom() {
  // A selection that the model reports as not made leaves the page and bar as they are.
  if (model_.SelectFrom()) Changed();
}
void CPrintView::SelectTo() {
  if (model_.SelectTo()) Changed();
}
void CPrintView::SelectDateRange() {
  if (model_.SelectDateRange()) Changed();
}
void CPrintView::SetFullDescription(bool on) {
  model_.SetFullDescription(on);
  Changed();
}
ExportResult CPrintView::Export() { return model_.Export(); }

bool CPrintView::OnPreparePrinting(fui::PrintInfo& info) {
  if (!model_.HasReport()) return false;
  info.minPage = 1;
  // A report without pages still gets the range 1 to 1; OnPrint then finds page 0 outside the
  // count and ends the job.
  info.maxPage = std::max<int>(1, model_.PageCount());
  return true;
}

// The print job counts pages from 1 and the model from 0. Going past the last page stops the job
// instead of drawing.
void CPrintView::OnPrint(QPainter& painter, fui::PrintInfo& info) {
  const int page = info.currentPage - 1;
  if (page < 0 || page >= model_.PageCount()) {
    info.continuePrinting = false;
    return;
  }
  // Same upward y axis as on the screen, scaled to the printer and moved to the page rectangle's
  // corner. At 600 dpi, x = 1440 is 600 dots to the right and y = -1440 is 600 dots down.
  painter.setTransform(QTransform(info.dpiX / 1440.0, 0, 0, -info.dpiY / 1440.0, info.pageRect.left(),
                                  info.pageRect.top()));
  PainterTwipSink sink(painter, kPrintPenTwips);
  model_.DrawPage(sink, page, true);
}

void CPrintView::OnFilePrint() {
  if (model_.HasReport()) fui::PrintJob::Print(*this, this, fui::ToQt(model_.Report()->GetTitle()));
}

// The report is checked before the bars are hidden, so an early return leaves nothing to show
// again. The bars come back once Preview returns.
void CPrintView::OnFilePrintPreview() {
  if (!model_.HasReport()) return;
  if (barsHider_) barsHider_(true);
  fui::PrintJob::Preview(*this, this);
  OnEndPrintPreview();
}

void CPrintView::OnEndPrintPreview() {
  if (barsHider_) barsHider_(false);
}

bool CPrintView::PrintToPdf(const QString& path) {
  // The report test comes first because the title is read through Report().
  return model_.HasReport() && fui::PrintJob::PrintToPdf(*this, path, fui::ToQt(model_.Report()->GetTitle()));
}

// --- the page --------------------------------------------------------------------------------------

ReportPage::ReportPage(CDorrickZentaDoc& doc, DmFrame& frame, const PluFieldMap* pluFields,
                       const PluFieldMap* productionFields, int kind, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ReportPage%1").arg(kind));
  view_ = new CPrintView(doc, frame, pluFields, productionFields, kind, this);
  bar_ = new QWidget(this);
  bar_->setObjectName("228");
  auto* bl = new QHBoxLayout(bar_);
  bl->setContentsMargins(4, 2, 4, 2);
  // Makes a button whose object name is its command id. The click goes through HandleCommand, so
  // the button runs the same handler as any other source of that command. The id is captured by
  // value because it must outlast this lambda.
  auto button = [&](const char* text, uint32_t id) {
    auto* b = new QPushButton(QString::fromUtf8(text), bar_);
    b->setObjectName(QString::number(id));
    connect(b, &QPushButton::clicked, this, [this, id] { view_->HandleCommand(id); });
    return b;
  };
  auto number = [&](int id) {
    auto* l = new QLabel(bar_);
    l->setObjectName(QString::number(id));
    // Room for seven digits, so short numbers do not make the bar jump.
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance("0000000"));
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  bl->addWidget(new QLabel(QStringLiteral("PLU Range:"), bar_));
  from_ = number(1113);
  bl->addWidget(from_);
  selectFrom_ = button("Select...", reportcmd::SelectFrom);
  bl->addWidget(selectFrom_);
  bl->addWidget(new QLabel(QStringLiteral("to"), bar_));
  to_ = number(1114);
  bl->addWidget(to_);
  selectTo_ = button("Select...", reportcmd::SelectTo);
  bl->addWidget(selectTo_);
  prev_ = button("<<Pre&v Page", reportcmd::PrevPage);
  next_ = button("&Next Page>>", reportcmd::NextPage);
  print_ = button("&Print...", fui::id::FilePrint);
  export_ = button("&Export...", reportcmd::Export);
  for (QPushButton* b : {prev_, next_, print_, export_}) bl->addWidget(b);
  fullDesc_ = new QRadioButton(QStringLiteral("Full Desc"), bar_);
  fullDesc_->setObjectName(QString::number(reportcmd::FullDesc));
  firstLine_ = new QRadioButton(QStringLiteral("1st Line Only"), bar_);
  firstLine_->setObjectName(QString::number(reportcmd::FirstLineOnly));
  // Uses clicked, not toggled: UpdateBar calls setChecked, which emits toggled but not clicked, so
  // refreshing the bar does not send the command again.
  connect(fullDesc_, &QRadioButton::clicked, this, [this] { view_->HandleCommand(reportcmd::FullDesc); });
  connect(firstLine_, &QRadioButton::clicked, this, [this] { view_->HandleCommand(reportcmd::FirstLineOnly); });
  bl->addWidget(fullDesc_);
  bl->addWidget(firstLine_);
  dateRange_ = button("Date Range...", reportcmd::DateRange);
  bl->addWidget(dateRange_);
  bl->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(view_, 1);
  connect(view_, &CPrintView::stateChanged, this, &ReportPage::UpdateBar);
  view_->SetBarsHider([this](bool hide) { bar_->setVisible(!hide); });
  // Nothing has been signalled yet, so the first state is set by hand. It must come last, as
  // UpdateBar touches all the bar's controls.
  UpdateBar();
}

// Both choosers keep their own copy of ctx, so the caller's object may go away, but whatever it
// points to must stay alive. Calling again replaces both.
void ReportPage::SetEditContext(const DmEditContext& ctx) {
  view_->Ui().pluChooser = [ctx, this](uint32_t current) { return RunSelectPlu(ctx, current, this); };
  view_->Ui().messageChooser = [ctx, this](uint32_t current) {
    return RunSelectRecord(ctx, NumberedKind::ExtraMessages, current, this);
  };
}

// Texts and visibility come from the report's bar state, enabling and checks from the view's
// command rules. Without a report, bar is null: the numbers go blank and the three optional
// controls are hidden.
void ReportPage::UpdateBar() {
  ReportViewModel& m = view_->Model();
  const ReportBarState* bar = m.HasReport() ? &m.Report()->Bar() : nullptr;
  from_->setText(bar ? fui::ToQt(bar->fromText) : QString());
  to_->setText(bar ? fui::ToQt(bar->toText) : QString());
  auto apply = [this](QWidget* w, uint32_t id) {
    fui::CommandUi ui;
    ui.id = id;
    view_->HandleUpdate(ui);
    w->setEnabled(ui.enabled);
    // The cast gives null for push buttons, so the check mark is applied to the two radio buttons
    // alone.
    if (auto* r = qobject_cast<QRadioButton*>(w)) r->setChecked(ui.checked);
  };
  apply(selectFrom_, reportcmd::SelectFrom);
  apply(selectTo_, reportcmd::SelectTo);
  apply(prev_, reportcmd::PrevPage);
  apply(next_, reportcmd::NextPage);
  apply(print_, fui::id::FilePrint);
  apply(export_, reportcmd::Export);
  apply(dateRange_, reportcmd::DateRange);
  apply(fullDesc_, reportcmd::FullDesc);
  apply(firstLine_, reportcmd::FirstLineOnly);
  fullDesc_->setVisible(bar && bar->showFullDesc);
  firstLine_->setVisible(bar && bar->showFirstLine);
  dateRange_->setVisible(bar && bar->showDateRange);
}

}  // namespace datamanager::ui
