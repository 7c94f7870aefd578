#pragma once
// One unit property of the label definition: a fixed property code with the
// user's name, its allowed values (owned, keyed by value) and its range.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Archive.h"
#include "framework/WordToObMap.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class CLabProp : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CLabProp"; }
  // Stored form, or while the archive's context has the export flag set the
  // export form (header, WORD count, first value's class name, the values).
  void Serialize(framework::Archive& ar) override;

  // An empty value object of the class this property's code needs.
  std::unique_ptr<CPropValue> CreateValue() const;
  static std::unique_ptr<CPropValue> CreateValueForCode(uint16_t code);
  void RemoveAllValues() { m_Values.RemoveAll(); }
  // Copies the header and replaces the values by deep copies of the source's.
  void Copy(const CLabProp& src);

  std::string m_Name;
  uint16_t m_PropID = 0;
  uint16_t m_PropCode = 0;
  framework::WordToObMap<CPropValue> m_Values;
  uint16_t m_Default = 0;
  uint16_t m_Min = 0;
  uint16_t m_Max = 255;
  uint16_t m_BcdFlag = 0;
};

}  // namespace labelmodel
