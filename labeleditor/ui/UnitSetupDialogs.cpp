/*
 * Builds the setup dialogs for unit properties, unit types and print IDs. Each of the three list
 * dialogs keeps a sorted vector of record pointers parallel to its lines, opens a definition
 * dialog on a new record or a copy, and hands the result to its model after Ok. Definition dialogs
 * write straight into the record they are given, so the copy is what makes Cancel harmless. Names
 * chosen in combo boxes and the codes travel separately, in the dialog's own members, and the
 * model receives them with the record. After a successful change Refill rebuilds both pointers and
 * lines, which must stay in step.
 */
#include "labeleditor/ui/UnitSetupDialogs.h"

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/WaitCursor.h"
#include "labeleditor/EditTexts.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/ui/PropValueDialogs.h"

namespace labeleditor::ui {

namespace fui = framework::ui;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

void Warn(uint32_t id, QWidget* parent) {
  fui::MessageBox::Show(Q(EditText(id)), fui::MessageBox::Ok, fui::MessageBox::Warning, parent);
}

QPushButton* Button(QWidget* parent, const QString& text, int id) {
  auto* b = new QPushButton(text, parent);
  fui::Dialog::SetId(*b, id);
  // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press a
  // list button instead of OK.
  b->setAutoDefault(false);
  return b;
}

// OK and Cancel with the list buttons below a list.
QVBoxLayout* ListButtons(fui::Dialog& d, std::initializer_list<std::pair<QString, int>> buttons) {
  auto* col = new QVBoxLayout;
  QDialogButtonBox* box = d.MakeOkCancel();
  box->setOrientation(Qt::Vertical);
  col->addWidget(box);
  for (const auto& [text, id] : buttons) col->addWidget(Button(&d, text, id));
  col->addStretch(1);
  return col;
}

// The list column of the three definition lists: OK, Cancel, Add, Edit and
// Delete beside the list, a double click on a line editing it.
void AddEditDeleteColumn(fui::Dialog& d, QBoxLayout* top, LineList& list, std::function<void()> add,
                         std::function<void()> edit, std::function<void()> del) {
  top->addLayout(ListButtons(d, {{fui::Dialog::tr("&Add"), 1000},
                                 {fui::Dialog::tr("&Edit"), 1001},
                                 {fui::Dialog::tr("&Delete"), 1002}}));
  QObject::connect(d.ControlAs<QPushButton>(1000), &QPushButton::clicked, &d, std::move(add));
  // The edit function serves both the button and the double click, so it is copied here and moved
  // only at its last use below.
  QObject::connect(d.ControlAs<QPushButton>(1001), &QPushButton::clicked, &d, edit);
  QObject::connect(d.ControlAs<QPushButton>(1002), &QPushButton::clicked, &d, std::move(del));
  QObject::connect(list.view(), &QListView::doubleClicked, &d, std::move(edit));
}

// Shows one line per record, the selected record's line chosen (the first
// when it is not there).
template <class Rec, class LineOf>
void FillLines(LineList& list, const std::vector<Rec*>& rows, const Rec* select, LineOf lineOf) {
  std::vector<std::string> lines;
  int row = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(lineOf(*rows[i]));
    // Records are matched by address, not by content. A null select matches no line, so row stays
    // 0.
    if (rows[i] == select) row = static_cast<int>(i);
  }
  list.SetLines(lines, row);
}
}  // namespace

// ---------------------------------------------------------------- LineList

LineList::LineList(QWidget* parent, int id, bool several) {
  // Qt's parent ownership holds these objects: the view belongs to the parent widget and the model
  // to the view.
  view_ = new QListView(parent);
  fui::Dialog::SetId(*view_, id);
  model_ = new QStringListModel(view_);
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  view_->setMinimumSize(220, 150);
}

void LineList::SetLines(const std::vector<std::string>& lines, int select) {
  QStringList l;
  for (const auto& s : lines) l << Q(s);
  model_->setStringList(l);
  // An empty list is skipped because its upper bound would be -1, below the lower bound 0, which
  // std::clamp does not allow. Otherwise a row out of range moves to the nearest end: with three
  // lines, 7 becomes 2 and -1 becomes 0.
  if (!l.isEmpty()) view_->setCurrentIndex(model_->index(std::clamp(select, 0, static_cast<int>(l.size()) - 1)));
}

// Gives the row that has the keyboard position, selected or not, and -1 when there is none.
// Callers must check for -1 before they use the row as an index.
int LineList::Current() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() && view_->selectionModel()->isSelected(i) ? i.row() : (i.isValid() ? i.row() : -1);
}

std::vector<int> LineList::Selected() const {
  std::vector<int> out;
  for (const auto& i : view_->selectionModel()->selectedRows()) out.push_back(i.row());
  // Qt does not promise the order of selected rows, so they are sorted to follow the list from top
  // to bottom. Rows picked as 4, 1, 3 come back as 1, 3, 4.
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------- Unit Property Definition

CUnitPropertyDefDlg::CUnitPropertyDefDlg(CLabProp& prop, const MemoryLayout& layout, QWidget* parent)
    : Dialog(parent), prop_(prop), layout_(layout), model_(prop) {
  setWindowTitle(tr("Unit Property Definition"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* name = new QLineEdit(this);
  SetId(*name, 1004);
  name->setMinimumWidth(220);
  form->addRow(tr("Name"), name);
  auto* type = new QComboBox(this);
  SetId(*type, 1008);
  // The items are added in code order, so the combo box index is the property code itself; the
  // handler of this box relies on that when it passes the index to ChangeType.
  for (int i = 0; i < labelmodel::kPropertyCodeCount; ++i) type->addItem(Q(PropertyTypeName(static_cast<uint16_t>(i))));
  form->addRow(tr("Property Type"), type);
  auto* bcd = new QCheckBox(tr("BCD format?"), this);
  SetId(*bcd, 1067);
  form->addRow(QString(), bcd);
  for (auto [text, id] : {std::pair{"Maximum", 1049}, {"Minimum", 1050}, {"Default Value", 1048}}) {
    auto* e = new QLineEdit(this);
    SetId(*e, id);
    form->addRow(tr(text), e);
  }
  top->addLayout(form);
  auto* group = new QGroupBox(tr("Property Values (Leave blank if any value can be set)"), this);
  auto* gl = new QHBoxLayout(group);
  // The view is created inside the group box, but its id is still looked up through the dialog
  // like those of the other controls.
  values_.reset(new LineList(group, 1003));
  values_->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  values_->view()->setMinimumWidth(300);
  gl->addWidget(values_->view(), 1);
  auto* vb = new QVBoxLayout;
  vb->addWidget(Button(group, tr("&Add"), 1000));
  vb->addWidget(Button(group, tr("&Edit"), 1001));
  vb->addWidget(Button(group, tr("&Delete"), 1002));
  vb->addWidget(Button(group, tr("&Set Default"), 1017));
  vb->addWidget(Button(group, tr("&Load from File"), 1020));
  vb->addStretch(1);
  gl->addLayout(vb);
  top->addWidget(group);
  top->addWidget(new QLabel(tr("*: Default value"), this));
  top->addWidget(MakeOkCancel());
  connect(ControlAs<QPushButton>(1000), &QPushButton::clicked, this, [this] { OnAddValue(); });
  connect(ControlAs<QPushButton>(1001), &QPushButton::clicked, this, [this] { OnEditValue(); });
  connect(ControlAs<QPushButton>(1002), &QPushButton::clicked, this, [this] { OnDeleteValue(); });
  connect(ControlAs<QPushButton>(1017), &QPushButton::clicked, this, [this] { OnSetDefault(); });
  connect(ControlAs<QPushButton>(1020), &QPushButton::clicked, this, [this] { OnLoadFromFile(); });
  connect(values_->view(), &QListView::doubleClicked, this, [this] { OnEditValue(); });
  // The activated signal comes only from a choice by the user, so setting the box from code does
  // not change the property's type. The values may differ after ChangeType, hence the refill with
  // no preferred line.
  connect(type, &QComboBox::activated, this, [this](int i) {
    model_.ChangeType(static_cast<uint16_t>(i));
    Refill(std::nullopt);
  });
}

void CUnitPropertyDefDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  Refill(std::nullopt);
}

void CUnitPropertyDefDlg::DoDataExchange(fui::DataExchange& dx) {
  dx.Text(1004, prop_.m_Name);
  // The fields are 16 bits wide while the exchange works on int, so the numbers pass through
  // locals. They are written back only when saving and only if no field so far has failed, which
  // keeps a rejected entry out of the three fields.
  int def = prop_.m_Default, mn = prop_.m_Min, mx = prop_.m_Max;
  dx.Int(1048, def, 0, 255);
  dx.Int(1050, mn, 0, 32767);
  dx.Int(1049, mx, 0, 32767);
  if (dx.saving() && !dx.failed()) {
    prop_.m_Default = static_cast<uint16_t>(def);
    prop_.m_Min = static_cast<uint16_t>(mn);
    prop_.m_Max = static_cast<uint16_t>(mx);
  }
  // Type and BCD state go into the dialog's members, not into prop_. The caller fills them before
  // Exec and passes them to the model afterwards.
  dx.ComboText(1008, m_TypeName);
  dx.Check(1067, m_Bcd);
}

// Rebuilds the lines and rowNumbers_, which translates a row back to its value number. This
// depends on Lines() giving the same order as SortedValues(). With the values 0, 3 and 7 and
// select 3, row becomes 1; with no select, or a number that is not present, the first line is
// chosen.
void CUnitPropertyDefDlg::Refill(std::optional<uint16_t> select) {
  const auto sorted = model_.SortedValues();
  rowNumbers_.clear();
  int row = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    rowNumbers_.push_back(sorted[i]->m_Value);
    if (select && sorted[i]->m_Value == *select) row = static_cast<int>(i);
  }
  values_->SetLines(model_.Lines(), row);
  UpdateEnables();
}

void CUnitPropertyDefDlg::UpdateEnables() {
  // A property has either a list of values or a free range. Once values exist, the default is
  // picked with Set Default and the boxes for default, maximum and minimum are disabled; without
  // values it is the other way round.
  const bool has = model_.HasValues();
  Control(1017)->setEnabled(has);
  for (int id : {1048, 1049, 1050}) Control(id)->setEnabled(!has);
  Control(1020)->setEnabled(model_.CanLoadFromFile());
}

// Adds a value, or edits the current one when edit is true. The value dialog works on a clone or a
// new value, so the stored one stays as it was after Cancel. StoreValue gets the old number as
// well, because the user may have changed it, and the list is refilled only if it accepts the
// value.
void CUnitPropertyDefDlg::EditValue(bool edit) {
  const int row = values_->Current();
  const CPropValue* old = edit && row >= 0 ? prop_.m_Values.Lookup(rowNumbers_[static_cast<size_t>(row)]) : nullptr;
  if (edit && !old) return;
  std::unique_ptr<CPropValue> v = edit ? old->Clone() : prop_.CreateValue();
  if (!labelmodel::ui::EditPropValue(*v, this)) return;
  // The number is taken now because v is moved into StoreValue, and Refill needs it to find the
  // line again.
  const uint16_t number = v->m_Value;
  if (model_.StoreValue(edit ? std::optional<uint16_t>(old->m_Value) : std::nullopt, std::move(v))) Refill(number);
}

void CUnitPropertyDefDlg::OnDeleteValue() {
  const int row = values_->Current();
  // The row must exist in rowNumbers_ too; an empty list gives -1 and ends here.
  if (row < 0 || static_cast<size_t>(row) >= rowNumbers_.size()) return;
  model_.DeleteValue(rowNumbers_[static_cast<size_t>(row)]);
  Refill(std::nullopt);
}

void CUnitPropertyDefDlg::OnSetDefault() {
  const int row = values_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rowNumbers_.size()) return;
  const uint16_t n = rowNumbers_[static_cast<size_t>(row)];
  model_.SetDefault(n);
  Refill(n);
  // A saving exchange takes m_Default from this box, so the box has to show the new number or its
  // old text would replace it.
  ControlAs<QLineEdit>(1048)->setText(QString::number(n));
}

void CUnitPropertyDefDlg::OnLoadFromFile() {
  // Image properties load logos and start with binary files; the other types load texts and have a
  // text filter in front.
  const bool logos = prop_.m_PropCode == labelmodel::kPropImageId;
  fui::FileDialog::Request req;
  req.mode = fui::FileDialog::Open;
  if (logos) {
    req.defaultExt = "bin";
    req.fileName = "*.bin";
    req.filter = "EPROM Files (*.bin)|*.bin|Intel HEX Files (*.hex) |*.hex|All Files (*.*)|*.*||";
  } else {
    // The index of the chosen filter is passed to the loader, so the order of these entries
    // matters as much as their patterns. Text files come first here, which shifts the others by
    // one against the logo list.
    req.defaultExt = "txt";
    req.fileName = "*.txt";
    req.filter =
        "Text Files (*.txt)|*.txt|EPROM Files (*.bin)|*.bin|Intel HEX Files (*.hex) |*.hex|All Files (*.*)|*.*||";
  }
  fui::FileDialog dlg(req);
  if (!dlg.Exec(this)) return;
  LoadResult r;
  {
    // The inner block ends the wait cursor before message boxes appear.
    fui::WaitCursor wait;
    r = logos ? LoadLogos(dlg.fsPath(), dlg.filterIndex(), layout_, prop_)
              : LoadTexts(dlg.fsPath(), dlg.filterIndex(), layout_, prop_);
  }
  // Warnings are shown whether or not the load succeeded, and before the failure message. The list
  // is refilled in both cases, while the default box goes to 0 only on success.
  for (uint32_t w : r.warnings) Warn(w, this);
  if (!r.ok) Warn(r.messageId, this);
  if (r.ok) ControlAs<QLineEdit>(1048)->setText("0");
  Refill(std::nullopt);
}

// ---------------------------------------------------------------- Unit Properties

CUnitPropertiesDlg::CUnitPropertiesDlg(PropMap& props, const UnitMap& units, const MemoryLayout& layout,
                                       QWidget* parent)
    : Dialog(parent), props_(props), model_(props, units), layout_(layout) {
  setWindowTitle(tr("Unit Properties"));
  auto* top = new QHBoxLayout(this);
  list_.reset(new LineList(this, 1003));
  top->addWidget(list_->view(), 1);
  AddEditDeleteColumn(*this, top, *list_, [this] { OnAdd(); }, [this] { OnEdit(); },
                      [this] { OnDelete(); });
}

void CUnitPropertiesDlg::Refill(const CLabProp* select) {
  // rows_ points at records owned elsewhere, so it has to be fetched again after each change,
  // above all after a deletion.
  rows_ = model_.Sorted();
  FillLines(*list_, rows_, select, [](const CLabProp& p) { return p.m_Name; });
}

void CUnitPropertiesDlg::OnAdd() {
  auto p = std::make_unique<CLabProp>();
  CUnitPropertyDefDlg d(*p, layout_, this);
  // A new property starts with type code 0. The BCD flag comes from the fresh record, so the check
  // box agrees with it.
  d.m_TypeName = PropertyTypeName(0);
  d.m_Bcd = p->m_BcdFlag != 0;
  if (d.Exec() != fui::result::Ok) return;
  // The model takes over the record and returns a pointer to it, which selects the new line. A
  // null result leaves the list as it was.
  if (CLabProp* added = model_.Add(std::move(p), d.m_TypeName, d.m_Bcd)) Refill(added);
}

void CUnitPropertiesDlg::OnEdit() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  CLabProp& target = *rows_[static_cast<size_t>(row)];
  CLabProp copy;
  // The dialog and its model change the property they are given at once, values included, so they
  // get a copy; target changes only through ApplyEdit.
  copy.Copy(target);
  CUnitPropertyDefDlg d(copy, layout_, this);
  d.m_TypeName = PropertyTypeName(target.m_PropCode);
  d.m_Bcd = target.m_BcdFlag != 0;
  if (d.Exec() != fui::result::Ok) return;
  if (model_.ApplyEdit(target, copy, d.m_TypeName, d.m_Bcd)) Refill(&target);
}

void CUnitPropertiesDlg::OnDelete() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  uint32_t msg = 0;
  // On refusal the model may leave msg at 0, and then nothing is shown. The list is refilled only
  // when the record is really gone.
  if (!model_.Delete(rows_[static_cast<size_t>(row)]->m_PropID, msg)) {
    if (msg) Warn(msg, this);
    return;
  }
  Refill(nullptr);
}

// ---------------------------------------------------------------- Unit Type Definition

CUnitTypeDefDlg::CUnitTypeDefDlg(CItemType& type, const PropMap& props, const labelmodel::CGenSetup& gen,
                                 int oldCode, QWidget* parent)
    : Dialog(parent), type_(type), model_(type, props, gen), oldCode_(oldCode) {
  setWindowTitle(tr("Unit Type Definition"));
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* form = new QFormLayout;
  auto* name = new QLineEdit(this);
  SetId(*name, 1004);
  name->setMinimumWidth(200);
  form->addRow(tr("Name"), name);
  auto* kind = new QComboBox(this);
  SetId(*kind, 1008);
  for (const char* k : kUnitKindNames) kind->addItem(k);
  form->addRow(tr("Type"), kind);
  auto* code = new QLineEdit(this);
  SetId(*code, 1016);
  form->addRow(tr("Default Code"), code);
  head->addLayout(form, 1);
  auto* codes = new QGroupBox(tr("Unit type codes"), this);
  auto* cl = new QHBoxLayout(codes);
  codes_.reset(new LineList(codes, 1068));
  codes_->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  codes_->view()->setMinimumSize(260, 90);
  cl->addWidget(codes_->view(), 1);
  auto* cb = new QVBoxLayout;
  cb->addWidget(Button(codes, tr("Add"), 102));
  cb->addWidget(Button(codes, tr("Edit"), 103));
  cb->addWidget(Button(codes, tr("Delete"), 104));
  cb->addStretch(1);
  cl->addLayout(cb);
  head->addWidget(codes, 1);
  top->addLayout(head);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(tr("Properties used (The order must match the comms data packet format)"), this), 0, 0);
  lists->addWidget(new QLabel(tr("Available Properties"), this), 0, 2);
  // Both lists allow several lines at once, so properties can be moved in groups; the other lists
  // of these dialogs take one line.
  used_.reset(new LineList(this, 1012, true));
  available_.reset(new LineList(this, 1015, true));
  lists->addWidget(used_->view(), 1, 0);
  auto* mid = new QVBoxLayout;
  mid->addStretch(1);
  mid->addWidget(Button(this, tr("<< &Add"), 1000));
  mid->addWidget(Button(this, tr("&Delete >>"), 1002));
  mid->addStretch(1);
  lists->addLayout(mid, 1, 1);
  lists->addWidget(available_->view(), 1, 2);
  top->addLayout(lists);
  top->addWidget(MakeOkCancel());
  connect(ControlAs<QPushButton>(1000), &QPushButton::clicked, this, [this] { OnAddProperties(); });
  connect(ControlAs<QPushButton>(1002), &QPushButton::clicked, this, [this] { OnRemoveProperties(); });
  connect(ControlAs<QPushButton>(102), &QPushButton::clicked, this, [this] { EditCode(false); });
  connect(ControlAs<QPushButton>(103), &QPushButton::clicked, this, [this] { EditCode(true); });
  connect(ControlAs<QPushButton>(104), &QPushButton::clicked, this, [this] {
    const int row = codes_->Current();
    if (row < 0 || static_cast<size_t>(row) >= codeNumbers_.size()) return;
    // The code is removed from type_ at once, without waiting for OK, and the list is then rebuilt
    // so that codeNumbers_ matches it again.
    type_.m_Special.RemoveKey(codeNumbers_[static_cast<size_t>(row)]);
    FillCodes();
  });
  connect(codes_->view(), &QListView::doubleClicked, this, [this] { EditCode(true); });
}

void CUnitTypeDefDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  FillProperties(true);
  FillCodes();
}

void CUnitTypeDefDlg::DoDataExchange(fui::DataExchange& dx) {
  dx.Text(1004, type_.m_Name);
  dx.Int(1016, m_Code, 0, 255);
  dx.ComboText(1008, m_KindName);
}

// Refills both property lists with their parallel id vectors, which turn selected rows back into
// property ids. The used properties keep the order the model gives, since that order has a meaning
// for the data packet and must not be sorted here. warnFull asks for a message when nothing more
// can be added; removing properties passes false, as it needs no such warning.
void CUnitTypeDefDlg::FillProperties(bool warnFull) {
  std::vector<std::string> u, a;
  usedIds_.clear();
  availableIds_.clear();
  for (const CLabProp* p : model_.Used()) u.push_back(p->m_Name), usedIds_.push_back(p->m_PropID);
  for (const CLabProp* p : model_.Available()) a.push_back(p->m_Name), availableIds_.push_back(p->m_PropID);
  used_->SetLines(u, 0);
  available_->SetLines(a, 0);
  // SetLines makes the first line current, which also selects it. Clearing the selection keeps Add
  // and Delete from moving a property that nobody picked.
  used_->view()->clearSelection();
  available_->view()->clearSelection();
  const bool can = model_.CanAdd();
  Control(1000)->setEnabled(can);
  if (!can && warnFull) Warn(kMsgMaxProperties, this);
}

void CUnitTypeDefDlg::OnAddProperties() {
  std::vector<uint16_t> ids;
  // Selected() is in ascending order, so properties reach the model in the order they are listed,
  // not in the order they were clicked.
  for (int r : available_->Selected()) ids.push_back(availableIds_[static_cast<size_t>(r)]);
  model_.AddProperties(ids);
  FillProperties(true);
}

void CUnitTypeDefDlg::OnRemoveProperties() {
  std::vector<uint16_t> ids;
  for (int r : used_->Selected()) ids.push_back(usedIds_[static_cast<size_t>(r)]);
  model_.RemoveProperties(ids);
  FillProperties(false);
}

void CUnitTypeDefDlg::FillCodes() {
  std::vector<CPropValue*> v;
  type_.m_Special.ForEach([&](uint16_t, CPropValue& c) { v.push_back(&c); });
  // The codes are sorted by number for display, and codeNumbers_ is filled in the same loop as the
  // lines, so index i means the same code in both.
  std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->m_Value < b->m_Value; });
  std::vector<std::string> lines;
  codeNumbers_.clear();
  for (auto* c : v) lines.push_back(c->GetListText(0)), codeNumbers_.push_back(c->m_Value);
  codes_->SetLines(lines, 0);
}

// Adds a unit type code or edits the current one, again on a clone. Edit without a valid row does
// nothing. A code whose meaning is left empty is dropped just as on Cancel.
void CUnitTypeDefDlg::EditCode(bool edit) {
  const int row = codes_->Current();
  const CPropValue* old =
      edit && row >= 0 && static_cast<size_t>(row) < codeNumbers_.size()
          ? type_.m_Special.Lookup(codeNumbers_[static_cast<size_t>(row)])
          : nullptr;
  if (edit && !old) return;
  auto v = edit ? old->Clone() : std::make_unique<CPropValue>();
  if (!labelmodel::ui::EditPropValue(*v, this) || v->m_Meaning.empty()) return;
  // The map is keyed by the code number, so a changed number needs the old entry removed first.
  // Changing 5 to 9 removes key 5 and stores under 9; otherwise both would remain. After the
  // removal old must not be used again.
  if (old && old->m_Value != v->m_Value) type_.m_Special.RemoveKey(old->m_Value);
  // Read before the call, because v is moved in the same argument list and the order of evaluation
  // is not fixed.
  const uint16_t n = v->m_Value;
  type_.m_Special.SetAt(n, std::move(v));
  FillCodes();
}

void CUnitTypeDefDlg::OnOK() {
  // A failed exchange keeps the dialog open. The model's check comes after it because it needs the
  // code just read from the box.
  if (!UpdateData(true)) return;
  const uint32_t msg = model_.CheckOk(static_cast<uint16_t>(m_Code), oldCode_);
  if (msg) {
    Warn(msg, this);
    // For this message the code goes back to oldCode_, in the member and in the box, so that the
    // next OK starts from the old number. Other messages leave the entry for the user to correct.
    if (msg == kMsgCodeStillUsed) {
      m_Code = oldCode_;
      ControlAs<QLineEdit>(1016)->setText(QString::number(oldCode_));
    }
    return;
  }
  EndDialog(fui::result::Ok);
}

// ---------------------------------------------------------------- Unit Types

CUnitTypesDlg::CUnitTypesDlg(UnitMap& units, const PropMap& props, const PidMap& pids,
                             const labelmodel::CGenSetup& gen, QWidget* parent)
    : Dialog(parent), model_(units, pids), props_(props), gen_(gen) {
  setWindowTitle(tr("Unit Types"));
  auto* top = new QHBoxLayout(this);
  list_.reset(new LineList(this, 1003));
  top->addWidget(list_->view(), 1);
  AddEditDeleteColumn(*this, top, *list_, [this] { OnAdd(); }, [this] { OnEdit(); },
                      [this] { OnDelete(); });
}

void CUnitTypesDlg::Refill(const CItemType* select) {
  rows_ = model_.Sorted();
  FillLines(*list_, rows_, select, [](const CItemType& t) { return t.m_Name; });
}

void CUnitTypesDlg::OnAdd() {
  auto t = std::make_unique<CItemType>();
  // The old code -1 lies outside the 0 to 255 that the code box is set up for, so it can stand for
  // having no code to keep.
  CUnitTypeDefDlg d(*t, props_, gen_, -1, this);
  d.m_KindName = kUnitKindNames[13];
  if (d.Exec() != fui::result::Ok) return;
  if (CItemType* added = model_.Add(std::move(t), d.m_KindName, static_cast<uint16_t>(d.m_Code))) Refill(added);
}

void CUnitTypesDlg::OnEdit() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  CItemType& sel = *rows_[static_cast<size_t>(row)];
  CItemType copy;
  copy.Copy(sel);
  // The property list is assigned explicitly, so the copy starts with the same used properties
  // whatever Copy itself carries over.
  copy.m_PropIDs = sel.m_PropIDs;
  // The present code is passed as the old code only if a print ID uses it; otherwise -1 is passed.
  CUnitTypeDefDlg d(copy, props_, gen_, model_.IsCodeUsedByPrintId(sel.m_Code) ? sel.m_Code : -1, this);
  d.m_Code = sel.m_Code;
  // Entry 13 is the fallback for a kind beyond the table, so a stored 20 shows entry 13 and does
  // not read past the names.
  d.m_KindName = sel.m_Kind < 14 ? kUnitKindNames[sel.m_Kind] : kUnitKindNames[13];
  if (d.Exec() != fui::result::Ok) return;
  // ApplyEdit returns the record to select, and that pointer is used instead of sel; null means
  // the list stays unchanged.
  if (CItemType* t = model_.ApplyEdit(sel, copy, d.m_KindName, static_cast<uint16_t>(d.m_Code))) Refill(t);
}

void CUnitTypesDlg::OnDelete() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  uint32_t msg = 0;
  if (!model_.Delete(rows_[static_cast<size_t>(row)]->m_Code, msg)) {
    if (msg) Warn(msg, this);
    return;
  }
  Refill(nullptr);
}

// ---------------------------------------------------------------- Print ID Definition

CPrintIdDefDlg::CPrintIdDefDlg(CPrintID& pid, const UnitMap& units, QWidget* parent)
    : Dialog(parent), pid_(pid), units_(units) {
  setWindowTitle(tr("Print ID Definition"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    SetId(*e, id);
    e->setMinimumWidth(200);
    return e;
  };
  form->addRow(tr("Name"), edit(1004));
  form->addRow(tr("Short Name\n(for display)"), edit(1005));
  form->addRow(tr("Code"), edit(1016));
  auto* meaning = new QComboBox(this);
  SetId(*meaning, 1009);
  // The index of a line is the number kept in m_Special, so the order of the names must not
  // change.
  for (const char* m : kSpecialMeaningNames) meaning->addItem(m);
  form->addRow(tr("Special Meaning"), meaning);
  auto* unit = new QComboBox(this);
  SetId(*unit, 1008);
  form->addRow(tr("Unit Type"), unit);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CPrintIdDefDlg::OnInitDialog() {
  auto* unit = ControlAs<QComboBox>(1008);
  // The unit names go in before the base class runs, because an exchange can choose m_UnitName by
  // its text only if that line already exists.
  units_.ForEach([&](uint16_t, const CItemType& t) { unit->addItem(Q(t.m_Name)); });
  Dialog::OnInitDialog();
  // If no line is chosen after that, the first unit type is taken, provided there is one.
  if (unit->currentIndex() < 0 && unit->count() > 0) unit->setCurrentIndex(0);
}

void CPrintIdDefDlg::DoDataExchange(fui::DataExchange& dx) {
  dx.Text(1004, pid_.m_Name);
  dx.Text(1005, pid_.m_ShortName);
  int meaning = pid_.m_Special;
  dx.ComboIndex(1009, meaning);
  // A combo box without a choice has index -1, which would turn into 65535 in the 16-bit field; it
  // is stored as 0 instead.
  if (dx.saving()) pid_.m_Special = static_cast<uint16_t>(std::max(0, meaning));
  dx.Int(1016, m_Code, 0, 255);
  dx.ComboText(1008, m_UnitName);
}

// ---------------------------------------------------------------- Print IDs

CPrintIdsDlg::CPrintIdsDlg(PidMap& pids, const UnitMap& units, QWidget* parent)
    : Dialog(parent), model_(pids, units), units_(units) {
  setWindowTitle(tr("Print IDs"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* caption = new QLabel(tr("Code  Name"), this);
  // The caption and the list share a fixed-width font so that their columns line up.
  caption->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  left->addWidget(caption);
  list_.reset(new LineList(this, 1003));
  list_->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->view()->setMinimumWidth(260);
  left->addWidget(list_->view(), 1);
  top->addLayout(left, 1);
  AddEditDeleteColumn(*this, top, *list_, [this] { OnAdd(); }, [this] { OnEdit(); },
                      [this] { OnDelete(); });
}

void CPrintIdsDlg::Refill(const CPrintID* select) {
  rows_ = model_.Sorted();
  FillLines(*list_, rows_, select, [](const CPrintID& p) { return PrintIdLine(p); });
}

void CPrintIdsDlg::OnAdd() {
  // A print ID refers to a unit type, so none can be added while there are no unit types.
  if (units_.empty()) return;
  auto p = std::make_unique<CPrintID>();
  CPrintIdDefDlg d(*p, units_, this);
  if (d.Exec() != fui::result::Ok) return;
  if (CPrintID* added = model_.Add(std::move(p), d.m_UnitName, static_cast<uint16_t>(d.m_Code))) Refill(added);
}

void CPrintIdsDlg::OnEdit() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  CPrintID& sel = *rows_[static_cast<size_t>(row)];
  CPrintID copy = sel;
  CPrintIdDefDlg d(copy, units_, this);
  d.m_Code = sel.m_Code;
  // The record holds the unit type as a number, but the dialog chooses it by name, so it is
  // translated here and the name is handed to ApplyEdit afterwards.
  d.m_UnitName = model_.UnitTypeName(sel.m_UnitType);
  if (d.Exec() != fui::result::Ok) return;
  if (CPrintID* p = model_.ApplyEdit(sel, copy, d.m_UnitName, static_cast<uint16_t>(d.m_Code))) Refill(p);
}

void CPrintIdsDlg::OnDelete() {
  const int row = list_->Current();
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  model_.Delete(rows_[static_cast<size_t>(row)]->m_Code);
  // The deleted record's pointer is still in rows_ until this call replaces the vector.
  Refill(nullptr);
}

}  // namespace labeleditor::ui
