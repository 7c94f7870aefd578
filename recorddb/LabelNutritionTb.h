#pragma once
// The label editor's nutrition panels (24, "Nutrition"), kept only to carry
// them between a database and a scale over the serial link: the record, its
// Jet fields and the 88-byte scale record. Numbers that do not fit a fixed
// text or BCD field of the scale record are clamped to the field, never cut
// into another number.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace recorddb {

class CNutritionRec : public CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 512;
  static constexpr size_t kNumber = 0, kName = 4, kServeSize = 36, kServeCont = 52, kServeGram = 60,
                          kServeOz = 62, kCalories = 64, kFatCalories = 66, kValues = 68,
                          kPercents = 108, kUnits = 148;
  static constexpr int kNutrients = 20;

  CNutritionRec();
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

  std::string Text(size_t offset, size_t size) const;
  void SetText(size_t offset, size_t size, std::string_view text);
  int16_t Short(size_t offset) const {
    return static_cast<int16_t>(data_[offset] | data_[offset + 1] << 8);
  }
  void SetShort(size_t offset, int16_t v);
  int16_t Value(int n) const { return Short(kValues + 2 * static_cast<size_t>(n)); }
  int16_t Percent(int n) const { return Short(kPercents + 2 * static_cast<size_t>(n)); }
  uint8_t Unit(int n) const { return data_[kUnits + static_cast<size_t>(n)]; }
  void SetValue(int n, int16_t v) { SetShort(kValues + 2 * static_cast<size_t>(n), v); }
  void SetPercent(int n, int16_t v) { SetShort(kPercents + 2 * static_cast<size_t>(n), v); }
  void SetUnit(int n, uint8_t u) { data_[kUnits + static_cast<size_t>(n)] = u; }

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CNutritionTb : public CDBZentaTb {
 public:
  static constexpr size_t kScaleRecordSize = 88;

  using CDBZentaTb::CDBZentaTb;
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 999; }

  bool PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) override;
  std::unique_ptr<CNutritionRec> UnpackRecord(std::span<const uint8_t> data);
  std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> data) override {
    return UnpackRecord(data);
  }
};

}  // namespace recorddb
