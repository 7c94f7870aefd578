#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/FieldBytes.h"
#include "datamanager/KeyDataRec.h"
#include "scaletables/KeyFields.h"

namespace datamanager {
using scaletables::GetKeyU16;
using scaletables::SetKeyU16;
using scaletables::GetLinkKey;
using scaletables::SetLinkKey;
using scaletables::GetJustification;
using scaletables::GetFontSize;
using scaletables::GetFontWeight;
using scaletables::GetBkgColor;
using scaletables::SetBkgColor;
using scaletables::GetCharColor;
using scaletables::SetCharColor;
using scaletables::GetKeyFlag;
using scaletables::SetKeyFlag;
}  // namespace datamanager
