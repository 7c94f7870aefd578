#pragma once
// Screenshots for people to look at: when the environment variable
// SCALE_SCREENSHOTS names a folder, SaveScreenshot writes <folder>/<name>.png
// of the widget as it is drawn now (shown first if it is not yet visible).
// Without the variable it does nothing, so tests call it freely.
#include <QString>

class QMenu;
class QWidget;

namespace framework::ui::test {

// Returns true when a file was written.
bool SaveScreenshot(QWidget& widget, const QString& name);
// The window with one of its menu bar's menus open over it, as a user sees
// it (the menu is a window of its own, so it is drawn into the picture);
// with submenu, that item of the menu is open beside it too.
bool SaveMenuScreenshot(QWidget& window, QMenu& menu, const QString& name, QMenu* submenu = nullptr);

}  // namespace framework::ui::test
