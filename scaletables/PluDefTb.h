#pragma once
// The PLU table (data-type 21): PLU records keyed by PLU number up to the
// settings' highest PLU number, their Jet fields, their scale records for the
// scale type in force, the wildcard search by name and the price update.
// The label editor keeps the same table with a fixed key range, its own
// layout choice and a shorter Jet field list (its settings source says which
// program keeps the table).
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "scaletables/PluLayout.h"
#include "scaletables/PluRec.h"
#include "scaletables/SettingsSource.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/KeyCursor.h"

namespace scaletables {

class CPluDefTb : public recorddb::CDBZentaTb {
 public:
  static constexpr uint16_t kTableType = 21;

  // settings must outlive the table.
  CPluDefTb(recorddb::CObjDB* owner, const ISettingsSource& settings,
            std::string name = "ZentaPlus");

  uint32_t GetMinKey() const override { return 1; }
  uint32_t GetMaxKey() const override;
  // Up to the largest used size of a PLU record.
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override;
  void DefineFields() override;

  // Packs the PLU at or after cursor for the scale; false when none is left.
  bool PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                      size_t& length) override;
  // A new record (not added) from a received PLU, or null.
  std::unique_ptr<CPluRec> UnpackRecord(std::span<const uint8_t> bytes);
  std::unique_ptr<recorddb::CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes) override {
    return UnpackRecord(bytes);
  }

  // Keys of the PLUs whose name matches the (upper-case) pattern.
  bool FindByName(std::string_view pattern, std::vector<uint32_t>& keys) const;
  // The code page the names are kept in (the settings' character set).
  framework::CodePage GetCodePage() const { return settings_.GetScaleSettings().GetCodePage(); }
  bool SetUnitPrice(uint32_t key, uint32_t price);
  // The same for a PLU of this table already looked up.
  bool SetUnitPrice(CPluRec& rec, uint32_t price);
  int GetPluDigits() const;

  PluCodecContext CodecContext() const;

 private:
  bool ForLabelEditor() const {
    return settings_.GetProgram() == framework::Program::LabelEditor;
  }
  const ISettingsSource& settings_;
};

}  // namespace scaletables
