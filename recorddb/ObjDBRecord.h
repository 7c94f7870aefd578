#pragma once
// The base of every record class: a header that mirrors the record's header in
// the binary record file, and a data block that each record class declares
// itself (GetData / GetDataSize give its address and capacity).
#include <cstdint>

#include "recorddb/RecordFile.h"

namespace recorddb {

class CObjDBRecord {
 public:
  CObjDBRecord() = default;
  virtual ~CObjDBRecord() = default;
  CObjDBRecord(const CObjDBRecord&) = default;
  CObjDBRecord& operator=(const CObjDBRecord&) = default;

  // The data block; the base has none.
  virtual uint8_t* GetData() { return nullptr; }
  const uint8_t* GetData() const { return const_cast<CObjDBRecord*>(this)->GetData(); }
  // Capacity of the data block in bytes; the most a record of the class can use.
  virtual uint32_t GetDataSize() const { return 0; }

  // Sizes are 16-bit here: callers never pass more than 65 535.
  void SetHeader(uint16_t tableType, uint16_t allocSize, uint16_t usedSize, uint32_t key);
  void SetHeaderFromFile(const RecordHeader& header);
  RecordHeader Header() const { return {m_TableType, m_AllocSize, m_UsedSize, m_Key, m_Seq}; }

  uint32_t m_FilePos = 0;  // offset of the header in the file; 0 = never written
  uint16_t m_TableType = 0;
  uint32_t m_AllocSize = 0;
  uint32_t m_UsedSize = 0;
  uint32_t m_Key = 0;
  uint16_t m_Seq = 0;  // write order of the record's copies (RecordHeader::seq)
};

}  // namespace recorddb
