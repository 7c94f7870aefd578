#pragma once
// The store table (data-type 23): record 1 holds the store's name and
// address and travels to the scale as one 205-byte record.
#include <memory>
#include <span>

#include "scaletables/SettingsSource.h"
#include "scaletables/StoreRec.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace scaletables {

class CStoreTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 23;
  CStoreTb(recorddb::CObjDB* owner, const ISettingsSource& settings,
           std::string name = "ZentaStore");

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 1; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  std::unique_ptr<CStoreRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }

 private:
  StoreCodecOptions CodecOptions() const;
  const ISettingsSource& settings_;
};

}  // namespace scaletables
