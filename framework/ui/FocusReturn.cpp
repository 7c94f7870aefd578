#include "framework/ui/FocusReturn.h"

#include <QApplication>

namespace framework::ui {

FocusReturn::FocusReturn(QWidget* opener) : widget_(QApplication::focusWidget()) {
  if (widget_ == nullptr && opener != nullptr) widget_ = opener->window()->focusWidget();
}

FocusReturn::~FocusReturn() {
  QWidget* w = widget_.data();
  if (w == nullptr || !w->isVisible() || !w->isEnabled()) return;
  QWidget* window = w->window();
  // A dialog still open above that window (a nested one closed) keeps it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window) return;
  if (QApplication::focusWidget() == w && QApplication::activeWindow() == window) return;
  window->activateWindow();
  w->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace framework::ui
