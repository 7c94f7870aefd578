#pragma once
// A label format exactly as the scale sent it (at most 1024 bytes, the first
// byte its label number in BCD), with a name and eight sub-label names for
// the lists.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recorddb/ObjDBRecord.h"

namespace datamanager {

class CLabFmtBlockRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t {
    kBlockSize = 0,
    kBlock = 2,
    kName = 1026,
    kSubFlags = 1070,
    kSubNames = 1086
  };
  static constexpr size_t kBlockCapacity = 1024;
  static constexpr size_t kNameSize = 40;
  static constexpr size_t kSubNameSize = 20;
  static constexpr int kSubLabels = 8;
  static constexpr size_t kDataSize = 1296;

  // Block size 0, empty name, sub-label flags 1 and the standard sub-label names.
  CLabFmtBlockRec();

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CLabFmtBlockRec().data_; }
  // The stored block size, clamped to the block's capacity.
  size_t GetBlockSize() const;
  std::span<const uint8_t> GetBlock() const;
  void SetBlock(std::span<const uint8_t> bytes);
  std::string GetName() const;
  void SetName(std::string_view name);
  std::string GetSubLabelName(int i) const;

 private:
  std::array<uint8_t, kDataSize> data_{};
};

// A received label format: false when empty, longer than 1024 bytes, or its
// first byte is not a BCD label number of 1-99.
bool UnpackLabelFormat(std::span<const uint8_t> in, uint32_t& labelNo, CLabFmtBlockRec& rec);

}  // namespace datamanager
