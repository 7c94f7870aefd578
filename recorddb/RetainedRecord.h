#pragma once
// A record the program could not take into a table on load (a table it has no
// class for, a key outside the table's range, data larger than the record
// class holds, a full table, or past the load's memory budget). Its bytes are
// kept as they were read so that a whole-file write puts it back unchanged.
#include <cstdint>
#include <vector>

#include "recorddb/RecordFile.h"

namespace recorddb {

struct RetainedRecord {
  RecordHeader header;  // allocSize as read; usedSize = data.size()
  uint32_t filePos = 0;
  std::vector<uint8_t> data;
};

}  // namespace recorddb
