#pragma once
// The store's name and address (record 1 of the store table), each with the
// scale printer font it prints in, and its 205-byte scale record.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recorddb/ObjDBRecord.h"

namespace scaletables {

class CStoreRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t { kNameFont = 0, kAddrFont = 1, kName = 2, kAddress = 102 };
  static constexpr size_t kTextSize = 100;
  static constexpr size_t kDataSize = 202;

  CStoreRec() {
    data_[kNameFont] = 3;
    data_[kAddrFont] = 3;
  }

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CStoreRec().data_; }

  uint8_t GetNameFont() const { return data_[kNameFont]; }
  uint8_t GetAddrFont() const { return data_[kAddrFont]; }
  void SetNameFont(uint8_t f) { data_[kNameFont] = f; }
  void SetAddrFont(uint8_t f) { data_[kAddrFont] = f; }
  // Texts end at their NUL or at the end of their 100-byte field.
  std::string GetName() const;
  std::string GetAddress() const;
  void SetName(std::string_view t);
  void SetAddress(std::string_view t);

 private:
  std::array<uint8_t, kDataSize> data_{};
};

constexpr size_t kStoreRecordSize = 205;
struct StoreCodecOptions {
  uint16_t charSet = 0;
  // The label editor's form: texts unconverted, length fields without the
  // 3, one font for both lines.
  bool editorRules = false;
};
size_t PackStore(uint16_t storeNo, const CStoreRec& rec, const StoreCodecOptions& opt,
                 std::span<uint8_t> out);
// False when fewer than two bytes arrived. The texts are cut to what
// arrived; the caller checks the store number against its key range.
bool UnpackStore(std::span<const uint8_t> in, const StoreCodecOptions& opt, uint16_t& storeNo,
                 CStoreRec& rec);

}  // namespace scaletables
