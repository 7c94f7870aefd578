/*
 * Builds the order from Qt's pairwise calls, linking each non-null control to the non-null one
 * before it.
 */
#include "framework/ui/TabOrder.h"

#include <QWidget>

namespace framework::ui {

void SetTabOrder(const std::vector<QWidget*>& controls) {
  QWidget* previous = nullptr;
  for (QWidget* w : controls) {
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace framework::ui
