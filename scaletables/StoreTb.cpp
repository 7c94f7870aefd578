/*
 * Ties the store record to its table: it creates blank records, lists their Jet fields and runs
 * them through the store codec. The character set and the form are asked from the settings source
 * for each record, so a changed setting applies from the next one.
 */
#include "scaletables/StoreTb.h"

#include "scaletables/JetFieldList.h"

namespace scaletables {

namespace {
constexpr JetFieldSpec kStoreFields[] = {
    {"Store_No", JetType::Long, 4, -1},
    {"NameFont", JetType::Byte, 1, CStoreRec::kNameFont},
    {"AddrFont", JetType::Byte, 1, CStoreRec::kAddrFont},
    {"Name", JetType::Text, 100, CStoreRec::kName},
    {"m_Address", JetType::Text, 100, CStoreRec::kAddress},
};
}  // namespace

// Only a reference is kept, so the settings source must outlive the table.
CStoreTb::CStoreTb(recorddb::CObjDB* owner, const ISettingsSource& settings, std::string name)
    : CDBZentaTb(kTableType, owner, std::move(name)), settings_(settings) {}

// A smaller size still gets a full 202-byte record.
std::unique_ptr<recorddb::CObjDBRecord> CStoreTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CStoreRec::kDataSize) return nullptr;
  return std::make_unique<CStoreRec>();
}

void CStoreTb::DefineFields() {
  AddFields(*this, kStoreFields);
}

StoreCodecOptions CStoreTb::CodecOptions() const {
  return {settings_.GetScaleSettings().GetCharSet(),
          settings_.GetProgram() == framework::Program::LabelEditor};
}

bool CStoreTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                              size_t& length) {
  auto* rec = static_cast<CStoreRec*>(GetNextRecord(cursor));
  if (!rec) return false;
  length = PackStore(uint16_t(rec->m_Key), *rec, CodecOptions(), buffer);
  return length != 0;
}

// Decodes into a probe first, so short input or a number that IsValidKey refuses gives null before
// a record is made.
std::unique_ptr<CStoreRec> CStoreTb::UnpackRecord(std::span<const uint8_t> bytes) {
  CStoreRec probe;
  uint16_t no = 0;
  if (!UnpackStore(bytes, CodecOptions(), no, probe) ||
      !IsValidKey(no))
    return nullptr;
  return RecordFromProbe(no, CStoreRec::kDataSize, probe);
}

}  // namespace scaletables
