#pragma once
// One preset-key record: what the key does on the scale (type and data) and
// how it is printed on the keysheet template. Records 1-66 are the upper
// presets of cells 0-65, 67-132 the lower presets, 133 the default look.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recorddb/ObjDBRecord.h"

namespace scaletables {

class CKeyDataRec : public recorddb::CObjDBRecord {
 public:
  enum Offset : size_t {
    kKeyboardNo = 0,
    kKeyNo = 4,
    kType = 6,
    kKeyData = 8,
    kUseDefault = 12,
    kSplitKey = 13,
    kDrawSplit = 14,
    kIsStrikeOut = 16,
    kIsUnderline = 17,
    kIsItalic = 18,
    kCharSet = 19,
    kJustification = 20,
    kFontSize = 22,
    kFontWeight = 24,
    kFaceName = 26,
    kLinkKey = 58,
    kKeyText = 60,
    kBkgColor = 100,
    kCharColor = 104,
  };
  static constexpr size_t kDataSize = 128;
  static constexpr size_t kAppearance = 12;  // UseDefault .. CharColor
  static constexpr size_t kAppearanceSize = 96;
  static constexpr size_t kFaceNameSize = 32;
  static constexpr size_t kKeyTextSize = 40;
  static constexpr uint32_t kDefaultLookRecord = 133;

  CKeyDataRec() { data_[kUseDefault] = 1; }

  std::span<uint8_t> Data() { return data_; }
  std::span<const uint8_t> Data() const { return data_; }
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }
  // Back to the contents of a new record; the header stays.
  void ResetData() { data_ = CKeyDataRec().data_; }
  std::span<const uint8_t> Appearance() const {
    return std::span<const uint8_t>(data_).subspan(kAppearance, kAppearanceSize);
  }
  void SetAppearance(std::span<const uint8_t> block);

  uint16_t GetKeyNo() const { return uint16_t(data_[kKeyNo] | (data_[kKeyNo + 1] << 8)); }
  void SetKeyNo(uint16_t n);
  uint16_t GetType() const { return uint16_t(data_[kType] | (data_[kType + 1] << 8)); }
  void SetType(uint16_t t);
  uint32_t GetKeyData() const;
  void SetKeyData(uint32_t v);
  std::string GetKeyText() const;
  void SetKeyText(std::string_view text);
  // The face name ends at its NUL or at the end of its 32-byte field.
  std::string GetFaceName() const;
  void SetFaceName(std::string_view name);

  // The scale key code (1-88) of the record's cell, 0 when it has none.
  int GetScaleKeyCode() const;
  // True when the record's cell has a code on either level (133 counts as cell 0).
  bool IsPresetKey() const;
  // True when the key type carries no data (type 16 carries none on Taiwan scales).
  bool HasNoKeyData(uint16_t scaleType) const;

 private:
  std::array<uint8_t, kDataSize> data_{};
};

// Scale key code and record number.
int ScaleKeyCodeOfRecord(uint32_t recordNo);
uint32_t ScaleKeyToRecordNo(int code);

// The 5-byte key entry of the scale link.
constexpr size_t kKeyEntrySize = 5;
struct KeyCodecOptions {
  uint16_t scaleType = 0;
  // The label editor's rules: every type but 2 carries 6 digits, no regard
  // to the scale type.
  bool editorRules = false;
};
// False for records without a scale key code (they are never sent).
bool PackKeyEntry(const CKeyDataRec& rec, const KeyCodecOptions& opt,
                  std::span<uint8_t, kKeyEntrySize> out);
// Decodes an entry into rec, whose appearance block the caller has already
// set (from the existing record or the default keysheet). False for a code
// outside 1-88, a short entry, or key data that is not packed BCD (the entry
// is then skipped and the stored key stays as it was).
bool UnpackKeyEntry(std::span<const uint8_t> entry, const KeyCodecOptions& opt, CKeyDataRec& rec);

}  // namespace scaletables
