#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "scaletables/FieldBytes.h"

namespace datamanager {
using scaletables::FieldFits;
using scaletables::GetLe;
using scaletables::SetLe;
using scaletables::BcdBytes;
using scaletables::PutBcd;
using scaletables::GetBcd;
using scaletables::GetBcdLenient;
using scaletables::GetBcdChars;
using scaletables::GetBcdDigits;
using scaletables::PutBcdText;
using scaletables::FieldTextLength;
using scaletables::GetFieldText;
using scaletables::SetFieldText;
}  // namespace datamanager
