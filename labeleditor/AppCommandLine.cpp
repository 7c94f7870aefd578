#include "labeleditor/AppCommandLine.h"

namespace labeleditor {

namespace {
bool IsSetupSwitch(const std::string& a) { return a == "D" || a == "d"; }
}  // namespace

AppCommandLine AppCommandLine::Parse(const std::vector<std::string>& args) {
  AppCommandLine cl;
  for (const auto& a : args) {
    if (a.empty()) continue;
    // "D" alone, "/D" or "-d": the setup switch (the data manager reads it the same way).
    if (IsSetupSwitch(a)) {
      cl.setupFlag = true;
      continue;
    }
    if ((a[0] == '/' || a[0] == '-') && IsSetupSwitch(a.substr(1))) {
      cl.setupFlag = true;
      continue;
    }
    // Other switches are the toolkit's; "/home/x.zdb" is a file.
    if (a[0] == '-') continue;
    if (a[0] == '/' && a.find('/', 1) == std::string::npos && a.find('.') == std::string::npos) continue;
    if (cl.fileToOpen.empty()) cl.fileToOpen = a;
  }
  return cl;
}

}  // namespace labeleditor
