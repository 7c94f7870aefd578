/*
 * Fills a record's in-memory header, either from values the caller chose, which leaves m_Seq
 * alone, or from a RecordHeader, which sets it too; m_FilePos stays untouched.
 */
#include "recorddb/ObjDBRecord.h"

namespace recorddb {

void CObjDBRecord::SetHeader(uint16_t tableType, uint16_t allocSize, uint16_t usedSize,
                             uint32_t key) {
  m_TableType = tableType;
  m_AllocSize = allocSize;
  m_UsedSize = usedSize;
  m_Key = key;
}

void CObjDBRecord::SetHeaderFromFile(const RecordHeader& header) {
  m_TableType = header.tableType;
  m_AllocSize = header.allocSize;
  m_UsedSize = header.usedSize;
  m_Key = header.key;
  m_Seq = header.seq;
}

}  // namespace recorddb
