#include "labeleditor/AppCommandLineInfo.h"

namespace labeleditor {

namespace {
bool IsSetupSwitch(const std::string& a) { return a == "D" || a == "d"; }
}  // namespace

void CAppCommandLineInfo::ParseParam(const std::string& a) {
  if (a.empty()) return;
  // "D" alone, "/D" or "-d": the setup switch (the data manager reads it the same way).
  if (IsSetupSwitch(a)) {
    setupFlag = true;
    return;
  }
  if ((a[0] == '/' || a[0] == '-') && IsSetupSwitch(a.substr(1))) {
    setupFlag = true;
    return;
  }
  // Other switches are the toolkit's; "/home/x.zdb" is a file.
  if (a[0] == '-') return;
  if (a[0] == '/' && a.find('/', 1) == std::string::npos && a.find('.') == std::string::npos) return;
  if (fileToOpen.empty()) fileToOpen = a;
}

CAppCommandLineInfo CAppCommandLineInfo::Parse(const std::vector<std::string>& args) {
  CAppCommandLineInfo cl;
  for (const auto& a : args) cl.ParseParam(a);
  return cl;
}

}  // namespace labeleditor
