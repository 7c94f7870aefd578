/*
 * Supplies the record type, size limit and database columns of the label-format table, and hands
 * packing and unpacking of blocks to shared helpers.
 */
#include "datamanager/LabFmtBlockTb.h"

#include <algorithm>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/JetFieldList.h"

namespace datamanager {

namespace {
constexpr JetFieldSpec kLabFmtFields[] = {
    {"Label_No", JetType::Long, 4, -1},
    {"DataSize", JetType::Integer, 2, CLabFmtBlockRec::kBlockSize},
    {"Data", JetType::LongBinary, 1024, CLabFmtBlockRec::kBlock},
};
}  // namespace

std::unique_ptr<recorddb::CObjDBRecord> CLabFmtBlockTb::CreateRecord(uint32_t dataSize) {
  // A size above the block record's is refused; a smaller one still gets a full-size record.
  if (dataSize > CLabFmtBlockRec::kDataSize) return nullptr;
  return std::make_unique<CLabFmtBlockRec>();
}

void CLabFmtBlockTb::DefineFields() {
  AddFields(*this, kLabFmtFields);
}

bool CLabFmtBlockTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                                    size_t& length) {
  return PackNextBlock<CLabFmtBlockRec>(cursor, buffer, length);
}

std::unique_ptr<CLabFmtBlockRec> CLabFmtBlockTb::UnpackRecord(std::span<const uint8_t> bytes) {
  // Decoding goes into a local record first, so bytes that fail to decode return before a table
  // record is made.
  CLabFmtBlockRec probe;
  uint32_t no = 0;
  if (!UnpackLabelFormat(bytes, no, probe)) return nullptr;
  return RecordFromProbe(no, CLabFmtBlockRec::kDataSize, probe);
}

}  // namespace datamanager
