#pragma once
// The status bar's lock indicators "CAPS", "NUM" and "SCRL": each pane shows
// its text while that lock is on and stays blank (keeping its width) while
// it is off. The state follows the lock keys pressed in the program; on X11
// every key event also carries the Caps and Num Lock state, which corrects
// it (a lock switched while another program had the keyboard).
#include <QObject>

class QLabel;
class QStatusBar;

namespace framework::ui {

class LockIndicators : public QObject {
  Q_OBJECT
 public:
  // Adds the three panes at the right of bar; they live as long as it.
  static LockIndicators* AddTo(QStatusBar& bar);

  bool caps() const { return caps_; }
  bool num() const { return num_; }
  bool scroll() const { return scroll_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit LockIndicators(QStatusBar& bar);
  void Show();

  QLabel* capsPane_;
  QLabel* numPane_;
  QLabel* scrollPane_;
  bool caps_ = false;
  bool num_ = false;
  bool scroll_ = false;
  bool nativeState_ = false;
};

}  // namespace framework::ui
