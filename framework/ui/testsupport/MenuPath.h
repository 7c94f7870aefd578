#pragma once
// The menu bar's items as a user finds them: by their texts, without the
// '&' marks and the shortcut after a tab ("&Edit" > "&Edit Key..." is
// {"Edit", "Edit Key..."}). Trigger runs the item as a click on it does
// (nothing when it is disabled); Hover opens the menus from the bar as a
// click and the Right key do, moves the mouse onto the item and runs
// `whileOpen` before the menus close (the frame's status bar shows the
// item's prompt only while it is open).
#include <QStringList>
#include <functional>

class QAction;
class QMenuBar;

namespace framework::ui::test {

// The item at the path, or null when there is none.
QAction* MenuItem(QMenuBar& bar, const QStringList& path);
// False when the item is missing or disabled.
bool TriggerMenu(QMenuBar& bar, const QStringList& path);
bool HoverMenu(QMenuBar& bar, const QStringList& path, const std::function<void()>& whileOpen);

}  // namespace framework::ui::test
