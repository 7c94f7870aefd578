#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/SettingsSource.h"
#include "datamanager/StoreRec.h"
#include "scaletables/StoreTb.h"

namespace datamanager {
using scaletables::CStoreTb;
}  // namespace datamanager
