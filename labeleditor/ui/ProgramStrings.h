#pragma once
// The label editor's string table: every message and string the program's
// windows show by id (frame, document, transfers and list).
#include "framework/StringTable.h"

namespace labeleditor::ui {

const framework::StringTable& ProgramStrings();

}  // namespace labeleditor::ui
