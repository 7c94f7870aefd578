#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/ScaleSettings.h"
#include "scaletables/SettingsSource.h"

namespace datamanager {
using scaletables::ISettingsSource;
using scaletables::SimpleSettingsSource;
}  // namespace datamanager
