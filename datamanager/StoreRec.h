#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/StoreRec.h"

namespace datamanager {
using scaletables::CStoreRec;
using scaletables::kStoreRecordSize;
using scaletables::StoreCodecOptions;
using scaletables::PackStore;
using scaletables::UnpackStore;
}  // namespace datamanager
