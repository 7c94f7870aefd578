#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/PluLayout.h"
#include "datamanager/PluRec.h"
#include "datamanager/SettingsSource.h"
#include "scaletables/PluDefTb.h"

namespace datamanager {
using scaletables::CPluDefTb;
}  // namespace datamanager
