// Quillet, the label editor.
#include <QApplication>
#include <QDir>

#include "labeleditor/ui/QuilletApp.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  labeleditor::ui::CQuilletApp app;
  QStringList args = QApplication::arguments();
  args.removeFirst();
  // The setup files and the scales-data folder are kept in the start folder.
  if (!app.InitInstance(args, QDir::currentPath().toStdString())) return 1;
  return QApplication::exec();
}
