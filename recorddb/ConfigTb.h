#pragma once
// A raw block of scale configuration (data-types 26, 46 and 47): one record,
// key 1, holding a size word and up to 160 bytes exactly as the scale sent
// them, sent back unchanged.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace recorddb {

class CConfigRec : public CObjDBRecord {
 public:
  static constexpr size_t kBlockCapacity = 160;
  // The size word and the whole block, so that a 160-byte block is kept
  // whole in the record file.
  static constexpr uint32_t kDataSize = 2 + kBlockCapacity;

  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }

  // The stored block size, clamped to the block's capacity.
  size_t GetBlockSize() const;
  std::span<const uint8_t> GetBlock() const {
    return std::span<const uint8_t>(data_).subspan(2, GetBlockSize());
  }
  // Keeps at most 160 bytes.
  void SetBlock(std::span<const uint8_t> bytes);

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CConfigTb : public CDBZentaTb {
 public:
  using CDBZentaTb::CDBZentaTb;  // (table type, owner, name)

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 1; }
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // The block of the next record; false when none is left or the buffer is
  // smaller than the block.
  bool PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) override;
  // A new record with key 1 holding the received bytes; null above 160.
  std::unique_ptr<CConfigRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }
};

}  // namespace recorddb
