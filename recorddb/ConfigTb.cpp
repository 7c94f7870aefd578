/*
 * Keeps a block of scale bytes behind a little-endian size word. Received bytes enter through
 * UnpackRecord and SetBlock, and PackNextRecord hands the stored block back as it stands.
 */
#include "recorddb/ConfigTb.h"

#include <algorithm>

namespace recorddb {

size_t CConfigRec::GetBlockSize() const {
  // The size word is part of the raw data that GetData exposes, so it may hold any value. The
  // clamp keeps GetBlock inside the array: a word of 512 gives 160.
  return std::min<size_t>(size_t(data_[0] | (data_[1] << 8)), kBlockCapacity);
}

void CConfigRec::SetBlock(std::span<const uint8_t> bytes) {
  const size_t n = std::min(bytes.size(), kBlockCapacity);
  // Zeroes the tail, so a shorter block leaves nothing of a longer earlier one.
  std::fill(data_.begin() + 2, data_.end(), 0);
  std::copy_n(bytes.begin(), n, data_.begin() + 2);
  data_[0] = uint8_t(n);
  data_[1] = uint8_t(n >> 8);
}

std::unique_ptr<CObjDBRecord> CConfigTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CConfigRec::kDataSize) return nullptr;
  return std::make_unique<CConfigRec>();
}

void CConfigTb::DefineFields() {
  AddField("Config_No", CObjDBField::Long, 4, -1);
  AddField("DataSize", CObjDBField::Integer, 2, 0);
  AddField("Data", CObjDBField::LongBinary, CConfigRec::kBlockCapacity, 2);
}

bool CConfigTb::PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) {
  return PackNextBlock<CConfigRec>(cursor, buffer, length);
}

std::unique_ptr<CConfigRec> CConfigTb::UnpackRecord(std::span<const uint8_t> bytes) {
  // Refused here because SetBlock would silently cut the excess.
  if (bytes.size() > CConfigRec::kBlockCapacity) return nullptr;
  auto made = NewRecord(1, CConfigRec::kDataSize);
  if (!made) return nullptr;
  auto rec = std::unique_ptr<CConfigRec>(static_cast<CConfigRec*>(made.release()));
  rec->SetBlock(bytes);
  return rec;
}

}  // namespace recorddb
