#pragma once
// The nutrition tables: numbered nutrition records (24, sent when NZ
// nutrition mode is off), NZ panels by PLU number (51, sent in NZ nutrition
// mode for PLUs whose "Nutrition" flag is set) and the nutrition records of
// older databases (9, read only by their conversion).
#include <array>
#include <memory>
#include <span>

#include "datamanager/NutritionCodec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/SettingsSource.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

class CNutritionDataTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 24;
  CNutritionDataTb(recorddb::CObjDB* owner, const ISettingsSource& settings,
                   std::string name = "ZentaNutrition");

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 999; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  std::unique_ptr<CNutritionDataRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }

 private:
  const ISettingsSource& settings_;
};

class CNzNutritionTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 51;
  explicit CNzNutritionTb(recorddb::CObjDB* owner, std::string name = "ZentaNzNutr")
      : CDBZentaTb(kTableType, owner, std::move(name)) {}

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 999999; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // The PLU table the panels belong to (set when the database opens); when
  // it is not set the owner's table 21 is used.
  void SetPluTable(recorddb::CObjDBTable* plus) { plus_ = plus; }

  static size_t AppendPanelLine(std::span<uint8_t> buffer, size_t pos, std::string_view text) {
    return AppendNzPanelLine(buffer, pos, text);
  }
  static const char* UnitText(uint8_t unit) { return NzUnitText(unit); }

  // The next panel whose PLU exists with a non-zero "Nutrition" field.
  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  std::unique_ptr<CNzNutritionRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }

 private:
  recorddb::CObjDBTable* PluTable() const;
  recorddb::CObjDBTable* plus_ = nullptr;
};

class CLegacyNutritionRec : public recorddb::CObjDBRecord {
 public:
  static constexpr uint32_t kDataSize = 512;
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kDataSize; }

 private:
  std::array<uint8_t, kDataSize> data_{};
};

class CLegacyNutritionTb : public recorddb::CDBZentaTb {
 public:
  using CDBZentaTb::CDBZentaTb;
  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override { return 999999; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override {
    if (dataSize > CLegacyNutritionRec::kDataSize) return nullptr;
    return std::make_unique<CLegacyNutritionRec>();
  }
};

}  // namespace datamanager
