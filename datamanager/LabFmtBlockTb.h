#pragma once
// The data manager's label-format table (data-type 27): label formats kept
// exactly as the scale sent them, keyed 1-99, sent back byte for byte.
#include <memory>
#include <span>

#include "datamanager/LabFmtBlockRec.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

class CLabFmtBlockTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 27;
  explicit CLabFmtBlockTb(recorddb::CObjDB* owner, std::string name = "ZentaLabelFormat")
      : CDBZentaTb(kTableType, owner, std::move(name)) {}

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 99; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // The stored block's used bytes (its size clamped to the block); false
  // when no record is left or the buffer is smaller than the block.
  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  std::unique_ptr<CLabFmtBlockRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }
};

}  // namespace datamanager
