#pragma once
// The PLU table of older databases (data-type 2, "Plus"): records of 1763
// bytes that only the conversion of such databases reads.
#include <array>
#include <memory>

#include "recorddb/DBZentaTb.h"

namespace datamanager {

class CSlpPluRec : public recorddb::CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 1763;
  static constexpr size_t kFixed = 4;  // 256-byte fixed block
  static constexpr size_t kText = 260;
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CSlpPluTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 2;
  explicit CSlpPluTb(recorddb::CObjDB* owner, std::string name = "Plus")
      : CDBZentaTb(kTableType, owner, std::move(name)) {}
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 999999; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override {
    if (dataSize > CSlpPluRec::kDataSize) return nullptr;
    return std::make_unique<CSlpPluRec>();
  }
};

}  // namespace datamanager
