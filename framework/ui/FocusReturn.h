#pragma once
// Gives the focus back, when a modal dialog has closed, to the widget that
// had it when the dialog opened: the keys a user types next (and the
// shortcuts of that window) reach the window they were working in, without
// a click into it first. Made on the stack around a dialog's exec.
#include <QPointer>
#include <QWidget>

namespace framework::ui {

class FocusReturn {
 public:
  // opener: the dialog's parent; when no widget has the focus right now
  // (another dialog has just closed), the one its window last focused.
  explicit FocusReturn(QWidget* opener = nullptr);
  ~FocusReturn();
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> widget_;
};

}  // namespace framework::ui
