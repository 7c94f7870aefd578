#pragma once
// The settings the PLU, store and key tables read, answered from the label
// editor's general parameters: the program, its scale type (100..108, which
// picks the PLU layout) and its character set. The rest of the block stays
// blank: the label editor has no highest PLU number, no default keysheet and
// no NZ nutrition mode.
#include "recorddb/LabelTableSettings.h"
#include "scaletables/SettingsSource.h"

namespace labeleditor {

class TableSettingsSource : public scaletables::ISettingsSource {
 public:
  // settings is not owned and must outlive this source.
  explicit TableSettingsSource(const recorddb::LabelTableSettings& settings)
      : settings_(settings), block_(scaletables::CScaleSettings::Blank()) {}

  framework::Program GetProgram() const override { return framework::Program::LabelEditor; }
  // Read afresh on every call, so a change of the general setup takes
  // effect for the next record packed or received.
  const scaletables::CScaleSettings& GetScaleSettings() const override {
    block_.SetScaleType(settings_.ScaleType());
    block_.SetCharSet(static_cast<uint16_t>(settings_.CharacterSet()));
    return block_;
  }
  bool IsNzNutritionMode() const override { return false; }

 private:
  const recorddb::LabelTableSettings& settings_;
  mutable scaletables::CScaleSettings block_;
};

}  // namespace labeleditor
