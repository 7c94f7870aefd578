/*
 * Edits one PLU at a time through an EditPluModel, which holds the values and decides what is
 * accepted, while the dialog shows them and passes on what is typed. The constructor loads the PLU
 * first, then builds the text editor and a grid of fields from the model's cells. Values go to the
 * model when a field loses the focus, and again from StoreFocused before a command moves to
 * another PLU or closes the dialog. After a move, a new PLU or a browse, ShowPlu reads the
 * controls back from the model. The editor widget works on the model's own text editor, so it has
 * to be destroyed before the model.
 */
#include "datamanager/ui/EditPluDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <vector>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/PluFields.h"
#include "datamanager/ui/DescFieldEditor.h"
#include "datamanager/ui/EditExMsg.h"
#include "datamanager/ui/NutritionDialogs.h"
#include "datamanager/ui/PluSubEditors.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/ui/EditLimit.h"
#include "framework/ui/TabOrder.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::FromQt;
using framework::ui::ToQt;
namespace result = framework::ui::result;

// The field definition is kept by reference, so it must outlive the edit. At least one character
// can be typed even if the field's limit is 0.
CNumEdit::CNumEdit(const CLabProp& def, char separator, size_t textLimit, QWidget* parent)
    : QLineEdit(parent), def_(def), separator_(separator) {
  // Digits only, and the separator where the field has decimals; text
  // fields (the POS code) are numbers the scale reads digit by digit.
  QString accepted = QStringLiteral("0123456789");
  // A time shown as 12:30 needs its ':' to be typed, whereas a text field takes digits alone.
  if (GetPluFieldKind(def) != kKindText) accepted += QLatin1Char(separator);
  framework::ui::LimitTyping(*this, int(std::max<size_t>(1, textLimit)), accepted);
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box or a list popup taking the focus is no loss of it.
  const auto reason = event->reason();
  // Storing here would run the model's checks, and perhaps pull the focus back, while the user is
  // merely in another window.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && onStore) onStore(*this);
}

CPluCombo::CPluCombo(const CLabProp& def, QWidget* parent) : QComboBox(parent), def_(def) {}

// Unlike CNumEdit this also stores when the window is deactivated. Storing an option cannot be
// refused here, so the focus is not pulled back. Opening the list itself is left out, as nothing
// has been chosen yet.
void CPluCombo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason && onStore) onStore(*this);
}

// The order matters: the model and its PLU come first, since the editor widget and the grid read
// from them. The layout is complete before the fields are fitted, and the signals are connected
// last, so filling the controls does not call back into the dialog.
CEditPluDlg::CEditPluDlg(const DmEditContext& ctx, uint32_t plu, QWidget* parent)
    : Dialog(parent), ctx_(ctx), ui_(this), initial_(plu) {
  setWindowTitle(QStringLiteral("Edit PLU"));
  model_ = std::make_unique<EditPluModel>(ctx.doc->Database(), *ctx.fields, *ctx.settings, ui_, ctx.Env(),
                                          ctx.insert);
  model_->LoadPlu(plu);
  editor_ = new CDescFieldEditor(model_->Editor(), this);
  SetId(*editor_, 110);

  // The number row.
  number_ = new QLineEdit(this);
  SetId(*number_, 1014);
  number_->setMaxLength(int(model_->NumberTextLimit()));
  number_->setMinimumWidth(number_->fontMetrics().horizontalAdvance(QString(8, '0')));
  title_ = new QLabel(this);
  SetId(*title_, 111);
  prev_ = new QPushButton(QStringLiteral("<< Prev."), this);
  SetId(*prev_, 1018);
  next_ = new QPushButton(QStringLiteral("Next >>"), this);
  SetId(*next_, 1017);
  auto* newPlu = new QPushButton(QStringLiteral("New PLU"), this);
  SetId(*newPlu, 1019);
  auto* top = new QHBoxLayout;
  auto* numberLabel = new QLabel(QStringLiteral("PLU &No."), this);
  numberLabel->setBuddy(number_);
  top->addWidget(numberLabel);
  top->addWidget(number_);
  top->addSpacing(12);
  top->addWidget(title_);
  top->addStretch(1);
  top->addWidget(prev_);
  top->addWidget(next_);
  top->addWidget(newPlu);
  const bool nz = ctx.settings->GetScaleType() == 10 && ctx.NzMode();
  // Ids 1076 and 1077 exist only for scale type 10 in NZ mode, though the tab order below asks for
  // them in either case.
  if (nz) {
    auto* ingredients = new QPushButton(QStringLiteral("Ingredients"), this);
    SetId(*ingredients, 1076);
    auto* nutrition = new QPushButton(QStringLiteral("Nutrition"), this);
    SetId(*nutrition, 1077);
    top->addWidget(ingredients);
    top->addWidget(nutrition);
    connect(ingredients, &QPushButton::clicked, this, &CEditPluDlg::OnIngredients);
    connect(nutrition, &QPushButton::clicked, this, &CEditPluDlg::OnNutrition);
  }
  // Enter is meant for OK, not for whichever of these buttons has the focus. This reaches only the
  // buttons made so far; OK and Cancel come later from MakeOkCancel, and the browse buttons are
  // set one by one in BuildFieldGrid.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  // The text's font, label width and what is known about its length.
  fonts_ = new QComboBox(this);
  SetId(*fonts_, 1049);
  widths_ = new QComboBox(this);
  SetId(*widths_, 1054);
  widths_->setEditable(true);
  // A typed width goes to the model but does not become a new entry in the list.
  widths_->setInsertPolicy(QComboBox::NoInsert);
  widths_->setMinimumWidth(widths_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  insState_ = new QLabel(this);
  SetId(*insState_, 1056);
  insState_->setMinimumWidth(insState_->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 6);
  maxLength_ = new QLabel(this);
  SetId(*maxLength_, 1066);
  descLength_ = new QLabel(this);
  SetId(*descLength_, 112);
  auto* textRow = new QHBoxLayout;
  auto* fontLabel = new QLabel(QStringLiteral("&Font"), this);
  fontLabel->setBuddy(fonts_);
  auto* widthLabel = new QLabel(QStringLiteral("Label &Width (mm)"), this);
  widthLabel->setBuddy(widths_);
  textRow->addWidget(fontLabel);
  textRow->addWidget(fonts_, 1);
  textRow->addSpacing(8);
  textRow->addWidget(widthLabel);
  textRow->addWidget(widths_);
  textRow->addSpacing(8);
  textRow->addWidget(insState_);
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(descLength_);
  lengthRow->addStretch(1);
  lengthRow->addWidget(new QLabel(QStringLiteral("Max. Length:"), this));
  lengthRow->addWidget(maxLength_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(textRow);
  layout->addWidget(editor_, 1);
  layout->addLayout(lengthRow);
  auto* fields = new QGroupBox(this);
  fields->setLayout(new QGridLayout);
  fields->setObjectName(QStringLiteral("fields"));
  // The fields scroll when there are too many of them for the screen.
  fieldsScroll_ = new QScrollArea(this);
  fieldsScroll_->setFrameShape(QFrame::NoFrame);
  fieldsScroll_->setFocusPolicy(Qt::NoFocus);  // Tab goes to the fields in it
  fieldsScroll_->setWidgetResizable(true);
  fieldsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fieldsScroll_->setWidget(fields);
  layout->addWidget(fieldsScroll_);
  layout->addWidget(MakeOkCancel());
  // The fit measures the finished grid and the rest of the layout, so it can only come after both.
  BuildFieldGrid();
  FitFieldsToScreen();
  // Tab follows the layout: the number row, the font row, the text, the
  // fields (down each column, as they are numbered), OK and Cancel.
  std::vector<QWidget*> order{number_, prev_, next_, newPlu, Control(1076), Control(1077), fonts_, widths_, editor_};
  // The browse button follows its own field, and cells without one have a browseId of 0.
  for (const EditPluModel::Cell& cell : model_->Grid()) {
    order.push_back(Control(cell.controlId));
    if (cell.browseId) order.push_back(Control(cell.browseId));
  }
  order.push_back(Control(result::Ok));
  order.push_back(Control(result::Cancel));
  framework::ui::SetTabOrder(order);

  connect(prev_, &QPushButton::clicked, this, [this] { Move(&EditPluModel::Prev); });
  connect(next_, &QPushButton::clicked, this, [this] { Move(&EditPluModel::Next); });
  connect(newPlu, &QPushButton::clicked, this, &CEditPluDlg::NewPlu);
  // The activated signal comes only from a choice by the user. ShowPlu can therefore set the index
  // without the font being applied to the text again.
  connect(fonts_, &QComboBox::activated, this, [this](int index) {
    model_->Editor().SetFontIndex(index);
    editor_->setFocus();
  });
  connect(widths_, &QComboBox::activated, this, [this](int index) {
    const QString text = widths_->itemText(index);
    model_->Editor().SetLabelWidthText(FromQt(text));
    editor_->setFocus();
  });
  // The combo and its inner line edit are both watched, so a typed width is caught whichever of
  // them receives the focus event.
  widths_->installEventFilter(this);
  if (widths_->lineEdit()) widths_->lineEdit()->installEventFilter(this);
  connect(editor_, &CDescFieldEditor::layoutChanged, this, &CEditPluDlg::ShowDescLength);
  connect(editor_, &CDescFieldEditor::insertStateChanged, insState_, &QLabel::setText);
  // The caret moving into text of another font only changes the font shown; setCurrentIndex does
  // not raise activated, so the text keeps its fonts.
  connect(editor_, &CDescFieldEditor::fontIndexChanged, this, [this](int i) {
    if (i >= 0 && i < fonts_->count()) fonts_->setCurrentIndex(i);
  });
  connect(editor_, &CDescFieldEditor::labelWidthShown, this, [this](int w) {
    widths_->setEditText(QString::number(w));
  });
  // The model can change the sales mode on its own, and the option list has to follow. Setting the
  // index in code does not store it a second time.
  model_->onSalesModeChanged = [this](int index) {
    for (QWidget* w : fieldControls_)
      if (auto* combo = qobject_cast<CPluCombo*>(w))
        if (combo->Field().m_FieldId == EditPluModel::kSalesMode) combo->setCurrentIndex(index);
  };
}

// Left to Qt, the child widget would be deleted in the base class destructor, after model_ and the
// text editor inside it are gone.
CEditPluDlg::~CEditPluDlg() {
  // The editor widget is the engine's host: it goes before the model.
  delete editor_;
}

// Creates the controls for the model's cells, already filled with the loaded PLU's values, and
// records them in fieldControls_ for ShowPlu and StoreFocused. Each cell takes three grid columns:
// label, control and browse button. A cell in column 1 has its label in grid column 3, its control
// in 4 and its button in 5; without a button the control spans 4 and 5.
void CEditPluDlg::BuildFieldGrid() {
  auto* box = static_cast<QGroupBox*>(fieldsScroll_->widget());
  auto* grid = static_cast<QGridLayout*>(box->layout());
  const int charW = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (const EditPluModel::Cell& cell : model_->Grid()) {
    const CLabProp& def = *cell.def;
    auto* label = new QLabel(ToQt(def.m_Name), box);
    QWidget* control = nullptr;
    if (cell.combo) {
      auto* combo = new CPluCombo(def, box);
      SetId(*combo, cell.controlId);
      const ValueCombo values = model_->FieldCombo(def);
      for (const std::string& item : values.items) combo->addItem(ToQt(item));
      combo->setCurrentIndex(values.selected);
      combo->onStore = [this](CPluCombo& c) { model_->StoreCombo(c.Field(), c.currentIndex()); };
      // The option is stored as soon as it is picked, so fields that depend on it are right before
      // the focus moves. The later store on focus loss repeats the same index. The captured
      // definition belongs to the model's cell, not to this loop.
      connect(combo, &QComboBox::activated, this, [this, &def](int i) { model_->StoreCombo(def, i); });
      control = combo;
    } else {
      auto* edit = new CNumEdit(def, cell.separator, cell.textLimit, box);
      SetId(*edit, cell.controlId);
      edit->setText(ToQt(model_->FieldText(def)));
      // Two digits of spare room, and never less than four: a limit of 6 gives 8 digits, a limit
      // of 1 gives 4.
      edit->setMinimumWidth(charW * int(std::max<size_t>(4, cell.textLimit + 2)));
      edit->onStore = [this](CNumEdit& e) {
        // A focus loss while the dialog is hidden must not store a value or bring up a refusal.
        if (isVisible()) StoreNumEdit(e);
      };
      control = edit;
    }
    fieldControls_.push_back(control);
    label->setBuddy(control);
    grid->addWidget(label, cell.row, cell.column * 3);
    if (cell.browseId) {
      grid->addWidget(control, cell.row, cell.column * 3 + 1);
      auto* browse = new QPushButton(QStringLiteral("Browse..."), box);
      SetId(*browse, cell.browseId);
      browse->setAutoDefault(false);
      grid->addWidget(browse, cell.row, cell.column * 3 + 2);
      const uint16_t id = def.m_FieldId;
      connect(browse, &QPushButton::clicked, this, [this, id] { Browse(id); });
    } else {
      grid->addWidget(control, cell.row, cell.column * 3 + 1, 1, 2);
    }
  }
  // Only the control columns 1, 4 and 7 take up extra width; labels and buttons keep theirs.
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c * 3 + 1, 1);
  box->setVisible(!model_->Grid().empty());
}

// The field area gets the smaller of its wanted height and the room on the screen, but at least
// 120 pixels or its wanted height if that is less. With 768 available, 500 for the rest and 60 for
// the frame, the room is 208: fields wanting 400 get 208 and scroll, fields wanting 90 get 90. If
// the rest takes 700, the room is 8 and they get 120.
void CEditPluDlg::FitFieldsToScreen() {
  // Room kept for the window's title bar and frame.
  constexpr int kWindowFrameAllowance = 60;
  const bool any = !model_->Grid().empty();
  fieldsScroll_->setVisible(any);
  if (!any) return;
  QWidget* fields = fieldsScroll_->widget();
  const QSize want = fields->sizeHint();
  // The horizontal scroll bar is off, so the width of the vertical one is added; otherwise it
  // would cover the right edge of the fields.
  fieldsScroll_->setMinimumWidth(want.width() + fieldsScroll_->verticalScrollBar()->sizeHint().width());
  // What the rest of the dialog needs, then the room the screen leaves.
  fieldsScroll_->setFixedHeight(0);
  layout()->invalidate();
  const int rest = layout()->sizeHint().height();
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().height() - rest - kWindowFrameAllowance : want.height();
  fieldsScroll_->setFixedHeight(std::max(std::min(want.height(), room), std::min(want.height(), 120)));
  // A window taller than two thirds of the screen would otherwise be cut to
  // that when shown, squeezing the text box: the dialog takes its full size.
  if (want.height() > room) resize(sizeHint());
}

std::string CEditPluDlg::NumberText() const { return FromQt(number_->text()); }

// Overwrites what the controls show, so typed values must have been stored first; the callers use
// StoreFocused for that. The option lists keep the items from BuildFieldGrid and only their
// selection is read again.
void CEditPluDlg::ShowPlu() {
  number_->setText(QString::number(model_->PluNumber()));
  title_->setText(ToQt(model_->NumberTitle()));
  prev_->setEnabled(model_->PrevEnabled());
  next_->setEnabled(model_->NextEnabled());
  maxLength_->setText(ToQt(model_->MaxDescLengthText()));
  for (QWidget* w : fieldControls_) {
    if (auto* edit = qobject_cast<CNumEdit*>(w)) {
      edit->setText(ToQt(model_->FieldText(edit->Field())));
    } else if (auto* combo = qobject_cast<CPluCombo*>(w)) {
      combo->setCurrentIndex(model_->FieldCombo(combo->Field()).selected);
    }
  }
  // The font list is filled on the first call only, and before the index is set, as an index means
  // nothing in an empty list.
  if (fonts_->count() == 0) editor_->FillFontCombo(*fonts_);
  fonts_->setCurrentIndex(model_->Editor().CaretFontIndex());
  widths_->setEditText(QString::number(model_->Editor().LabelWidth()));
  ShowDescLength();
  editor_->update();
}

void CEditPluDlg::ShowDescLength() { descLength_->setText(ToQt(model_->DescLengthText())); }

// Widths of 60, 40, 40 and 15 give the list 40, 60: the set sorts them and drops doubles, and 15
// is out of range. ShowPlu comes after the list is filled because the first item added to an empty
// combo becomes its text, which would hide the PLU's own width.
void CEditPluDlg::OnInitDialog() {
  // The label widths of the label sizes, each once.
  std::set<int> widths;
  for (int i = 0; i < CScaleSettings::kLabelSizes; ++i) {
    const int w = ctx_.settings->GetSizeWidth(i);
    if (w >= 20 && w <= 60) widths.insert(w);
  }
  for (int w : widths) widths_->addItem(QString::number(w));
  ShowPlu();
  editor_->setFocus();
}

// Hands the typed text to the model and shows the text it returns. Returns false when the value is
// refused, and the focus is then back on this edit with its text selected.
bool CEditPluDlg::StoreNumEdit(CNumEdit& edit) {
  // A message box or the setFocus below can make another edit lose the focus and call in here
  // again. Such a nested call stores nothing, which keeps one refusal from setting off the next;
  // storing_ is therefore cleared only after the focus has been moved.
  if (storing_) return true;
  storing_ = true;
  const CLabProp& def = edit.Field();
  std::string shown;
  const bool ok = model_->StoreNumEdit(def, FromQt(edit.text()), shown);
  edit.setText(ToQt(shown.empty() && !ok ? std::string() : shown));
  if (def.m_FieldId == EditPluModel::kExtraMessage) ShowDescLength();
  if (!ok) {
    edit.setFocus();
    edit.selectAll();
  }
  storing_ = false;
  return ok;
}

// Enter or a shortcut can start a command while a field still has the focus, so its value has not
// been stored yet. Returns false only for a refused numeric value, and the caller must then stop;
// the focus being elsewhere counts as success.
bool CEditPluDlg::StoreFocused() {
  QWidget* focus = QApplication::focusWidget();
  if (std::find(fieldControls_.begin(), fieldControls_.end(), focus) == fieldControls_.end()) return true;
  if (auto* edit = qobject_cast<CNumEdit*>(focus)) return StoreNumEdit(*edit);
  if (auto* combo = qobject_cast<CPluCombo*>(focus)) model_->StoreCombo(combo->Field(), combo->currentIndex());
  return true;
}

bool CEditPluDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widths_ || (widths_->lineEdit() && watched == widths_->lineEdit())) {
    // A width typed by hand raises no activated signal, so it is taken over here. The event is
    // still passed on, as the combo needs it too.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      model_->Editor().SetLabelWidthText(FromQt(widths_->currentText()));
  }
  return Dialog::eventFilter(watched, event);
}

// Lets the user pick a record number for the field and edit records from within that list. Nothing
// changes if the list is left without a choice.
void CEditPluDlg::Browse(uint16_t fieldId) {
  const CLabProp* def = model_->Field(fieldId);
  if (!def) return;
  NumberedKind kind = NumberedKind::ExtraMessages;
  // In NZ mode the storage number is looked up among the extra messages, which is the default
  // kind.
  if (fieldId == EditPluModel::kNutritionNo) kind = NumberedKind::Nutrition;
  else if (fieldId == EditPluModel::kStorageNo && !ctx_.NzMode()) kind = NumberedKind::StorageInstructions;
  auto edit = [this, kind](uint32_t n) -> std::optional<uint32_t> {
    if (kind == NumberedKind::Nutrition) return EditNutritionRecord(ctx_, n, false, false, this);
    return EditMessageRecord(ctx_, kind, n, false, this);
  };
  auto chosen = RunSelectRecord(ctx_, kind, model_->FieldValue(fieldId), this, edit);
  if (!chosen) return;
  model_->SetFieldValue(*def, *chosen);
  ShowPlu();
}

// Serves both Prev and Next, which differ only in the model method passed in. The focused field is
// stored first because ShowPlu would overwrite it. If the model declines the move, the current PLU
// stays and the number gets the focus.
void CEditPluDlg::Move(bool (EditPluModel::*move)(std::string_view)) {
  if (!StoreFocused()) return;
  if (!(model_.get()->*move)(NumberText())) {
    number_->setFocus();
    return;
  }
  ShowPlu();
  editor_->setFocus();
}

void CEditPluDlg::NewPlu() {
  if (!StoreFocused()) return;
  auto start = model_->NewPluStart(NumberText());
  if (!start) {
    number_->setFocus();
    return;
  }
  // When the selection is cancelled the PLU stays loaded, and ShowPlu merely shows it again.
  if (auto chosen = RunSelectPlu(ctx_, *start, this)) model_->LoadChosen(*chosen);
  ShowPlu();
  editor_->setFocus();
}

void CEditPluDlg::OnIngredients() { EditPluIngredients(ctx_, model_->PluNumber(), this); }

void CEditPluDlg::OnNutrition() { EditPluNzPanel(ctx_, model_->PluNumber(), this); }

// The two refusals leave the focus in different places: StoreFocused has already put it on the
// refused field, while a refusal by the model sends it to the number. The dialog stays open in
// both cases.
void CEditPluDlg::OnOK() {
  if (!StoreFocused()) return;
  if (model_->OnOK(NumberText())) {
    EndDialog(result::Ok);
    return;
  }
  number_->setFocus();
  number_->selectAll();
}

}  // namespace datamanager::ui
