#pragma once
// Sales totals received from a scale: one record per sale line keyed by a
// running number (mode 0, data-type 28) or one cumulative record per PLU
// keyed by the PLU number (mode 1, data-type 49).
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/Archive.h"
#include "framework/Clock.h"
#include "recorddb/DBZentaTb.h"

namespace recorddb {

class CProductionRec : public CObjDBRecord {
 public:
  enum Offset : size_t { kDate = 0, kPluNo = 12, kQuantity = 16, kWeight = 20, kPrice = 24 };
  static constexpr uint32_t kDataSize = 28;

  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

  framework::OleDateTime GetDate() const;
  void SetDate(const framework::OleDateTime& d);
  uint32_t Get(size_t offset) const;
  void Set(size_t offset, uint32_t v);

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CProductionTb : public CDBZentaTb {
 public:
  static constexpr size_t kSalesRecordSize = 14;

  // clock dates received records; it must outlive the table.
  CProductionTb(uint16_t tableType, CObjDB* owner, std::string name,
                const framework::Clock& clock = framework::SystemClock::Instance());

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 0xFFFFFFFFu; }
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // A new record (not added) from a 14-byte scale sales record, dated now.
  // Null for a short record, a field that is not packed BCD, or (mode 0)
  // once the running number has reached its end.
  std::unique_ptr<CProductionRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }
  // Deletes the records dated on or before date and renumbers the rest 1..n.
  void PurgeBefore(const framework::OleDateTime& date);

  // The wall clock as the framework's date (local days since 1899-12-30).
  static framework::OleDateTime ToOleDate(framework::Clock::Wall t);

  uint32_t m_NextRecordNo = 1;
  bool m_bCumulative = false;  // mode 1: one record per PLU

 private:
  const framework::Clock& clock_;
};

}  // namespace recorddb
