/*
 * Modal choosers that let the user pick a PLU or record number, or a From/To range of them.
 * RunSelectPlu() and RunSelectRecord() build a dialog, run it and return the number only when it
 * ended with Ok, so callers can tell Cancel from a choice. The range dialog calls these same
 * functions for each of its ends. The edit context's settings, document and fields may each be
 * null, and the helpers then fall back to defaults or return nothing. The record chooser keeps its
 * rows in a SelectRecordModel and mirrors them into a Qt string list.
 */
#include "datamanager/ui/SelectDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QStringListModel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/MessageRec.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/PluFields.h"
#include "datamanager/ui/PluListCtrl.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::Dialog;
using framework::ui::FromQt;
using framework::ui::ToQt;
namespace result = framework::ui::result;

uint32_t MaxPluNumber(const DmEditContext& ctx) {
  // Missing settings and a stored 0 take the same fallback, so the PLU list does not get a limit
  // of 0.
  const uint32_t n = ctx.settings ? ctx.settings->GetMaxPluNumber() : 0;
  return n ? n : 999999;
}

int PriceDecimals(const DmEditContext& ctx) {
  // The decimals are looked up only once the field is known to exist; a missing field table and a
  // missing field both give 2.
  if (!ctx.fields || !FindPluField(*ctx.fields, 1010)) return 2;
  return GetPluFieldDecimals(*ctx.fields, 1010);
}

namespace {
// Null when there is no document, no table 21 or a table of another type; the list control is then
// built with that null pointer.
CPluDefTb* PluTable(const DmEditContext& ctx) {
  return ctx.doc ? dynamic_cast<CPluDefTb*>(ctx.doc->Table(21)) : nullptr;
}
}  // namespace

// ------------------------------------------------------------- Select PLU

CSelectPluDlg::CSelectPluDlg(const DmEditContext& ctx, uint32_t initial, QWidget* parent)
    : Dialog(parent), list_(new CPluListCtrl(PluTable(ctx), MaxPluNumber(ctx), PriceDecimals(ctx), this)),
      initial_(initial) {
  setWindowTitle(QStringLiteral("Select PLU"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  QDialogButtonBox* box = MakeOkCancel();
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  layout->addWidget(box);
  // Activating a row takes the same path as the OK button, so here too the result is read through
  // TypedNumber().
  connect(list_, &CPluListCtrl::rowActivated, this, [this] { OnOK(); });
}

// Row 0 is selected before the search for the initial number, which may then move the selection.
// The number box ends up focused with its text selected, so typing replaces the number at once.
void CSelectPluDlg::OnInitDialog() {
  list_->Model().SelectRow(0);
  list_->NumberBox()->setText(QString::number(initial_));
  list_->Model().FindByNumber(std::to_string(initial_));
  list_->NumberBox()->setFocus();
  list_->NumberBox()->selectAll();
}

void CSelectPluDlg::OnOK() {
  // Stored before the dialog ends because RunSelectPlu() reads Number() after Exec() returns;
  // until then it is 0.
  number_ = list_->TypedNumber();
  EndDialog(result::Ok);
}

std::optional<uint32_t> RunSelectPlu(const DmEditContext& ctx, uint32_t initial, QWidget* parent) {
  CSelectPluDlg dlg(ctx, initial, parent);
  if (dlg.Exec() != result::Ok) return std::nullopt;
  return dlg.Number();
}

// ------------------------------------------------------ the record chooser

SelectRecordDialog::SelectRecordDialog(const QString& caption, recorddb::CObjDBTable& table,
                                       SelectRecordModel::LineOf lineOf, uint32_t current, EditFn edit,
                                       QWidget* parent)
    : Dialog(parent), model_(table, std::move(lineOf), current), edit_(std::move(edit)),
      lines_(new QStringListModel(this)), list_(new QListView(this)) {
  setWindowTitle(caption);
  SetId(*list_, 1005);
  // Must come before the connect to selectionModel() below: setModel() gives the view a new
  // selection model, and a connection to the earlier one would not report row changes.
  list_->setModel(lines_);
  // String list items are editable by default, so without this a double click would start editing
  // the text as well as choose the line.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setUniformItemSizes(true);
  list_->setMinimumSize(list_->fontMetrics().horizontalAdvance(QString(44, 'M')), list_->fontMetrics().height() * 14);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  QDialogButtonBox* box = MakeOkCancel();
  box->setOrientation(Qt::Vertical);
  buttons->addWidget(box);
  // The button exists only when the caller passed an edit function; Fill() finds it by id 1006 and
  // copes with its absence.
  if (edit_) {
    auto* editButton = new QPushButton(QStringLiteral("&Edit"), this);
    SetId(*editButton, 1006);
    buttons->addWidget(editButton);
    // Edit needs a record to open.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, editButton,
            [this, editButton] { editButton->setEnabled(list_->currentIndex().isValid()); });
    // The list stays empty until OnInitDialog() fills it, so there is nothing to edit yet.
    editButton->setEnabled(false);
    connect(editButton, &QPushButton::clicked, this, [this] {
      // List rows and model lines share their indexes because Fill() copies the lines in order; -1
      // stands for no choice.
      model_.Select(list_->currentIndex().isValid() ? list_->currentIndex().row() : -1);
      auto* rec = model_.SelectedRecord();
      if (!rec) return;
      // The editor may save the record under another number. If key 5 comes back as 8, 8 becomes
      // the current number and the refill builds the lines around it; a cancelled edit leaves the
      // list as it was.
      if (auto saved = edit_(rec->m_Key)) {
        model_.SetCurrent(*saved);
        Fill();
      }
    });
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(list_, &QListView::doubleClicked, this, [this] { OnOK(); });
}

// Rebuilds the lines from the table and restores the selection. The current row is set after
// setStringList(), since replacing the strings resets the view's current index.
void SelectRecordDialog::Fill() {
  model_.FillList();
  QStringList lines;
  for (const std::string& line : model_.Lines()) lines << ToQt(line);
  lines_->setStringList(lines);
  if (model_.Selected() >= 0) list_->setCurrentIndex(lines_->index(model_.Selected()));
  // A model reset clears the current index without emitting currentChanged, so the Edit button is
  // brought up to date by hand, for instance when the list is empty.
  if (QWidget* editButton = Control(1006)) editButton->setEnabled(list_->currentIndex().isValid());
}

void SelectRecordDialog::OnInitDialog() {
  Fill();
  list_->setFocus();
}

void SelectRecordDialog::OnOK() {
  model_.Select(list_->currentIndex().isValid() ? list_->currentIndex().row() : -1);
  // The dialog closes even when the model's OnOK() returns false, but as Cancel, so
  // RunSelectRecord() returns nothing.
  EndDialog(model_.OnOK() ? result::Ok : result::Cancel);
}

// Builds the function that turns a record into its list line. A record of an unexpected type shows
// just its key, so key 7 gives "7". The code page is captured by value, but the message table only
// by pointer, so the function must not outlive the document's table.
SelectRecordModel::LineOf RecordLineOf(const DmEditContext& ctx, NumberedKind kind) {
  const framework::CodePage cp = ctx.settings ? ctx.settings->GetCodePage() : framework::CodePage();
  if (kind == NumberedKind::Nutrition) {
    return [cp](const recorddb::CObjDBRecord& r) {
      const auto* rec = dynamic_cast<const CNutritionDataRec*>(&r);
      return rec ? rec->GetListLine(r.m_Key, cp) : std::to_string(r.m_Key);
    };
  }
  // The kind's numeric value is the table id, so no separate mapping is needed. A null table is
  // allowed here, and the lines are then plain numbers.
  auto* table = ctx.doc ? dynamic_cast<CMessageTb*>(ctx.doc->Table(uint16_t(kind))) : nullptr;
  return [table](const recorddb::CObjDBRecord& r) {
    const auto* rec = dynamic_cast<const CMessageRec*>(&r);
    return rec && table ? table->GetListLine(*rec) : std::to_string(r.m_Key);
  };
}

QString SelectCaption(NumberedKind kind) {
  switch (kind) {
    case NumberedKind::Nutrition: return QStringLiteral("Select Nurition");
    case NumberedKind::StorageInstructions: return ToQt(DmFormat(kStrSelectStorage));
    default: return ToQt(DmFormat(kStrSelectExtraMessage));
  }
}

std::optional<uint32_t> RunSelectRecord(const DmEditContext& ctx, NumberedKind kind, uint32_t current,
                                        QWidget* parent, SelectRecordDialog::EditFn edit) {
  recorddb::CObjDBTable* table = ctx.doc ? ctx.doc->Table(uint16_t(kind)) : nullptr;
  // Without a table no dialog appears and the caller gets the same empty result as on Cancel.
  if (!table) return std::nullopt;
  std::unique_ptr<SelectRecordDialog> dlg;
  // The three branches pass the same caption and line function for a given kind; only the class of
  // the dialog differs. Just one branch runs, so moving the edit function in each is fine.
  if (kind == NumberedKind::ExtraMessages || kind == NumberedKind::StorageInstructions)
    dlg = std::make_unique<CSelectExMsgDlg>(ctx, kind, *table, current, std::move(edit), parent);
  else if (kind == NumberedKind::Nutrition)
    dlg = std::make_unique<CSelectNutritionDlg>(ctx, *table, current, std::move(edit), parent);
  else
    dlg = std::make_unique<SelectRecordDialog>(SelectCaption(kind), *table, RecordLineOf(ctx, kind), current,
                                               std::move(edit), parent);
  if (dlg->Exec() != result::Ok) return std::nullopt;
  return dlg->Number();
}

CSelectExMsgDlg::CSelectExMsgDlg(const DmEditContext& ctx, NumberedKind kind, recorddb::CObjDBTable& table,
                                 uint32_t current, EditFn edit, QWidget* parent)
    : SelectRecordDialog(SelectCaption(kind), table, RecordLineOf(ctx, kind), current, std::move(edit), parent) {}

CSelectNutritionDlg::CSelectNutritionDlg(const DmEditContext& ctx, recorddb::CObjDBTable& table, uint32_t current,
                                         EditFn edit, QWidget* parent)
    : SelectRecordDialog(SelectCaption(NumberedKind::Nutrition), table, RecordLineOf(ctx, NumberedKind::Nutrition),
                         current, std::move(edit), parent) {}

// ---------------------------------------------------------- Select PLUs

CSelectPluRangeDlg::CSelectPluRangeDlg(const DmEditContext& ctx, NumberedKind kind, uint32_t from, uint32_t to,
                                     uint32_t highest, QWidget* parent)
    : Dialog(parent), ctx_(ctx), ui_(this), model_(kind, from, to, highest, ui_), from_(from), to_(to) {
  setWindowTitle(ToQt(model_.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(ToQt(model_.Prompt()), this);
  SetId(*prompt, 1064);
  layout->addWidget(prompt);
  auto* grid = new QGridLayout;
  const int digits = int(std::to_string(highest).size());
  struct Row {
    const char* label;
    int edit, button;
  } rows[] = {{"&From", 1060, 1062}, {"&To", 1061, 1063}};
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(QString::fromLatin1(rows[i].label), this);
    auto* edit = new QLineEdit(this);
    SetId(*edit, rows[i].edit);
    // Room for the highest number plus two digits, and for eight digits at least: a highest of
    // 9999 has 4 digits, which counts as 6 and gives 8.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(std::max(digits, 6) + 2, '0')));
    label->setBuddy(edit);
    auto* button = new QPushButton(QStringLiteral("Select..."), this);
    SetId(*button, rows[i].button);
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(button, i, 2);
    // Copied so that the click handler can capture it by value; the rows array and the loop index
    // are gone by the time of a click.
    const int id = rows[i].edit;
    connect(button, &QPushButton::clicked, this, [this, id] { Choose(id); });
  }
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
}

// Ties both edit boxes to from_ and to_, passing 1 and the model's highest number as limits. The
// two ends are not compared with each other here.
void CSelectPluRangeDlg::DoDataExchange(framework::ui::DataExchange& dx) {
  dx.UInt(1060, from_, 1, model_.Highest());
  dx.UInt(1061, to_, 1, model_.Highest());
}

// The numbers pass from the boxes to from_ and to_, then as text to the model, whose Exchange()
// has the last word. If either step fails the dialog stays open. Callers read the result from the
// model, not from from_ and to_.
void CSelectPluRangeDlg::OnOK() {
  if (!UpdateData(true)) return;
  model_.fromText = std::to_string(from_);
  model_.toText = std::to_string(to_);
  if (model_.Exchange()) EndDialog(result::Ok);
}

void CSelectPluRangeDlg::Choose(int editId) {
  // Reads both boxes first, so the chooser starts from what was typed; if that fails, no chooser
  // opens.
  if (!UpdateData(true)) return;
  const uint32_t current = editId == 1060 ? from_ : to_;
  std::optional<uint32_t> chosen;
  if (model_.Kind() == NumberedKind::Plus) chosen = RunSelectPlu(ctx_, current, nullptr);
  else chosen = RunSelectRecord(ctx_, model_.Kind(), current, this);
  if (!chosen) return;
  (editId == 1060 ? from_ : to_) = *chosen;
  // The box must be changed along with the member, because the next UpdateData(true) reads the box
  // and would bring the old number back.
  ControlAs<QLineEdit>(editId)->setText(QString::number(*chosen));
}

}  // namespace datamanager::ui
