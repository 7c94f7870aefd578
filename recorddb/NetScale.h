#pragma once
// What a table needs to know about the networked scale it packs records for
// or takes records from. The network links' scale record answers it (through
// a small adapter), so the record database does not depend on them.
#include <cstdint>

namespace recorddb {

class NetScale {
 public:
  virtual ~NetScale() = default;
  // The scale's model code: it selects the record layout of every item.
  virtual uint16_t ModelCode() const = 0;
  // The scale's id on its link.
  virtual uint16_t ScaleId() const = 0;
};

}  // namespace recorddb
