#pragma once
// One numbered nutrition record (1-999) that PLUs refer to by number: serving
// texts, calories and twenty nutrient slots of amount text, percentage and
// unit byte (0 milligrams, 1 grams).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

#include "recorddb/ObjDBRecord.h"

namespace datamanager {

class CNutritionDataRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t {
    kNumber = 0,
    kName = 4,
    kServeSize = 36,
    kServeCont = 52,
    kServeGram = 60,
    kServeOz = 62,
    kCalories = 64,
    kFatCalories = 66,
    kContent = 68,   // 20 x 6
    kPercent = 188,  // 20 x u16
    kUnit = 228,     // 20 x u8
    kServeSize1 = 248,
    kServeSize2 = 284,
  };
  static constexpr size_t kDataSize = 768;
  static constexpr size_t kNameSize = 32;
  static constexpr size_t kServeSizeSize = 16;
  static constexpr size_t kServeContSize = 8;
  static constexpr size_t kContentSize = 6;
  static constexpr size_t kWideServeSize = 36;
  static constexpr int kSlots = 20;

  // Zeros, empty texts, unit 1 for every slot but 3 and 4.
  CNutritionDataRec();

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CNutritionDataRec().data_; }

  uint32_t GetU(size_t offset, size_t width) const;
  void SetU(size_t offset, size_t width, uint32_t v);
  std::string GetText(size_t offset, size_t width) const;
  void SetText(size_t offset, size_t width, std::string_view text);

  // Slot i is 1-based.
  std::string GetContent(int i) const {
    return GetText(kContent + kContentSize * size_t(i - 1), kContentSize);
  }
  void SetContent(int i, std::string_view t) {
    SetText(kContent + kContentSize * size_t(i - 1), kContentSize, t);
  }
  uint16_t GetPercent(int i) const { return uint16_t(GetU(kPercent + 2 * size_t(i - 1), 2)); }
  void SetPercent(int i, uint16_t v) { SetU(kPercent + 2 * size_t(i - 1), 2, v); }
  uint8_t GetUnit(int i) const { return uint8_t(GetU(kUnit + size_t(i - 1), 1)); }
  void SetUnit(int i, uint8_t v) { SetU(kUnit + size_t(i - 1), 1, v); }

  // "%03.3ld " and at most 30 bytes of the name.
  std::string GetListLine(uint32_t number, const framework::CodePage& cp = {}) const;

 private:
  std::array<uint8_t, kDataSize> data_{};
};

}  // namespace datamanager
