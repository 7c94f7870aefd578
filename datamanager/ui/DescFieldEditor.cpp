/*
 * Puts a DescEditor on screen as a Qt widget. Key, mouse, wheel, scroll and focus events are
 * turned into calls on the editor, which calls back through its host and clipboard interfaces to
 * repaint, set the scroll range, show a message or move the focus. The widget holds the editor by
 * reference, attaching itself in the constructor and detaching in the destructor. Painting passes
 * through PainterSink, which draws what the editor hands it. The widget itself keeps only the
 * blink state and a flag that marks its own scroll bar changes.
 */
#include "datamanager/ui/DescFieldEditor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "datamanager/DmEditUi.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

namespace {

constexpr int kScrollWidth = 16;
// Also the number of lines paintEvent draws for the edge, one pixel each.
constexpr int kFrame = 3;   // the sunken edge
constexpr int kInset = 4;   // text inside the edge
// Largest private block Take asks the clipboard for, 65536 bytes.
constexpr size_t kMaxPrivateBlock = 64 * 1024;

// The named values are tested first and take the palette's colours or a dark grey. Other values
// are read as red, green and blue from the high byte down: 0xFF8000 gives 255, 128, 0.
QColor ColourOf(uint32_t c, const QPalette& pal) {
  if (c == kDescHighlight) return pal.color(QPalette::Highlight);
  if (c == kDescHighlightText) return pal.color(QPalette::HighlightedText);
  if (c == kDescDefaultText) return QColor(0x28, 0x28, 0x28);
  return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// Paints the engine's runs: every character is stretched to the cell the
// engine measured for it, so the line shows as wide as the scale prints it
// and the caret and the selection stand between the glyphs.
class PainterSink : public IDescPaintSink {
 public:
  PainterSink(QPainter& p, const QPalette& pal, framework::CodePage cp, bool caretOn)
      : p_(p), pal_(pal), cp_(cp), caretOn_(caretOn) {}
  void FillRect(const DescRect& r, uint32_t colour) override {
    p_.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ColourOf(colour, pal_));
  }
  void DrawText(const DescRect& cell, int clipRight, std::string_view bytes, const DescTextStyle& st) override {
    const int x = cell.left, top = cell.top;
    // A cell that starts at or beyond the clip edge has nothing visible, and one without width
    // cannot be scaled.
    if (bytes.empty() || x >= clipRight || cell.Width() <= 0) return;
    const QString text = framework::ui::ToQt(bytes, cp_);
    QFont f(st.fixedPitch ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setStyleHint(st.fixedPitch ? QFont::Monospace : QFont::SansSerif);
    f.setPixelSize(std::max(1, st.dotHeight));
    // Weights between the steps fall to the lower one: 650 is drawn as DemiBold.
    f.setWeight(st.weight >= 700 ? QFont::Bold : st.weight >= 600 ? QFont::DemiBold : QFont::Normal);
    f.setItalic(st.italic);
    f.setUnderline(st.underline);
    const QFontMetrics fm(f);
    const int advance = fm.horizontalAdvance(text);
    // The clip, font and scale belong to this one cell. Without save and restore they would carry
    // over into the next one.
    p_.save();
    // Set before translate and scale, while coordinates are still those of the widget.
    // Intersecting keeps the text area's own clip in force.
    p_.setClipRect(QRect(x, top, clipRight - x, cell.Height()), Qt::IntersectClip);
    p_.setFont(f);
    p_.setPen(ColourOf(st.colour, pal_));
    p_.translate(x, top);
    // Text 8 pixels wide in a 12-pixel cell is stretched by 1.5, and the height is scaled
    // separately from the font's height to dotHeight. An advance of 0 is left out because it would
    // be divided by.
    if (advance > 0) p_.scale(double(cell.Width()) / advance, double(st.dotHeight) / std::max(1, fm.height()));
    // drawText takes the baseline, so going down by the ascent puts the top of the font at the top
    // of the cell.
    p_.drawText(0, fm.ascent(), text);
    p_.restore();
  }
  void DrawCaret(int x, int top, int bottom, bool white) override {
    // The editor may ask for the caret in every paint. The blink's dark half is made here by not
    // drawing it.
    if (!caretOn_) return;
    p_.setPen(white ? Qt::white : Qt::black);
    p_.drawLine(x, top, x, bottom);
  }

 private:
  QPainter& p_;
  const QPalette& pal_;
  framework::CodePage cp_;
  bool caretOn_;
};

}  // namespace

CDescFieldEditor::CDescFieldEditor(DescEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), scroll_(new QScrollBar(Qt::Vertical, this)), blink_(new QTimer(this)) {
  setFocusPolicy(Qt::StrongFocus);
  // Typed text then arrives through keyPressEvent, where it is changed into the editor's code
  // page.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::IBeamCursor);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setRange(0, 0);
  connect(scroll_, &QScrollBar::actionTriggered, this, &CDescFieldEditor::OnScrollAction);
  blink_->setInterval(500);
  connect(blink_, &QTimer::timeout, this, &CDescFieldEditor::BlinkCaret);
  // The scroll bar and timer already exist at this point, so a callback from the editor finds them
  // ready.
  editor_.SetHost(this);
  editor_.SetClipboard(this);
  editor_.SetRect(TextArea());
}

CDescFieldEditor::~CDescFieldEditor() {
  // The editor can outlive this widget and must not keep a pointer to it.
  editor_.SetHost(nullptr);
  editor_.SetClipboard(nullptr);
}

QSize CDescFieldEditor::sizeHint() const {
  const DescEnv& env = editor_.Env();
  // Adds the edge and inset on both sides, the scroll bar and 24 pixels to spare: a print width of
  // 400 gives 454.
  return {int(env.printWidth60) + 2 * (kFrame + kInset) + kScrollWidth + 24, 220};
}

void CDescFieldEditor::FillFontCombo(QComboBox& combo) const {
  combo.clear();
  // Items are added in the editor's order, so a row in the combo is the index of the font name.
  for (const std::string& name : editor_.FontNames()) combo.addItem(framework::ui::ToQt(name));
}

QSize CDescFieldEditor::minimumSizeHint() const { return {200, 80}; }

// Leaves a one-pixel gap before the scroll bar: at width 200 the box covers 0 to 182 and the bar
// starts at 184.
QRect CDescFieldEditor::BoxRect() const { return QRect(0, 0, width() - kScrollWidth - 1, height()); }

// Takes seven pixels off each side of the box, so a 200 by 80 widget gives 7, 7, 176, 73. Right
// and bottom lie just outside the area, and a very small widget yields an empty area instead of a
// negative one.
DescRect CDescFieldEditor::TextArea() const {
  const QRect b = BoxRect().adjusted(kFrame + kInset, kFrame + kInset, -(kFrame + kInset), -(kFrame + kInset));
  return {b.left(), b.top(), b.left() + std::max(0, b.width()), b.top() + std::max(0, b.height())};
}

void CDescFieldEditor::resizeEvent(QResizeEvent*) {
  scroll_->setGeometry(width() - kScrollWidth, 0, kScrollWidth, height());
  // The editor works with the rectangle it was last given, so it needs the new one after each
  // change of size.
  editor_.SetRect(TextArea());
}

void CDescFieldEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QRect box = BoxRect();
  p.fillRect(box, Qt::white);
  // A sunken edge of three lines; the darker grey goes to the bottom and
  // right while the editor has the focus, so a focused editor stands out.
  const QColor dark(0x60, 0x60, 0x60), light(0xA0, 0xA0, 0xA0);
  const bool focus = editor_.HasFocus();
  for (int i = 0; i < kFrame; ++i) {
    const QRect r = box.adjusted(i, i, -i - 1, -i - 1);
    p.setPen(focus ? light : dark);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(focus ? dark : light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  const DescRect area = TextArea();
  // Keeps the text off the edge when it is scrolled partly out of view.
  p.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
  // While the timer is stopped the blink state is ignored, so a caret the editor draws then cannot
  // be missing by chance.
  PainterSink sink(p, palette(), editor_.Env().cp, caretShown_ || !blink_->isActive());
  editor_.Paint(sink, area);
}

void CDescFieldEditor::BlinkCaret() {
  caretShown_ = !caretShown_;
  const DescRect& c = editor_.CaretRect();
  // Repaints just the caret, with a pixel to spare on each side. A rectangle whose right side is 0
  // or less is skipped.
  if (c.right > 0) update(QRect(c.left - 1, c.top, c.Width() + 2, c.Height() + 1));
}

// Keys are tried in three steps: the named keys, then Ctrl with a letter, then the typed text. The
// named keys come first because some of them, such as Backspace and Enter, also carry text.
void CDescFieldEditor::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  struct Map {
    int qt, key;
  };
  static constexpr Map kKeys[] = {
      {Qt::Key_Backspace, kKeyBack}, {Qt::Key_Tab, kKeyTab},         {Qt::Key_Backtab, kKeyTab},
      {Qt::Key_Return, kKeyEnter},   {Qt::Key_Enter, kKeyEnter},     {Qt::Key_Escape, kKeyEscape},
      {Qt::Key_PageUp, kKeyPageUp},  {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_End, kKeyEnd},
      {Qt::Key_Home, kKeyHome},      {Qt::Key_Left, kKeyLeft},       {Qt::Key_Up, kKeyUp},
      {Qt::Key_Right, kKeyRight},    {Qt::Key_Down, kKeyDown},       {Qt::Key_Insert, kKeyInsert},
      {Qt::Key_Delete, kKeyDelete},
  };
  for (const Map& m : kKeys) {
    if (e->key() != m.qt) continue;
    // Qt reports Shift+Tab as Key_Backtab, so shift is set for it here and the editor sees a plain
    // Tab key with shift.
    editor_.OnKeyDown(m.key, 1, shift || e->key() == Qt::Key_Backtab, ctrl);
    caretShown_ = true;
    e->accept();
    return;
  }
  if (ctrl) {
    // The editor's control characters: copy, next font, paste, cut.
    int code = 0;
    // Each code is the letter's place in the alphabet: C is 3, F is 6, V is 22 and X is 24.
    switch (e->key()) {
      case Qt::Key_C: code = 3; break;
      case Qt::Key_F: code = 6; break;
      case Qt::Key_V: code = 22; break;
      case Qt::Key_X: code = 24; break;
      default: break;
    }
    if (code) {
      editor_.OnCtrlChar(uint8_t(code));
      e->accept();
      return;
    }
    // Other Ctrl combinations go to the base class, which ignores the event so that a parent can
    // handle it. They do not fall through to the text step below.
    QWidget::keyPressEvent(e);
    return;
  }
  const QString text = e->text();
  // Keys such as Shift alone produce no text.
  if (text.isEmpty()) {
    QWidget::keyPressEvent(e);
    return;
  }
  const std::string bytes = framework::ui::FromQt(text, editor_.Env().cp);
  for (char c : bytes) {
    // Made unsigned before the comparison: where char is signed, byte 0xE9 would be -23 and would
    // pass as a control character.
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20) editor_.OnCtrlChar(b);
    else editor_.OnChar(b);
  }
  caretShown_ = true;
  e->accept();
}

bool CDescFieldEditor::focusNextPrevChild(bool next) {
  // Tab reaches the engine (which asks the host to move on) while the
  // editor has the focus.
  if (hasFocus()) return false;
  // Returning false above makes Qt deliver Tab as a key press. The normal focus move is kept for
  // when the editor does not have the focus.
  return QWidget::focusNextPrevChild(next);
}

void CDescFieldEditor::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Focus is requested before the click is passed on, so the editor can learn of it before it
  // places the caret.
  setFocus(Qt::MouseFocusReason);
  editor_.MouseDown(int(e->position().x()), int(e->position().y()));
  caretShown_ = true;
}

void CDescFieldEditor::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) editor_.MouseMove(int(e->position().x()), int(e->position().y()));
}

void CDescFieldEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) editor_.MouseUp(int(e->position().x()), int(e->position().y()));
}

void CDescFieldEditor::wheelEvent(QWheelEvent* e) {
  // One notch of a usual wheel is 120 units, so 240 scrolls two lines. The division drops the
  // rest, and a movement of 60 does nothing.
  const int steps = e->angleDelta().y() / 120;
  for (int i = 0; i < std::abs(steps); ++i) editor_.OnScroll(steps > 0 ? kSbLineUp : kSbLineDown);
  e->accept();
}

void CDescFieldEditor::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  editor_.OnSetFocus();
  // Each blink cycle starts with the caret visible.
  caretShown_ = true;
  blink_->start();
}

void CDescFieldEditor::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  // The timer stops first, so no more blinks follow once the editor has lost the focus.
  blink_->stop();
  editor_.OnKillFocus();
}

void CDescFieldEditor::OnScrollAction(int action) {
  // Skips actions caused by this widget moving the bar, which would otherwise reach the editor as
  // scrolling by the user.
  if (syncing_) return;
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = kSbLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = kSbLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kSbPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kSbPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = kSbTop; break;
    case QAbstractSlider::SliderToMaximum: code = kSbBottom; break;
    case QAbstractSlider::SliderMove: code = kSbThumbTrack; break;
    default: return;
  }
  // Qt sends this signal before the bar's value changes, so the new place is read from
  // sliderPosition and not from value.
  editor_.OnScroll(code, scroll_->sliderPosition());
  // The engine decides the position (whole lines); the bar follows it.
  syncing_ = true;
  // Qt takes its value from the slider position after the signal, so correcting it here makes the
  // bar land where the editor stopped.
  scroll_->setSliderPosition(editor_.ScrollPos());
  syncing_ = false;
}

void CDescFieldEditor::Invalidate(const DescRect& r) {
  // Grows the rectangle by a pixel on each side.
  update(QRect(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2));
}

void CDescFieldEditor::LayoutChanged() { emit layoutChanged(); }

void CDescFieldEditor::ScrollRangeChanged(int max, int pos) {
  syncing_ = true;
  // Negative limits become 0, which leaves the bar nothing to scroll. The page step is the height
  // of the visible text, at least 1.
  scroll_->setRange(0, std::max(0, max));
  scroll_->setPageStep(std::max(1, editor_.TextRect().Height()));
  scroll_->setSingleStep(14);
  scroll_->setValue(pos);
  syncing_ = false;
  update();
}

void CDescFieldEditor::ShowInsertState(std::string_view text) {
  // The length is passed because a string_view need not end in a zero.
  emit insertStateChanged(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

void CDescFieldEditor::ShowLabelWidth(int width) { emit labelWidthShown(width); }

void CDescFieldEditor::FontIndexChanged(int index) { emit fontIndexChanged(index); }

void CDescFieldEditor::ShowMessage(uint32_t id) {
  framework::ui::MessageBox::ShowFormatted(id, framework::ui::ToQt(DmFormat(id)), framework::ui::MessageBox::Ok,
                                           framework::ui::MessageBox::Warning, this);
}

void CDescFieldEditor::NextControl(bool previous) {
  QWidget* w = previous ? previousInFocusChain() : nextInFocusChain();
  // Skip what cannot take the focus (labels, the scroll bar).
  for (int guard = 0; w && w != this && guard < 200; ++guard) {
    // StrongFocus contains the TabFocus bit, so such widgets qualify too. The focus chain is a
    // ring: when nothing suits, the search comes back to this widget and the focus stays.
    if (w->isVisibleTo(window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) break;
    w = previous ? w->previousInFocusChain() : w->nextInFocusChain();
  }
  if (w && w != this) w->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void CDescFieldEditor::Escape() {
  // Queued, so the editor finishes handling the key before the dialog closes. Nothing is sent when
  // this widget is itself the window.
  if (QWidget* w = window(); w != this) QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
}

bool CDescFieldEditor::Put(const DescClipBlocks& blocks) {
  std::string_view plain(reinterpret_cast<const char*>(blocks.plainText.data()), blocks.plainText.size());
  // Removes one terminating zero, so "AB" followed by 0 reaches other programs as "AB". Text
  // without one is left whole.
  if (!plain.empty() && plain.back() == '\0') plain.remove_suffix(1);
  framework::ui::Clipboard::SetPrivateWithText(framework::Program::DataManager, kDescFieldFormat,
                                               blocks.privateBlock,
                                               framework::ui::ToQt(plain, editor_.Env().cp));
  return true;
}

IDescClipboard::Offer CDescFieldEditor::Take() {
  Offer offer;
  using framework::ui::Clipboard;
  // The private form goes before plain text. If it is present but cannot be fetched, the offer is
  // returned unfilled and the plain text is not tried.
  if (Clipboard::HasPrivate(framework::Program::DataManager, kDescFieldFormat)) {
    if (auto bytes = Clipboard::GetPrivate(framework::Program::DataManager, kDescFieldFormat, kMaxPrivateBlock)) {
      offer.kind = Kind::Private;
      offer.bytes = std::move(*bytes);
    }
    return offer;
  }
  const QString text = Clipboard::Text();
  if (text.isEmpty()) return offer;
  const std::string bytes = framework::ui::FromQt(text, editor_.Env().cp);
  offer.kind = Kind::Text;
  offer.bytes.assign(bytes.begin(), bytes.end());
  // Adds the terminating zero that Put takes off: "AB" is handed over as 41 42 00.
  offer.bytes.push_back(0);
  return offer;
}

}  // namespace datamanager::ui
