#pragma once
// What the tables and the data manager's models ask the main frame: which
// program keeps them, the settings block, NZ nutrition mode and the PLU field
// definitions. Each program's main frame implements it; tests use
// SimpleSettingsSource.
#include <cstdint>

#include "framework/Program.h"
#include "scaletables/ScaleSettings.h"

// The PLU field definitions belong to the data manager's field map.
namespace datamanager {
class CLabProp;
}  // namespace datamanager

namespace scaletables {

class ISettingsSource {
 public:
  virtual ~ISettingsSource() = default;
  // The label editor keeps the same tables with its own key range, Jet
  // fields and scale encodings; its settings block carries its own scale
  // type (100..108) and character set.
  virtual framework::Program GetProgram() const { return framework::Program::DataManager; }
  virtual const CScaleSettings& GetScaleSettings() const = 0;
  virtual bool IsNzNutritionMode() const { return GetScaleSettings().IsNzNutritionMode(); }
  // The first definition in the PLU field map with this field id, or null.
  virtual const datamanager::CLabProp* FindPluField(uint16_t /*fieldId*/) const { return nullptr; }
};

// A settings source over a settings block it owns.
class SimpleSettingsSource : public ISettingsSource {
 public:
  SimpleSettingsSource() = default;
  explicit SimpleSettingsSource(framework::Program p) : program(p) {}
  framework::Program GetProgram() const override { return program; }
  const CScaleSettings& GetScaleSettings() const override { return settings; }
  framework::Program program = framework::Program::DataManager;
  CScaleSettings settings;
};

}  // namespace scaletables
