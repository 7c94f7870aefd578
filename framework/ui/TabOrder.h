#pragma once
// Sets the order in which Tab visits controls, first to last, where the
// order the controls were made in differs from the order they are laid out
// in. Null entries are skipped, so optional controls can stand in the list.
#include <vector>

class QWidget;

namespace framework::ui {

void SetTabOrder(const std::vector<QWidget*>& controls);

}  // namespace framework::ui
