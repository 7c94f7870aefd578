#pragma once
// One PLU record: the stored data block of a price look-up record, its fixed
// part (what the field accessors address) and its description text (lines of
// 0x0D, a font code and the line's characters, ended by NUL). Every walk over
// the description stays inside its 1002-byte field, so a stored text without
// a terminator cannot lead a reader past the record.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "scaletables/FieldBytes.h"
#include "framework/CodePage.h"

#include "recorddb/ObjDBRecord.h"

namespace scaletables {

class CPluRec : public recorddb::CObjDBRecord {
 public:
  // Data offsets of the stored record.
  enum Offset : size_t {
    kPluNo = 0,
    kName = 4,
    kLabelWidth = 34,
    kSalesMode = 36,
    kUnitPrice = 40,
    kFixedWeight = 44,
    kPackQuantity = 48,
    kTare = 50,
    kDateFlag = 52,
    kPosCodeSelect = 53,
    kShelfLife = 54,
    kItemCode = 56,
    kExtraMessage = 60,
    kNutrition = 62,
    kPropTare = 64,
    kPosCode = 66,
    kUnitQuantity = 81,
    kNewPrice = 84,
    kStorageInstruction = 88,
    kMarkdownPrice = 92,
    kExtraMessage2 = 96,
    kExtraMessage3 = 98,
    kDesc = 136,
  };
  static constexpr size_t kNameSize = 30;
  static constexpr size_t kPosCodeSize = 14;
  static constexpr size_t kFixedOffset = 4;  // the block the field accessors address
  static constexpr size_t kFixedSize = 132;
  static constexpr size_t kMaxDescLength = 1001;
  static constexpr size_t kDescSize = kMaxDescLength + 1;
  // The largest used size GetDataSize gives: 136 + 1001 + 1 rounded up to 4.
  static constexpr size_t kCapacity = 1140;

  CPluRec() = default;

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  // Back to the contents of a new record (all zero); the header stays. The
  // description field is cleared up to its old text, as writers keep the
  // bytes behind a terminator zero.
  void ResetData();
  // The same, with desc as the new description.
  void ResetData(std::string_view desc);
  std::span<uint8_t> Fixed() { return std::span<uint8_t>(data_).subspan(kFixedOffset, kFixedSize); }
  std::span<const uint8_t> Fixed() const {
    return std::span<const uint8_t>(data_).subspan(kFixedOffset, kFixedSize);
  }

  uint32_t Get(size_t offset, size_t width) const { return GetLe(data_, offset, width); }
  void Set(size_t offset, size_t width, uint32_t v) { SetLe(data_, offset, width, v); }

  uint32_t GetPluNo() const { return Get(kPluNo, 4); }
  void SetPluNo(uint32_t v) { Set(kPluNo, 4, v); }
  std::string GetName() const;
  void SetName(std::string_view name);
  uint16_t GetLabelWidth() const { return uint16_t(Get(kLabelWidth, 2)); }
  void SetLabelWidth(uint16_t mm) { Set(kLabelWidth, 2, mm); }
  uint32_t GetUnitPrice() const { return Get(kUnitPrice, 4); }
  void SetUnitPrice(uint32_t v) { Set(kUnitPrice, 4, v); }
  std::string GetPosCode() const;
  void SetPosCode(std::string_view digits);

  // The description bytes up to their NUL (at most 1001).
  std::string_view GetDesc() const;
  size_t GetDescLength() const { return GetDesc().size(); }
  // Stores text cut to 1001 bytes, NUL-terminated; the old text's bytes
  // behind it are cleared, so the field stays zero after its terminator.
  void SetDesc(std::string_view text);

  // The record's capacity, as the record engine asks it.
  uint32_t GetDataSize() const override { return kCapacity; }
  // The used data size: 136 + description length + 1, rounded up to a
  // multiple of 4 (at most the capacity). Records are written with it.
  uint32_t GetUsedSize() const;

  // Name from the first description line: whole characters from offset 2
  // while each is 0x20 or above and the name stays within 29 bytes.
  void MakeName(const framework::CodePage& cp);

  // Copies the line starting at pos (its 0x0D) into out, at most maxBytes
  // bytes of whole characters. Returns the position of the next line's
  // 0x0D, or 0 when the text ends with this line. A line longer than
  // maxBytes is cut, and the result still points at the following line.
  size_t GetDescLine(size_t pos, std::string& out, size_t maxBytes,
                     const framework::CodePage& cp) const;

  // Number of lines: each 0x0D counts one and a non-NUL font byte after it
  // belongs to it (a font code of 0x0D is not a second line).
  int CountDescLines() const;

 private:
  std::array<uint8_t, kCapacity> data_{};
};

}  // namespace scaletables
