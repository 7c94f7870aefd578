/*
 * Keeps three status bar panes in step with the lock keys by watching the key events of the whole
 * application. An event filter on qApp updates the three flags, from X11's modifier mask where
 * there is one and from lock key presses, and Show rewrites the panes when a flag has changed. The
 * filter returns false on every path, so the keys still reach their widgets.
 */
#include "framework/ui/LockIndicators.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace framework::ui {

namespace {
// X11's modifier masks of Caps Lock and (on every common layout) Num Lock.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumMask = 0x10;

QLabel* Pane(QStatusBar& bar, const char* text) {
  auto* pane = new QLabel(&bar);
  pane->setObjectName(QString::fromLatin1(text));
  pane->setAlignment(Qt::AlignCenter);
  pane->setFrameShape(QFrame::Panel);
  pane->setFrameShadow(QFrame::Sunken);
  // The width is fixed from the text while the pane is still empty, so the bar does not shift when
  // the text comes and goes.
  pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 12);
  bar.addPermanentWidget(pane);
  return pane;
}
}  // namespace

LockIndicators* LockIndicators::AddTo(QStatusBar& bar) { return new LockIndicators(bar); }

LockIndicators::LockIndicators(QStatusBar& bar)
    : QObject(&bar),
      capsPane_(Pane(bar, "CAPS")),
      numPane_(Pane(bar, "NUM")),
      scrollPane_(Pane(bar, "SCRL")),
      nativeState_(QGuiApplication::platformName() == QLatin1String("xcb")) {
  qApp->installEventFilter(this);
  Show();
}

bool LockIndicators::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()) return false;
  // A key event reaches the focus widget and then its parents: count it once.
  auto* widget = static_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  // Without a focus widget, only the event at a window is counted.
  if (focus != nullptr ? widget != focus : !widget->isWindow()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool before = caps_, numBefore = num_, scrollBefore = scroll_;
  if (nativeState_ && key->nativeModifiers() != 0) {
    caps_ = (key->nativeModifiers() & kX11LockMask) != 0;
    num_ = (key->nativeModifiers() & kX11NumMask) != 0;
  }
  // The press of a lock key carries the state from before it.
  if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
    // This must come after the mask is read: pressing Caps Lock while it is off delivers a mask
    // without 0x02, which sets caps_ to false, and the toggle then makes it true. Scroll Lock is
    // not read from the mask and follows its presses alone.
    if (key->key() == Qt::Key_CapsLock) caps_ = !caps_;
    if (key->key() == Qt::Key_NumLock) num_ = !num_;
    if (key->key() == Qt::Key_ScrollLock) scroll_ = !scroll_;
  }
  if (caps_ != before || num_ != numBefore || scroll_ != scrollBefore) Show();
  return false;
}

void LockIndicators::Show() {
  capsPane_->setText(caps_ ? QStringLiteral("CAPS") : QString());
  numPane_->setText(num_ ? QStringLiteral("NUM") : QString());
  scrollPane_->setText(scroll_ ? QStringLiteral("SCRL") : QString());
}

}  // namespace framework::ui
