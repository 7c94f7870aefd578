#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/JetFieldList.h"

namespace datamanager {
using scaletables::JetFieldSpec;
using scaletables::AddFields;
using scaletables::JetType;
}  // namespace datamanager
