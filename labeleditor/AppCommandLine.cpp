#include "labeleditor/AppCommandLine.h"

namespace labeleditor {

AppCommandLine AppCommandLine::Parse(const std::vector<std::string>& args) {
  AppCommandLine cl;
  for (const auto& a : args) {
    if (a.empty()) continue;
    if (a[0] == '/' && a.size() > 1 && a.find('/', 1) == std::string::npos && a.size() <= 16) {
      // "/D" is a switch; a path such as "/home/x.zdb" is a file.
      if (a.size() == 2 && (a[1] == 'D' || a[1] == 'd')) cl.setupFlag = true;
      continue;
    }
    if (a[0] == '-') {
      if (a.size() == 2 && (a[1] == 'D' || a[1] == 'd')) cl.setupFlag = true;
      continue;
    }
    if (cl.fileToOpen.empty()) cl.fileToOpen = a;
  }
  return cl;
}

}  // namespace labeleditor
