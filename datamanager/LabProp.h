#pragma once
// A PLU field definition of the data manager: which PLU field it shows
// (field id 1005-1062), its label, range, default, allowed values, display
// width and decimals. Kept in the main frame's field maps and stored in the
// setup file in this class's archive form.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Archive.h"
#include "framework/WordToObMap.h"
#include "labelmodel/PropValue.h"

namespace datamanager {

class CLabProp : public framework::ArchiveObject {
 public:
  using ValueMap = framework::WordToObMap<labelmodel::CPropValue>;

  CLabProp() = default;
  CLabProp(const CLabProp&) = delete;
  CLabProp& operator=(const CLabProp&) = delete;

  const char* ClassName() const override { return "CLabProp"; }
  void Serialize(framework::Archive& ar) override;
  // The classes a setup archive of field maps may hold.
  static void Register(framework::ClassRegistry& registry);

  // With allowed values: one of them; without: minimum <= value <= maximum.
  bool IsValidValue(uint32_t value) const;
  void RemoveAllValues() { m_Values.RemoveAll(); }
  std::unique_ptr<labelmodel::CPropValue> CreateValue() const {
    return std::make_unique<labelmodel::CPropValue>();
  }
  // Deep copies.
  void CopyValues(const ValueMap& values);
  void Copy(const CLabProp& other);
  std::unique_ptr<CLabProp> Clone() const;
  uint16_t GetDecimals() const { return m_Decimals; }
  // Allowed values in increasing value order.
  std::vector<const labelmodel::CPropValue*> SortedValues() const;

  std::string m_Name;
  uint16_t m_SeqNo = 0;
  uint16_t m_FieldId = 1005;
  ValueMap m_Values;
  uint32_t m_Default = 0;
  uint32_t m_Min = 0;
  uint32_t m_Max = 255;
  uint16_t m_Display = 0;
  uint16_t m_PrintInReport = 0;
  uint16_t m_DisplayWidth = 0;
  uint16_t m_Decimals = 0;
};

using PluFieldMap = framework::WordToObMap<CLabProp>;

}  // namespace datamanager
