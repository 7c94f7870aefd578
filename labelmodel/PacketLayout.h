#pragma once
// Where each value of a unit type lies in a field packet of the scale record:
// the resolved properties, their widths and offsets, and the indexes of the
// values that the record's layout moves. Built once per unit type when a
// whole label is encoded or decoded, instead of looking every property up
// again for every field. A layout holds pointers into the definition: it is
// built for one operation and dropped with it, so an edit of the definition
// (its property codes, a unit type's property list) never meets an old one.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "labelmodel/PropertyCodes.h"

namespace labelmodel {

class CGenSetup;
class CItemType;
class CLabDef;
class CLabProp;

struct PacketLayout {
  // False when a property of the unit type is missing from the definition.
  bool ok = false;
  const CItemType* itemType = nullptr;  // the unit type it was built for
  uint16_t unitCode = 0;
  std::vector<const CLabProp*> props;
  std::vector<uint8_t> widths;
  std::vector<uint16_t> offsets;  // from 2, as if the packet had no end
  int yIndex = -1, yEndIndex = -1, heightIndex = -1;
  bool textTableSplit = false;  // models 10 and 15

  // For each known property code, the index of the first value of that code;
  // -1 when the unit type has none.
  std::array<int16_t, kPropertyCodeCount> firstOfCode{};
  // The same for the last value of each code.
  std::array<int16_t, kPropertyCodeCount> lastOfCode{};

  void Build(const CLabDef& def, const CGenSetup& gen, const CItemType& unit);
  // Index of the first value whose property has this code, or -1.
  int IndexOf(uint16_t code) const;
  // True when a field with this many values has one for every property and
  // the two code tables index them all: then the first and last value of a
  // code are where the tables say, and no walk over the values is needed.
  bool Covers(size_t valueCount) const {
    return props.size() <= INT16_MAX && valueCount >= props.size();
  }
  // Index of the one-byte filler two bytes before value i, which holds the
  // hundreds of a Text Table ID; -1 when there is none.
  int HundredsFiller(size_t i) const;
};

// The layouts of the unit types met while one label is encoded or decoded,
// one per unit type object.
class PacketLayoutCache {
 public:
  PacketLayoutCache(const CLabDef& def, const CGenSetup& gen) : m_Def(def), m_Gen(gen) {}
  const PacketLayout& For(const CItemType& unit);

 private:
  const CLabDef& m_Def;
  const CGenSetup& m_Gen;
  // The unit types in m_Layouts' order, and by the low bits of their code
  // the index + 1 of the one last found there: most lookups take one probe.
  std::vector<const CItemType*> m_Units;
  std::array<uint8_t, 64> m_Slots{};
  std::vector<std::unique_ptr<PacketLayout>> m_Layouts;
};

}  // namespace labelmodel
