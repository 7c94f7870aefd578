#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/FieldBytes.h"
#include "scaletables/PluRec.h"

namespace datamanager {
using scaletables::CPluRec;
}  // namespace datamanager
