#pragma once
// The menu bar's items as a user finds them: by their texts, without the
// '&' marks and the shortcut after a tab ("&Edit" > "&Edit Key..." is
// {"Edit", "Edit Key..."}). Trigger runs the item as a click on it does
// (nothing when it is disabled); Hover moves the mouse onto it in its open
// menu, so that the frame's status bar shows its prompt.
#include <QStringList>

class QAction;
class QMenuBar;

namespace framework::ui::test {

// The item at the path, or null when there is none.
QAction* MenuItem(QMenuBar& bar, const QStringList& path);
// False when the item is missing or disabled.
bool TriggerMenu(QMenuBar& bar, const QStringList& path);
bool HoverMenu(QMenuBar& bar, const QStringList& path);

}  // namespace framework::ui::test
