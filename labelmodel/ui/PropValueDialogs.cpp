/*
 * Builds small Qt forms from code and ties their controls to plain data members by number. A
 * caller sets a dialog's public members, calls Exec, and reads them back when the result is Ok;
 * DoDataExchange names the control, the member and any permitted range for that transfer. The
 * casts to uint16_t in the Edit functions depend on those ranges. The bitmap takes another route:
 * the button reads a file straight into m_Dib, and RefreshPicture passes it to the frame.
 */
#include "labelmodel/ui/PropValueDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/TabOrder.h"
#include "framework/ui/Text.h"
#include "framework/ui/WaitCursor.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropValue.h"
#include "labelmodel/ui/DibImage.h"

namespace labelmodel::ui {

using framework::ui::DataExchange;
using framework::ui::Dialog;

namespace {

// The edit is made without a parent. Adding its form to the dialog's layout makes the dialog its
// parent, and so its owner; an edit never put in a layout would leak.
QLineEdit* NumberEdit(int id) {
  auto* edit = Dialog::Named(new QLineEdit, id);
  // Room for five digits; the edit still grows with the form.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  return edit;
}

QLineEdit* NameEdit() {
  auto* edit = Dialog::Named(new QLineEdit, ids::kName);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
  return edit;
}

// Every number of the label editor's value dialogs.
constexpr unsigned kByteMax = 255;

}  // namespace

// --- Set Property Value -------------------------------------------------

CSetPropValueDlg::CSetPropValueDlg(Range range, QWidget* parent) : Dialog(parent), range_(range) {
  setWindowTitle(QStringLiteral("Set Property Value"));
  form_ = new QFormLayout;
  form_->addRow(QStringLiteral("Name"), NameEdit());
  form_->addRow(QStringLiteral("Value"), NumberEdit(ids::kValue));
  top_ = new QVBoxLayout(this);
  top_->addLayout(form_);
  top_->addWidget(MakeOkCancel());
}

// The bitmap dialog inherits this exchange unchanged, with the byte range. That range refuses 300;
// the word range takes it, and both refuse 70000.
void CSetPropValueDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(ids::kName, m_Meaning);
  if (range_ == Range::Byte)
    dx.Int(ids::kValue, m_Value, 0, static_cast<int>(kByteMax));
  else
    // The value is stored in 16 bits: a wider number is refused rather
    // than silently cut.
    dx.Int(ids::kValue, m_Value, 0, 0xFFFF);
}

// --- Set Bitmap ----------------------------------------------------------

BitmapFrame::BitmapFrame(QWidget* parent) : QWidget(parent) {
  setMinimumSize(150, 100);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BitmapFrame::SetImage(const QImage& image) {
  image_ = image;
  update();
}

// Width and height are cut separately, so a large picture loses its proportions: in a 150 by 100
// frame an image of 200 by 50 is drawn 146 by 50. A smaller image keeps its size. The outer max
// turns a frame under 4 pixels into an empty rectangle instead of a negative one.
QRect BitmapFrame::ImageRect(QSize frame, QSize image) {
  const int w = std::max(0, std::min(frame.width() - 4, image.width()));
  const int h = std::max(0, std::min(frame.height() - 4, image.height()));
  return {2, 2, w, h};
}

void BitmapFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().color(QPalette::WindowText));
  p.setBrush(Qt::NoBrush);
  // The outline drawn on the pixels one inside the edge.
  p.drawRect(QRect(1, 1, width() - 3, height() - 3));
  if (!image_.isNull()) p.drawImage(ImageRect(size(), image_.size()), image_);
}

CSetBitmapDlg::CSetBitmapDlg(QWidget* parent) : CSetPropValueDlg(Range::Byte, parent) {
  setWindowTitle(QStringLiteral("Set Bitmap"));
  auto* button = Dialog::Named(new QPushButton(QStringLiteral("&Custom Bitmap...")), ids::kCustomBitmap);
  connect(button, &QPushButton::clicked, this, [this] { OnCustomBitmap(); });
  frame_ = Dialog::Named(new BitmapFrame, ids::kPicture);
  auto* row = new QHBoxLayout;
  row->addWidget(button, 0, Qt::AlignTop);
  row->addWidget(frame_, 1);
  // Position 1 places the row between the form and the OK and Cancel buttons, and the stretch of 1
  // lets the picture take the extra height when the dialog grows.
  top()->insertLayout(1, row, 1);
  // The button sits between the value and OK: so does its place on Tab.
  framework::ui::SetTabOrder({Control(ids::kValue), button, Control(framework::ui::result::Ok),
                              Control(framework::ui::result::Cancel)});
}

// The picture is first set here and not in the constructor, because callers fill m_Dib between
// constructing the dialog and running it.
void CSetBitmapDlg::OnInitDialog() {
  CSetPropValueDlg::OnInitDialog();
  RefreshPicture();
}

void CSetBitmapDlg::RefreshPicture() {
  // A run-length image is kept and shown upright.
  frame_->SetImage(DibToImage(m_Dib, true));
}

// Cancelling the file dialog leaves everything as it was. Otherwise m_Dib can change at once, but
// the edited value gets the new picture only if this dialog later ends with OK.
void CSetBitmapDlg::OnCustomBitmap() {
  using framework::ui::FileDialog;
  using framework::ui::MessageBox;
  FileDialog::Request request;
  request.mode = FileDialog::Open;
  request.fileName = QStringLiteral("*.bmp");
  request.defaultExt = QStringLiteral("bmp");
  request.filter = QStringLiteral("Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*||");
  request.hideReadOnly = true;
  FileDialog files(request);
  if (!files.Exec(this)) return;
  const std::filesystem::path path = files.fsPath();

  // Messages are gathered first and shown after the inner block, whose end destroys the wait
  // cursor object; a message box inside it would run with that object still alive.
  std::vector<QString> messages;
  {
    framework::ui::WaitCursor wait;
    // The temporary stream is a test for opening and is closed again at the end of the condition.
    // A file that cannot be opened leaves the current picture in place.
    if (!std::ifstream(path, std::ios::binary)) {
      messages.emplace_back(QString::fromLatin1(kErrorLoadingBitmap));
    } else {
      // From here on the former picture is given up, even when the read below fails.
      m_Dib.Empty();
      std::string own;
      // Read may explain a failure in own; that text is shown ahead of the general message, so two
      // boxes can follow one bad file.
      if (!m_Dib.Read(path, &own)) {
        if (!own.empty()) messages.push_back(QString::fromStdString(own));
        messages.emplace_back(QString::fromLatin1(kErrorReadingFile));
      } else if (m_Dib.IsCompressed()) {
        // The image stays in m_Dib, so this is a warning and not a refusal.
        messages.emplace_back(QString::fromLatin1(kCompressedBitmap));
      }
    }
  }
  for (const QString& text : messages) MessageBox::Show(text, MessageBox::Ok, MessageBox::Warning, this);
  // This runs after failures too, so the frame shows what m_Dib now holds and not the picture from
  // before.
  RefreshPicture();
}

// --- Font Size -------------------------------------------------------------

CFontSizeDlg::CFontSizeDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Font Size"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), NameEdit());
  form->addRow(QStringLiteral("Code"), NumberEdit(ids::kValue));
  form->addRow(QStringLiteral("Height (dots)"), NumberEdit(ids::kFontHeight));
  form->addRow(QStringLiteral("Width (dots)"), NumberEdit(ids::kFontWidth));
  auto* flags = new QVBoxLayout;
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Alphabetic characters")), ids::kAlpha));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Numeric characters")), ids::kNumeric));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Can be used in field titles?")), ids::kTitleUse));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Supports lower case (ASCII only)")), ids::kLowerCase));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Uses double byte character set")), ids::kDoubleByte));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(flags);
  top->addWidget(MakeOkCancel());
}

// Code, height and width are held to 0..255 although EditPropValue writes them back as 16-bit
// numbers, so a height of 300 dots is refused here.
void CFontSizeDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(ids::kName, m_Meaning);
  dx.UInt(ids::kValue, m_Code, 0, kByteMax);
  dx.UInt(ids::kFontHeight, m_Height, 0, kByteMax);
  dx.UInt(ids::kFontWidth, m_Width, 0, kByteMax);
  dx.Check(ids::kAlpha, m_Alpha);
  dx.Check(ids::kNumeric, m_Numeric);
  dx.Check(ids::kTitleUse, m_TitleUse);
  dx.Check(ids::kLowerCase, m_LowerCase);
  dx.Check(ids::kDoubleByte, m_DoubleByte);
}

// --- Property Meaning -------------------------------------------------------

CPropMeaningDlg::CPropMeaningDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Property Meaning"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), NameEdit());
  form->addRow(QStringLiteral("Value"), NumberEdit(ids::kValue));
  form->addRow(QStringLiteral("Meaning"), Dialog::Named(new QComboBox, ids::kMeaningList));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

// The entries go in before the base class step, because a combo box can select an index only if
// that entry already exists. Clearing first keeps a second initialisation from doubling the list.
void CPropMeaningDlg::OnInitDialog() {
  auto* list = ControlAs<QComboBox>(ids::kMeaningList);
  list->clear();
  list->addItems(m_Texts);
  Dialog::OnInitDialog();
}

void CPropMeaningDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(ids::kName, m_Meaning);
  dx.UInt(ids::kValue, m_Value, 0, kByteMax);
  dx.ComboIndex(ids::kMeaningList, m_Index);
}

// --- Font Type -----------------------------------------------------------------

CFontTypeDlg::CFontTypeDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Font Type"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), NameEdit());
  form->addRow(QStringLiteral("Value"), NumberEdit(ids::kValue));
  auto* flags = new QVBoxLayout;
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Bold")), ids::kBold));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Reverse")), ids::kReverse));
  flags->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Underlined")), ids::kUnderline));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(flags);
  top->addWidget(MakeOkCancel());
}

void CFontTypeDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(ids::kName, m_Meaning);
  dx.UInt(ids::kValue, m_Value, 0, kByteMax);
  dx.Check(ids::kBold, m_Bold);
  dx.Check(ids::kReverse, m_Reverse);
  dx.Check(ids::kUnderline, m_Underline);
}

// --- Grid and Zoom -----------------------------------------------------------------

CGridDlg::CGridDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Grid Settings"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Width (0.1 mm)"), NumberEdit(ids::kGridWidth));
  form->addRow(QStringLiteral("Height (0.1 mm)"), NumberEdit(ids::kGridHeight));
  auto* top = new QVBoxLayout(this);
  top->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Snap To Grid")), ids::kSnapToGrid));
  top->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Display Grid")), ids::kDisplayGrid));
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CGridDlg::DoDataExchange(DataExchange& dx) {
  dx.Check(ids::kSnapToGrid, m_Snap);
  dx.Check(ids::kDisplayGrid, m_Display);
  dx.Int(ids::kGridWidth, m_Width, CGridSetup::kGridMin, CGridSetup::kGridMax);
  dx.Int(ids::kGridHeight, m_Height, CGridSetup::kGridMin, CGridSetup::kGridMax);
}

CZoomDlg::CZoomDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(QStringLiteral("Zoom Settings"));
  auto* form = new QFormLayout;
  // kZoomH is the same number as kDisplayGrid in the grid dialog, just as kMeaningList is the same
  // as kTitleUse. That holds as long as such controls stay in separate dialogs; joining two forms
  // needs new numbers.
  form->addRow(QStringLiteral("Horizontal magnification (%)"), NumberEdit(ids::kZoomH));
  form->addRow(QStringLiteral("Vertical magnification (%)"), NumberEdit(ids::kZoomV));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CZoomDlg::DoDataExchange(DataExchange& dx) {
  dx.Int(ids::kZoomH, m_ZoomH, CGridSetup::kZoomMin, CGridSetup::kZoomMax);
  dx.Int(ids::kZoomV, m_ZoomV, CGridSetup::kZoomMin, CGridSetup::kZoomMax);
}

// --- Edit entry points ------------------------------------------------------------

namespace {

bool EditSetPropValue(CPropValue& value, CSetPropValueDlg::Range range, QWidget* parent) {
  CSetPropValueDlg dlg(range, parent);
  dlg.m_Meaning = value.m_Meaning;
  dlg.m_Value = value.m_Value;
  if (dlg.Exec() != framework::ui::result::Ok) return false;
  value.m_Meaning = dlg.m_Meaning;
  // The cast loses nothing, as the exchange has held the number to at most 65535.
  value.m_Value = static_cast<uint16_t>(dlg.m_Value);
  return true;
}

}  // namespace

// The casts are tried in order and the first match decides the dialog. A class derived from one of
// these four would be caught by its base's test, so a test for it has to come before that one. A
// value of none of the four classes falls through to the plain form.
bool EditPropValue(CPropValue& value, QWidget* parent) {
  using framework::ui::result::Ok;
  if (auto* bmp = dynamic_cast<CBmpValue*>(&value)) {
    CSetBitmapDlg dlg(parent);
    dlg.m_Meaning = bmp->m_Meaning;
    dlg.m_Value = bmp->m_Value;
    dlg.m_Dib.Copy(bmp->m_Image);
    if (dlg.Exec() != Ok) return false;
    bmp->m_Meaning = dlg.m_Meaning;
    bmp->m_Value = static_cast<uint16_t>(dlg.m_Value);
    // Going through SetImage keeps the rotated image in step; writing m_Image directly would leave
    // the old one behind.
    bmp->SetImage(dlg.m_Dib);
    return true;
  }
  if (auto* font = dynamic_cast<CFontValue*>(&value)) {
    CFontSizeDlg dlg(parent);
    dlg.m_Meaning = font->m_Meaning;
    dlg.m_Code = font->m_Value;
    dlg.m_Height = font->m_Height;
    dlg.m_Width = font->m_Width;
    dlg.m_Alpha = font->m_Alpha;
    dlg.m_Numeric = font->m_Numeric;
    dlg.m_TitleUse = font->m_TitleUse;
    dlg.m_LowerCase = font->m_LowerCase;
    dlg.m_DoubleByte = font->m_DoubleByte;
    if (dlg.Exec() != Ok) return false;
    font->m_Meaning = dlg.m_Meaning;
    font->m_Value = static_cast<uint16_t>(dlg.m_Code);
    font->m_Height = static_cast<uint16_t>(dlg.m_Height);
    font->m_Width = static_cast<uint16_t>(dlg.m_Width);
    font->m_Alpha = dlg.m_Alpha;
    font->m_Numeric = dlg.m_Numeric;
    font->m_TitleUse = dlg.m_TitleUse;
    font->m_LowerCase = dlg.m_LowerCase;
    font->m_DoubleByte = dlg.m_DoubleByte;
    return true;
  }
  if (auto* orient = dynamic_cast<COrientValue*>(&value)) {
    CPropMeaningDlg dlg(parent);
    dlg.m_Meaning = orient->m_Meaning;
    dlg.m_Value = orient->m_Value;
    // Names are added for orientations 1 to 4 in that order, so list position 0 stands for
    // orientation 1.
    for (uint16_t o = 1; o <= 4; ++o) dlg.m_Texts << QString::fromLatin1(COrientValue::OrientationName(o));
    // Orientation 3 becomes index 2, and an orientation of 0 becomes -1, which selects nothing.
    dlg.m_Index = static_cast<int>(orient->m_Orientation) - 1;
    if (dlg.Exec() != Ok) return false;
    orient->m_Meaning = dlg.m_Meaning;
    orient->m_Value = static_cast<uint16_t>(dlg.m_Value);
    orient->SetFromListIndex(dlg.m_Index);
    return true;
  }
  if (auto* type = dynamic_cast<CFontTypeValue*>(&value)) {
    CFontTypeDlg dlg(parent);
    dlg.m_Meaning = type->m_Meaning;
    dlg.m_Value = type->m_Value;
    dlg.m_Bold = type->m_Bold;
    dlg.m_Reverse = type->m_Reverse;
    dlg.m_Underline = type->m_Underline;
    if (dlg.Exec() != Ok) return false;
    type->m_Meaning = dlg.m_Meaning;
    type->m_Value = static_cast<uint16_t>(dlg.m_Value);
    type->m_Bold = dlg.m_Bold;
    type->m_Reverse = dlg.m_Reverse;
    type->m_Underline = dlg.m_Underline;
    return true;
  }
  return EditSetPropValue(value, CSetPropValueDlg::Range::Byte, parent);
}

// Ignores the class of value: a font value given here has its name and number edited and its size
// and flags left alone.
bool EditPlainPropValue(CPropValue& value, QWidget* parent) {
  return EditSetPropValue(value, CSetPropValueDlg::Range::Word, parent);
}

// Reads and writes the grid half of CGridSetup; the zoom settings stay as they are.
bool EditGrid(CGridSetup& grid, QWidget* parent) {
  CGridDlg dlg(parent);
  dlg.m_Width = grid.m_GridWidth;
  dlg.m_Height = grid.m_GridHeight;
  dlg.m_Snap = grid.m_SnapToGrid;
  dlg.m_Display = grid.m_DisplayGrid;
  if (dlg.Exec() != framework::ui::result::Ok) return false;
  grid.m_GridWidth = static_cast<uint16_t>(dlg.m_Width);
  grid.m_GridHeight = static_cast<uint16_t>(dlg.m_Height);
  grid.m_SnapToGrid = dlg.m_Snap;
  grid.m_DisplayGrid = dlg.m_Display;
  return true;
}

// The counterpart for the zoom half, which leaves step, snap and display alone. Its largest entry,
// 500, fits the 16-bit casts.
bool EditZoom(CGridSetup& grid, QWidget* parent) {
  CZoomDlg dlg(parent);
  dlg.m_ZoomH = grid.m_ZoomH;
  dlg.m_ZoomV = grid.m_ZoomV;
  if (dlg.Exec() != framework::ui::result::Ok) return false;
  grid.m_ZoomH = static_cast<uint16_t>(dlg.m_ZoomH);
  grid.m_ZoomV = static_cast<uint16_t>(dlg.m_ZoomV);
  return true;
}

}  // namespace labelmodel::ui
