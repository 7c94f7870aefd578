#pragma once
// A plain view that shows one line of text: what a child window holds when
// the program was built without the view that belongs there.
#include <QLabel>

#include "framework/ui/View.h"

namespace labeleditor::ui {

class PlaceholderView : public QLabel, public framework::ui::View {
  Q_OBJECT
 public:
  explicit PlaceholderView(const QString& text, QWidget* parent = nullptr)
      : QLabel(text, parent), View(static_cast<QWidget&>(*this)) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(200, 120);
    setAutoFillBackground(true);
  }
};

}  // namespace labeleditor::ui
