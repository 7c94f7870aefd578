/*
 * Stores, loads, exports and checks a label definition. Serialize handles the complete stored
 * form, while WriteExport leaves out the name and runs the objects' own Serialize directly. Both
 * forms keep the order properties, unit types, print IDs. IsValid follows the references between
 * the maps, from unit types to properties and from print IDs to unit types.
 */
#include "labelmodel/LabDef.h"

#include "labelmodel/SetupContext.h"

namespace labelmodel {

void CLabDef::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Name);
    ar.WriteMap(m_Props);
    ar.WriteMap(m_ItemTypes);
    ar.WriteMap(m_PrintIDs);
    return;
  }
  // Read everything first: a broken file leaves the definition as it was.
  std::string name = ar.ReadString();
  framework::WordToObMap<CLabProp> props;
  framework::WordToObMap<CItemType> types;
  framework::WordToObMap<CPrintID> ids;
  ar.ReadMap(props);
  ar.ReadMap(types);
  ar.ReadMap(ids);
  m_Name = std::move(name);
  m_Props = std::move(props);
  m_ItemTypes = std::move(types);
  m_PrintIDs = std::move(ids);
}

namespace {
template <class T>
void WriteExportMap(framework::Archive& ar, const framework::WordToObMap<T>& map) {
  ar.WriteWord(static_cast<uint16_t>(map.size()));
  map.ForEach([&](uint16_t key, T& obj) {
    ar.WriteWord(key);
    obj.Serialize(ar);
  });
}
}  // namespace

void CLabDef::WriteExport(framework::Archive& ar) const {
  WriteExportMap(ar, m_Props);
  WriteExportMap(ar, m_ItemTypes);
  WriteExportMap(ar, m_PrintIDs);
}

// The callbacks cannot end a map walk, so the result travels in flags. A definition with empty
// maps is valid.
bool CLabDef::IsValid() const {
  bool ok = true;
  m_ItemTypes.ForEach([&](uint16_t, CItemType& t) {
    for (uint16_t id : t.m_PropIDs)
      if (!m_Props.Lookup(id)) ok = false;
  });
  if (!ok) return false;
  m_PrintIDs.ForEach([&](uint16_t, CPrintID& p) {
    if (!ok) return;
    bool found = false;
    m_ItemTypes.ForEach([&](uint16_t, CItemType& t) {
      // A unit type with code 5 and special key 9 satisfies print IDs that name 5 or 9.
      if (t.m_Code == p.m_UnitType || t.m_Special.Lookup(p.m_UnitType)) found = true;
    });
    if (!found) ok = false;
  });
  return ok;
}

CLabProp* CLabDef::FindPropertyByCode(uint16_t code) const {
  CLabProp* found = nullptr;
  m_Props.ForEach([&](uint16_t, CLabProp& p) {
    if (!found && p.m_PropCode == code) found = &p;
  });
  return found;
}

// Empties the maps but keeps m_Name.
void CLabDef::RemoveAll() {
  m_Props.RemoveAll();
  m_PrintIDs.RemoveAll();
  m_ItemTypes.RemoveAll();
}

}  // namespace labelmodel
