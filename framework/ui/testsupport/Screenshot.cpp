/*
 * Saves pictures of a window as PNG files in the folder that SCALE_SCREENSHOTS names. FileFor
 * settles the path first, and without one both savers return false before they show or grab
 * anything. Otherwise they show the window if needed, let Settle run the event loop, and grab. The
 * menu version builds its picture from separate grabs of the window, the menu and the submenu.
 */
#include "framework/ui/testsupport/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <optional>

namespace framework::ui::test {

namespace {

std::optional<QString> FileFor(const QString& name) {
  const char* dir = std::getenv("SCALE_SCREENSHOTS");
  if (dir == nullptr || *dir == '\0') return std::nullopt;
  QDir folder(QString::fromLocal8Bit(dir));
  if (!folder.exists() && !folder.mkpath(".")) return std::nullopt;
  QString file = name;
  // A slash would point into a subfolder that may not exist, so "edit/zoom" is saved as
  // edit_zoom.png.
  file.replace('/', '_');
  return folder.filePath(file + ".png");
}

void Settle() {
  // Let layouts settle and pending paints run before the grab.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

bool SaveScreenshot(QWidget& widget, const QString& name) {
  const auto file = FileFor(name);
  if (!file) return false;
  if (!widget.isVisible()) widget.show();
  Settle();
  return widget.grab().save(*file, "PNG");
}

bool SaveMenuScreenshot(QWidget& window, QMenu& menu, const QString& name, QMenu* submenu) {
  const auto file = FileFor(name);
  if (!file) return false;
  if (!window.isVisible()) window.show();
  Settle();
  // Open the menu under its entry of the menu bar (or at the top left).
  QPoint at = window.mapToGlobal(QPoint(0, 0));
  if (auto* main = qobject_cast<QMainWindow*>(&window); main != nullptr && main->menuBar() != nullptr) {
    QMenuBar* bar = main->menuBar();
    const QRect entry = bar->actionGeometry(menu.menuAction());
    if (entry.isValid()) at = bar->mapToGlobal(entry.bottomLeft());
  }
  // popup() returns at once, where exec() would wait for the user to close the menu.
  menu.popup(at);
  Settle();
  if (submenu != nullptr) {
    const QRect item = menu.actionGeometry(submenu->menuAction());
    submenu->popup(menu.mapToGlobal(item.isValid() ? item.topRight() : QPoint(menu.width(), 0)));
    Settle();
  }
  QPixmap picture = window.grab();
  {
    // A menu's pos() is in screen coordinates, so it is mapped back into the window; what hangs
    // outside the window is cut off. The block ends the painter before the pixmap is saved.
    QPainter painter(&picture);
    painter.drawPixmap(window.mapFromGlobal(menu.pos()), menu.grab());
    if (submenu != nullptr) painter.drawPixmap(window.mapFromGlobal(submenu->pos()), submenu->grab());
  }
  if (submenu != nullptr) submenu->hide();
  menu.hide();
  return picture.save(*file, "PNG");
}

}  // namespace framework::ui::test
