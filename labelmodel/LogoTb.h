#pragma once
// The logo table (type 32) and the background-bitmap table (type 45): one
// CLogoRec per number. It sends logos to network scales (filling the gaps
// with a 1 x 1 filler image for the scales that expect every number), takes
// them back, and exchanges them with a folder of "01IM1nnn.BMP" files. Every
// item is built against its exact length; received images that would not fit
// a record are refused.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "labelmodel/Dib.h"
#include "labelmodel/LogoRec.h"
#include "recorddb/DBZentaTb.h"

namespace labelmodel {

class LabelContext;
class LabelUi;

class CLogoTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTypeLogos = 32;
  static constexpr uint16_t kTypeBackgrounds = 45;
  static constexpr const char* kFillerName = "Not Used (Filler)";
  static constexpr const char* kTooLargeFmt =
      "The bitmap of logo %d is too large for a logo record, even compressed. It was not "
      "stored.";

  CLogoTb(uint16_t tableType, recorddb::CObjDB* owner, std::string name, const LabelContext& ctx);

  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override;
  CLogoRec* Find(uint32_t key);
  const CDib& Filler() const { return m_Filler; }

  uint32_t GetLastLogoNumber() const;
  uint64_t GetTotalSize();
  // Imports one number (or all for 0) from folder; files that are missing or
  // not bitmaps are skipped, images too large for a record are reported.
  bool ImportBmpFiles(uint32_t number, const std::filesystem::path& folder, LabelUi* ui);
  // Stores a bitmap under a number with the naming rules of the import.
  bool StoreBitmap(uint32_t number, std::span<const uint8_t> bmpFile);
  // Replaces the record of a number by one made from bmp under name (cut to
  // 39 characters), compressed when that is smaller: the background-bitmap
  // assignment of the label properties. False, with the old record kept,
  // when the image does not fit a record or cannot be stored.
  bool ReplaceBitmap(uint32_t number, const std::string& name, const CDib& bmp);
  // Where received logos are also written as BMP files ("ScalesData").
  void SetScalesDataDir(std::filesystem::path dir) { m_ScalesDataDir = std::move(dir); }

  // Walks every number up to the last logo for the scales that take fillers;
  // hides the base walk, which only visits existing records.
  bool NetPackNextRecord(const recorddb::NetScale& scale, uint32_t& key, uint32_t lastKey,
                         std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                         uint16_t& command);
  bool NetPackRecord(const recorddb::NetScale& scale, recorddb::CObjDBRecord& record,
                     std::span<uint8_t> buffer, size_t& length, uint16_t& command) override;
  bool NetPackDelete(const recorddb::NetScale& scale, uint32_t key, std::span<uint8_t> buffer,
                     size_t& length, uint16_t& command) override;
  bool NetUnpackRecord(const recorddb::NetScale& scale, std::span<const uint8_t> data) override;

 private:
  bool ExistingOnly(const recorddb::NetScale& scale) const;
  const LabelContext& m_Ctx;
  CDib m_Filler{1, false};
  std::filesystem::path m_ScalesDataDir;
};

}  // namespace labelmodel
