/*
 * Edits a numbered text with its name, fonts and label width, for messages, storage instructions
 * and a PLU's ingredients. The two functions that open the dialog load the model's name and the
 * editor's text first, because OnInitDialog copies them into the controls when the dialog runs.
 * The text lives in the editor engine; its widget signals keep the font, width, insert state and
 * length displays in step. Ok merely checks the number and name, and the opening function then
 * writes the record, so Cancel leaves the table untouched.
 */
#include "datamanager/ui/EditExMsg.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <set>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/MessageRec.h"
#include "datamanager/ui/DescFieldEditor.h"
#include "framework/StringTable.h"
#include "framework/ui/EditLimit.h"
#include "framework/ui/TabOrder.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::FromQt;
using framework::ui::ToQt;
namespace result = framework::ui::result;

// Collects the widths of the configured label sizes, from 20 to 60 mm inclusive. The set sorts
// them and drops repeats: sizes of 60, 40, 100 and 40 give 40 and 60.
std::vector<int> LabelSizeWidths(const CScaleSettings& settings) {
  std::set<int> widths;
  for (int i = 0; i < CScaleSettings::kLabelSizes; ++i) {
    const int w = settings.GetSizeWidth(i);
    if (w >= 20 && w <= 60) widths.insert(w);
  }
  return {widths.begin(), widths.end()};
}

CEditExMsg::CEditExMsg(const DmEditContext& ctx, CMessageTb& table, uint32_t number, bool storage,
                                 bool nzIngredients, QWidget* parent)
    : Dialog(parent), ctx_(ctx), ui_(this), editor_(ctx.Env(), nullptr, ctx.insert),
      model_(table, number, storage, nzIngredients, ui_) {
  setWindowTitle(ToQt(model_.Caption()));
  // The engine was constructed with a null host; this widget takes that role, so it is made before
  // the controls and connections that depend on it.
  editorWidget_ = new CDescFieldEditor(editor_, this);
  SetId(*editorWidget_, 110);
  number_ = new QLineEdit(this);
  SetId(*number_, 1177);
  name_ = new QLineEdit(this);
  SetId(*name_, 1047);
  name_->setMaxLength(30);
  name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QString(24, 'M')));
  auto* title = new QLabel(ToQt(model_.TitleText()), this);
  SetId(*title, 1057);
  fonts_ = new QComboBox(this);
  SetId(*fonts_, 1049);
  widths_ = new QComboBox(this);
  SetId(*widths_, 1054);
  // The user may type a width that is not listed. NoInsert keeps such a width out of the drop-down
  // list.
  widths_->setEditable(true);
  widths_->setInsertPolicy(QComboBox::NoInsert);
  widths_->setMinimumWidth(widths_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  auto* ins = new QLabel(this);
  SetId(*ins, 1056);
  ins->setMinimumWidth(ins->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 6);
  length_ = new QLabel(this);
  SetId(*length_, 112);

  auto* grid = new QGridLayout;
  auto* numberLabel = new QLabel(QStringLiteral("Msg &No."), this);
  numberLabel->setBuddy(number_);
  auto* nameLabel = new QLabel(QStringLiteral("N&ame"), this);
  nameLabel->setBuddy(name_);
  grid->addWidget(numberLabel, 0, 0);
  grid->addWidget(number_, 0, 1);
  grid->addWidget(nameLabel, 0, 2);
  grid->addWidget(name_, 0, 3);
  grid->addWidget(title, 0, 4);
  grid->setColumnStretch(3, 1);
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
  textRow->addWidget(ins);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(textRow);
  layout->addWidget(editorWidget_, 1);
  layout->addWidget(length_);
  layout->addWidget(MakeOkCancel());
  // The editor is made first (the others report to it) but sits below the
  // font row: Tab follows the layout.
  framework::ui::SetTabOrder({number_, name_, fonts_, widths_, editorWidget_, Control(result::Ok),
                              Control(result::Cancel)});

  if (model_.NumberAndNameLocked()) {
    number_->setEnabled(false);
    name_->setEnabled(false);
  }
  // The activated signal comes from a user's choice, not from setCurrentIndex. When the caret
  // enters text of another font, the combo can follow it without sending the font back to the
  // engine.
  connect(fonts_, &QComboBox::activated, this, [this](int index) {
    editor_.SetFontIndex(index);
    editorWidget_->setFocus();
  });
  connect(widths_, &QComboBox::activated, this, [this](int index) {
    editor_.SetLabelWidthText(FromQt(widths_->itemText(index)));
    editorWidget_->setFocus();
  });
  // Focus can leave from the combo or from the line edit inside it, so both are watched for a
  // typed width.
  widths_->installEventFilter(this);
  if (widths_->lineEdit()) widths_->lineEdit()->installEventFilter(this);
  connect(editorWidget_, &CDescFieldEditor::layoutChanged, this, &CEditExMsg::ShowDescLength);
  connect(editorWidget_, &CDescFieldEditor::insertStateChanged, ins, &QLabel::setText);
  connect(editorWidget_, &CDescFieldEditor::fontIndexChanged, this, [this](int i) {
    if (i >= 0 && i < fonts_->count()) fonts_->setCurrentIndex(i);
  });
  connect(editorWidget_, &CDescFieldEditor::labelWidthShown, this,
          [this](int w) { widths_->setEditText(QString::number(w)); });
}

CEditExMsg::~CEditExMsg() {
  // The editor widget is the engine's host: it goes before the engine.
  delete editorWidget_;
}

void CEditExMsg::ShowDescLength() {
  // Each unit of text height counts as 0.15 mm, so len is in hundredths of a millimetre. A height
  // of 87 gives 1305, shown as 13.05mm; the two-digit format keeps the zero in the 05.
  const int len = editor_.GetTextHeight() * 15;
  length_->setText(ToQt(framework::SafeFormat("Description Length = %d.%02.2dmm", {long(len / 100), long(len % 100)})));
}

void CEditExMsg::OnInitDialog() {
  // The limit is for typing: a number wider than it (a PLU number of five
  // digits as the ingredients' number) is shown whole.
  number_->setText(ToQt(model_.numberText));
  framework::ui::LimitTyping(*number_, int(model_.NumberLimit()));
  name_->setText(ToQt(model_.name));
  for (int w : LabelSizeWidths(*ctx_.settings)) widths_->addItem(QString::number(w));
  // Set after the list is filled, because the first item added to an empty combo becomes current
  // and would show its own width instead of the editor's.
  widths_->setEditText(QString::number(editor_.LabelWidth()));
  // The fonts must be in the combo before the caret's font index can be selected in it.
  editorWidget_->FillFontCombo(*fonts_);
  fonts_->setCurrentIndex(editor_.CaretFontIndex());
  // The text is laid out first, since the length line is worked out from its height.
  editor_.Layout();
  ShowDescLength();
  editorWidget_->setFocus();
}

bool CEditExMsg::eventFilter(QObject* watched, QEvent* event) {
  // A typed width takes effect when focus leaves the field. Opening the drop-down or switching to
  // another window is not leaving, and a dialog already hidden no longer applies the width. The
  // event is passed on in either case, so normal focus handling continues.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && isVisible())
    editor_.SetLabelWidthText(FromQt(widths_->currentText()));
  return Dialog::eventFilter(watched, event);
}

void CEditExMsg::OnOK() {
  model_.numberText = FromQt(number_->text());
  model_.name = FromQt(name_->text());
  // The model checks the number and name. On refusal the dialog stays open with the number
  // selected for retyping; nothing is stored here even on success.
  if (!model_.OnOK()) {
    number_->setFocus();
    number_->selectAll();
    return;
  }
  EndDialog(result::Ok);
}

std::optional<uint32_t> EditMessageRecord(const DmEditContext& ctx, NumberedKind kind, uint32_t number, bool isNew,
                                          QWidget* parent) {
  // The kind's numeric value is also the document's table number. A table that is absent or not a
  // message table gives nullopt, the same answer as Cancel.
  auto* table = dynamic_cast<CMessageTb*>(ctx.doc->Table(uint16_t(kind)));
  if (!table) return std::nullopt;
  const bool storage = kind == NumberedKind::StorageInstructions;
  CEditExMsg dlg(ctx, *table, number, storage, false, parent);
  // A number whose record cannot be found is treated like a new one, with a default name and
  // starting text.
  auto* rec = isNew ? nullptr : dynamic_cast<CMessageRec*>(table->GetRecord(number));
  if (rec) {
    dlg.Model().name = rec->GetName();
    const std::string_view text = rec->GetText();
    // Text beyond the maximum length is cut before editing, and a stored width of 0 becomes 60.
    dlg.Editor().SetText(text.substr(0, std::min(text.size(), CMessageRec::kMaxTextLength)), rec->GetLabelWidth() ? rec->GetLabelWidth() : 60);
  } else {
    dlg.Model().name = storage ? framework::SafeFormat("Storage Instructions %d", {long(number)})
                               : framework::SafeFormat("Message No. %d", {long(number)});
    // A new record starts empty, or with one empty line in font 1 where the
    // NZ layout wants a font on every line.
    dlg.Editor().SetText(ctx.NzMode() ? std::string_view("\x0D\x01", 2) : std::string_view(), 60);
  }
  if (dlg.Exec() != result::Ok) return std::nullopt;
  // The number is read back from the dialog, as the user may have changed it: opened as 5 and
  // changed to 8, the text is stored under 8 and 8 is returned.
  const uint32_t saved = dlg.Model().Number();
  table->StoreEdited(saved, dlg.Model().name, dlg.Editor().SavedText(CMessageRec::kMaxTextLength), uint16_t(dlg.Editor().LabelWidth()));
  return saved;
}

}  // namespace datamanager::ui

#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/PluSubEditors.h"

namespace datamanager::ui {

// Ingredients are kept under the PLU's own number. The name and label width shown come from the
// PLU record, even when an ingredients record exists; that record supplies just the text.
bool EditPluIngredients(const DmEditContext& ctx, uint32_t plu, QWidget* parent) {
  auto* table = dynamic_cast<CMessageTb*>(ctx.doc->Table(uint16_t(NumberedKind::Ingredients)));
  if (!table) return false;
  const auto* pluRec = dynamic_cast<const CPluRec*>(ctx.doc->Table(21)->GetRecord(plu));
  // A missing PLU record and a width of 0 both fall back to 60.
  const uint16_t width = pluRec && pluRec->GetLabelWidth() ? pluRec->GetLabelWidth() : 60;
  CEditExMsg dlg(ctx, *table, plu, false, ctx.NzMode(), parent);
  dlg.Model().name = pluRec ? pluRec->GetName() : std::string();
  if (const auto* rec = dynamic_cast<const CMessageRec*>(table->GetRecord(plu))) {
    const std::string_view text = rec->GetText();
    dlg.Editor().SetText(text.substr(0, std::min(text.size(), CMessageRec::kMaxTextLength)), width);
  } else {
    // New ingredients begin with one empty line in font 1 in either mode, whereas
    // EditMessageRecord does this for NZ mode alone. The explicit length of 2 makes the view
    // exactly these two bytes.
    dlg.Editor().SetText(std::string_view("\x0D\x01", 2), width);
  }
  if (dlg.Exec() != result::Ok) return false;
  // After Ok the result is that of the store itself, so true means more than the dialog having
  // been accepted.
  return table->StoreEdited(dlg.Model().Number(), dlg.Model().name, dlg.Editor().SavedText(CMessageRec::kMaxTextLength),
                            uint16_t(dlg.Editor().LabelWidth()));
}

}  // namespace datamanager::ui
