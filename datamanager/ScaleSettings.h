#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/ScaleSettings.h"

namespace datamanager {
using scaletables::CScaleSettings;
}  // namespace datamanager
