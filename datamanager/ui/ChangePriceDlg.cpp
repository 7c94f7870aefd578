/*
 * Joins the Change Price widgets to a ChangePriceModel, which holds the current PLU and decides
 * whether a price is accepted. Each action first copies the typed price into the model, then asks
 * the model to move, apply or finish. Unless the dialog closes, ShowPlu then fills the widgets
 * from the model again. That order matters, because ShowPlu overwrites whatever stands in the
 * price edit.
 */
#include "datamanager/ui/ChangePriceDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/PluFields.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/EditLimit.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::FromQt;
using framework::ui::ToQt;
namespace result = framework::ui::result;

CChangePriceDlg::CChangePriceDlg(const DmEditContext& ctx, uint32_t plu, QWidget* parent)
    : Dialog(parent), ctx_(ctx), ui_(this) {
  setWindowTitle(QStringLiteral("Change Price"));
  // The document needs an open table 21 of this type before the dialog is made, since the model
  // takes it by reference.
  auto* table = dynamic_cast<CPluDefTb*>(ctx.doc->Table(21));
  const CLabProp* field = ctx.fields ? FindPluField(*ctx.fields, 1010) : nullptr;
  const int decimals = PriceDecimals(ctx);
  // Six digits are used when the field is not found or has a display width of 0.
  const int digits = field && field->m_DisplayWidth ? field->m_DisplayWidth : 6;
  model_ = std::make_unique<ChangePriceModel>(*table, ui_, field, decimals, digits, plu);
  // The callback is looked up at each call, so the opener can set onViewsUpdate after the dialog
  // has been constructed.
  model_->onViewsUpdate = [this] {
    if (onViewsUpdate) onViewsUpdate();
  };

  number_ = new QLabel(this);
  SetId(*number_, 111);
  name_ = new QLabel(this);
  SetId(*name_, 110);
  name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QString(29, 'M')) / 2);
  price_ = new QLineEdit(this);
  SetId(*price_, 1076);
  // Typing stops at the field's digits; a stored price wider than that is
  // shown whole, so that it is not changed by being shown.
  framework::ui::LimitTyping(*price_, int(model_->PriceTextLimit()));
  // Leaves room for three characters more than the digits: nine zeros wide for a six-digit price.
  price_->setMinimumWidth(price_->fontMetrics().horizontalAdvance(QString(digits + 3, '0')));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("PLU No."), number_);
  form->addRow(QStringLiteral("Name"), name_);
  form->addRow(QStringLiteral("&Unit Price"), price_);

  auto* select = new QPushButton(QStringLiteral("&Select"), this);
  SetId(*select, 3);
  prev_ = new QPushButton(QStringLiteral("<< &Prev."), this);
  SetId(*prev_, 1070);
  next_ = new QPushButton(QStringLiteral("&Next >>"), this);
  SetId(*next_, 1069);
  // Without this, Qt could make one of these buttons the default, and Enter would press it instead
  // of OK.
  for (QPushButton* b : {select, prev_, next_}) b->setAutoDefault(false);
  auto* moves = new QHBoxLayout;
  moves->addWidget(select);
  moves->addStretch(1);
  moves->addWidget(prev_);
  moves->addWidget(next_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(moves);
  layout->addWidget(MakeOkCancel());

  connect(prev_, &QPushButton::clicked, this, [this] { Step(&ChangePriceModel::Prev); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(&ChangePriceModel::Next); });
  connect(select, &QPushButton::clicked, this, &CChangePriceDlg::OnSelect);
}

CChangePriceDlg::~CChangePriceDlg() = default;

// Also sets the move buttons, so they follow the PLU now shown.
void CChangePriceDlg::ShowPlu() {
  number_->setText(ToQt(model_->NumberText()));
  name_->setText(ToQt(model_->NameText()));
  price_->setText(ToQt(model_->PriceText()));
  next_->setEnabled(model_->NextEnabled());
  prev_->setEnabled(model_->PrevEnabled());
}

void CChangePriceDlg::OnInitDialog() {
  ShowPlu();
  price_->setFocus();
  price_->selectAll();
}

// The same steps serve Prev and Next, with the model's method passed in as move. The widgets are
// filled again whether or not the move succeeded, and the price is selected so that typing
// replaces it.
bool CChangePriceDlg::Step(bool (ChangePriceModel::*move)()) {
  model_->SetPriceText(FromQt(price_->text()));
  const bool ok = (model_.get()->*move)();
  ShowPlu();
  price_->setFocus();
  price_->selectAll();
  return ok;
}

void CChangePriceDlg::OnSelect() {
  model_->SetPriceText(FromQt(price_->text()));
  // A refused price stops here, before the selection list opens, so the user stays on the PLU it
  // belongs to.
  if (!model_->Apply()) {
    ShowPlu();
    price_->setFocus();
    return;
  }
  // An empty result leaves the model on the PLU it had.
  if (auto chosen = RunSelectPlu(ctx_, model_->SelectStart(), nullptr)) model_->SelectChosen(*chosen);
  ShowPlu();
  price_->setFocus();
  price_->selectAll();
}

void CChangePriceDlg::OnOK() {
  model_->SetPriceText(FromQt(price_->text()));
  // The dialog closes only when the model accepts. Otherwise it stays open with the price
  // selected.
  if (model_->OnOK()) {
    EndDialog(result::Ok);
    return;
  }
  ShowPlu();
  price_->setFocus();
  price_->selectAll();
}

}  // namespace datamanager::ui
