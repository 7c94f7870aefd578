#pragma once
// The label editor's field titles (36, "ZentaQZTitles"): numbered fixed texts
// with a font-size attribute, their serial-link record, and the items the
// network scales take and give back in either frame family.
//
// Title numbers travel as two BCD digits in the serial record and the binary
// network forms: a title above 99 is not sent in those forms, since it would
// arrive as another title.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/LabelTableSettings.h"

namespace recorddb {

class CFieldTitleRec : public CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 130;
  static constexpr size_t kTitle = 2, kTitleSize = 128, kWireMax = 46;

  CFieldTitleRec() { SetAttribute(3); }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

  uint16_t Attribute() const { return static_cast<uint16_t>(data_[0] | data_[1] << 8); }
  void SetAttribute(uint16_t a);
  std::string Title() const;
  void SetTitle(std::string_view title);  // at most 127 bytes, up to a NUL

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CFieldTitleTb : public CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 36;

  CFieldTitleTb(CObjDB* owner, std::string name, const LabelTableSettings& settings);

  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 200; }
  // 200 for models 10 and 15, else 49.
  uint32_t GetMaxTitleNo() const;

  bool PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) override;
  std::unique_ptr<CFieldTitleRec> UnpackRecord(std::span<const uint8_t> data);
  std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> data) override {
    return UnpackRecord(data);
  }

  bool NetPackRecord(const NetScale& scale, CObjDBRecord& record, std::span<uint8_t> buffer,
                     size_t& length, uint16_t& command) override;
  bool NetPackDelete(const NetScale& scale, uint32_t key, std::span<uint8_t> buffer, size_t& length,
                     uint16_t& command) override;
  bool NetUnpackRecord(const NetScale& scale, std::span<const uint8_t> data) override;

 private:
  bool Store(uint32_t number, const uint16_t* attribute, const std::string* title);
  const LabelTableSettings& settings_;
};

}  // namespace recorddb
