/*
 * Shows one numbered table as a list of text lines with Add, Edit and Delete buttons, for extra
 * messages, storage instructions or nutrition. NumberedPageModel holds the lines and the
 * selection; the widget copies the lines into a string list and shows them. Edit and the deletes
 * first hand the highlighted row to the model, then ask it for the record number. After a change
 * the list is filled again from the table before the views hear of it.
 */
#include "datamanager/ui/NumberedPages.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ui/EditExMsg.h"
#include "datamanager/ui/NutritionDialogs.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::Dialog;
using framework::ui::ToQt;
namespace result = framework::ui::result;

// The value of kind is also the table's number in the document, and that table must exist because
// it is dereferenced here.
NumberedPage::NumberedPage(const DmEditContext& ctx, NumberedKind kind, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), ui_(this),
      model_(std::make_unique<NumberedPageModel>(*ctx.doc->Table(uint16_t(kind)), kind, ui_,
                                                 ctx.settings->GetCodePage())),
      lines_(new QStringListModel(this)), list_(new QListView(this)) {
  Dialog::SetId(*list_, kind == NumberedKind::Nutrition ? 1059 : 1005);
  list_->setModel(lines_);
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumSize(list_->fontMetrics().horizontalAdvance(QString(44, 'M')), list_->fontMetrics().height() * 16);
  auto* buttons = new QVBoxLayout;
  struct B {
    const char* text;
    int id;
    void (NumberedPage::*fn)();
  } defs[] = {{"&Add", 32805, &NumberedPage::OnAdd},
              {"&Edit", 32806, &NumberedPage::OnEdit},
              {"&Delete", 32807, &NumberedPage::OnDelete}};
  for (const B& b : defs) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    Dialog::SetId(*button, b.id);
    // fn is copied because the lambda outlives defs, which is local to the constructor.
    auto fn = b.fn;
    connect(button, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  connect(list_, &QListView::doubleClicked, this, [this] { OnEdit(); });
  FillList(0);
  // setModel creates the selection model, so this connection has to come after it.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { EnableButtons(); });
}

NumberedPage::~NumberedPage() = default;

void NumberedPage::FillList(uint32_t number) {
  model_->FillList(number);
  QStringList lines;
  lines.reserve(qsizetype(model_->Lines().size()));
  for (const std::string& l : model_->Lines()) lines << ToQt(l);
  // A new string list resets the model and drops the current row, so the selection is set again
  // afterwards.
  lines_->setStringList(lines);
  if (model_->Selected() >= 0) list_->setCurrentIndex(lines_->index(model_->Selected()));
  EnableButtons();
}

void NumberedPage::EnableButtons() {
  // Edit and Delete need a record to work on.
  const bool any = list_->currentIndex().isValid();
  for (int id : {32806, 32807})
    if (auto* b = findChild<QPushButton*>(QString::number(id))) b->setEnabled(any);
}

void NumberedPage::SyncSelection() { model_->Select(list_->currentIndex().isValid() ? list_->currentIndex().row() : -1); }

void NumberedPage::Changed() {
  // Nutrition changes do not reach the callback.
  if (onViewsUpdate && kind_ != NumberedKind::Nutrition) onViewsUpdate();
}

std::optional<uint32_t> NumberedPage::EditRecord(uint32_t number, bool isNew) {
  if (kind_ == NumberedKind::Nutrition) return EditNutritionRecord(ctx_, number, isNew, true, this);
  return EditMessageRecord(ctx_, kind_, number, isNew, this);
}

void NumberedPage::OnAdd() {
  auto number = model_->ProposeAdd();
  if (!number) return;
  if (auto saved = EditRecord(*number, true)) {
    // The user may have changed the number in the dialog, so the line to select is that of the
    // saved number.
    FillList(*saved);
    Changed();
  }
}

void NumberedPage::OnEdit() {
  SyncSelection();
  auto number = model_->SelectedNumber();
  if (!number) return;
  if (auto saved = EditRecord(*number, false)) {
    FillList(*saved);
    Changed();
  }
}

void NumberedPage::OnDelete() {
  SyncSelection();
  if (!model_->Delete()) return;
  FillList(model_->SelectedNumber().value_or(0));
  Changed();
}

void NumberedPage::OnDeleteRange() {
  SyncSelection();
  // With no record selected the range starts at 1. With record 40 selected on the nutrition page,
  // the dialog gets 40 twice and 999 as the highest number.
  const uint32_t start = model_->SelectedNumber().value_or(1);
  const uint32_t highest = kind_ == NumberedKind::Nutrition ? 999 : model_->Highest();
  CSelectPluRangeDlg dlg(ctx_, kind_, start, start, highest, this);
  if (dlg.Exec() != result::Ok) return;
  model_->DeleteRange(dlg.From(), dlg.To());
  FillList(model_->SelectedNumber().value_or(1));
  Changed();
}

}  // namespace datamanager::ui
