#pragma once
// The message tables: extra messages (22), storage instructions (48) and
// ingredients (50, one record per PLU number), with their key ranges by
// settings, Jet fields and serial-link records.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "datamanager/MessageCodec.h"
#include "datamanager/MessageRec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/SettingsSource.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

class CMessageTb : public recorddb::CDBZentaTb {
 public:
  CMessageTb(recorddb::CObjDB* owner, const ISettingsSource& settings, uint16_t tableType,
             std::string name);

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override;
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // The next record at or after cursor whose text has four bytes or more.
  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  std::unique_ptr<CMessageRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }

  // What the message editors store on OK: the record of the number, added
  // with the full data size when missing, gets the name (30 bytes), text
  // (1205 bytes) and label width and is written back with the full size.
  // False for a number outside the key range or when the record can be
  // neither found nor added.
  bool StoreEdited(uint32_t number, std::string_view name, std::string_view text,
                   uint16_t labelWidth);

  // The list line of a record, numbered by the "Extra Message" field's width.
  std::string GetListLine(const CMessageRec& rec) const;
  MessageCodecContext CodecContext() const;
  const ISettingsSource& Settings() const { return settings_; }

 private:
  const ISettingsSource& settings_;
};

// Extra messages and coupons of older databases (4, 8); read only by the
// conversion of such databases.
class CLegacyMessageRec : public recorddb::CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 1328;
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CLegacyMessageTb : public recorddb::CDBZentaTb {
 public:
  using CDBZentaTb::CDBZentaTb;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 9999; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override {
    if (dataSize > CLegacyMessageRec::kDataSize) return nullptr;
    return std::make_unique<CLegacyMessageRec>();
  }
};

}  // namespace datamanager
