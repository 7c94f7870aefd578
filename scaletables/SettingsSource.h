#pragma once
// What the data manager's tables and models ask the main frame: the settings
// block, NZ nutrition mode and the PLU field definitions. The main frame
// implements it; tests use SimpleSettingsSource.
#include <cstdint>

#include "scaletables/ScaleSettings.h"

// The PLU field definitions belong to the data manager's field map.
namespace datamanager {
class CLabProp;
}  // namespace datamanager

namespace scaletables {

class ISettingsSource {
 public:
  virtual ~ISettingsSource() = default;
  virtual const CScaleSettings& GetScaleSettings() const = 0;
  virtual bool IsNzNutritionMode() const { return GetScaleSettings().IsNzNutritionMode(); }
  // The first definition in the PLU field map with this field id, or null.
  virtual const datamanager::CLabProp* FindPluField(uint16_t /*fieldId*/) const { return nullptr; }
};

// A settings source over a settings block it owns.
class SimpleSettingsSource : public ISettingsSource {
 public:
  const CScaleSettings& GetScaleSettings() const override { return settings; }
  CScaleSettings settings;
};

}  // namespace scaletables
