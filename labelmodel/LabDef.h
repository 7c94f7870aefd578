#pragma once
// The scale's label definition: unit properties by property ID, print IDs by
// code and unit types by code, all owned. Loaded from and saved to the scales
// setup file; the setup export writes the three maps through WriteExport.
#include <cstdint>
#include <string>

#include "framework/Archive.h"
#include "framework/WordToObMap.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/PrintID.h"

namespace labelmodel {

class CLabDef : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CLabDef"; }
  // Name, then the property, unit-type and print-ID maps.
  void Serialize(framework::Archive& ar) override;
  // The setup export body: for each of the three maps a WORD count and per
  // entry the WORD key and the object's export form (no class information).
  // Sets nothing itself: the archive's context must have the export flag on.
  void WriteExport(framework::Archive& ar) const;

  // Every unit type's property IDs are properties, and every print ID names a
  // unit type by its code or by one of its special-meaning keys.
  bool IsValid() const;

  // First property in map order with this code, or null.
  CLabProp* FindPropertyByCode(uint16_t code) const;
  CLabProp* FindProperty(uint16_t id) const { return m_Props.Lookup(id); }
  CItemType* FindItemType(uint16_t code) const { return m_ItemTypes.Lookup(code); }
  CPrintID* FindPrintID(uint16_t code) const { return m_PrintIDs.Lookup(code); }
  void RemoveAll();

  std::string m_Name;
  framework::WordToObMap<CLabProp> m_Props;
  framework::WordToObMap<CPrintID> m_PrintIDs;
  framework::WordToObMap<CItemType> m_ItemTypes;
};

}  // namespace labelmodel
