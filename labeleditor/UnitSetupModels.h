#pragma once
// The rules of the scale setup's definition dialogs without their windows:
// unit properties (list by type, lowest free ID, limits put in order, delete
// refused while a unit type lists it, allowed values kept unique), unit types
// (list by code, kind names, the field-packet budget, the position and used
// code checks) and print IDs (list lines, codes kept unique). Each works on
// the caller's working copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/WordToObMap.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/PrintID.h"

namespace labelmodel {
class CGenSetup;
}

namespace labeleditor {

using labelmodel::CItemType;
using labelmodel::CLabProp;
using labelmodel::CPrintID;
using labelmodel::CPropValue;
using PropMap = framework::WordToObMap<CLabProp>;
using UnitMap = framework::WordToObMap<CItemType>;
using PidMap = framework::WordToObMap<CPrintID>;

// Index of a property-type name (0 when not in the table).
uint16_t PropertyTypeIndex(const std::string& name);
std::string PropertyTypeName(uint16_t code);

// "Unit Properties".
class UnitPropertiesModel {
 public:
  UnitPropertiesModel(PropMap& props, const UnitMap& units) : m_Props(props), m_Units(units) {}
  // By property type, then ID.
  std::vector<CLabProp*> Sorted() const;
  uint16_t LowestFreeId() const;
  bool IsUsedByUnitType(uint16_t id) const;
  // A new property as the definition dialog left it: null (and nothing
  // stored) when its name is empty; else stored under the lowest free ID.
  CLabProp* Add(std::unique_ptr<CLabProp> p, const std::string& typeName, bool bcd);
  // The edited copy taken back into target; false when its name is empty.
  bool ApplyEdit(CLabProp& target, CLabProp& copy, const std::string& typeName, bool bcd);
  // False (61254) while a unit type lists it.
  bool Delete(uint16_t id, uint32_t& messageId);

 private:
  PropMap& m_Props;
  const UnitMap& m_Units;
};

// "Unit Property Definition": the allowed values of one property.
class UnitPropertyDefModel {
 public:
  explicit UnitPropertyDefModel(CLabProp& prop) : m_Prop(prop) {}
  std::vector<const CPropValue*> SortedValues() const;
  std::vector<std::string> Lines() const;
  bool HasValues() const { return !m_Prop.m_Values.empty(); }
  bool CanLoadFromFile() const;
  void SetDefault(uint16_t value) { m_Prop.m_Default = value; }
  // Changing to or from Image ID empties the values.
  void ChangeType(uint16_t code);
  // An accepted value edit. oldNumber: the number of the value edited, or
  // nullopt for Add. False (nothing stored) for an empty meaning.
  bool StoreValue(std::optional<uint16_t> oldNumber, std::unique_ptr<CPropValue> value);
  void DeleteValue(uint16_t number) { m_Prop.m_Values.RemoveKey(number); }

 private:
  CLabProp& m_Prop;
};

// Unit-type kinds and print-ID meanings by index.
extern const char* const kUnitKindNames[14];
extern const char* const kSpecialMeaningNames[6];
// Index of a kind name; 13 (User-Defined) when not in the table.
uint16_t KindIndex(const std::string& name);

// "Unit Types".
class UnitTypesModel {
 public:
  UnitTypesModel(UnitMap& units, const PidMap& pids) : m_Units(units), m_Pids(pids) {}
  std::vector<CItemType*> Sorted() const;
  bool IsCodeUsedByPrintId(uint16_t code) const;
  // The new unit type with its kind and code; one with that code already
  // there takes its contents. The one stored (or updated) is returned; null
  // for an empty name.
  CItemType* Add(std::unique_ptr<CItemType> t, const std::string& kindName, uint16_t code);
  // The edited copy taken back into the selected one (moved to a new code,
  // replacing what was there); null for an empty name.
  CItemType* ApplyEdit(CItemType& selected, const CItemType& copy, const std::string& kindName, uint16_t code);
  bool Delete(uint16_t code, uint32_t& messageId);

 private:
  UnitMap& m_Units;
  const PidMap& m_Pids;
};

// "Unit Type Definition": the properties of the field packet and the codes.
class UnitTypeDefModel {
 public:
  UnitTypeDefModel(CItemType& t, const PropMap& props, const labelmodel::CGenSetup& gen)
      : m_Type(t), m_Props(props), m_Gen(gen) {}
  std::vector<const CLabProp*> Used() const;
  std::vector<const CLabProp*> Available() const;  // by ID
  int Budget() const;
  // False (61252) while the packet is full.
  bool CanAdd() const;
  // Appends the ones that still fit, in order; the others are skipped.
  void AddProperties(const std::vector<uint16_t>& ids);
  void RemoveProperties(const std::vector<uint16_t>& ids);
  // OK: 61241 without position properties; 61255 when a print ID uses the
  // old code, the code changed and the old code is none of the unit codes.
  uint32_t CheckOk(uint16_t code, int oldCode) const;

 private:
  int Width(const CLabProp& p) const;
  CItemType& m_Type;
  const PropMap& m_Props;
  const labelmodel::CGenSetup& m_Gen;
};

// "Print IDs".
std::string PrintIdLine(const CPrintID& p);
class PrintIdsModel {
 public:
  PrintIdsModel(PidMap& pids, const UnitMap& units) : m_Pids(pids), m_Units(units) {}
  std::vector<CPrintID*> Sorted() const;
  uint16_t UnitTypeCode(const std::string& name) const;
  std::string UnitTypeName(uint16_t code) const;
  CPrintID* Add(std::unique_ptr<CPrintID> p, const std::string& unitName, uint16_t code);
  CPrintID* ApplyEdit(CPrintID& selected, const CPrintID& copy, const std::string& unitName, uint16_t code);
  void Delete(uint16_t code) { m_Pids.RemoveKey(code); }

 private:
  PidMap& m_Pids;
  const UnitMap& m_Units;
};

}  // namespace labeleditor
