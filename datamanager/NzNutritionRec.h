#pragma once
// The NZ nutrition panel of one PLU (keyed by the PLU number): serving
// texts, an extra row name and per-serving and per-100 g quantities of
// twenty slots with their unit bytes (0 milligrams, 1 grams).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recorddb/ObjDBRecord.h"

namespace datamanager {

class CNzNutritionRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t {
    kNumber = 0,
    kServeSize = 4,
    kServeCont = 20,
    kExtra1 = 28,
    kExtra2 = 44,
    kPerServe = 60,  // 20 x 6
    kPer100 = 180,   // 20 x 6
    kUnitServe = 300,
    kUnit100 = 320,
  };
  static constexpr size_t kDataSize = 768;
  static constexpr size_t kQuantitySize = 6;
  static constexpr int kSlots = 20;

  CNzNutritionRec();

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CNzNutritionRec().data_; }

  uint32_t GetNumber() const;
  void SetNumber(uint32_t n);
  std::string GetText(size_t offset, size_t width) const;
  void SetText(size_t offset, size_t width, std::string_view text);
  std::string GetServeSize() const { return GetText(kServeSize, 16); }
  std::string GetServeCont() const { return GetText(kServeCont, 8); }
  std::string GetExtra1() const { return GetText(kExtra1, 16); }
  std::string GetPerServe(int i) const {
    return GetText(kPerServe + kQuantitySize * size_t(i - 1), kQuantitySize);
  }
  std::string GetPer100(int i) const {
    return GetText(kPer100 + kQuantitySize * size_t(i - 1), kQuantitySize);
  }
  void SetPerServe(int i, std::string_view t) {
    SetText(kPerServe + kQuantitySize * size_t(i - 1), kQuantitySize, t);
  }
  void SetPer100(int i, std::string_view t) {
    SetText(kPer100 + kQuantitySize * size_t(i - 1), kQuantitySize, t);
  }
  uint8_t GetUnitServe(int i) const { return data_[kUnitServe + size_t(i - 1)]; }
  uint8_t GetUnit100(int i) const { return data_[kUnit100 + size_t(i - 1)]; }
  void SetUnitServe(int i, uint8_t u) { data_[kUnitServe + size_t(i - 1)] = u; }
  void SetUnit100(int i, uint8_t u) { data_[kUnit100 + size_t(i - 1)] = u; }

 private:
  std::array<uint8_t, kDataSize> data_{};
};

}  // namespace datamanager
