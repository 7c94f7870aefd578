#pragma once
// The preset-key table (data-type 25): records 1-133 of the keysheet, sent
// to and received from the scale as 5-byte key entries.
#include <memory>
#include <span>

#include "scaletables/KeyDataRec.h"
#include "scaletables/SettingsSource.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace scaletables {

class CKeyDataTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 25;
  CKeyDataTb(recorddb::CObjDB* owner, const ISettingsSource& settings,
             std::string name = "ZentaKeyData");

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 133; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  static uint32_t ScaleKeyToRecordNo(int code) { return scaletables::ScaleKeyToRecordNo(code); }
  // The next record at or after cursor that has a scale key code.
  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  // A new record (not added) whose appearance comes from the stored record
  // of that number, else from the default keysheet; null for a bad entry.
  std::unique_ptr<CKeyDataRec> UnpackRecord(std::span<const uint8_t> entry);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> entry) override {
    return UnpackRecord(entry);
  }

 private:
  bool ForLabelEditor() const;
  KeyCodecOptions CodecOptions() const;
  const ISettingsSource& settings_;
};

}  // namespace scaletables
