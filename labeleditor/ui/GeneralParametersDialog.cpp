/*
 * Shows the general scale setup in controls and writes the user's entries into the CGenSetup
 * passed by reference. The constructor builds the controls and DoDataExchange moves values both
 * ways between them and gen_, while the three hexadecimal fields take their own route through
 * HexValue and CheckHex. Hex values and the display font enter gen_ as soon as they are accepted,
 * before OK, so gen_ may already differ when the user cancels. closing_ and checking_ keep the
 * focus-out check in eventFilter quiet while the dialog closes or a warning is up.
 */
#include "labeleditor/ui/GeneralParametersDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "framework/ui/MessageBox.h"
#include "labeleditor/EditTexts.h"
#include "labeleditor/LabelDialogModels.h"

namespace labeleditor::ui {

namespace fui = framework::ui;
using labelmodel::CGenSetup;
using labelmodel::LogFont;

namespace {
// One chooser shared by the dialogs of this class. It starts empty, which makes OnDisplayFont fall
// back to QFontDialog.
CGeneralParametersDlg::FontChooser& Chooser() {
  static CGeneralParametersDlg::FontChooser fn;
  return fn;
}
}  // namespace

// The sign of the stored height is dropped, so -16 and 16 both give 16 pixels. A height of 0 or a
// weight of 0 leaves Qt's default in place, and other weights are held to 100..900, so 1000
// becomes 900.
QFont FontFromLogFont(const LogFont& lf) {
  QFont f(QString::fromLatin1(lf.FaceName().c_str()));
  if (lf.Height() != 0) f.setPixelSize(std::abs(lf.Height()));
  if (lf.Weight() > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.Weight(), 100, 900)));
  f.setItalic(lf.Italic() != 0);
  f.setUnderline(lf.Underline() != 0);
  f.setStrikeOut(lf.StrikeOut() != 0);
  return f;
}

// Starts from keep so that bytes with no counterpart in QFont survive the round trip.
LogFont LogFontFromFont(const QFont& font, const LogFont& keep) {
  LogFont lf = keep;
  int px = font.pixelSize();
  // pixelSize() is -1 for a font sized in points, so the size is converted at 96 dots per inch: 9
  // pt gives 9 * 96 / 72 = 12 pixels, stored as -12.
  if (px <= 0) px = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
  lf.SetHeight(-px);  // a character height, as the stored form gives it
  lf.SetWidth(0);
  lf.SetWeight(static_cast<int32_t>(font.weight()));
  lf.SetItalic(font.italic() ? 1 : 0);
  lf.SetUnderline(font.underline() ? 1 : 0);
  lf.SetStrikeOut(font.strikeOut() ? 1 : 0);
  lf.SetFaceName(font.family().toLatin1().toStdString());
  return lf;
}

void CGeneralParametersDlg::SetFontChooser(FontChooser fn) { Chooser() = std::move(fn); }

CGeneralParametersDlg::CGeneralParametersDlg(CGenSetup& gen, QWidget* parent) : Dialog(parent), gen_(gen) {
  setWindowTitle(tr("General Parameters"));
  auto* top = new QVBoxLayout(this);
  auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    SetId(*e, id);
    e->setMinimumWidth(90);
    return e;
  };
  auto combo = [this](int id) {
    auto* c = new QComboBox(this);
    SetId(*c, id);
    return c;
  };
  auto check = [this](int id, const QString& text) {
    auto* c = new QCheckBox(text, this);
    SetId(*c, id);
    return c;
  };
  auto* grid = new QGridLayout;
  // Places a caption and its control side by side, so logical column 1 takes grid columns 2 and 3.
  auto row = [&](int r, int col, const QString& caption, QWidget* w) {
    grid->addWidget(new QLabel(caption, this), r, col * 2);
    grid->addWidget(w, r, col * 2 + 1);
  };
  row(0, 0, tr("Min Label No."), edit(1016));
  row(1, 0, tr("Max Num. Labels"), edit(1012));
  QComboBox* font = combo(1004);
  // The list index is stored as m_CharSetIndex without a mapping, so the order of these items is
  // part of the saved data.
  for (uint16_t i = 0; i < 15; ++i) font->addItem(CGenSetup::CharSetName(i));
  row(2, 0, tr("Scale Font"), font);
  QComboBox* model = combo(1005);
  for (const auto& m : kScaleModels) model->addItem(m.text);
  row(3, 0, tr("Scale Model"), model);
  QComboBox* type = combo(1003);
  // Item i stands for scale type 100 + i; DoDataExchange relies on the same offset and the same
  // ten entries.
  for (uint16_t i = 0; i < 10; ++i) type->addItem(CGenSetup::ScaleTypeName(static_cast<uint16_t>(100 + i)));
  row(4, 0, tr("Scale Type"), type);
  row(0, 1, tr("Max. label width (mm)"), edit(1013));
  row(1, 1, tr("Max. label height (mm)"), edit(1014));
  row(2, 1, tr("Default label width (mm)"), edit(1037));
  row(3, 1, tr("Default label height (mm)"), edit(1036));
  row(4, 1, tr("Max. Logo Memory Area*"), edit(1035));
  top->addLayout(grid);
  auto* checks = new QGroupBox(this);
  auto* cl = new QVBoxLayout(checks);
  // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
  cl->addWidget(check(1025, tr("Scale supports LABEL DATA && LABEL DATA #2? (USA Zenta)")));
  cl->addWidget(check(1026, tr("Scale supports storage instructions? (Sweden Zenta)")));
  cl->addWidget(check(1027, tr("Automatically load database at startup")));
  cl->addWidget(check(1029, tr("Scale supports 2-color printer?")));
  cl->addWidget(check(1030, tr("Scale uses 12 dot/mm print head (Dunmere only)")));
  top->addWidget(checks);
  auto* fontButton = new QPushButton(tr("Display Font..."), this);
  SetId(*fontButton, 102);
  // Keeps Enter from opening the font dialog when this button has the focus.
  fontButton->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(fontButton);
  bottom->addStretch(1);
  bottom->addWidget(MakeOkCancel());
  top->addLayout(bottom);

  // Kept in the setup but not shown: exchanged and checked all the same.
  auto* hidden = new QWidget(this);
  auto* hl = new QHBoxLayout(hidden);
  // The helpers create controls as children of the dialog; moving them under the hidden container
  // lets one hide() cover them while the exchange still reaches them by id.
  QComboBox* logo = combo(1008);
  logo->setParent(hidden);
  logo->addItems({tr("Row Scan"), tr("Column Scan")});
  hl->addWidget(logo);
  for (int id : {1000, 1001, 1002, 1015, 1018, 1039, 1040, 1042, 1041, 1043}) {
    QLineEdit* e = edit(id);
    e->setParent(hidden);
    hl->addWidget(e);
  }
  QCheckBox* reverse = check(1038, tr("Reverse Feed Printer?"));
  reverse->setParent(hidden);
  hl->addWidget(reverse);
  hidden->hide();
  top->addWidget(hidden);

  connect(fontButton, &QPushButton::clicked, this, [this] { OnDisplayFont(); });
  // Connected after the lists are filled and the hex fields exist: adding the first item already
  // changes the current index, and UpdateHexEnables would then look for fields not yet made.
  connect(model, &QComboBox::currentIndexChanged, this, [this] { UpdateHexEnables(); });
  for (int id : kHexIds) Control(id)->installEventFilter(this);
}

uint32_t* CGeneralParametersDlg::HexValue(int i) {
  switch (i) {
    case 0: return &gen_.m_LogoAreaOffset;
    case 1: return &gen_.m_LogoAreaSize;
    default: return &gen_.m_TextAreaOffset;
  }
}

// The hex fields are not part of DoDataExchange, so their text is set here, in upper case without
// a prefix: 255 shows as FF.
void CGeneralParametersDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int i = 0; i < 3; ++i)
    ControlAs<QLineEdit>(kHexIds[i])->setText(QString::number(*HexValue(i), 16).toUpper());
  UpdateHexEnables();
}

// The hex fields are open just for the second entry of the model list; with nothing chosen the
// index is -1 and they are disabled.
void CGeneralParametersDlg::UpdateHexEnables() {
  const bool on = ControlAs<QComboBox>(1005)->currentIndex() == 1;
  for (int id : kHexIds) Control(id)->setEnabled(on);
}

// Stores a valid entry in gen_ at once. An invalid one leaves gen_ alone, puts the last good value
// back in the field and returns false.
bool CGeneralParametersDlg::CheckHex(int i) {
  auto* e = ControlAs<QLineEdit>(kHexIds[i]);
  if (const auto v = ParseHexField(e->text().toStdString())) {
    *HexValue(i) = *v;
    return true;
  }
  // The message box takes the focus, and setFocus moves it again; without this flag those focus
  // changes could start another check from inside this one.
  checking_ = true;
  fui::MessageBox::Show(QString::fromStdString(EditText(kMsgInvalidHex)), fui::MessageBox::Ok,
                        fui::MessageBox::Warning, this);
  e->setText(QString::number(*HexValue(i), 16).toUpper());
  e->setFocus();
  e->selectAll();
  checking_ = false;
  return false;
}

bool CGeneralParametersDlg::eventFilter(QObject* obj, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !closing_ && !checking_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup such as the context menu does not mean the
    // user has finished with the field, so a half-typed value is not checked then.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      for (int i = 0; i < 3; ++i)
        if (obj == Control(kHexIds[i])) CheckHex(i);
  }
  return Dialog::eventFilter(obj, event);
}

// Runs in both directions. Fields saved before a failed range check keep their new values in gen_,
// and OnOK leaves the dialog open for the correction.
void CGeneralParametersDlg::DoDataExchange(fui::DataExchange& dx) {
  auto word = [&](int id, uint16_t& v, int lo, int hi) {
    // The range is checked on an int copy before narrowing, so 70000 fails the check instead of
    // wrapping to 4464 in 16 bits.
    int x = v;
    dx.Int(id, x, lo, hi);
    if (dx.saving() && !dx.failed()) v = static_cast<uint16_t>(x);
  };
  auto mm = [&](int id, uint32_t& tenths, double hi) {
    double x = CGenSetup::TenthsToMm(static_cast<int32_t>(tenths));
    if (!dx.saving()) {
      dx.Double(id, x, 0, hi);
      return;
    }
    dx.Double(id, x, 0, hi);
    if (!dx.failed()) tenths = static_cast<uint32_t>(CGenSetup::MmToTenths(x));
  };
  word(1016, gen_.m_FirstLabelNo, 1, 400);
  word(1012, gen_.m_MaxLabels, 0, 999);
  int charSet = gen_.m_CharSetIndex;
  dx.ComboIndex(1004, charSet);
  if (dx.saving() && charSet >= 0) gen_.m_CharSetIndex = static_cast<uint16_t>(charSet);
  // The model list keeps a code it cannot show (nothing chosen): it is saved
  // back unchanged, never read past the list.
  int model = ModelIndexOfCode(gen_.m_ModelCode);
  dx.ComboIndex(1005, model);
  if (dx.saving()) gen_.m_ModelCode = CodeOfModelIndex(model, gen_.m_ModelCode);
  // Codes 100 to 109 map to rows 0 to 9, so 103 selects row 3. Another code selects nothing, and
  // the test for type >= 0 then keeps it unchanged on saving.
  int type = gen_.m_ScaleType >= 100 && gen_.m_ScaleType < 110 ? gen_.m_ScaleType - 100 : -1;
  dx.ComboIndex(1003, type);
  if (dx.saving() && type >= 0) gen_.m_ScaleType = static_cast<uint16_t>(100 + type);
  auto flag = [&](int id, uint16_t& v) {
    // A nonzero word ticks the box and is saved back as 1, whatever its value was.
    bool b = v != 0;
    dx.Check(id, b);
    if (dx.saving()) v = b ? 1 : 0;
  };
  flag(1025, gen_.m_LabelData2);
  flag(1026, gen_.m_StorageInstr);
  flag(1027, gen_.m_LoadDbAtStart);
  flag(1029, gen_.m_TwoColour);
  flag(1030, gen_.m_Head12Dot);
  mm(1013, gen_.m_MaxLabelWidth, 200);
  mm(1014, gen_.m_MaxLabelHeight, 1000);
  mm(1037, gen_.m_DefLabelWidth, 200);
  mm(1036, gen_.m_DefLabelHeight, 3200);
  long long logoMem = gen_.m_LogoMemory;
  dx.Long(1035, logoMem, 0, 1048576);
  if (dx.saving() && !dx.failed()) gen_.m_LogoMemory = static_cast<uint32_t>(logoMem);
  // Hidden fields.
  int logoType = gen_.m_LogoType;
  dx.ComboIndex(1008, logoType);
  if (dx.saving() && logoType >= 0) gen_.m_LogoType = static_cast<uint16_t>(logoType);
  word(1015, gen_.m_MaxFields, 0, 2000);
  word(1018, gen_.m_FieldPacketSize, 0, 255);
  flag(1038, gen_.m_ReverseFeed);
  word(1039, gen_.m_PreprintLength, 0, 200);
  word(1040, gen_.m_LabelSpacing, 0, 200);
  double dy = gen_.m_DotSizeY, dxs = gen_.m_DotSizeX;
  dx.Double(1042, dy, 0.001, 1);
  dx.Double(1041, dxs, 0.001, 1);
  // Both dot sizes are stored together, after both range checks, so a failure in one leaves the
  // pair as it was.
  if (dx.saving() && !dx.failed()) {
    gen_.m_DotSizeY = static_cast<float>(dy);
    gen_.m_DotSizeX = static_cast<float>(dxs);
  }
  word(1043, gen_.m_SafeHandlingLogo, 0, 65535);
}

// The font goes straight into gen_, without waiting for OK. An all-zero stored font means none was
// chosen yet, so the dialog's own font is proposed.
void CGeneralParametersDlg::OnDisplayFont() {
  const QFont initial = gen_.m_DisplayFont.IsZero() ? font() : FontFromLogFont(gen_.m_DisplayFont);
  std::optional<QFont> chosen;
  if (Chooser()) {
    chosen = Chooser()(initial, this);
  } else {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, this, tr("Display Font"));
    if (ok) chosen = f;
  }
  if (chosen) gen_.m_DisplayFont = LogFontFromFont(*chosen, gen_.m_DisplayFont);
}

// The hex fields are checked first, then the ordinary exchange runs. Both failure paths clear
// closing_, or leaving a hex field would no longer be checked while the dialog stays open.
void CGeneralParametersDlg::OnOK() {
  closing_ = true;
  for (int i = 0; i < 3; ++i)
    if (!CheckHex(i)) {
      closing_ = false;
      return;
    }
  if (!UpdateData(true)) {
    closing_ = false;
    return;
  }
  EndDialog(fui::result::Ok);
}

// Set before the base closes the dialog, so the focus leaving a hex field cannot raise a warning
// about an entry being abandoned.
void CGeneralParametersDlg::OnCancel() {
  closing_ = true;
  Dialog::OnCancel();
}

}  // namespace labeleditor::ui
