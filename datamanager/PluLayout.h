#pragma once
// The table lives in scaletables/, shared by both programs; this header keeps
// the data manager's names for it.
#include "datamanager/PluRec.h"
#include "scaletables/PluLayout.h"

namespace datamanager {
using scaletables::PluLayoutId;
using scaletables::PluLayoutField;
using scaletables::PluLayout;
using scaletables::GetPluLayout;
using scaletables::DataManagerPluLayout;
using scaletables::LabelEditorPluLayout;
using scaletables::PluCodecContext;
using scaletables::kMaxPackedPlu;
using scaletables::PackPlu;
using scaletables::UnpackPlu;
}  // namespace datamanager
