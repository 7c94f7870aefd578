#pragma once
// The label-format table (types 27 and 31): one CLabelFormatRec per label
// number within the setup's label range. It packs records for the serial
// link and the network scales, takes them back, and exchanges them with FOMT
// files. Received data and files longer than the 3200-byte scale data area
// are refused whole: nothing is ever copied past it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "labelmodel/LabelFormatRec.h"
#include "recorddb/DBZentaTb.h"

namespace labelmodel {

class SetupContext;

class CLabelFormatTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTypeLabelFormats = 27;
  static constexpr uint16_t kTypeQzLabelFormats = 31;
  static constexpr size_t kFomtMinSize = 2048;

  CLabelFormatTb(uint16_t tableType, recorddb::CObjDB* owner, std::string name,
                 const SetupContext& setup);

  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;
  uint32_t GetMinKey() const override;
  uint32_t GetMaxKey() const override;
  // Bytes of scale data the model takes: 2048, 3200 or 1024. Data received
  // from a network scale may not be longer.
  size_t SizeLimit() const;
  // Whether the one-byte (model 13: two-byte) label number of the scale's
  // serial and binary forms can carry this key.
  bool CarriesKey(uint32_t key) const;
  CLabelFormatRec* Find(uint32_t key);

  // Serial link: the record at or after key; copies its scale data (at most
  // the size limit) and moves key past it. False when none is left or the
  // buffer is shorter.
  bool PackNextRecord(uint32_t& key, std::span<uint8_t> buffer, size_t& length);
  // A new record from received data (not added), or null when the data is
  // longer than 3200 bytes, shorter than a label number, or out of range.
  // The label number is the first byte's two BCD digits; model 13 adds the
  // hundreds from the second byte.
  std::unique_ptr<CLabelFormatRec> UnpackRecord(std::span<const uint8_t> data);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> data) override {
    return UnpackRecord(data);
  }

  bool NetPackRecord(const recorddb::NetScale& scale, recorddb::CObjDBRecord& record,
                     std::span<uint8_t> buffer, size_t& length, uint16_t& command) override;
  bool NetPackDelete(const recorddb::NetScale& scale, uint32_t key, std::span<uint8_t> buffer,
                     size_t& length, uint16_t& command) override;
  bool NetUnpackRecord(const recorddb::NetScale& scale, std::span<const uint8_t> data) override;

  // Reads the FOMT files of one label number (or of every number for 0).
  // Missing, short and over-long files are skipped.
  bool ImportFomtFiles(uint32_t labelNo, const std::filesystem::path& folder);
  uint16_t GetLastLabelNumber() const { return static_cast<uint16_t>(GetMaxKey()); }

 private:
  // Adds a new record, or updates the scale data of the existing one.
  bool StoreScaleData(uint32_t key, std::span<const uint8_t> bytes, const char* newNameFmt);
  const SetupContext& m_Setup;
};

}  // namespace labelmodel
