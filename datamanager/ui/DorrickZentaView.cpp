/*
 * Connects the PLU list and its buttons to the page model, which decides what may be added,
 * deleted or pasted. A command usually takes the selected PLU, runs a dialog or a model call, and
 * ends in Changed, which refreshes this list before telling the other views. Copy and Cut place a
 * PLU block on the private clipboard; Paste reads it back, lets CPastePluDlg choose a destination,
 * and has the model write it. The document's table is looked up when needed, so no table pointer
 * is held here between commands.
 */
#include "datamanager/ui/DorrickZentaView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/ChangePriceDlg.h"
#include "datamanager/ui/EditPluDlg.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/PluSubEditors.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "framework/ui/WaitCursor.h"

namespace datamanager::ui {

using framework::ui::Clipboard;
using framework::ui::Dialog;
using framework::ui::FromQt;
using framework::ui::ToQt;
namespace result = framework::ui::result;

namespace {
// Upper limit given to the clipboard read in OnEditPaste: two bytes more than a PLU record's
// capacity.
constexpr size_t kMaxPluBlock = 2 + CPluRec::kCapacity;
// Gives null when the document has no table 21 or it is of another type.
CPluDefTb* PluTable(const DmEditContext& ctx) { return dynamic_cast<CPluDefTb*>(ctx.doc->Table(21)); }
}  // namespace

// Members are built in the order the header declares them, not the order written here. The model
// is constructed with ui_, so ui_ has to stay declared before model_.
CDorrickZentaView::CDorrickZentaView(const DmEditContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), ui_(this),
      model_(std::make_unique<PluPageModel>(ctx.doc->Database(), ui_)),
      list_(new CPluListCtrl(PluTable(ctx), MaxPluNumber(ctx), PriceDecimals(ctx), this)) {
  auto* buttons = new QVBoxLayout;
  struct B {
    const char* text;
    int id;
    void (CDorrickZentaView::*fn)();
  } defs[] = {
      {"&Add", 32805, &CDorrickZentaView::OnAdd},
      {"Edit", 32806, &CDorrickZentaView::OnEdit},
      {"&Delete", 32807, &CDorrickZentaView::OnDelete},
      {"Price Changes...", 121, &CDorrickZentaView::OnPriceChanges},
      {"Nutrition...", 3001, &CDorrickZentaView::OnNutrition},
      {"Ingredients...", 1111, &CDorrickZentaView::OnIngredients},
  };
  for (const B& b : defs) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    // The ids are also looked up as text through findChild, below and in the selection handler, so
    // changing one here means changing it there too.
    Dialog::SetId(*button, b.id);
    // The member pointer is copied because defs is a local array that is gone by the time a button
    // is clicked.
    auto fn = b.fn;
    connect(button, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  // Both lookups must succeed, since Refresh uses the two pointers without a check. They therefore
  // come after the loop that makes the buttons and before the first Refresh.
  nutrition_ = findChild<QPushButton*>(QStringLiteral("3001"));
  ingredients_ = findChild<QPushButton*>(QStringLiteral("1111"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  connect(list_, &CPluListCtrl::rowActivated, this, &CDorrickZentaView::OnEdit);
  // Edit, Delete, Nutrition and Ingredients need a selected PLU.
  connect(list_, &CPluListCtrl::selectionChanged, this, [this] {
    const bool any = SelectedPlu().has_value();
    for (int id : {32806, 32807, 3001, 1111})
      if (auto* b = findChild<QPushButton*>(QString::number(id))) b->setEnabled(any);
  });
  CDorrickZentaDoc* doc = ctx.doc;
  // The list gets a function instead of a table pointer, so it can ask again after the document's
  // table has been replaced. A context holding just the document is enough, as PluTable reads
  // nothing else.
  list_->SetTableSource([doc] { return PluTable(DmEditContext{doc}); });
  Refresh();
  list_->NumberBox()->setText(QStringLiteral("1"));
  list_->Model().FindByNumber("1");
}

CDorrickZentaView::~CDorrickZentaView() {
  // The list's children go after this object is no longer a CDorrickZentaView; what
  // they signal on the way must not reach its slots.
  disconnect(list_, nullptr, this, nullptr);
}

std::optional<uint32_t> CDorrickZentaView::SelectedPlu() const {
  const CPluRec* rec = list_->Model().GetSelectedPlu();
  if (!rec) return std::nullopt;
  return rec->GetPluNo();
}

void CDorrickZentaView::Refresh() {
  const bool nz = ctx_.NzMode();
  nutrition_->setVisible(nz);
  ingredients_->setVisible(nz);
  // A filtered list holds the result of an earlier search, so the search is run again with the
  // current text; otherwise PLUs added or renamed since would be missed.
  if (list_->Model().Filtered()) list_->Model().FilterByName(FromQt(list_->SearchBox()->currentText()));
  list_->Refresh();
}

void CDorrickZentaView::Changed() {
  Refresh();
  // The callback is optional; without one, just this page's list is refreshed.
  if (onViewsUpdate) onViewsUpdate();
}

void CDorrickZentaView::KeepSearch() { list_->KeepSearchText(); }

void CDorrickZentaView::EditPlu(uint32_t plu) {
  // The dialog's result is not passed on. OnAdd and OnEdit therefore refresh after it however it
  // was closed.
  CEditPluDlg dlg(ctx_, plu, this);
  dlg.Exec();
}

void CDorrickZentaView::OnAdd() {
  // The model proposes a number from the selection, the user may choose another, and the model
  // checks that choice before the editor opens. Stopping at any of these steps leaves the list as
  // it was.
  auto proposed = model_->ProposeAdd(SelectedPlu());
  if (!proposed) return;
  auto chosen = RunSelectPlu(ctx_, *proposed, this);
  if (!chosen || !model_->CheckAddNumber(*chosen)) return;
  EditPlu(*chosen);
  list_->SelectNumber(*chosen);
  Changed();
}

void CDorrickZentaView::OnEdit() {
  KeepSearch();
  if (auto plu = SelectedPlu()) {
    EditPlu(*plu);
    Changed();
  }
}

void CDorrickZentaView::OnDelete() {
  KeepSearch();
  // The model has the last word: when Delete returns false, no view is refreshed.
  if (auto plu = SelectedPlu(); plu && model_->Delete(*plu)) Changed();
}

void CDorrickZentaView::OnDeleteRange() {
  // With PLU 40 selected the dialog is given 40 twice, along with the highest PLU number; with
  // nothing selected it is given 1 twice.
  const uint32_t start = SelectedPlu().value_or(1);
  CSelectPluRangeDlg dlg(ctx_, NumberedKind::Plus, start, start, MaxPluNumber(ctx_), this);
  if (dlg.Exec() != result::Ok) return;
  // Created after the dialog has closed, so the wait cursor covers the deletion and not the user's
  // choosing.
  framework::ui::WaitCursor wait;
  if (model_->DeleteRange(dlg.From(), dlg.To())) Changed();
}

void CDorrickZentaView::OnPriceChanges() {
  // Here 0 stands for no selected PLU. While the dialog is open its updates refresh this list
  // alone; the other views are told once, by Changed, after it closes.
  CChangePriceDlg dlg(ctx_, SelectedPlu().value_or(0), this);
  dlg.onViewsUpdate = [this] { list_->Refresh(); };
  dlg.Exec();
  Changed();
}

void CDorrickZentaView::OnIngredients() {
  if (auto plu = SelectedPlu()) EditPluIngredients(ctx_, *plu, this);
}

void CDorrickZentaView::OnNutrition() {
  if (auto plu = SelectedPlu()) EditPluNzPanel(ctx_, *plu, this);
}

void CDorrickZentaView::OnDeleteNutrition() { model_->DeleteNutrition(SelectedPlu()); }

void CDorrickZentaView::OnDeleteIngredients() { model_->DeleteIngredients(SelectedPlu()); }

bool CDorrickZentaView::CanPaste() const { return Clipboard::HasPrivate(framework::Program::DataManager, kPluRecFormat); }

bool CDorrickZentaView::CanDeleteNutrition() const {
  auto plu = SelectedPlu();
  return plu && model_->HasNutrition(*plu);
}

bool CDorrickZentaView::CanDeleteIngredients() const {
  auto plu = SelectedPlu();
  return plu && model_->HasIngredients(*plu);
}

void CDorrickZentaView::OnEditCopy() {
  auto plu = SelectedPlu();
  if (!plu) return;
  const std::vector<uint8_t> block = model_->CopyBlock(*plu);
  if (block.empty()) return;
  Clipboard::SetPrivate(framework::Program::DataManager, kPluRecFormat, block);
}

void CDorrickZentaView::OnEditCut() {
  auto plu = SelectedPlu();
  if (!plu) return;
  const std::vector<uint8_t> block = model_->CopyBlock(*plu);
  // An empty block means there is nothing to put on the clipboard, and the cut stops before
  // deleting. The clipboard is likewise filled before the delete, so the PLU is not removed
  // without a copy having been handed over.
  if (block.empty()) return;
  Clipboard::SetPrivate(framework::Program::DataManager, kPluRecFormat, block);
  if (model_->DeleteCutPlu(*plu)) Changed();
}

void CDorrickZentaView::OnEditPaste() {
  if (!CanPaste()) return;
  auto bytes = Clipboard::GetPrivate(framework::Program::DataManager, kPluRecFormat, kMaxPluBlock, 2);
  // Bytes that could not be fetched and bytes that do not parse both end as an empty block, so one
  // message serves both cases.
  auto block = bytes ? ReadPluBlock(*bytes) : std::nullopt;
  if (!block) {
    framework::ui::MessageBox::Show(QStringLiteral("The PLU on the clipboard cannot be read; nothing was pasted."),
                                    framework::ui::MessageBox::Ok, framework::ui::MessageBox::Warning, this);
    return;
  }
  // The selection is read once, so the state that enables "Overwrite selected PLU" and the number
  // later passed to PasteTarget are the same.
  const auto selected = SelectedPlu();
  PastePluModel paste(block->number, selected.has_value(), model_->HighestPlu(), ui_);
  CPastePluDlg dlg(paste, this);
  if (dlg.Exec() != result::Ok) return;
  // Turns the chosen action into a PLU number. For an overwrite of the selection that is the PLU
  // selected before the dialog opened; no result ends the paste with nothing written.
  auto target = model_->PasteTarget(paste.Action(), selected, paste.Number());
  if (!target) return;
  if (model_->PastePlu(*target, *block)) {
    list_->SelectNumber(*target);
    Changed();
  }
}

// ------------------------------------------------------------- Paste PLU

CPastePluDlg::CPastePluDlg(PastePluModel& model, QWidget* parent) : Dialog(parent), model_(model) {
  // The dialog writes its answer into the caller's model, held by reference: the model must
  // outlive the dialog, and the caller reads Action and Number from it after Ok.
  setWindowTitle(QStringLiteral("Paste PLU"));
  auto* which = new QLabel(ToQt(model_.StaticText()), this);
  SetId(*which, 1218);
  auto* question = new QLabel(QStringLiteral("How do you wish to paste the PLU into the database?"), this);
  auto* selected = new QPushButton(QStringLiteral("Overwrite selected PLU"), this);
  SetId(*selected, 1215);
  selected->setEnabled(model_.OverwriteSelectedEnabled());
  auto* number = new QPushButton(QStringLiteral("Overwrite PLU No ->"), this);
  SetId(*number, 1216);
  auto* edit = new QLineEdit(ToQt(model_.NumberText()), this);
  SetId(*edit, 103);
  edit->setMaxLength(10);
  auto* unused = new QPushButton(QStringLiteral("Assign an unused PLU No."), this);
  SetId(*unused, 1217);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  SetId(*cancel, result::Cancel);
  // Push buttons in a Qt dialog are auto-default unless told otherwise, so Enter in the number
  // field could press one of them and start an overwrite.
  for (QPushButton* b : {selected, number, unused, cancel}) b->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(selected, 0, 0);
  grid->addWidget(number, 1, 0);
  grid->addWidget(edit, 1, 1);
  grid->addWidget(unused, 2, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(which);
  layout->addWidget(question);
  layout->addLayout(grid);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  connect(selected, &QPushButton::clicked, this, [this] {
    if (model_.OnOverwriteSelected()) EndDialog(result::Ok);
  });
  connect(number, &QPushButton::clicked, this, [this, edit] {
    // NumberText gives a reference, so this stores the typed text in the model before the model
    // checks it. On refusal the dialog stays open and shows the model's text, selected for
    // retyping.
    model_.NumberText() = FromQt(edit->text());
    if (model_.OnOverwriteNumber()) {
      EndDialog(result::Ok);
      return;
    }
    edit->setText(ToQt(model_.NumberText()));
    edit->setFocus();
    edit->selectAll();
  });
  connect(unused, &QPushButton::clicked, this, [this] {
    if (model_.OnAssignUnused()) EndDialog(result::Ok);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

}  // namespace datamanager::ui
