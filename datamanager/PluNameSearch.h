#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/PluNameSearch.h"

namespace datamanager {
using scaletables::PreparePluPattern;
using scaletables::MatchPluName;
}  // namespace datamanager
