/*
 * Edits the properties of one print object through controls generated from the rows of a
 * PropertyEditorModel. OnInitDialog builds the model and then one control per row; rowControls_
 * and model_.Rows() share an index, which later lookups rely on. Leaving an edit field or a combo
 * box sends its value to the model for a check, and OnOK gathers all input into one OkInput that
 * the model accepts or rejects. While inCheck_ is set, focus moves caused by a check or its
 * messages do not start another.
 */
#include "labeleditor/ui/PropertyEditorDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/ui/MessageBox.h"
#include "labeleditor/EditTexts.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labeleditor::ui {

namespace fui = framework::ui;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr int kPidComboId = 1082;  // the unit-code list keeps 1083
QLabel* Caption(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(Q(text), parent);
  fui::Dialog::SetId(*l, 1025);
  return l;
}
}  // namespace

CBitFieldCtrl::CBitFieldCtrl(QWidget* parent) : QWidget(parent) {
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(2);
  g->setVerticalSpacing(0);
  g->addWidget(new QLabel(tr("MSB"), this), 0, 0, 1, 2, Qt::AlignLeft);
  g->addWidget(new QLabel(tr("LSB"), this), 0, 6, 1, 2, Qt::AlignRight);
  for (int b = 0; b < 8; ++b) {
    boxes_[b] = new QCheckBox(this);
    // The eight boxes take the control ids 1114 to 1121, from the highest bit to the lowest.
    framework::ui::Dialog::SetId(*boxes_[b], 1114 + b);
    g->addWidget(boxes_[b], 1, b);
  }
}

void CBitFieldCtrl::SetValue(uint8_t value) {
  // Box 0 is the leftmost and stands for the highest bit. The value 0xA1, binary 10100001, checks
  // boxes 0, 2 and 7.
  for (int b = 0; b < 8; ++b) boxes_[b]->setChecked(value & (0x80 >> b));
}

uint8_t CBitFieldCtrl::Value() const {
  uint8_t v = 0;
  for (int b = 0; b < 8; ++b)
    if (boxes_[b]->isChecked()) v |= static_cast<uint8_t>(0x80 >> b);
  return v;
}

// No widgets are made here; they need the model's rows, which OnInitDialog builds. The start index
// goes to the model alone and picks the first property of this page, so OnMore can open a later
// page with the same class.
CEditPropertiesDlg::CEditPropertiesDlg(CPrintObj& field, const CItemType& unit, const CPrintID* pid,
                                       CTovLabel& label, labelmodel::LabelDocument* doc, size_t startIndex,
                                       int sequenceNumber, bool dotsMode, QWidget* parent)
    : Dialog(parent),
      field_(field),
      unit_(unit),
      pid_(pid),
      label_(label),
      doc_(doc),
      seq_(sequenceNumber),
      dots_(dotsMode),
      model_(field, unit, pid, label, doc, startIndex, sequenceNumber, dotsMode) {
  setWindowTitle(tr("Edit Properties"));
}

CEditPropertiesDlg::~CEditPropertiesDlg() = default;

void CEditPropertiesDlg::Message(uint32_t, const std::string& text) {
  fui::MessageBox::Show(Q(text), fui::MessageBox::Ok, fui::MessageBox::Warning, this);
}

bool CEditPropertiesDlg::Ask(uint32_t id, const std::string& text) {
  // The lower-case question is a Yes/No choice, the others are OK/Cancel warnings. A result other
  // than Yes or OK counts as a refusal.
  if (id == kMsgNoLowerCase)
    return fui::MessageBox::Show(Q(text), fui::MessageBox::YesNo, fui::MessageBox::Question, this) ==
           fui::result::Yes;
  return fui::MessageBox::Show(Q(text), fui::MessageBox::OkCancel, fui::MessageBox::Warning, this) ==
         fui::result::Ok;
}

QWidget* CEditPropertiesDlg::RowControl(size_t row) const {
  return row < rowControls_.size() ? rowControls_[row] : nullptr;
}

// Fills the list and selects the stored value, so it also serves to undo a rejected choice. A
// stored value missing from the entries leaves the box blank (index -1), and ComboValue then hands
// back the stored value unchanged.
void CEditPropertiesDlg::FillCombo(QComboBox& box, const PropertyRow& row) {
  box.clear();
  const uint16_t cur = model_.StoredValue(row);
  int sel = -1;
  for (const auto& e : row.entries) {
    if (e.value == cur) sel = box.count();
    box.addItem(Q(e.text), e.value);
  }
  box.setCurrentIndex(sel);
}

// The unit type and print ID: a list to choose from, or the name.
QGroupBox* CEditPropertiesDlg::CreateHeader() {
  // A combo box is made only where the model offers a list; otherwise the name is plain text, and
  // OnOK takes a code only from a combo box that exists.
  auto* header = new QGroupBox(this);
  auto* hl = new QGridLayout(header);
  hl->addWidget(Caption(EditText(kStrUnitType), header), 0, 0);
  const HeaderChoice& uh = model_.UnitCodeHeader();
  if (uh.isList) {
    unitCombo_ = new QComboBox(header);
    SetId(*unitCombo_, 1083);
    // If the current code is not among the entries, nothing is selected and OnOK passes no code
    // for it.
    int sel = -1;
    for (const auto& e : uh.entries) {
      if (e.value == uh.current) sel = unitCombo_->count();
      unitCombo_->addItem(Q(e.text), e.value);
    }
    unitCombo_->setCurrentIndex(sel);
    hl->addWidget(unitCombo_, 0, 1);
  } else {
    hl->addWidget(new QLabel(Q(uh.text), header), 0, 1);
  }
  hl->addWidget(Caption(EditText(kStrPrintId), header), 1, 0);
  const HeaderChoice& ph = model_.PrintIdHeader();
  if (ph.isList) {
    pidCombo_ = new QComboBox(header);
    SetId(*pidCombo_, kPidComboId);
    int sel = -1;
    for (const auto& e : ph.entries) {
      if (e.value == ph.current) sel = pidCombo_->count();
      pidCombo_->addItem(Q(e.text), e.value);
    }
    pidCombo_->setCurrentIndex(sel);
    hl->addWidget(pidCombo_, 1, 1);
  } else {
    hl->addWidget(new QLabel(Q(ph.text), header), 1, 1);
  }
  hl->setColumnStretch(1, 1);

  return header;
}

// "mm" or "Dots" beside a geometry value; none for other rows.
QLabel* CEditPropertiesDlg::CreateUnitLabel(const PropertyRow& row, QWidget* parent) {
  return row.unitLabel.empty() ? nullptr : new QLabel(Q(row.unitLabel), parent);
}

void CEditPropertiesDlg::BuildWidgets() {
  auto* top = new QVBoxLayout(this);

  QGroupBox* header = CreateHeader();

  auto* side = new QVBoxLayout;
  auto* seqBox = new QGroupBox(tr("Seq. No. in Label:"), this);
  auto* sl = new QHBoxLayout(seqBox);
  auto* seq = new QLabel(QString::number(model_.SequenceNumber()), seqBox);
  SetId(*seq, 1005);
  sl->addWidget(seq);
  side->addWidget(seqBox);
  auto* headRow = new QHBoxLayout;
  headRow->addWidget(header, 1);
  headRow->addLayout(side);
  top->addLayout(headRow);

  // Properties in two columns.
  auto* props = new QGroupBox(tr("Properties"), this);
  auto* area = new QGridLayout(props);
  SetId(*props, 1052);
  int rowInColumn[2] = {0, 0};
  // One slot per row is set up front, so that a control's index equals its row's index in the
  // model.
  rowControls_.assign(model_.Rows().size(), nullptr);
  for (size_t r = 0; r < model_.Rows().size(); ++r) {
    const PropertyRow& row = model_.Rows()[r];
    // Each property column uses three grid columns: caption, control and unit. A row in column 1
    // gets its caption in grid column 3, its control in 4 and its unit in 5. row.column must be 0
    // or 1, since it also indexes rowInColumn, which counts the rows of each half separately.
    const int col = row.column * 3;
    const int gr = rowInColumn[row.column]++;
    area->addWidget(Caption(row.caption, props), gr, col);
    QWidget* control = nullptr;
    switch (row.kind) {
      case RowKind::Combo: {
        auto* box = new QComboBox(props);
        box->setMinimumContentsLength(14);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        FillCombo(*box, row);
        control = box;
        break;
      }
      case RowKind::BitField: {
        auto* bits = new CBitFieldCtrl(props);
        // The control has eight boxes, so only the low byte of the stored value is shown.
        bits->SetValue(static_cast<uint8_t>(model_.StoredValue(row) & 0xFF));
        control = bits;
        break;
      }
      case RowKind::Edit: {
        auto* e = new QLineEdit(Q(model_.ShowValue(row, model_.StoredValue(row))), props);
        e->setMinimumWidth(70);
        control = e;
        break;
      }
    }
    // The boxes inside a bit field carry their own ids, so the field itself gets none.
    if (row.kind != RowKind::BitField) SetId(*control, row.controlId);
    control->setEnabled(!row.readOnly);
    // Lets eventFilter see the control lose the focus.
    control->installEventFilter(this);
    area->addWidget(control, gr, col + 1);
    if (QLabel* unit = CreateUnitLabel(row, props)) area->addWidget(unit, gr, col + 2);
    rowControls_[r] = control;
  }
  if (model_.NextPageStart() != PropertyEditorModel::kNoMore) {
    auto* more = new QPushButton(tr("More..."), props);
    SetId(*more, 114);
    // Keeps Qt from making this the button that Enter presses.
    more->setAutoDefault(false);
    const int c = model_.Rows().empty() ? 0 : model_.Rows().back().column;
    // The button goes below the last row, in the same half. If that row is in column 1 and the
    // half holds 5 rows, the button lands in grid row 5, column 4; with no rows it lands in row 0,
    // column 1.
    area->addWidget(more, rowInColumn[c], c * 3 + 1);
    connect(more, &QPushButton::clicked, this, [this] { OnMore(); });
  }
  // Keeps a gap between the halves even when no row on the left has a unit label; the stretch goes
  // to the two control columns.
  area->setColumnMinimumWidth(2, 30);
  area->setColumnStretch(1, 1);
  area->setColumnStretch(4, 1);
  top->addWidget(props);
  auto* ocr = new QLabel(tr("* Includes OCR height (if used)"), this);
  SetId(*ocr, 1045);
  ocr->setVisible(model_.ShowOcrNote());
  top->addWidget(ocr);

  // Sub-labels.
  auto* subs = new QGroupBox(tr("Display in Sub-Label:"), this);
  auto* sg = new QGridLayout(subs);
  const auto& names = model_.SubLabelNames();
  for (int i = 0; i < 8; ++i) {
    const std::string& n = names[static_cast<size_t>(i)];
    auto* c = new QCheckBox(n.empty() ? tr("Sub-Label %1").arg(i + 1) : Q(n), subs);
    SetId(*c, 1060 + i);
    c->setChecked(field_.m_SubLabel[static_cast<size_t>(i)]);
    sg->addWidget(c, i / 4, i % 4);
    subLabels_[i] = c;
    // clicked answers the user only, so the setChecked in OnSubLabelClicked does not call the
    // handler again.
    connect(c, &QCheckBox::clicked, this, [this, i] { OnSubLabelClicked(i); });
  }
  top->addWidget(subs);

  auto* buttons = MakeOkCancel();
  auto* titles = new QPushButton(tr("Edit Field Titles..."), this);
  SetId(*titles, 102);
  titles->setAutoDefault(false);
  buttons->addButton(titles, QDialogButtonBox::ActionRole);
  titles->setVisible(model_.ShowTitleButton());
  connect(titles, &QPushButton::clicked, this, [this] { OnEditFieldTitles(); });
  top->addWidget(buttons);
}

void CEditPropertiesDlg::OnInitDialog() {
  // Build has to come first, because BuildWidgets reads the rows it makes.
  model_.Build();
  BuildWidgets();
}

uint16_t CEditPropertiesDlg::ComboValue(size_t r) const {
  auto* box = qobject_cast<QComboBox*>(RowControl(r));
  // Without a selection, or for a row that is not a combo box, the stored value stands in, so an
  // untouched blank box changes nothing.
  if (!box || box->currentIndex() < 0) return model_.StoredValue(model_.Rows()[r]);
  return static_cast<uint16_t>(box->currentData().toUInt());
}

uint16_t CEditPropertiesDlg::BitsValue(size_t r) const {
  auto* bits = qobject_cast<CBitFieldCtrl*>(RowControl(r));
  return bits ? bits->Value() : 0;
}

void CEditPropertiesDlg::OnSubLabelClicked(int i) {
  std::array<bool, 8> boxes{};
  for (int k = 0; k < 8; ++k) boxes[static_cast<size_t>(k)] = subLabels_[k]->isChecked();
  // The model judges the boxes as they are after the click. On a refusal the clicked box gets its
  // check mark back.
  if (!model_.CheckSubLabels(boxes, *this)) subLabels_[i]->setChecked(true);
}

bool CEditPropertiesDlg::eventFilter(QObject* obj, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !inCheck_ && !model_.Closing()) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Only a move to another control of this dialog is checked: not the
    // activation of a message box, a popup or another window.
    const bool toOwnControl = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                              reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                              reason == Qt::OtherFocusReason;
    if (toOwnControl) {
      for (size_t r = 0; r < rowControls_.size(); ++r) {
        if (rowControls_[r] != obj) continue;
        // Bit fields are not checked on leaving; their value is read when OK is pressed.
        if (model_.Rows()[r].kind == RowKind::Edit)
          OnEditFocusLost(r);
        else if (model_.Rows()[r].kind == RowKind::Combo)
          OnComboFocusLost(r);
      }
    }
  }
  // The event is passed on in each case, so the control still handles its own loss of focus.
  return Dialog::eventFilter(obj, event);
}

void CEditPropertiesDlg::OnEditFocusLost(size_t r) {
  auto* e = qobject_cast<QLineEdit*>(RowControl(r));
  if (!e) return;
  QWidget* next = QApplication::focusWidget();
  // If the focus is already on a widget outside this dialog, the text is left as typed and not
  // checked.
  if (next && next != this && !isAncestorOf(next)) return;
  // The model may show a message through this dialog, and that moves the focus; the flag keeps the
  // move from starting a second check.
  inCheck_ = true;
  ++focusChecks_;
  const auto out = model_.OnEditKillFocus(model_.Rows()[r], e->text().toStdString(), *this);
  // A rejected text is replaced by the one the model supplies, and the field takes the focus back
  // with everything selected, ready for typing.
  if (!out.accepted) {
    e->setText(Q(out.showText));
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
  }
  inCheck_ = false;
}

void CEditPropertiesDlg::OnComboFocusLost(size_t r) {
  auto* box = qobject_cast<QComboBox*>(RowControl(r));
  if (!box) return;
  inCheck_ = true;
  ++focusChecks_;
  // A refused choice is undone by refilling the box from the stored value.
  if (!model_.OnComboKillFocus(model_.Rows()[r], ComboValue(r), *this)) {
    FillCombo(*box, model_.Rows()[r]);
    box->setFocus(Qt::OtherFocusReason);
  }
  inCheck_ = false;
}

void CEditPropertiesDlg::OnOK() {
  inCheck_ = true;
  PropertyEditorModel::OkInput in;
  if (pidCombo_ && pidCombo_->currentIndex() >= 0)
    in.printId = static_cast<uint16_t>(pidCombo_->currentData().toUInt());
  if (unitCombo_ && unitCombo_->currentIndex() >= 0)
    in.unitCode = static_cast<uint16_t>(unitCombo_->currentData().toUInt());
  for (int i = 0; i < 8; ++i) in.subLabels[static_cast<size_t>(i)] = subLabels_[i]->isChecked();
  for (size_t r = 0; r < model_.Rows().size(); ++r) {
    PropertyEditorModel::OkInput::RowInput ri;
    switch (model_.Rows()[r].kind) {
      case RowKind::Combo: ri.value = ComboValue(r); break;
      case RowKind::BitField: ri.value = BitsValue(r); break;
      case RowKind::Edit: {
        auto* e = qobject_cast<QLineEdit*>(RowControl(r));
        ri.text = e->text().toStdString();
        // setText clears Qt's modified flag, for example after a rejected entry, so the text is
        // also compared with the stored value as it would be shown.
        ri.modified = e->isModified() || ri.text != model_.ShowValue(model_.Rows()[r], model_.StoredValue(model_.Rows()[r]));
        break;
      }
    }
    // Inputs are added in row order, which lets the model name the row at fault by its index in
    // focusRow.
    in.rows.push_back(std::move(ri));
  }
  const auto out = model_.OnOK(in, *this);
  inCheck_ = false;
  if (out.ok) {
    EndDialog(fui::result::Ok);
    return;
  }
  // The dialog stays open after a rejection. A negative focusRow means there is no row to go back
  // to; otherwise the row shows the model's text or its stored value again.
  if (out.focusRow >= 0) {
    QWidget* c = RowControl(static_cast<size_t>(out.focusRow));
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
      e->setText(Q(out.showText));
      e->selectAll();
    } else if (auto* box = qobject_cast<QComboBox*>(c)) {
      FillCombo(*box, model_.Rows()[static_cast<size_t>(out.focusRow)]);
    }
    // Moving the focus takes it from another control, which would otherwise be checked at this
    // point.
    inCheck_ = true;
    if (c) c->setFocus(Qt::OtherFocusReason);
    inCheck_ = false;
  }
}

void CEditPropertiesDlg::OnCancel() {
  model_.OnCancel();
  EndDialog(fui::result::Cancel);
}

void CEditPropertiesDlg::OnMore() {
  // The next page edits a separate field object made by the model; a null result means no page is
  // opened.
  auto next = model_.MakeNextPageField(*this);
  if (!next) return;
  CEditPropertiesDlg page(*next, unit_, pid_, label_, doc_, model_.NextPageStart(), seq_, dots_, this);
  // The values come back as a whole, and only on OK, so cancelling the inner page leaves this
  // field as it was. A further page opened from there returns its values the same way, one level
  // at a time.
  if (page.Exec() == fui::result::Ok) field_.m_Values = next->m_Values;
}

void CEditPropertiesDlg::OnEditFieldTitles() {
  // The list edits copies, so cancelling it leaves the label's titles untouched.
  std::vector<std::string> texts = label_.m_FieldTitles;
  std::vector<uint16_t> attrs = label_.m_FieldTitleAttrs;
  if (!RunFieldTitleList(label_.Ctx(), texts, attrs, this)) return;
  model_.ReplaceFieldTitles(std::move(texts), std::move(attrs), *this);
  // Only the combo boxes that choose from the text table are refilled. The other rows keep choices
  // the user has made but not yet stored.
  for (size_t r = 0; r < model_.Rows().size(); ++r)
    if (auto* box = qobject_cast<QComboBox*>(RowControl(r)))
      if (model_.Rows()[r].code == labelmodel::kPropTextTableId) FillCombo(*box, model_.Rows()[r]);
}

}  // namespace labeleditor::ui
