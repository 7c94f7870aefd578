#pragma once
// A table's Jet field list as data: each entry becomes one field descriptor
// of the table, in order. The key field has no place in the record data
// (offset -1): the key column carries the record key itself.
#include <cstdint>
#include <span>

#include "recorddb/ObjDBTable.h"

namespace scaletables {

struct JetFieldSpec {
  const char* name;
  int16_t type;
  int16_t size;
  int16_t offset;
  int16_t controlId = 0;
};

inline void AddFields(recorddb::CObjDBTable& table, std::span<const JetFieldSpec> fields) {
  for (const auto& f : fields) table.AddField(f.name, f.type, f.size, f.offset, f.controlId);
}

using JetType = recorddb::CObjDBField::Type;

}  // namespace scaletables
