/*
 * Lays out three small dialogs in code and moves their values between the controls and public
 * members. The caller fills the members, runs the dialog and copies them back after OK, as
 * QtListUi does. The constructors create the controls under fixed ids, and OnInitDialog and
 * DoDataExchange reach them again by those ids. When a check fails on saving, the exchange is
 * marked as failed and the members still to be read keep their old values.
 */
#include "labeleditor/ui/ListDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/ui/Text.h"
#include "labeleditor/LogoReport.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/ui/DibImage.h"

namespace labeleditor::ui {

using framework::ui::DataExchange;
using framework::ui::Dialog;

namespace {
// Returns the widget it was given, so a control can be created, numbered and added to a form row
// in one expression.
template <class W>
W* Named(W* w, int id) {
  Dialog::SetId(*w, id);
  return w;
}
QString Q(const std::string& s) {
  return framework::ui::ToQt(s);
}
}  // namespace

// --- Show Logo ------------------------------------------------------------------

LogoImageFrame::LogoImageFrame(QWidget* parent) : QWidget(parent) {}

void LogoImageFrame::SetImage(const QImage& image, int zoomPercent) {
  image_ = image;
  zoom_ = zoomPercent;
  // sizeHint depends on the image and zoom just stored, so the layout must be told to ask again.
  // The dialog's fixed-size constraint then resizes the whole window; update alone would just
  // repaint the old area.
  updateGeometry();
  update();
}

QSize LogoImageFrame::sizeHint() const {
  auto [w, h] = ShowLogoImageArea(image_.width(), image_.height(), zoom_,
                                  CShowLogoDlg::kMinImageWidth, CShowLogoDlg::kMinImageHeight);
  return {w, h};
}

void LogoImageFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(palette().color(QPalette::Mid));
  // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and height,
  // so the right and bottom edges would be cut off without the -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (image_.isNull()) return;
  // Integer percent scaling rounds down: a width of 101 at zoom 50 gives 50.
  const QSize size(image_.width() * zoom_ / 100, image_.height() * zoom_ / 100);
  const QRect inner = rect().adjusted(3, 3, -3, -3);
  QRect target(QPoint(0, 0), size);
  target.moveCenter(inner.center());
  p.drawImage(target, image_);
}

// The logo and context are kept as references and read again in OnInitDialog, so both must outlive
// the dialog.
CShowLogoDlg::CShowLogoDlg(const labelmodel::CLogoRec& logo, const labelmodel::LabelContext& ctx,
                           QWidget* parent)
    : Dialog(parent), logo_(logo), ctx_(ctx) {
  setWindowTitle(QStringLiteral("Show Logo"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name:"), Named(new QLineEdit, kName));
  form->addRow(QStringLiteral("Size:"), Named(new QLabel, kSize));
  form->addRow(QString(), Named(new QLabel, kMemory));
  frame_ = Named(new LogoImageFrame, kImage);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(frame_, 1, Qt::AlignHCenter);
  top->addWidget(MakeOkCancel());
  // The window follows its size hint and can't be resized by the user; it grows when OnInitDialog
  // hands over a large image.
  top->setSizeConstraint(QLayout::SetFixedSize);
}

void CShowLogoDlg::OnInitDialog() {
  ControlAs<QLabel>(kSize)->setText(Q(logo_.GetDimensionText(ctx_.Setup())));
  ControlAs<QLabel>(kMemory)->setText(Q("(" + logo_.GetSizeText() + ")"));
  labelmodel::CDib dib;
  const std::vector<uint8_t> image = logo_.GetImage();
  // If the data can't be read, the frame keeps its null image and paints just the white box with
  // its border.
  if (dib.ReadData(image)) {
    frame_->SetImage(labelmodel::ui::DibToImage(dib, true), 100);
  }
  Dialog::OnInitDialog();
}

// With an area of x 0 to 1919, a frame 400 wide at x 1700 ends at 2099, 180 too far, and moves to
// 1520. A frame 2000 wide at x 100 would move to -80; the max calls then put it at 0, so the left
// and top edges win when it doesn't fit.
QPoint CShowLogoDlg::KeepInArea(const QRect& frame, const QRect& area) {
  QPoint at = frame.topLeft();
  if (frame.right() > area.right()) at.rx() -= frame.right() - area.right();
  if (frame.bottom() > area.bottom()) at.ry() -= frame.bottom() - area.bottom();
  at.setX(std::max(at.x(), area.left()));
  at.setY(std::max(at.y(), area.top()));
  return at;
}

void CShowLogoDlg::showEvent(QShowEvent* event) {
  // The base class goes first because the frame geometry includes the window decorations, which
  // are known reliably only once the window is shown.
  Dialog::showEvent(event);
  // A large logo makes a large dialog: it is kept on the screen's work area.
  if (QScreen* s = screen()) {
    const QPoint at = KeepInArea(frameGeometry(), s->availableGeometry());
    if (at != frameGeometry().topLeft()) move(at);
  }
}

void CShowLogoDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, m_Name, kMaxName);
}

// --- Specify Logo ID and Name -------------------------------------------------------

CSpecifyLogoDlg::CSpecifyLogoDlg(uint32_t min, uint32_t max, uint16_t model, QWidget* parent)
    : Dialog(parent), min_(min), max_(max), model_(model) {
  setWindowTitle(QStringLiteral("Specify Logo ID and Name"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Logo No."), Named(new QLineEdit, kNumber));
  auto* name = Named(new QLineEdit, kName);
  name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 32);
  form->addRow(QStringLiteral("Name"), name);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CSpecifyLogoDlg::DoDataExchange(DataExchange& dx) {
  // The whole unsigned range is let through here, so that a number outside min_ to max_ reaches
  // CheckLogoNumber and gets that check's own message.
  dx.UInt(kNumber, m_Number, 0, 0xFFFFFFFFu);
  if (dx.failed()) return;
  if (dx.saving()) {
    // Zero means the number is accepted; other results are the id of the message to show. The
    // check runs only on saving, so an unacceptable proposal can still be displayed.
    if (uint32_t id = CheckLogoNumber(m_Number, min_, max_, model_)) {
      dx.Fail(kNumber,
              Q(TransferText(id, {static_cast<long long>(min_), static_cast<long long>(max_)})));
      return;
    }
  }
  dx.Text(kName, m_Name, kMaxName);
}

// --- Edit Field Title ---------------------------------------------------------------

CEditFieldTitleDlg::CEditFieldTitleDlg(const labelmodel::LabelContext& ctx, QWidget* parent)
    : Dialog(parent), range_(TitleDialogRules::NumberRange(ctx.Gen().m_ModelCode)) {
  setWindowTitle(QStringLiteral("Edit Field Title"));
  auto* text = Named(new QLineEdit, kText);
  text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 48);
  auto* number = Named(new QLineEdit, kNumber);
  number->setEnabled(false);
  auto* combo = Named(new QComboBox, kFontSize);
  auto* comboLabel = Named(new QLabel(QStringLiteral("Font size:")), kFontSizeLabel);
  // Without this property codes_ and the combo stay empty, and m_Attribute passes through the
  // dialog unchanged.
  if (const auto* prop = ctx.Definition().FindPropertyByCode(1)) {
    std::vector<uint16_t> keys = prop->m_Values.Keys();
    std::sort(keys.begin(), keys.end());
    for (uint16_t k : keys) {
      const auto* value = prop->m_Values.Lookup(k);
      // The cast of a null lookup result is null too, so the test below also covers a missing
      // value.
      const auto* font = dynamic_cast<const labelmodel::CFontValue*>(value);
      // Only fonts marked for field titles; a plain value carries no flag.
      if (!font || !font->m_TitleUse) continue;
      // Both lists must grow together: row i of the combo stands for codes_[i].
      codes_.push_back(value->m_Value);
      combo->addItem(Q(value->m_Meaning));
    }
  }
  // Though hidden, the combo still carries the attribute from OnInitDialog to DoDataExchange.
  combo->setVisible(false);
  comboLabel->setVisible(false);
  auto* hint = Named(new QLabel(QStringLiteral(
                         "Note: Enter \"&e-Pre;\" for the e-PrePack symbol. (32x32 font only!)")),
                     kHint);
  // Plain text shows "&e-Pre;" literally instead of letting it be read as an HTML entity.
  hint->setTextFormat(Qt::PlainText);
  hint->setVisible(TitleDialogRules::ShowsHint(ctx.Gen().m_ModelCode));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Title No."), number);
  form->addRow(QStringLiteral("Text"), text);
  form->addRow(comboLabel, combo);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(hint);
  top->addWidget(MakeOkCancel());
}

void CEditFieldTitleDlg::OnInitDialog() {
  auto* combo = ControlAs<QComboBox>(kFontSize);
  // With codes_ of 1, 3 and 5, attribute 3 selects row 1. Attribute 4 selects no row (-1), and
  // saving then skips the assignment, so 4 survives an OK.
  const auto it = std::find(codes_.begin(), codes_.end(), m_Attribute);
  combo->setCurrentIndex(it == codes_.end() ? -1 : static_cast<int>(it - codes_.begin()));
  Dialog::OnInitDialog();
}

void CEditFieldTitleDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kText, m_Text, TitleDialogRules::kMaxChars);
  // The number is shown, not edited: a title outside the model's range
  // (kept from another setup) can still have its text changed.
  if (!dx.saving()) dx.Int(kNumber, m_Number, range_.first, range_.second);
  if (dx.saving() && !dx.failed()) {
    const int row = ControlAs<QComboBox>(kFontSize)->currentIndex();
    if (row >= 0 && row < static_cast<int>(codes_.size()))
      m_Attribute = codes_[static_cast<size_t>(row)];
  }
}

}  // namespace labeleditor::ui
