#pragma once
// The label editor's command line: "D" or "d" (alone or written "/D", "-d")
// unlocks the setup-editing commands; the first other argument that is not a
// switch names a database to open. Other switches are left to the toolkit.
#include <string>
#include <vector>

namespace labeleditor {

struct CAppCommandLineInfo {
  bool setupFlag = false;
  std::string fileToOpen;

  static CAppCommandLineInfo Parse(const std::vector<std::string>& args);
  // Takes one argument: the setup switch, a switch left to the toolkit, or
  // the database to open (the first such argument only).
  void ParseParam(const std::string& param);
};

}  // namespace labeleditor
