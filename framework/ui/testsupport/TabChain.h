#pragma once
// The order in which Tab visits a window's controls: the template ids of the
// visible, enabled controls that take Tab focus, in focus-chain order from
// the window's first control. A control inside a named one (the line edit of
// an editable combo box, a list's viewport) counts as the named one, once;
// an unnamed control that takes Tab shows as its class name.
#include <QStringList>

class QWidget;

namespace framework::ui::test {

QStringList TabChain(QWidget& window);

}  // namespace framework::ui::test
