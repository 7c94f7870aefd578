#pragma once
// What the data-editing windows of the data manager need besides the
// document: the PLU field definitions, the settings block and the shared
// insert/overwrite state of all label-text editors. The main frame owns
// them; tests fill one of their own.
#include "datamanager/DescEditor.h"
#include "datamanager/DescText.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {
class CDorrickZentaDoc;
}

namespace datamanager::ui {

struct DmEditContext {
  CDorrickZentaDoc* doc = nullptr;
  const PluFieldMap* fields = nullptr;
  const CScaleSettings* settings = nullptr;
  DescInsertState* insert = nullptr;

  DescEnv Env() const { return DescEnv::FromSettings(*settings); }
  bool NzMode() const { return settings->IsNzNutritionMode(); }
};

}  // namespace datamanager::ui
