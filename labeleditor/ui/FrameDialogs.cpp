/*
 * Builds the main frame's small dialogs and turns their controls into plain members that the
 * caller reads after Exec. Controls are found by numeric id, so an id given in a constructor must
 * match the one used in DoDataExchange and in the enabling code. The exchange runs both ways,
 * filling controls from the members or saving them back. Choices that make other controls
 * pointless disable them. A function at the end wraps the received file dialog and translates
 * between its numbers and the transfer types.
 */
#include "labeleditor/ui/FrameDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace labeleditor::ui {

using framework::ui::DataExchange;
using framework::ui::Dialog;

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("About Quillet"));
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
  auto* text = new QLabel(QStringLiteral("Quillet Version 2.00\nLabel editor for Zenta scales"));
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  row->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  SetId(*buttons->button(QDialogButtonBox::Ok), 1);
  // The button box only emits accepted; this connection is what makes OK close the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(buttons);
}

CExportLabelsDlg::CExportLabelsDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Export Labels"));
  auto* text = new QLabel(QStringLiteral("Save all labels in file or selected label only?"));
  auto* allButton = new QPushButton(QStringLiteral("All Labels"));
  auto* oneButton = new QPushButton(QStringLiteral("Selected Label Only"));
  SetId(*allButton, 1061);
  SetId(*oneButton, 1062);
  allButton->setDefault(true);
  // Both buttons end with the same result, so the caller must read all to tell them apart: 1 for
  // every label, 0 for the selected one.
  connect(allButton, &QPushButton::clicked, this, [this] {
    all = 1;
    EndDialog(framework::ui::result::Ok);
  });
  connect(oneButton, &QPushButton::clicked, this, [this] {
    all = 0;
    EndDialog(framework::ui::result::Ok);
  });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(allButton);
  row->addWidget(oneButton);
  auto* top = new QVBoxLayout(this);
  top->addWidget(text);
  top->addLayout(row);
}

namespace {
struct Summary {
  int id;
  const char* label;
};
// Row i shows counts[i], so the order here must follow the order in which callers fill Counts.
// Moving a row alone would put a number beside the wrong label.
constexpr Summary kSummary[] = {
    {1042, "Store name/address:"}, {1043, "PLUs:"},           {1044, "Preset keys:"},
    {1045, "Extra messages:"},     {1046, "Label formats:"},  {1047, "Configuration:"},
    {1048, "Nutrition:"},          {1049, "Production data:"}, {1050, "Label print:"},
    {1051, "Label format numbers:"}, {1052, "Storage instructions:"},
};
}  // namespace

// Only 1 takes the singular: 0 gives "0 records", 1 gives "1 record".
QString CReceivedFileOptionsDlg::CountText(uint32_t n) {
  return (n == 1 ? QStringLiteral("%1 record") : QStringLiteral("%1 records")).arg(n);
}

CReceivedFileOptionsDlg::CReceivedFileOptionsDlg(const Counts& counts, int c, int r, QWidget* parent)
    : Dialog(parent), choice(c), replace(r) {
  setWindowTitle(QStringLiteral("Received File Options"));
  auto* question = new QLabel(QStringLiteral("What do you wish to do with the data received from the scale?"));
  auto* none = new QRadioButton(QStringLiteral("Do not load received data"));
  auto* fresh = new QRadioButton(QStringLiteral("Load into new database"));
  auto* current = new QRadioButton(QStringLiteral("Load into current database"));
  SetId(*none, 1123);
  SetId(*fresh, 1121);
  SetId(*current, 1122);
  auto* same = new QGroupBox(QStringLiteral("If same label or PLU, msg, etc. found:"));
  auto* keep = new QRadioButton(QStringLiteral("Use database label, PLU, etc."));
  auto* take = new QRadioButton(QStringLiteral("Use label, PLU, etc. from scale"));
  SetId(*same, 1126);
  SetId(*keep, 1124);
  SetId(*take, 1125);
  // Each radio group keeps to itself.
  auto* sameLayout = new QVBoxLayout(same);
  sameLayout->addWidget(keep);
  sameLayout->addWidget(take);
  // Qt makes radio buttons exclusive among those with the same parent. The load choices belong to
  // loadBox and the other two to the inner group, so picking "Use database label, PLU, etc." does
  // not clear the load choice.
  auto* loadBox = new QGroupBox;
  auto* loadLayout = new QVBoxLayout(loadBox);
  loadLayout->addWidget(none);
  loadLayout->addWidget(fresh);
  loadLayout->addWidget(current);
  loadLayout->addWidget(same);

  auto* summary = new QGroupBox(QStringLiteral("Summary of received data"));
  auto* grid = new QGridLayout(summary);
  for (size_t i = 0; i < std::size(kSummary); ++i) {
    auto* value = new QLabel(CountText(counts[i]));
    SetId(*value, kSummary[i].id);
    grid->addWidget(new QLabel(QString::fromLatin1(kSummary[i].label)), static_cast<int>(i), 0);
    grid->addWidget(value, static_cast<int>(i), 1, Qt::AlignRight);
  }

  for (auto* radio : {none, fresh, current})
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      // A change of choice toggles two buttons, one off and one on; reacting to the one going on
      // updates once per change.
      if (on) UpdateReplaceEnabled();
    });

  auto* columns = new QHBoxLayout;
  columns->addWidget(loadBox, 1);
  columns->addWidget(summary);
  auto* top = new QVBoxLayout(this);
  top->addWidget(question);
  top->addLayout(columns);
  top->addWidget(MakeOkCancel());
}

void CReceivedFileOptionsDlg::DoDataExchange(DataExchange& dx) {
  // The radio order gives the choice: 1123 is 0, 1121 is 1, 1122 is 2.
  dx.Radio({1123, 1121, 1122}, choice);
  // Here 0 keeps the database record and 1 takes the one from the scale.
  dx.Radio({1124, 1125}, replace);
}

void CReceivedFileOptionsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Sets the starting state, since the toggled signals report changes only. It follows the base
  // call so that it sees the radios as that call leaves them.
  UpdateReplaceEnabled();
}

// What to do with records already present matters only when loading into the current database, so
// the inner group and both its radios are enabled for that choice alone.
void CReceivedFileOptionsDlg::UpdateReplaceEnabled() {
  auto* current = ControlAs<QRadioButton>(1122);
  const bool on = current != nullptr && current->isChecked();
  for (int id : {1126, 1124, 1125})
    if (QWidget* w = Control(id)) w->setEnabled(on);
}

// Where "Delete All" is offered it starts ticked, so an OK without further input means delete all
// and leaves number at value.
CSpecifyNumberDlg::CSpecifyNumberDlg(Kind kind, int min, int max, int value, bool showDeleteAll,
                                     QWidget* parent)
    : Dialog(parent), number(value), deleteAll(showDeleteAll), min_(min), max_(max),
      showDeleteAll_(showDeleteAll) {
  const bool label = kind == LabelFormat;
  setWindowTitle(label ? QStringLiteral("Specify Label Format Number")
                       : QStringLiteral("Specify Field Title Number"));
  auto* all = new QCheckBox(QStringLiteral("Delete All"));
  SetId(*all, 1021);
  all->setVisible(showDeleteAll);
  auto* edit = new QLineEdit;
  SetId(*edit, 1014);
  // Five characters is the most that can be typed, so min and max should fit in that, a minus sign
  // included.
  edit->setMaxLength(5);
  auto* form = new QFormLayout;
  form->addRow(label ? QStringLiteral("Label Format No.:") : QStringLiteral("Field Title No.:"), edit);
  auto* range = new QLabel(QStringLiteral("(%1 to %2)").arg(min).arg(max));
  form->addRow(QString(), range);
  // Ticking the box greys the number out, and clearing it makes the number editable again.
  connect(all, &QCheckBox::toggled, edit, [edit](bool on) { edit->setEnabled(!on); });
  auto* top = new QVBoxLayout(this);
  top->addWidget(all);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CSpecifyNumberDlg::DoDataExchange(DataExchange& dx) {
  // Comes first because the number exchange below depends on deleteAll.
  dx.Check(1021, deleteAll);
  // A hidden box must not count as ticked, or the number would be skipped on saving.
  if (!showDeleteAll_) deleteAll = false;
  // A ticked "Delete All" leaves the number as it is.
  if (!dx.saving() || !deleteAll) dx.Int(1014, number, min_, max_);
}

void CSpecifyNumberDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Taken from the member, so a dialog that opens with the box ticked has the number greyed from
  // the start.
  if (QWidget* edit = Control(1014)) edit->setEnabled(!deleteAll);
}

// Shows the dialog with the preset selected and returns the user's choice, or nothing unless it
// ends with OK. The preset is not handed back on cancel, so the caller can tell a cancel from an
// unchanged OK.
std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts& c, ReceivedChoice preset,
                                                     QWidget* parent) {
  const CReceivedFileOptionsDlg::Counts counts = {
      c.store,         c.plus,       c.presetKeys,   c.extraMessages, c.labelFormats,       c.configuration,
      c.nutritionOrTitles, c.production, c.labelPrint, c.labelNumbers, c.storageInstructions};
  const int choice = preset.load == ReceivedLoad::DoNotLoad     ? CReceivedFileOptionsDlg::DoNotLoad
                     : preset.load == ReceivedLoad::NewDatabase ? CReceivedFileOptionsDlg::NewDatabase
                                                                : CReceivedFileOptionsDlg::CurrentDatabase;
  CReceivedFileOptionsDlg dlg(counts, choice, preset.useScaleRecords ? 1 : 0, parent);
  if (dlg.Exec() != framework::ui::result::Ok) return std::nullopt;
  ReceivedChoice out;
  // Values other than the first two count as CurrentDatabase, mirroring the mapping of the preset
  // above. A preset of NewDatabase left alone thus comes back as NewDatabase.
  out.load = dlg.choice == CReceivedFileOptionsDlg::DoNotLoad     ? ReceivedLoad::DoNotLoad
             : dlg.choice == CReceivedFileOptionsDlg::NewDatabase ? ReceivedLoad::NewDatabase
                                                                  : ReceivedLoad::CurrentDatabase;
  out.useScaleRecords = dlg.replace == 1;
  return out;
}

}  // namespace labeleditor::ui
