#include "framework/ui/testsupport/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace framework::ui::test {

bool SaveScreenshot(QWidget& widget, const QString& name) {
  const char* dir = std::getenv("SCALE_SCREENSHOTS");
  if (dir == nullptr || *dir == '\0') return false;
  QDir folder(QString::fromLocal8Bit(dir));
  if (!folder.exists() && !folder.mkpath(".")) return false;
  if (!widget.isVisible()) widget.show();
  // Let layouts settle and pending paints run before the grab.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  QString file = name;
  file.replace('/', '_');
  return widget.grab().save(folder.filePath(file + ".png"), "PNG");
}

}  // namespace framework::ui::test
