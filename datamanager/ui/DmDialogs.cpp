/*
 * Builds and runs the modal dialogs that edit or show scale settings, label sizes, field
 * definitions, record counts, store text, ROM switches and the item code source. A Run function
 * normally builds a model from the caller's data, hands it to a dialog by reference and calls
 * Exec; where there is data to change, it goes back to the caller only after an Ok result, so
 * Cancel leaves the caller's object as it was. Controls are made in the constructors and tagged
 * with numeric ids, and the later load and save steps find them by those ids. The models do the
 * checking: a refused OK shows a message, puts the focus on a control and keeps the dialog open.
 */
#include "datamanager/ui/DmDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "datamanager/DmFrameModel.h"
#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/FieldDefsModel.h"
#include "datamanager/LabelSizesModel.h"
#include "datamanager/OptionsModel.h"
#include "datamanager/PluFields.h"
#include "datamanager/ReceivedOptionsModel.h"
#include "datamanager/RomSwitchModel.h"
#include "datamanager/StoreEditModel.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "labelmodel/ui/PropValueDialogs.h"

namespace datamanager::ui {

namespace fu = framework::ui;

namespace {

// The length is passed along, so the view need not end in a NUL; the bytes are read as UTF-8. Text
// in the scale's code page must go through fu::ToQt with that code page instead.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// The edit has no parent yet; the layout or row it is added to gives it one, and with that an
// owner. A width of 0 leaves Qt's own minimum in place.
QLineEdit* Edit(int id, int width = 0) {
  auto* e = new QLineEdit;
  fu::Dialog::SetId(*e, id);
  if (width > 0) e->setMinimumWidth(width);
  return e;
}

// Shows a model's check failure as the dialog framework does: the message,
// then the focus on the control.
void ShowCheck(fu::Dialog& dlg, const DialogCheck& check) {
  // A nonzero messageId takes the text from the message table; with 0 the check brings its own
  // finished text.
  if (check.messageId != 0)
    fu::MessageBox::ShowId(check.messageId, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, &dlg);
  else
    fu::MessageBox::Show(Q(check.message), fu::MessageBox::Ok, fu::MessageBox::Warning, &dlg);
  // The focus moves only after the message box has closed, and the text is selected so that typing
  // replaces the refused value. A check whose control isn't found just shows its message.
  if (QWidget* w = dlg.Control(check.focusControl)) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  }
}

// --- Options ----------------------------------------------------------------

class COptionsDlg : public fu::Dialog {
 public:
  // The constructor decides which settings take part: addEdit, addCheck and addCombo each record
  // the id in a list, and OnInitDialog and OnOK walk those lists. A new setting therefore needs
  // just one add call here, provided the model knows its id.
  COptionsDlg(OptionsModel& model, CDorrickZentaDoc* doc, QWidget* parent)
      : Dialog(parent), m_(model), doc_(doc) {
    setWindowTitle(Q(OptionsModel::Caption()));
    setObjectName(QString::number(m_.TemplateId()));
    using C = OptionsModel::Control;
    auto* form = new QFormLayout;
    auto addEdit = [&](int id, const QString& suffix = {}) {
      auto* e = Edit(id, 80);
      e->setMaximumWidth(120);
      edits_.push_back(id);
      QWidget* field = e;
      const QString note = Q(m_.Note(id));
      // A short note is the unit beside the edit; a long one gets a row of
      // its own under it, across the whole form, on one line (a wrapped label
      // in a form is given too little height and is cut).
      const bool unit = note.size() <= 8;
      // A short note wins over the suffix. For kProductionDays with an empty note, unit is true
      // but there is no note, so the label reads "days"; with a note such as "mm" it would read
      // "mm". A long note leaves the suffix beside the edit and goes on its own row below.
      if (!suffix.isEmpty() || (unit && !note.isEmpty())) {
        field = new QWidget;
        auto* row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(e);
        row->addWidget(new QLabel(unit && !note.isEmpty() ? note : suffix));
        row->addStretch(1);
      }
      Add(form, id, new QLabel(Q(m_.Label(id))), field);
      // An empty note counts as a unit (size 0), so no blank row is added for it.
      if (!unit) form->addRow(new QLabel(note));
    };
    auto addCheck = [&](int id) {
      auto* c = new QCheckBox(Q(m_.Label(id)));
      SetId(*c, id);
      checks_.push_back(id);
      Add(form, id, nullptr, c);
      if (!m_.Note(id).empty()) form->addRow(new QLabel(Q(m_.Note(id))));
    };
    // The item order matters: the combo's index is passed to and from the model as the selection.
    auto addCombo = [&](int id, const std::vector<std::string_view>& items) {
      auto* c = new QComboBox;
      SetId(*c, id);
      for (auto s : items) c->addItem(Q(s));
      combos_.push_back(id);
      Add(form, id, new QLabel(Q(m_.Label(id))), c);
    };
    addEdit(C::kMaxPluNumber);
    addEdit(C::kProductionDays, QStringLiteral("days"));
    addEdit(C::kTareIncrement);
    addEdit(C::kFixedIncrement);
    addEdit(C::kLineSpacing);
    addEdit(C::kPrintWidth60);
    addEdit(C::kReportFontSize);
    addCombo(C::kScaleFont, OptionsModel::ScaleFontNames());
    addCombo(C::kScaleType, OptionsModel::ScaleTypeNames());
    addCheck(C::kBackupAtStart);
    addCheck(C::kPrinterBypass);
    addCheck(C::kUseNutrition);
    addCheck(C::kUseStorage);
    addCheck(C::kUseProduction);
    addCheck(C::kUseCumulative);
    addCheck(C::kLabelData2);
    auto* buttons = new QHBoxLayout;
    auto* font = new QPushButton(Q(m_.Label(C::kDisplayFontButton)));
    SetId(*font, C::kDisplayFontButton);
    auto* keys = new QPushButton(Q(m_.Label(C::kSetKeysheetButton)));
    SetId(*keys, C::kSetKeysheetButton);
    // The buttons are created even when the model hides them, so their ids and connections exist
    // either way.
    font->setVisible(m_.IsShown(C::kDisplayFontButton));
    keys->setVisible(m_.IsShown(C::kSetKeysheetButton));
    buttons->addWidget(font);
    buttons->addWidget(keys);
    buttons->addStretch(1);
    connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });
    connect(keys, &QPushButton::clicked, this, [this] {
      // The model calls this to put a question, giving both the message id and the final text. If
      // the text is still the table's own, it is shown by id; otherwise the text as passed is
      // shown. Either way only Ok counts as consent.
      auto ask = [this](uint32_t id, const std::string& text) {
        if (text == DmStrings().Get(id))
          return fu::MessageBox::ShowId(id, fu::MessageBox::OkCancel, fu::MessageBox::Question, {}, this) ==
                 fu::result::Ok;
        return fu::MessageBox::Show(fu::ToQt(text), fu::MessageBox::OkCancel, fu::MessageBox::Question,
                                    this) == fu::result::Ok;
      };
      // This runs at the click, not at OK. Without a document the model gets a null table.
      m_.SetKeysheetAsDefault(ask, doc_ ? doc_->Table(25) : nullptr);
    });
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    top->addWidget(MakeOkCancel());
  }

 protected:
  void OnInitDialog() override {
    for (int id : edits_) ControlAs<QLineEdit>(id)->setText(Q(m_.Text(id)));
    for (int id : checks_) ControlAs<QCheckBox>(id)->setChecked(m_.Checked(id));
    for (int id : combos_) ControlAs<QComboBox>(id)->setCurrentIndex(m_.Selection(id));
  }
  void OnOK() override {
    // The controls, hidden ones included, are written to the model before it checks anything,
    // because the check works on the model's values. After a refusal the dialog stays open with
    // the user's entries still in the controls.
    for (int id : edits_) m_.SetText(id, ControlAs<QLineEdit>(id)->text().toStdString());
    for (int id : checks_) m_.SetChecked(id, ControlAs<QCheckBox>(id)->isChecked());
    for (int id : combos_) m_.SetSelection(id, ControlAs<QComboBox>(id)->currentIndex());
    // The outcome goes into result_, not into the frame's settings; RunOptionsDialog copies it
    // there once Exec has returned Ok.
    check_ = m_.OnOK(result_);
    if (!check_.accepted) {
      ShowCheck(*this, check_);
      return;
    }
    EndDialog(fu::result::Ok);
  }

 public:
  // Must be filled with the current settings before Exec, as RunOptionsDialog does.
  CScaleSettings result_;

 private:
  // A control the model doesn't show is still created and hidden with its label, so that the loops
  // over the id lists can look up every recorded id.
  void Add(QFormLayout* form, int id, QLabel* label, QWidget* field) {
    const bool shown = m_.IsShown(id);
    if (label) {
      form->addRow(label, field);
      label->setVisible(shown);
    } else {
      form->addRow(field);
    }
    field->setVisible(shown);
  }
  // Translates between the model's 60-byte font record, laid out as a Win32 LOGFONTA, and a QFont
  // for Qt's font picker. The offsets used are height 0, weight 16, italic 20, underline 21,
  // strikeout 22 and the 32-byte face name at 28. The new record goes to the model, and reaches
  // the caller only if the dialog is accepted.
  void ChooseFont() {
    const auto& lf = m_.DisplayFont();
    // Joins four bytes, lowest first, whatever the machine's byte order. F4 FF FF FF gives
    // 0xFFFFFFF4, which is -12 as int32_t.
    auto i32 = [&](size_t off) {
      return int32_t(uint32_t(lf[off]) | uint32_t(lf[off + 1]) << 8 | uint32_t(lf[off + 2]) << 16 |
                     uint32_t(lf[off + 3]) << 24);
    };
    QFont current;
    std::string face(reinterpret_cast<const char*>(lf.data() + 28), 32);
    // Cuts the name at its first NUL. If all 32 bytes are used, find returns npos and substr keeps
    // the whole name.
    face = face.substr(0, face.find('\0'));
    if (!face.empty()) current.setFamily(fu::ToQt(face));
    // In a LOGFONT a negative height is a character height and 0 asks for the default, so the sign
    // is dropped and 0 leaves Qt's own size.
    const int h = std::abs(i32(0));
    if (h > 0) current.setPixelSize(h);
    // Weight 0 means "don't care" in a LOGFONT and is taken as normal, 400. The clamp keeps the
    // enum cast within 100 to 900.
    current.setWeight(QFont::Weight(std::clamp(i32(16) ? int(i32(16)) : 400, 100, 900)));
    current.setItalic(lf[20] != 0);
    current.setUnderline(lf[21] != 0);
    current.setStrikeOut(lf[22] != 0);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, current, this, QStringLiteral("Font"));
    if (!ok) return;
    // Starting from the old record keeps the bytes the picker has no say in, 4 to 15 and 23 to 27.
    std::array<uint8_t, 60> out = lf;
    auto put = [&](size_t off, int32_t v) {
      for (int b = 0; b < 4; ++b) out[off + size_t(b)] = uint8_t(uint32_t(v) >> (8 * b));
    };
    // A font sized in points reports a pixel size of -1, so the size is worked out at 96 dots an
    // inch: 12 points give 12 * 96 / 72 = 16 pixels, stored as -16. Fractions are dropped, so 10
    // points give 13.
    const int px = chosen.pixelSize() > 0 ? chosen.pixelSize() : int(chosen.pointSizeF() * 96 / 72);
    put(0, -px);
    put(16, int32_t(chosen.weight()));
    out[20] = chosen.italic() ? 1 : 0;
    out[21] = chosen.underline() ? 1 : 0;
    out[22] = chosen.strikeOut() ? 1 : 0;
    // The old name is wiped first, or the tail of a longer one would follow a shorter new one. At
    // most 31 bytes are then copied, which leaves the last byte as the closing NUL.
    std::fill(out.begin() + 28, out.end(), 0);
    const std::string fam = fu::FromQt(chosen.family());
    std::copy_n(fam.begin(), std::min<size_t>(fam.size(), 31), out.begin() + 28);
    m_.SetDisplayFont(out);
  }

  OptionsModel& m_;
  // May be null; only the keysheet button uses it.
  CDorrickZentaDoc* doc_;
  std::vector<int> edits_, checks_, combos_;
  DialogCheck check_;
};

// --- Standard Label Sizes -----------------------------------------------------

class CLabelSizesDlg : public fu::Dialog {
 public:
  // Both references must outlive the dialog. The settings passed in are a working copy made by
  // RunLabelSizesDialog, so the model may write to them before the user's OK is final.
  CLabelSizesDlg(LabelSizesModel& model, CScaleSettings& settings, QWidget* parent)
      : Dialog(parent), m_(model), settings_(settings) {
    setWindowTitle(Q(LabelSizesModel::Caption()));
    setObjectName("161");
    auto* group = new QGroupBox(QStringLiteral("Standard Label Widths and Description Lengths"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Width\n(mm)")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Length\n(mm x 10)")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Use as default for PLU range:")), 0, 2, 1, 4);
    // Row 0 of the grid holds the headings, so model row r sits in grid row r + 1. Each edit's id
    // comes from ControlId(r, column), and the load and save loops work out the same ids again.
    for (int r = 0; r < LabelSizesModel::kRows; ++r) {
      grid->addWidget(Edit(LabelSizesModel::ControlId(r, LabelSizesModel::kWidth), 50), r + 1, 0);
      grid->addWidget(Edit(LabelSizesModel::ControlId(r, LabelSizesModel::kLength), 60), r + 1, 1);
      grid->addWidget(new QLabel(QStringLiteral("From PLU:")), r + 1, 2);
      grid->addWidget(Edit(LabelSizesModel::ControlId(r, LabelSizesModel::kFromPlu), 70), r + 1, 3);
      grid->addWidget(new QLabel(QStringLiteral("To PLU:")), r + 1, 4);
      grid->addWidget(Edit(LabelSizesModel::ControlId(r, LabelSizesModel::kToPlu), 70), r + 1, 5);
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addWidget(MakeOkCancel());
  }

 protected:
  void OnInitDialog() override {
    for (int r = 0; r < LabelSizesModel::kRows; ++r)
      for (auto c : {LabelSizesModel::kWidth, LabelSizesModel::kLength, LabelSizesModel::kFromPlu,
                     LabelSizesModel::kToPlu})
        ControlAs<QLineEdit>(LabelSizesModel::ControlId(r, c))->setText(Q(m_.Text(r, c)));
  }
  void OnOK() override {
    for (int r = 0; r < LabelSizesModel::kRows; ++r)
      for (auto c : {LabelSizesModel::kWidth, LabelSizesModel::kLength, LabelSizesModel::kFromPlu,
                     LabelSizesModel::kToPlu})
        m_.SetText(r, c, ControlAs<QLineEdit>(LabelSizesModel::ControlId(r, c))->text().toStdString());
    // Row by row the texts are already in the model here, so the check can compare rows with one
    // another as well as single values.
    const DialogCheck check = m_.OnOK(settings_);
    if (!check.accepted) {
      ShowCheck(*this, check);
      return;
    }
    EndDialog(fu::result::Ok);
  }

 private:
  LabelSizesModel& m_;
  CScaleSettings& settings_;
};

// --- Field Definitions and Edit Field ----------------------------------------

class CEditFieldDlg : public fu::Dialog {
 public:
  // Name, type, numbers and check boxes travel through DoDataExchange, while the value list is
  // kept by Refill and OnValueButton, which change the model at once. Those changes reach the
  // caller only if the dialog ends with Ok.
  CEditFieldDlg(EditFieldModel& model, QWidget* parent) : Dialog(parent), m_(model) {
    setWindowTitle(QStringLiteral("Edit Field"));
    setObjectName("133");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), Edit(1004, 200));
    auto* type = new QComboBox;
    SetId(*type, 1013);
    // One item is added per field id in ascending order, so an item's index is its id minus
    // kFirstFieldId. DoDataExchange relies on this to turn the index back into an id; sorting the
    // combo would break it.
    for (uint16_t id = kFirstFieldId; id <= kLastFieldId; ++id) type->addItem(Q(PluFieldName(id)));
    form->addRow(QStringLiteral("Field Type"), type);
    form->addRow(QStringLiteral("Display Width"), Edit(1051, 50));
    form->addRow(QStringLiteral("Digits after Dec. Pt."), Edit(1067, 50));
    auto* display = new QCheckBox(QStringLiteral("Display?"));
    SetId(*display, 1046);
    auto* report = new QCheckBox(QStringLiteral("Print in Report?"));
    SetId(*report, 1047);
    form->addRow(display);
    form->addRow(report);
    form->addRow(QStringLiteral("Maximum"), Edit(1049, 100));
    form->addRow(QStringLiteral("Minimum"), Edit(1050, 100));
    form->addRow(QStringLiteral("Default Value"), Edit(1048, 100));
    auto* values = new QGroupBox(QStringLiteral("Field Values (Leave blank if any value can be set)"));
    auto* vrow = new QHBoxLayout(values);
    list_ = new QListWidget;
    SetId(*list_, 1003);
    list_->setMinimumSize(220, 120);
    vrow->addWidget(list_, 1);
    auto* vbuttons = new QVBoxLayout;
    for (auto [id, text] : {std::pair{122, "&Add"}, std::pair{1006, "&Edit"}, std::pair{1002, "&Delete"},
                            std::pair{1017, "&Set Default"}}) {
      auto* b = new QPushButton(QString::fromLatin1(text));
      SetId(*b, id);
      vbuttons->addWidget(b);
      // The id is captured with an initializer because it is a structured binding, which a lambda
      // could not capture by plain name before C++20.
      connect(b, &QPushButton::clicked, this, [this, id = id] { OnValueButton(id); });
    }
    vbuttons->addStretch(1);
    vrow->addLayout(vbuttons);
    auto* note = new QLabel(QStringLiteral("*: Default value"));
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(values);
    top->addWidget(note);
    top->addWidget(MakeOkCancel());
  }

 protected:
  // Runs in both directions: dx.saving() is true when the controls are read back and false when
  // they are filled. The narrow fields of the record pass through wider locals, so a typed number
  // is checked against its range before it is cut to the field's size.
  void DoDataExchange(fu::DataExchange& dx) override {
    CLabProp& d = m_.Def();
    dx.Text(1004, d.m_Name);
    int type = m_.TypeIndex();
    dx.ComboIndex(1013, type);
    // An index of -1 means no type is selected, and the old field id then stays. Index 3 gives
    // kFirstFieldId + 3.
    if (dx.saving() && type >= 0) d.m_FieldId = uint16_t(kFirstFieldId + type);
    int width = d.m_DisplayWidth, decimals = d.m_Decimals;
    dx.Int(1051, width, 1, 10);
    dx.Int(1067, decimals, 0, 4);
    bool display = d.m_Display != 0, report = d.m_PrintInReport != 0;
    dx.Check(1046, display);
    dx.Check(1047, report);
    long long mx = d.m_Max, mn = d.m_Min, def = d.m_Default;
    // The upper limit is the largest signed 32-bit value, so an accepted number fits the record's
    // uint32_t and also an int32_t.
    dx.Long(1049, mx, 0, 2147483647);
    dx.Long(1050, mn, 0, 2147483647);
    dx.Long(1048, def, 0, 2147483647);
    // The numbers and flags are stored together, and only if no exchange above has failed, so a
    // mistyped maximum can't leave a new width beside old limits. The field id is set earlier and
    // does not wait for this.
    if (dx.saving() && !dx.failed()) {
      d.m_DisplayWidth = uint16_t(width);
      d.m_Decimals = uint16_t(decimals);
      d.m_Display = display ? 1 : 0;
      d.m_PrintInReport = report ? 1 : 0;
      d.m_Max = uint32_t(mx);
      d.m_Min = uint32_t(mn);
      d.m_Default = uint32_t(def);
    }
  }
  void OnInitDialog() override {
    // The base call comes first; Refill then adds what the data exchange doesn't cover, the value
    // list and the enabled states.
    Dialog::OnInitDialog();
    Refill();
  }
  void OnOK() override {
    // If the exchange fails, UpdateData returns false and the dialog stays open for a correction.
    if (UpdateData(true)) EndDialog(fu::result::Ok);
  }

 private:
  // Rebuilds the list from the model and tries to keep the row. A row past the end is not
  // selected: after deleting row 2 of three, the count is 2 and nothing is current, so the next
  // Edit, Delete or Set Default does nothing until a row is picked.
  void Refill(int select = -1) {
    list_->clear();
    for (const auto& line : m_.ValueLines()) list_->addItem(fu::ToQt(line));
    if (select >= 0 && select < list_->count()) list_->setCurrentRow(select);
    // Both states are asked again after every refill, since adding or deleting a value can change
    // the model's answer.
    Control(1017)->setEnabled(m_.SetDefaultEnabled());
    for (int id : {1049, 1050, 1048}) Control(id)->setEnabled(m_.NumberEditsEnabled());
  }
  void OnValueButton(int id) {
    const int line = list_->currentRow();
    switch (id) {
      case 122: {
        labelmodel::CPropValue value;
        // The value is built apart and handed to the model only when its own dialog was accepted,
        // so a cancelled Add leaves no empty entry.
        if (labelmodel::ui::EditPlainPropValue(value, this)) m_.AddValue(value);
        break;
      }
      case 1006: {
        if (line < 0) return;
        // A list row is used as an index into SortedValues, so ValueLines must list the values in
        // that same order. The size test covers a row the model no longer has. The edit works on a
        // copy, so cancelling leaves the value alone.
        auto lines = m_.Def().SortedValues();
        if (size_t(line) >= lines.size()) return;
        labelmodel::CPropValue copy(lines[size_t(line)]->m_Meaning, lines[size_t(line)]->m_Value);
        if (labelmodel::ui::EditPlainPropValue(copy, this)) m_.EditValue(line, copy);
        break;
      }
      case 1002:
        if (line >= 0) m_.DeleteValue(line);
        break;
      case 1017:
        // The default's edit must be updated too: at OK, DoDataExchange reads control 1048 back
        // into m_Default, and the old text there would undo this choice.
        if (line >= 0 && m_.SetDefault(line))
          ControlAs<QLineEdit>(1048)->setText(QString::number(m_.Def().m_Default));
        break;
    }
    Refill(line);
  }

  EditFieldModel& m_;
  QListWidget* list_;
};

// Add, Edit and Delete work on the model's field list, not on the caller's map; RunFieldDefsDialog
// applies the model to the map after Ok. Every definition is edited in a nested CEditFieldDlg on
// an object of its own, so cancelling that inner dialog changes nothing in the list.
class CFieldDefsDlg : public fu::Dialog {
 public:
  CFieldDefsDlg(FieldDefsModel& model, bool production, QWidget* parent) : Dialog(parent), m_(model) {
    setWindowTitle(QStringLiteral("Field Definitions"));
    setObjectName("132");
    // Kept as a dynamic property on the widget only; the dialog itself works the same for both
    // settings.
    setProperty("production", production);
    auto* row = new QHBoxLayout;
    list_ = new QListWidget;
    SetId(*list_, 1003);
    list_->setMinimumSize(240, 200);
    row->addWidget(list_, 1);
    auto* col = new QVBoxLayout;
    for (auto [id, text] : {std::pair{122, "&Add"}, std::pair{1006, "&Edit"}, std::pair{1002, "&Delete"}}) {
      auto* b = new QPushButton(QString::fromLatin1(text));
      SetId(*b, id);
      col->addWidget(b);
      connect(b, &QPushButton::clicked, this, [this, id = id] { OnButton(id); });
    }
    col->addStretch(1);
    row->addLayout(col);
    // Qt has already made the double-clicked row current, so OnButton finds the right line.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnButton(1006); });
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(MakeOkCancel());
  }

 protected:
  void OnInitDialog() override { Refill(0); }
  void OnOK() override { EndDialog(fu::result::Ok); }

 private:
  // Unlike the value list, this one always selects a row if it has any: deleting row 2 of three
  // leaves two, and the clamp picks row 1. The count test is needed because std::clamp with an
  // upper bound of -1 below its lower bound of 0 is undefined.
  void Refill(int select) {
    list_->clear();
    for (const auto& line : m_.ListLines()) list_->addItem(fu::ToQt(line));
    if (list_->count() > 0) list_->setCurrentRow(std::clamp(select, 0, list_->count() - 1));
  }
  void OnButton(int id) {
    const int line = list_->currentRow();
    if (id == 122) {
      // The new definition must stay alive while the nested dialog edits it, and it is dropped if
      // that dialog is cancelled.
      auto def = std::make_unique<CLabProp>();
      EditFieldModel edit(*def);
      if (!RunEditField(edit)) return;
      // The type is read before Take gives the definition away. Reading it inside the Add call
      // would leave the order to the compiler, since the arguments may be evaluated in any order.
      const int type = edit.TypeIndex();
      Refill(m_.Add(edit.Take(), type));
    } else if (id == 1006) {
      // CopyOf gives nothing when there is no such line, as with -1 for no selection.
      auto copy = m_.CopyOf(line);
      if (!copy) return;
      EditFieldModel edit(*copy);
      if (!RunEditField(edit)) return;
      const int type = edit.TypeIndex();
      const int at = m_.Edit(line, edit.Def(), type);
      // The edited definition may land on another row, which Edit returns; a negative result
      // leaves the selection on the old line.
      Refill(at >= 0 ? at : line);
    } else if (id == 1002) {
      if (m_.Delete(line)) Refill(line);
    }
  }
  bool RunEditField(EditFieldModel& edit) {
    CEditFieldDlg dlg(edit, this);
    return dlg.Exec() == fu::result::Ok;
  }

  FieldDefsModel& m_;
  QListWidget* list_;
};

// --- Counts: Database Properties and Received File Options --------------------

void AddCounts(QGridLayout* grid, const CountSummary& summary) {
  // Shared by the properties and received-data dialogs. The value label carries the line's control
  // id so it can be looked up, while the caption comes from CountLabel. Both are greyed together
  // when the line is disabled.
  int row = 0;
  for (const CountLine& line : summary.lines) {
    auto* label = new QLabel(QString::fromLatin1(CountLabel(line.controlId, summary)));
    auto* value = new QLabel(fu::ToQt(line.text));
    fu::Dialog::SetId(*value, line.controlId);
    label->setEnabled(line.enabled);
    value->setEnabled(line.enabled);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
}

class PropertiesDlg : public fu::Dialog {
 public:
  PropertiesDlg(const CountSummary& summary, QWidget* parent) : Dialog(parent) {
    setWindowTitle(QStringLiteral("Database Properties"));
    setObjectName("232");
    auto* top = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("File Name:")));
    auto* name = new QLabel(fu::ToQt(summary.fileName));
    SetId(*name, 1048);
    file->addWidget(name, 1);
    top->addLayout(file);
    auto* group = new QGroupBox(QStringLiteral("Database contents"));
    auto* grid = new QGridLayout(group);
    AddCounts(grid, summary);
    top->addWidget(group);
    // This dialog has an Ok button alone, so it builds its own box in place of MakeOkCancel and
    // gives the button its id by hand.
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);
    SetId(*box->button(QDialogButtonBox::Ok), 1);
    connect(box, &QDialogButtonBox::accepted, this, [this] { EndDialog(fu::result::Ok); });
    top->addWidget(box);
  }
};

// The radios write to the model as they are clicked, and Refresh then sets them all again from the
// model, which stays the only holder of the choice. OK has nothing left to collect, and
// RunReceivedOptionsDialog reads the choice from the model.
class ReceivedOptionsDlg : public fu::Dialog {
 public:
  ReceivedOptionsDlg(ReceivedOptionsModel& model, const CountSummary& summary, QWidget* parent)
      : Dialog(parent), m_(model) {
    setWindowTitle(QStringLiteral("Received File Options"));
    setObjectName("160");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("What do you wish to do with the data received from the scale?")));
    const char* loads[3] = {"Do not load received data", "Load into new database", "Load into current database"};
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(QString::fromLatin1(loads[i]));
      SetId(*r, ReceivedOptionsModel::kLoadRadios[i]);
      top->addWidget(r);
      // The clicked signal comes from the user's action and not from setChecked, so Refresh can
      // set the radios without calling this again. The index i is the load value, so the texts
      // must stay in the order of kLoadRadios.
      connect(r, &QRadioButton::clicked, this, [this, i] {
        m_.SetLoad(i);
        Refresh();
      });
    }
    // Radios exclude each other among siblings of one parent. The group box gives this pair a
    // parent of its own, so choosing here doesn't clear the load radios above.
    auto* same = new QGroupBox(QStringLiteral("If same PLU, msg, etc. No. found:"));
    auto* col = new QVBoxLayout(same);
    const char* replaces[2] = {"Use database PLU, msg etc.", "Use PLU, msg etc. from scale"};
    for (int i = 0; i < 2; ++i) {
      auto* r = new QRadioButton(QString::fromLatin1(replaces[i]));
      SetId(*r, ReceivedOptionsModel::kReplaceRadios[i]);
      col->addWidget(r);
      connect(r, &QRadioButton::clicked, this, [this, i] {
        m_.SetReplace(i);
        Refresh();
      });
    }
    top->addWidget(same);
    auto* group = new QGroupBox(QStringLiteral("Summary of received data"));
    auto* grid = new QGridLayout(group);
    AddCounts(grid, summary);
    top->addWidget(group);
    top->addWidget(MakeOkCancel());
  }

 protected:
  void OnInitDialog() override { Refresh(); }
  void OnOK() override { EndDialog(fu::result::Ok); }

 private:
  void Refresh() {
    for (int i = 0; i < 3; ++i)
      ControlAs<QRadioButton>(ReceivedOptionsModel::kLoadRadios[i])->setChecked(m_.Load() == i);
    for (int i = 0; i < 2; ++i) {
      auto* r = ControlAs<QRadioButton>(ReceivedOptionsModel::kReplaceRadios[i]);
      // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusion is off
      // while the state is set. Both buttons can thus be cleared if the model's value is neither 0
      // nor 1.
      r->setAutoExclusive(false);
      r->setChecked(m_.Replace() == i);
      r->setAutoExclusive(true);
      r->setEnabled(m_.ReplaceEnabled());
    }
  }
  ReceivedOptionsModel& m_;
};

// --- Store name and address -----------------------------------------------------

class StoreEditDlg : public fu::Dialog {
 public:
  StoreEditDlg(StoreEditModel& model, framework::CodePage cp, QWidget* parent)
      : Dialog(parent), m_(model), cp_(cp) {
    setWindowTitle(QStringLiteral("Edit Store Name and Address"));
    setObjectName("229");
    auto* form = new QFormLayout;
    auto addRow = [&](const QString& label, int edit, int combo) {
      auto* e = Edit(edit, 360);
      // Counts QString units, not bytes, so it is only a first limit; KeepWithinBytes applies the
      // stricter one.
      e->setMaxLength(int(m_.MaxChars()));
      // The limit is in bytes of the scale's code page: a double-byte
      // character takes two, and one that would pass the limit is refused
      // whole, as typed or pasted.
      texts_[edit] = e->text();
      // textEdited is sent for the user's changes but not for setText, so KeepWithinBytes can
      // correct the edit without calling itself.
      connect(e, &QLineEdit::textEdited, this, [this, e, edit] { KeepWithinBytes(*e, texts_[edit]); });
      auto* c = new QComboBox;
      SetId(*c, combo);
      for (const auto& f : m_.Fonts()) c->addItem(fu::ToQt(f.name));
      auto* row = new QHBoxLayout;
      row->addWidget(e, 1);
      row->addWidget(new QLabel(QStringLiteral("Font:")));
      row->addWidget(c);
      form->addRow(label, row);
    };
    addRow(QStringLiteral("Store Name:"), 1033, 1035);
    addRow(QStringLiteral("Address:"), 1034, 1036);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(MakeOkCancel());
  }

 protected:
  // The fonts are set here and not in Load, so reloading the texts after a conversion leaves the
  // user's font choice alone.
  void OnInitDialog() override {
    Load();
    ControlAs<QComboBox>(1035)->setCurrentIndex(m_.nameFont);
    ControlAs<QComboBox>(1036)->setCurrentIndex(m_.addrFont);
  }
  void OnOK() override {
    m_.SetName(fu::FromQt(ControlAs<QLineEdit>(1033)->text(), cp_));
    m_.SetAddress(fu::FromQt(ControlAs<QLineEdit>(1034)->text(), cp_));
    m_.nameFont = ControlAs<QComboBox>(1035)->currentIndex();
    m_.addrFont = ControlAs<QComboBox>(1036)->currentIndex();
    // In this case the model has changed the text itself. The user is told, the edits are loaded
    // again to show the new text, and the dialog stays open so that it must be accepted once more.
    if (m_.OnOK() == StoreEditModel::OkResult::ConvertedKeepOpen) {
      fu::MessageBox::ShowId(kMsgAsciiConverted, fu::MessageBox::Ok, fu::MessageBox::Information, {}, this);
      Load();
      return;
    }
    EndDialog(fu::result::Ok);
  }

 private:
  void Load() {
    ControlAs<QLineEdit>(1033)->setText(fu::ToQt(m_.Name(), cp_));
    ControlAs<QLineEdit>(1034)->setText(fu::ToQt(m_.Address(), cp_));
    // setText sends no textEdited, so the kept texts are renewed by hand. They are read back from
    // the edits, as the length limit may have shortened what was set.
    texts_[1033] = ControlAs<QLineEdit>(1033)->text();
    texts_[1034] = ControlAs<QLineEdit>(1034)->text();
  }
  size_t Bytes(const QString& text) const { return fu::FromQt(text, cp_).size(); }
  // What the edit took in since `kept` is cut, whole characters from its
  // end, until the text fits the byte limit; the text that fits is kept.
  void KeepWithinBytes(QLineEdit& e, QString& kept) {
    // Finds the changed stretch by comparing with the last accepted text. With a limit of 5 bytes,
    // kept "ABCD" and now "ABXYCD", head is 2, tail is 2 and the addition is "XY". Six bytes are
    // too many, so "Y" goes, the result is "ABXCD" and the caret lands at 3, after the X.
    const QString now = e.text();
    const size_t max = m_.MaxChars();
    if (Bytes(now) <= max) {
      kept = now;
      return;
    }
    qsizetype head = 0;
    while (head < kept.size() && head < now.size() && kept[head] == now[head]) ++head;
    qsizetype tail = 0;
    // The tail may not reach into the head. For "AA" becoming "AAA" the head takes both letters
    // and the tail must stay 0, which leaves one added "A"; otherwise the same letters would be
    // counted twice.
    while (tail < kept.size() - head && tail < now.size() - head &&
           kept[kept.size() - 1 - tail] == now[now.size() - 1 - tail])
      ++tail;
    QString added = now.mid(head, now.size() - head - tail);
    const QString before = now.left(head), after = now.right(tail);
    // A character outside the basic plane is two QString units, and both go together so that no
    // half of a pair is left behind.
    while (!added.isEmpty() && Bytes(before + added + after) > max)
      added.chop(added.size() >= 2 && added.back().isLowSurrogate() ? 2 : 1);
    QString fitted = before + added + after;
    // If the text is too long even with the whole addition gone, the last accepted text comes
    // back.
    if (Bytes(fitted) > max) fitted = kept;
    QApplication::beep();
    e.setText(fitted);
    // setText moves the caret to the end, so it is put back behind the part of the addition that
    // was kept. The minimum covers the return to the kept text, which may be shorter.
    e.setCursorPosition(int(std::min(fitted.size(), head + added.size())));
    kept = fitted;
  }
  StoreEditModel& m_;
  framework::CodePage cp_;
  // The last accepted text of each edit, by control id. The lambdas look the entry up at every
  // change.
  std::map<int, QString> texts_;
};

// --- ROM switches ----------------------------------------------------------------

class CRomSwitchDlg : public fu::Dialog {
 public:
  // Lays the switches out in an 8 by 8 grid. SwitchAt says which switch belongs in a cell, and
  // edits_ is indexed by switch number, not by position, so loading, saving and error focus don't
  // depend on the layout.
  CRomSwitchDlg(RomSwitchModel& model, QWidget* parent) : Dialog(parent), m_(model) {
    setWindowTitle(QStringLiteral("ROM Switch Settings"));
    setObjectName("230");
    auto* area = new QWidget;
    SetId(*area, 1037);
    auto* grid = new QGridLayout(area);
    grid->setHorizontalSpacing(12);
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 8; ++r) {
        const int sw = RomSwitchModel::SwitchAt(c, r);
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("sw%1").arg(sw));
        // Two hexadecimal digits cover one byte, 00 to FF.
        e->setMaxLength(2);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance("WWW") + 8);
        edits_[size_t(sw)] = e;
        auto* cell = new QHBoxLayout;
        cell->addWidget(new QLabel(fu::ToQt(RomSwitchModel::Label(sw))));
        cell->addWidget(e);
        grid->addLayout(cell, r, c);
      }
    auto* top = new QVBoxLayout(this);
    top->addWidget(area);
    top->addWidget(new QLabel(QStringLiteral("* Values are in Hexadecimal")));
    top->addWidget(MakeOkCancel());
  }
  QLineEdit* SwitchEdit(int sw) const { return edits_[size_t(sw)]; }

 protected:
  void OnInitDialog() override {
    for (int sw = 0; sw < RomSwitchModel::kSwitches; ++sw) edits_[size_t(sw)]->setText(fu::ToQt(m_.Edit(sw)));
    edits_[0]->setFocus();
  }
  void OnOK() override {
    // Edit returns a reference, so the typed texts go into the model unchecked. OnOK then tests
    // them and returns the number of a bad switch, or a negative value when it accepts them; that
    // number leads straight to the edit to correct.
    for (int sw = 0; sw < RomSwitchModel::kSwitches; ++sw)
      m_.Edit(sw) = edits_[size_t(sw)]->text().toStdString();
    const int bad = m_.OnOK();
    if (bad >= 0) {
      fu::MessageBox::ShowId(kMsgNotHex, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, this);
      edits_[size_t(bad)]->setFocus();
      edits_[size_t(bad)]->selectAll();
      return;
    }
    EndDialog(fu::result::Ok);
  }

 private:
  RomSwitchModel& m_;
  std::array<QLineEdit*, RomSwitchModel::kSwitches> edits_{};
};

// --- Item code and About ----------------------------------------------------------

class CItemCodeSourceDlg : public fu::Dialog {
 public:
  // The dialog has no Cancel button, but it can still be closed without OK, and the choice is read
  // in that case too.
  explicit CItemCodeSourceDlg(QWidget* parent) : Dialog(parent) {
    setWindowTitle(QStringLiteral("Select Item Code Data"));
    setObjectName("244");
    auto* top = new QVBoxLayout(this);
    auto* a = new QRadioButton(QStringLiteral("Use department+group+item code from Dorrick/Pellinor file"));
    SetId(*a, 1064);
    auto* b = new QRadioButton(QStringLiteral("Use POS code (right hand 8-digits max.) from Dorrick/Pellinor file"));
    SetId(*b, 1065);
    top->addWidget(a);
    top->addWidget(b);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);
    SetId(*box->button(QDialogButtonBox::Ok), 1);
    // Goes through OnOK, because the radio choice has to be read from the controls before the
    // dialog ends.
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    top->addWidget(box);
  }
  // The position of the selected radio: 0 for the department, group and item code, 1 for the POS
  // code. The first is the preset.
  int choice = 0;

 protected:
  void DoDataExchange(fu::DataExchange& dx) override { dx.Radio({1064, 1065}, choice); }
  // Saves the selection just as OK does, since RunItemCodeDialog ignores how the dialog ended and
  // looks only at choice.
  void OnCancel() override {
    UpdateData(true);
    EndDialog(fu::result::Cancel);
  }
  void OnOK() override {
    UpdateData(true);
    EndDialog(fu::result::Ok);
  }
};

class AboutDlg : public fu::Dialog {
 public:
  explicit AboutDlg(QWidget* parent) : Dialog(parent) {
    setWindowTitle(QStringLiteral("About Brimvale"));
    setObjectName("100");
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("Brimvale Version 1.25a")), 1);
    top->addLayout(row);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);
    SetId(*box->button(QDialogButtonBox::Ok), 1);
    connect(box, &QDialogButtonBox::accepted, this, [this] { EndDialog(fu::result::Ok); });
    top->addWidget(box);
  }
};

}  // namespace

const char* CountLabel(int controlId, const CountSummary& summary) {
  switch (controlId) {
    case 1042: return "Store name/addr.";
    case 1043: return "PLUs";
    case 1044: return "Preset Keys";
    case 1045: return "Extra Messages";
    case 1046: return "Label Formats";
    case 1047: return "Configuration";
    case 1050: return "Production Data";
    case 1049: return "Nutrition";
    case 1051: return summary.showIngredientsLabel ? "Ingredients" : "Storage Instructions";
    case 1052: return "Cumulative Totals";
    default: return "";
  }
}

bool RunOptionsDialog(QWidget* parent, DmFrameModel& frame, CDorrickZentaDoc* doc) {
  OptionsModel model(frame.Settings(), frame.SetupEditing());
  COptionsDlg dlg(model, doc, parent);
  // The dialog starts from the full current settings, because the whole result_ replaces the
  // frame's settings after Ok; starting from an empty object could lose values the dialog doesn't
  // edit.
  dlg.result_ = frame.Settings();
  if (dlg.Exec() != fu::result::Ok) return false;
  frame.Settings() = dlg.result_;
  return true;
}

bool RunLabelSizesDialog(QWidget* parent, CScaleSettings& settings) {
  LabelSizesModel model(settings);
  // The dialog writes to this copy, and the caller's settings are replaced in one step after Ok.
  CScaleSettings copy = settings;
  CLabelSizesDlg dlg(model, copy, parent);
  if (dlg.Exec() != fu::result::Ok) return false;
  settings = copy;
  return true;
}

bool RunEditFieldDialog(QWidget* parent, CLabProp& def) {
  EditFieldModel model(def);
  CEditFieldDlg dlg(model, parent);
  if (dlg.Exec() != fu::result::Ok) return false;
  // The caller's definition takes over the edited contents through Copy and remains the same
  // object.
  def.Copy(model.Def());
  return true;
}

bool RunFieldDefsDialog(QWidget* parent, PluFieldMap& map, bool production) {
  FieldDefsModel model(map);
  CFieldDefsDlg dlg(model, production, parent);
  if (dlg.Exec() != fu::result::Ok) return false;
  // Adds, edits and deletions reach the map together here; until then the map is as it was.
  model.ApplyTo(map);
  return true;
}

void RunPropertiesDialog(QWidget* parent, const CountSummary& summary) {
  PropertiesDlg dlg(summary, parent);
  dlg.Exec();
}

// An empty result means the dialog was cancelled. That differs from "Do not load received data",
// which comes back as a normal choice with load value 0, so callers must test for both.
std::optional<ReceivedChoice> RunReceivedOptionsDialog(QWidget* parent, const CountSummary& summary,
                                                       ReceivedChoice preset) {
  ReceivedOptionsModel model(preset);
  ReceivedOptionsDlg dlg(model, summary, parent);
  if (dlg.Exec() != fu::result::Ok) return std::nullopt;
  return model.Choice();
}

bool RunStoreEditDialog(QWidget* parent, CStoreRec& record, const DmFrameModel& frame) {
  std::vector<ScaleFontChoice> fonts;
  // The fonts keep the frame's order, and the dialog's combo indexes are stored in the model as
  // nameFont and addrFont, so this order must match the one the combos show.
  for (const auto& f : frame.Fonts()) fonts.push_back({f.name, f.code});
  // Settings() can't be called on a const frame, hence the cast; the reference is const and is
  // only read here.
  const CScaleSettings& s = const_cast<DmFrameModel&>(frame).Settings();
  StoreEditModel model(record, s.GetScaleType(), s.GetCharSet(), std::move(fonts));
  // The dialog gets the code page as well as the model, since it converts the edits' text and
  // measures its length in that encoding.
  StoreEditDlg dlg(model, s.GetCodePage(), parent);
  if (dlg.Exec() != fu::result::Ok) return false;
  model.ApplyTo(record);
  return true;
}

bool RunRomSwitchDialog(QWidget* parent, std::array<uint8_t, 160>& block) {
  RomSwitchModel model(block);
  CRomSwitchDlg dlg(model, parent);
  if (dlg.Exec() != fu::result::Ok) return false;
  // The whole block is written back only after every switch text has passed the model's check.
  std::copy(model.Block().begin(), model.Block().end(), block.begin());
  return true;
}

int RunItemCodeDialog(QWidget* parent) {
  CItemCodeSourceDlg dlg(parent);
  dlg.Exec();
  // Any choice other than 1, including none selected, counts as 0, so callers get 0 or 1 and can't
  // tell a closed dialog from an accepted one.
  return dlg.choice == 1 ? 1 : 0;
}

void RunAboutDialog(QWidget* parent) {
  AboutDlg dlg(parent);
  dlg.Exec();
}

}  // namespace datamanager::ui
