#pragma once
// The label editor's extra messages (22, "ExtraMsg") and storage
// instructions (48, "ZentaStoreIns"): numbered free texts of up to 1001
// bytes, with their Jet fields, key range by scale type and the record the
// serial link carries.
//
// A number that the scale type's record cannot carry (above 99 outside scale
// type 103) is never sent: it would arrive as another message.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/LabelTableSettings.h"

namespace recorddb {

class CExtraMsgRec : public CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 1068;
  static constexpr size_t kLabelWidth = 0, kName = 2, kNameSize = 40, kDesc = 64, kDescSize = 1002;
  static constexpr size_t kMaxText = 1001;

  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

  uint16_t LabelWidth() const { return static_cast<uint16_t>(data_[0] | data_[1] << 8); }
  void SetLabelWidth(uint16_t w);
  std::string Name() const;
  std::string Text() const;  // up to its NUL
  // At most 1001 bytes are kept; a NUL ends the text.
  void SetText(std::string_view text);
  // Name from the printable characters of the text from its third byte on,
  // up to the first other byte and at most 30.
  void MakeName();
  // 64 + text length + 1, rounded up to a multiple of 4.
  uint32_t CalcUsedSize() const;

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CExtraMsgTb : public CDBZentaTb {
 public:
  CExtraMsgTb(uint16_t tableType, CObjDB* owner, std::string name,
              const LabelTableSettings& settings);

  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return settings_.ScaleType() == 103 ? 9999 : 99; }

  // The next record at or after cursor as the scale record; false when none.
  bool PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) override;
  // A new record (not added) from a scale record; null when the number
  // cannot be read or lies outside the key range.
  std::unique_ptr<CExtraMsgRec> UnpackRecord(std::span<const uint8_t> data);
  std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> data) override {
    return UnpackRecord(data);
  }

 private:
  const LabelTableSettings& settings_;
};

}  // namespace recorddb
