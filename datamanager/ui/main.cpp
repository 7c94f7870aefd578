// brimvale: the data manager. "D" (or "d", "/D", "-D") on the command line
// allows the setup-editing commands and starts without the install wizard.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <filesystem>

#include "datamanager/DmMessages.h"
#include "datamanager/DmPages.h"
#include "datamanager/ui/DmMainFrame.h"
#include "framework/ui/Application.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  framework::ui::Application app(framework::Program::DataManager, datamanager::DmStrings());
  std::vector<std::string> args;
  const QStringList all = QApplication::arguments();
  for (int i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
  const bool setupEditing = datamanager::HasSetupEditingSwitch(args);
  datamanager::ui::DmMainFrame::Options options;
  std::error_code ec;
  options.startDir = std::filesystem::current_path(ec);
  options.currentDir = options.startDir;
  options.setupEditing = setupEditing;
  datamanager::ui::DmMainFrame frame(options);
  frame.SetApplicationTarget(&app);
  if (!frame.Start()) return 1;
  frame.ShowWithSavedPlacement();
  return QApplication::exec();
}
