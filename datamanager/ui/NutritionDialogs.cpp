/*
 * Builds the two nutrition dialogs and runs them against the record tables. The constant row
 * tables tie each nutrient to its control ids and its slot; the constructors build controls from
 * them, and DoDataExchange walks the same tables to move values between controls and model, so
 * both stay in step. EditNutritionRecord handles table 24, asking before it overwrites another
 * number, and EditPluNzPanel handles the panel of one PLU in table 51. The models belong to these
 * functions and the dialogs hold references, so exchanged values outlive a dialog.
 */
#include "datamanager/ui/NutritionDialogs.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamanager/DmEditUi.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/PluSubEditors.h"
#include "datamanager/ui/SelectDialogs.h"
#include "framework/StringTable.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::MessageBox;
using framework::ui::ToQt;
namespace result = framework::ui::result;

namespace {

// chars limits the input and also sets the minimum width, with room for at least five digits: 3
// gives five zeros, 4 gives six, 35 gives thirty-seven.
QLineEdit* Edit(QWidget* parent, int id, int chars) {
  auto* e = new QLineEdit(parent);
  framework::ui::Dialog::SetId(*e, id);
  e->setMaxLength(chars);
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(std::max(chars, 3) + 2, '0')));
  return e;
}

// The order of the items matters, as the model stores the index: 0 is small, 1 is big.
QComboBox* Units(QWidget* parent, int id, const char* small, const char* big) {
  auto* c = new QComboBox(parent);
  framework::ui::Dialog::SetId(*c, id);
  c->addItem(QString::fromLatin1(small));
  c->addItem(QString::fromLatin1(big));
  return c;
}

// The rows of "Nutrition": name, slot (1-based), amount, percentage and
// unit ids (0: no unit list), and the unit the scale prints beside it.
struct NutrientRow {
  const char* name;
  int slot, amount, percent, unit;
  const char* scaleUnit;
};
// Row order is the order on screen, slot order that of the model. Trans Fat stands third here, but
// slot 14 puts it at index 13 of amounts and percents.
constexpr NutrientRow kNutrients[] = {
    {"Total Fat", 1, 106, 1188, 1187, "grams"},      {"Saturated Fat", 2, 107, 1190, 1189, "grams"},
    {"Trans Fat", 14, 114, 1212, 0, "grams"},        {"Cholesterol", 3, 108, 1192, 1191, "milligrams"},
    {"Sodium", 4, 109, 1194, 1193, "milligrams"},    {"Carbohydrate", 5, 110, 1196, 1195, "grams"},
    {"Dietary Fiber", 6, 111, 1198, 1197, "grams"},  {"Protein", 7, 112, 1200, 1199, "grams"},
    {"Sugars", 8, 113, 1202, 1201, "grams"},
};
struct VitaminRow {
  const char* name;
  int slot, percent;
};
// These have a percentage only, kept in the same percents array as the nutrients: slots 9 to 12
// are indexes 8 to 11.
constexpr VitaminRow kVitamins[] = {
    {"Vitamin A %", 9, 1203}, {"Vitamin C %", 10, 1204}, {"Calcium %", 11, 1205}, {"Iron %", 12, 1206}};

// The rows of "Edit Nutrition": slot, per-serving value and unit, per-100 g
// value and unit (unit 0: none).
struct PanelRow {
  const char* name;
  int slot, serve, serveUnit, per100, unit100;
};
// The slots index the model arrays as slot - 1, so Energy is at index 12. Its unit ids are 0,
// which makes the dialog print a fixed kJ instead of a list.
constexpr PanelRow kPanel[] = {
    {"Energy", 13, 1083, 0, 1084, 0},           {"Protein", 7, 1085, 1087, 1086, 1088},
    {"Fat, Total", 1, 1089, 1091, 1090, 1092},  {"Fat, Saturated", 2, 1093, 1095, 1094, 1096},
    {"Carbohydrates, Total", 5, 1097, 1099, 1098, 1100}, {"Sugars", 8, 1101, 1103, 1102, 1104},
    {"Sodium", 4, 1105, 1107, 1106, 1108},
};

}  // namespace

// ---------------------------------------------------------------- Nutrition

CNutritionDlg::CNutritionDlg(NutritionEditModel& model, QWidget* parent)
    : Dialog(parent), model_(model), ui_(this) {
  setWindowTitle(QStringLiteral("Nutrition"));
  const bool two = model_.twoServingSizes;
  auto* head = new QFormLayout;
  head->addRow(QStringLiteral("Nutrition &No."), Edit(this, 1210, 3));
  auto* name = Edit(this, 1209, 30);
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QString(24, 'M')));
  head->addRow(QStringLiteral("N&ame"), name);
  // The layouts use different ids for the serving size, 1213 or 1185, and DoDataExchange makes the
  // same choice from the same flag. The flag must therefore not change while the dialog is open.
  if (two) {
    head->addRow(QStringLiteral("Serving Size"), Edit(this, 1213, 35));
    head->addRow(QStringLiteral("Serving Size #2"), Edit(this, 1211, 35));
  } else {
    head->addRow(QStringLiteral("Serving Size"), Edit(this, 1185, 10));
  }
  head->addRow(QStringLiteral("Serving/Container"), Edit(this, 1186, 4));
  // Two statics the dialog leaves empty, one beside "PLU:".
  auto* pluRow = new QHBoxLayout;
  for (int id : {1207, 1208}) {
    auto* st = new QLabel(this);
    SetId(*st, id);
    pluRow->addWidget(st);
  }
  pluRow->addStretch(1);
  head->addRow(QStringLiteral("PLU:"), pluRow);
  head->addRow(QStringLiteral("Calories"), Edit(this, 104, 4));
  head->addRow(QStringLiteral("Calories from Fat"), Edit(this, 105, 4));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Unit"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("% Daily Value"), this), 0, 4);
  int row = 1;
  for (const NutrientRow& n : kNutrients) {
    // Four characters where the two-serving layout has room, else three
    // (Trans Fat, Sodium and Carbohydrate always four).
    const bool wide = two || n.amount == 114 || n.amount == 109 || n.amount == 110;
    grid->addWidget(new QLabel(QString::fromLatin1(n.name), this), row, 0);
    grid->addWidget(Edit(this, n.amount, wide ? 4 : 3), row, 1);
    grid->addWidget(new QLabel(QString::fromLatin1(n.scaleUnit), this), row, 2);
    if (n.unit) grid->addWidget(Units(this, n.unit, "Milligrams", "Grams"), row, 3);
    grid->addWidget(Edit(this, n.percent, 3), row, 4);
    ++row;
  }
  auto* vitamins = new QGridLayout;
  // Two vitamins share a row, each taking a label and a field column: i = 3 lands in row 1,
  // columns 2 and 3.
  for (int i = 0; i < 4; ++i) {
    vitamins->addWidget(new QLabel(QString::fromLatin1(kVitamins[i].name), this), i / 2, (i % 2) * 2);
    vitamins->addWidget(Edit(this, kVitamins[i].percent, 3), i / 2, (i % 2) * 2 + 1);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  auto* box = new QGroupBox(QStringLiteral("Nutrients"), this);
  box->setLayout(grid);
  layout->addWidget(box);
  layout->addLayout(vitamins);
  layout->addWidget(MakeOkCancel());
}

// Serves both directions: UpdateData(true) reads the controls into the model, UpdateData(false)
// fills them from it. The ids and length limits here have to match the ones the constructor used.
void CNutritionDlg::DoDataExchange(framework::ui::DataExchange& dx) {
  NutritionEditModel& m = model_;
  dx.Text(1210, m.numberText, 3);
  dx.Text(1209, m.name, 30);
  if (m.twoServingSizes) {
    dx.Text(1213, m.servingSize, 35);
    dx.Text(1211, m.servingSize2, 35);
  } else {
    dx.Text(1185, m.servingSize, 10);
  }
  dx.Text(1186, m.servingsPerContainer, 4);
  dx.Text(104, m.calories, 4);
  dx.Text(105, m.fatCalories, 4);
  for (const NutrientRow& n : kNutrients) {
    const bool wide = m.twoServingSizes || n.amount == 114 || n.amount == 109 || n.amount == 110;
    dx.Text(n.amount, m.amounts[n.slot - 1], wide ? 4 : 3);
    dx.Text(n.percent, m.percents[n.slot - 1], 3);
    if (n.unit) dx.ComboIndex(n.unit, m.units[n.slot - 1]);
  }
  for (const VitaminRow& v : kVitamins) dx.Text(v.percent, m.percents[v.slot - 1], 3);
}

// The typed values go into the model first, because it is the model that checks them. When it
// refuses, the dialog stays open with the input in place.
void CNutritionDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (model_.OnOK(ui_)) {
    EndDialog(result::Ok);
    return;
  }
  // The field the message is about gets the focus.
  if (QWidget* w = Control(model_.failedControl)) {
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  }
}

// The model is made once, outside the loop, while each pass builds a new dialog on it. Answering
// No thus brings back the dialog with the values as typed. Cancel returns nullopt and stores
// nothing.
std::optional<uint32_t> EditNutritionRecord(const DmEditContext& ctx, uint32_t number, bool isNew, bool askOverwrite,
                                            QWidget* parent) {
  recorddb::CObjDBTable* table = ctx.doc->Table(24);
  if (!table) return std::nullopt;
  // Stays null for a new record, and also when the table has no nutrition record of that number.
  const auto* rec = isNew ? nullptr : dynamic_cast<const CNutritionDataRec*>(table->GetRecord(number));
  NutritionEditModel model(rec, number, ctx.settings->GetScaleType() == 12);
  const uint32_t own = number;
  for (;;) {
    CNutritionDlg dlg(model, parent);
    if (dlg.Exec() != result::Ok) return std::nullopt;
    const uint32_t n = model.Number();
    // Keeping the number never asks. Opened as 5 and changed to 7, it asks only if 7 exists; the
    // question is not put when askOverwrite is false.
    if (askOverwrite && n != own && table->KeyExists(n)) {
      const int answer = MessageBox::Show(
          QStringLiteral("Nutrition data is already registered with the specified nutrition number.\n"
                         "Do you wish to overwrite the old data?"),
          MessageBox::YesNo, MessageBox::Question, parent);
      if (answer != result::Yes) continue;
    }
    model.Store(*table);
    return n;
  }
}

// ------------------------------------------------------- Edit Nutrition

CEditNzNutritionDlg::CEditNzNutritionDlg(const DmEditContext& ctx, uint32_t plu, const std::string& nameLine,
                             NzPanelModel& model, QWidget* parent)
    : Dialog(parent), ctx_(ctx), plu_(plu), nameLine_(nameLine), model_(model) {
  setWindowTitle(QStringLiteral("Edit Nutrition"));
  auto* number = new QLabel(QString::number(plu), this);
  SetId(*number, 1079);
  auto* name = new QLabel(ToQt(nameLine), this);
  SetId(*name, 1109);
  auto* copy = new QPushButton(QStringLiteral("Copy From..."), this);
  SetId(*copy, 1080);
  // Without this, Enter in a field could press Copy From instead of OK.
  copy->setAutoDefault(false);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("PLU No."), this));
  top->addWidget(number);
  top->addSpacing(12);
  top->addWidget(name, 1);
  top->addWidget(copy);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Servings per Pack"), this), 0, 0);
  grid->addWidget(Edit(this, 1081, 3), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Serving Size"), this), 1, 0);
  grid->addWidget(Edit(this, 1082, 4), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("grams"), this), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Per Serving"), this), 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Per 100 g"), this), 2, 3);
  int row = 3;
  for (const PanelRow& r : kPanel) {
    grid->addWidget(new QLabel(QString::fromLatin1(r.name), this), row, 0);
    grid->addWidget(Edit(this, r.serve, 5), row, 1);
    if (r.serveUnit) grid->addWidget(Units(this, r.serveUnit, "mg", "g"), row, 2);
    else grid->addWidget(new QLabel(QStringLiteral("kJ"), this), row, 2);
    grid->addWidget(Edit(this, r.per100, 5), row, 3);
    if (r.unit100) grid->addWidget(Units(this, r.unit100, "mg", "g"), row, 4);
    else grid->addWidget(new QLabel(QStringLiteral("kJ"), this), row, 4);
    ++row;
  }
  // The extra row: its own name, then the values of slot 14.
  grid->addWidget(Edit(this, 1110, 15), row, 0);
  // Slot 14 is not in kPanel, so these fields and their exchange at index 13 are written out by
  // hand.
  grid->addWidget(Edit(this, 1111, 5), row, 1);
  grid->addWidget(Units(this, 1112, "mg", "g"), row, 2);
  grid->addWidget(Edit(this, 1113, 5), row, 3);
  grid->addWidget(Units(this, 1114, "mg", "g"), row, 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
  connect(copy, &QPushButton::clicked, this, &CEditNzNutritionDlg::OnCopyFrom);
}

void CEditNzNutritionDlg::DoDataExchange(framework::ui::DataExchange& dx) {
  NzPanelModel& m = model_;
  dx.Text(1081, m.servingsPerPack, 3);
  dx.Text(1082, m.servingSize, 4);
  for (const PanelRow& r : kPanel) {
    dx.Text(r.serve, m.perServe[r.slot - 1], 5);
    dx.Text(r.per100, m.per100[r.slot - 1], 5);
    if (r.serveUnit) dx.ComboIndex(r.serveUnit, m.unitServe[r.slot - 1]);
    if (r.unit100) dx.ComboIndex(r.unit100, m.unit100[r.slot - 1]);
  }
  dx.Text(1110, m.extra1, 15);
  dx.Text(1111, m.perServe[13], 5);
  dx.ComboIndex(1112, m.unitServe[13]);
  dx.Text(1113, m.per100[13], 5);
  dx.ComboIndex(1114, m.unit100[13]);
}

// Loads the panel of another PLU into the model and shows it. The fields are not read first, so
// what was typed but not yet exchanged is not kept. Nothing reaches the table until the dialog
// ends with OK.
void CEditNzNutritionDlg::OnCopyFrom() {
  auto chosen = RunSelectPlu(ctx_, plu_, this);
  if (!chosen) return;
  recorddb::CObjDBTable* panels = ctx_.doc->Table(51);
  // A missing table, a missing record and a record of another type all end up as null and give the
  // same message.
  const auto* rec = panels ? dynamic_cast<const CNzNutritionRec*>(panels->GetRecord(*chosen)) : nullptr;
  if (!rec) {
    MessageBox::Show(ToQt(framework::SafeFormat("Plu No. %d does not have any nutrition data!", {long(*chosen)})),
                     MessageBox::Ok, MessageBox::Warning, this);
    return;
  }
  model_.LoadFromRecord(*rec);
  UpdateData(false);
}

// ------------------------------------------------ the PLU's side records

namespace {
// labelWidth may be null when the caller needs only the name. For an unknown PLU the name is empty
// and the width is 60.
std::string NameLineOf(const DmEditContext& ctx, uint32_t plu, uint16_t* labelWidth) {
  const auto* rec = dynamic_cast<const CPluRec*>(ctx.doc->Table(21)->GetRecord(plu));
  if (labelWidth) *labelWidth = rec ? rec->GetLabelWidth() : 60;
  return rec ? rec->GetName() : std::string();
}
}  // namespace

// A missing table and Cancel both give false; after OK the result is whatever Store returns.
bool EditPluNzPanel(const DmEditContext& ctx, uint32_t plu, QWidget* parent) {
  recorddb::CObjDBTable* panels = ctx.doc->Table(51);
  if (!panels) return false;
  NzPanelModel model;
  // A PLU without a panel starts from a default record, so the model is filled the same way in
  // both cases.
  if (const auto* rec = dynamic_cast<const CNzNutritionRec*>(panels->GetRecord(plu))) model.LoadFromRecord(*rec);
  else model.LoadFromRecord(CNzNutritionRec());
  CEditNzNutritionDlg dlg(ctx, plu, NameLineOf(ctx, plu, nullptr), model, parent);
  if (dlg.Exec() != result::Ok) return false;
  return model.Store(*panels, plu);
}

}  // namespace datamanager::ui
