#pragma once
// One label format as the label-format table keeps it: the scale's label
// record (at most 3200 bytes) and the settings that record does not carry
// (name, product-name area, sub-labels, background bitmap). The 3472 data
// bytes are the stored form; every accessor reads and writes them in place.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "recorddb/ObjDBRecord.h"

namespace labelmodel {

class CTovLabel;
class LabelDocument;
class LabelUi;

class CLabelFormatRec : public recorddb::CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 3472;
  static constexpr size_t kScaleDataSize = 3200;
  static constexpr size_t kScaleDataOffset = 2;
  static constexpr size_t kNameOffset = 3202, kNameSize = 40;
  static constexpr size_t kAreaFlagOffset = 3242, kAreaHeightOffset = 3244;
  static constexpr size_t kSubLabelOffset = 3246, kSubNameOffset = 3262, kSubNameSize = 20;
  static constexpr size_t kBgShowOffset = 3422, kBgWidthOffset = 3424, kBgHeightOffset = 3426;
  static constexpr size_t kBgOffsetXOffset = 3428, kBgOffsetYOffset = 3430;

  // The defaults: no scale data, all sub-labels on with their standard names.
  CLabelFormatRec();

  uint8_t* GetData() override { return m_Data.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

  uint16_t GetScaleDataSize() const;
  // Sets the size in use; false (nothing changed) above 3200.
  bool SetScaleDataSize(size_t n);
  std::span<uint8_t> ScaleData() {
    return std::span(m_Data).subspan(kScaleDataOffset, kScaleDataSize);
  }
  std::span<const uint8_t> ScaleData() const {
    return std::span(m_Data).subspan(kScaleDataOffset, kScaleDataSize);
  }
  // Copies bytes in as the scale data; false (nothing changed) above 3200.
  bool SetScaleData(std::span<const uint8_t> bytes);

  std::string GetName() const;
  void SetName(const std::string& name);  // at most 39 characters
  bool GetAreaFlag() const;
  uint16_t GetAreaHeight() const;
  bool GetSubLabelEnabled(int i) const;
  std::string GetSubLabelName(int i) const;

  // The label's extra settings and its scale record (a buffer of the model's
  // size) into this record; false when the label does not fit.
  bool StoreLabel(const CTovLabel& label, LabelUi* ui);
  // Rebuilds a label: the extra settings first (the record reader needs the
  // product-name area height), then the scale record with its layout.
  bool LoadLabel(CTovLabel& label, LabelDocument* doc, LabelUi* ui) const;

  // Writes the scale data in use to the FOMT file of this label number in
  // folder; false when the file cannot be written.
  bool SaveFomtFile(const std::filesystem::path& folder, uint16_t lastLabelNumber) const;
  static std::filesystem::path FomtFileName(const std::filesystem::path& folder, uint32_t labelNo,
                                            uint16_t lastLabelNumber);

 private:
  uint16_t Word(size_t at) const;
  void SetWord(size_t at, uint16_t v);
  std::array<uint8_t, kDataSize> m_Data{};
};

}  // namespace labelmodel
