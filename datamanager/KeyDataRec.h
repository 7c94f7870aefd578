#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/KeyDataRec.h"

namespace datamanager {
using scaletables::CKeyDataRec;
using scaletables::ScaleKeyCodeOfRecord;
using scaletables::ScaleKeyToRecordNo;
using scaletables::kKeyEntrySize;
using scaletables::KeyCodecOptions;
using scaletables::PackKeyEntry;
using scaletables::UnpackKeyEntry;
}  // namespace datamanager
