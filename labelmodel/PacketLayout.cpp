/*
 * Resolves a unit type's property list into pointers, widths and packet offsets, and keeps one
 * such result per unit type object for reuse. Build fills the parallel vectors and the code tables
 * in one walk; IndexOf and HundredsFiller then read them.
 */
#include "labelmodel/PacketLayout.h"

#include <climits>
#include <cstdint>

#include "labelmodel/GenSetup.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {

void PacketLayout::Build(const CLabDef& def, const CGenSetup& gen, const CItemType& unit) {
  itemType = &unit;
  unitCode = unit.m_Code;
  firstOfCode.fill(-1);
  lastOfCode.fill(-1);
  props.clear();
  widths.clear();
  offsets.clear();
  yIndex = yEndIndex = heightIndex = -1;
  textTableSplit = IsModel10_15(gen.m_ModelCode);
  ok = true;
  props.reserve(unit.m_PropIDs.size());
  widths.reserve(unit.m_PropIDs.size());
  offsets.reserve(unit.m_PropIDs.size());
  // The first two bytes of a packet hold the scale unit and the print ID.
  uint32_t pos = 2;
  for (uint16_t id : unit.m_PropIDs) {
    const CLabProp* p = def.FindProperty(id);
    if (!p) {
      // The vectors stay partly filled here, so ok has to be tested before the layout is used for
      // a packet.
      ok = false;
      return;
    }
    const int i = static_cast<int>(props.size());
    if (p->m_PropCode < kPropertyCodeCount && i <= INT16_MAX) {
      if (firstOfCode[p->m_PropCode] < 0) firstOfCode[p->m_PropCode] = static_cast<int16_t>(i);
      lastOfCode[p->m_PropCode] = static_cast<int16_t>(i);
    }
    if (p->m_PropCode == kPropYPosition && yIndex < 0) yIndex = i;
    if (p->m_PropCode == kPropYEndPosition && yEndIndex < 0) yEndIndex = i;
    if (p->m_PropCode == kPropHeight && heightIndex < 0) heightIndex = i;
    const int w = GetPropertyValueWidth(p->m_PropCode, gen);
    props.push_back(p);
    widths.push_back(static_cast<uint8_t>(w));
    // Stops at 0xFFFF instead of wrapping round to a small offset that would pass for a valid
    // position.
    offsets.push_back(static_cast<uint16_t>(std::min<uint32_t>(pos, 0xFFFF)));
    pos += static_cast<uint32_t>(w);
  }
}

int PacketLayout::IndexOf(uint16_t code) const {
  if (code < kPropertyCodeCount && Covers(props.size())) return firstOfCode[code];
  for (size_t i = 0; i < props.size(); ++i)
    if (props[i]->m_PropCode == code) return static_cast<int>(i);
  return -1;
}

int PacketLayout::HundredsFiller(size_t i) const {
  // A value at offset 9 needs its filler at offset 7; below 4 the filler would fall into the two
  // leading bytes.
  if (i >= offsets.size() || offsets[i] < 4) return -1;
  for (size_t j = 0; j < i; ++j)
    if (offsets[j] == offsets[i] - 2 && widths[j] == 1 && props[j]->m_PropCode == kPropFiller8)
      return static_cast<int>(j);
  return -1;
}

const PacketLayout& PacketLayoutCache::For(const CItemType& unit) {
  uint8_t& slot = m_Slots[unit.m_Code % m_Slots.size()];
  // Compares the object as well, since codes 3 and 67 share a slot.
  if (slot && m_Units[slot - 1u] == &unit) return *m_Layouts[slot - 1u];
  for (size_t i = 0; i < m_Units.size(); ++i)
    if (m_Units[i] == &unit) {
      // A slot is one byte with 0 for empty, so it can name indexes up to 254; later layouts are
      // found by the walk.
      if (i < 255) slot = static_cast<uint8_t>(i + 1);
      return *m_Layouts[i];
    }
  if (m_Layouts.empty()) {
    m_Layouts.reserve(m_Def.m_ItemTypes.size());
    m_Units.reserve(m_Def.m_ItemTypes.size());
  }
  m_Layouts.push_back(std::make_unique<PacketLayout>());
  m_Layouts.back()->Build(m_Def, m_Gen, unit);
  m_Units.push_back(&unit);
  if (m_Units.size() < 256) slot = static_cast<uint8_t>(m_Units.size());
  return *m_Layouts.back();
}

}  // namespace labelmodel
