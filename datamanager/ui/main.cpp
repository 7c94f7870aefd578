// brimvale: the data manager. "D" (or "d", "/D", "-D") on the command line
// allows the setup-editing commands and starts without the install wizard.
#include <QApplication>
#include <QStringList>
#include <filesystem>

#include "datamanager/ui/BrimvaleApp.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  datamanager::ui::CBrimvaleApp app;
  std::error_code ec;
  const std::filesystem::path startDir = std::filesystem::current_path(ec);
  if (!app.InitInstance(QApplication::arguments().mid(1), startDir)) return 1;
  return QApplication::exec();
}
