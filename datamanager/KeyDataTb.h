#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/KeyDataRec.h"
#include "datamanager/SettingsSource.h"
#include "scaletables/KeyDataTb.h"

namespace datamanager {
using scaletables::CKeyDataTb;
}  // namespace datamanager
