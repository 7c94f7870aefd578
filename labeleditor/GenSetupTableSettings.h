#pragma once
// The label editor's own tables read scale type, model code and character
// set from the general parameters; this answers them from a setup context.
#include "labelmodel/GenSetup.h"
#include "labelmodel/SetupContext.h"
#include "recorddb/LabelTableSettings.h"

namespace labeleditor {

class GenSetupTableSettings : public recorddb::LabelTableSettings {
 public:
  explicit GenSetupTableSettings(const labelmodel::SetupContext& setup) : setup_(setup) {}
  uint16_t ScaleType() const override { return setup_.GetGenSetup().m_ScaleType; }
  uint16_t ModelCode() const override { return setup_.GetGenSetup().m_ModelCode; }
  int CharacterSet() const override { return setup_.GetGenSetup().m_CharSetIndex; }

 private:
  const labelmodel::SetupContext& setup_;
};

}  // namespace labeleditor
