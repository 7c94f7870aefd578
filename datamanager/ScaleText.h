#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/ScaleText.h"

namespace datamanager {
using scaletables::IsNationalCharSet;
using scaletables::ToScaleText;
using scaletables::FromScaleText;
}  // namespace datamanager
