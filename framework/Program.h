#pragma once
// Which of the two programs is running. Shared subsystems turn this one value
// into their own profile struct instead of branching per program everywhere.
namespace framework {

enum class Program { DataManager, LabelEditor };

inline const char* ProgramName(Program p) {
  return p == Program::DataManager ? "Brimvale" : "Quillet";
}

}  // namespace framework
