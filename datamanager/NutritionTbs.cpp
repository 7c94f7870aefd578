/*
 * Connects the two nutrition tables to their database fields and to the serial link. For sending,
 * PackNextRecord fetches the next record through the caller's cursor and hands it to the codec;
 * for receiving, UnpackRecord decodes into a local probe and makes a table record only when that
 * succeeds. The numbered table depends on the scale type from the settings, while the NZ table
 * consults the PLU table to decide which panels are sent.
 */
#include "datamanager/NutritionTbs.h"

#include <string>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/JetFieldList.h"
#include "scaletables/PluRec.h"
#include "recorddb/ObjDB.h"

namespace datamanager {

namespace {

// Field names must outlive the descriptors only while AddField copies them.
void AddNutritionFields(recorddb::CObjDBTable& t) {
  using N = CNutritionDataRec;
  static constexpr JetFieldSpec kHead[] = {
      {"NutritionRec_No", JetType::Long, 4, -1},
      {"Nutrition_No", JetType::Long, 4, N::kNumber},
      {"Name", JetType::Text, 40, N::kName},
      {"ServeSize", JetType::Text, 16, N::kServeSize},
      {"ServeCont", JetType::Text, 8, N::kServeCont},
      {"ServeGram", JetType::Integer, 2, N::kServeGram},
      {"ServeOz", JetType::Integer, 2, N::kServeOz},
      {"Calories", JetType::Integer, 2, N::kCalories},
      {"FatCalories", JetType::Integer, 2, N::kFatCalories},
  };
  AddFields(t, kHead);
  // The offsets repeat the 1-based slot arithmetic of GetContent and GetPercent, so Content2 lies
  // at 68 + 6 = 74 and Percent2 at 188 + 2 = 190. A change to the record's layout must be made in
  // both places.
  for (int i = 1; i <= 20; ++i) {
    t.AddField("Content" + std::to_string(i), JetType::Text, 6, int16_t(N::kContent + 6 * (i - 1)));
    t.AddField("Percent" + std::to_string(i), JetType::Integer, 2,
               int16_t(N::kPercent + 2 * (i - 1)));
    t.AddField("Unit" + std::to_string(i), JetType::Integer, 2, int16_t(N::kUnit + 2 * (i - 1)));
  }
}

void AddNzFields(recorddb::CObjDBTable& t) {
  using Z = CNzNutritionRec;
  static constexpr JetFieldSpec kHead[] = {
      {"NutritionRec_No", JetType::Long, 4, -1},
      {"Nutrition_No", JetType::Long, 4, Z::kNumber},
      {"ServeSize", JetType::Text, 16, Z::kServeSize},
      {"ServeCont", JetType::Text, 8, Z::kServeCont},
      {"Extra1", JetType::Text, 16, Z::kExtra1},
      {"Extra2", JetType::Text, 16, Z::kExtra2},
  };
  AddFields(t, kHead);
  for (int i = 1; i <= 20; ++i) {
    t.AddField("PerServe" + std::to_string(i), JetType::Text, 6,
               int16_t(Z::kPerServe + 6 * (i - 1)));
    t.AddField("Per100" + std::to_string(i), JetType::Text, 6, int16_t(Z::kPer100 + 6 * (i - 1)));
    t.AddField("UnitServe" + std::to_string(i), JetType::Integer, 2,
               int16_t(Z::kUnitServe + (i - 1)));
    t.AddField("Unit100" + std::to_string(i), JetType::Integer, 2, int16_t(Z::kUnit100 + (i - 1)));
  }
}

}  // namespace

CNutritionDataTb::CNutritionDataTb(recorddb::CObjDB* owner, const ISettingsSource& settings,
                                   std::string name)
    : CDBZentaTb(kTableType, owner, std::move(name)), settings_(settings) {}

// dataSize is only an upper limit: a smaller size still gives a record with the full 768 bytes, a
// larger one gives nullptr.
std::unique_ptr<recorddb::CObjDBRecord> CNutritionDataTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CNutritionDataRec::kDataSize) return nullptr;
  return std::make_unique<CNutritionDataRec>();
}

void CNutritionDataTb::DefineFields() {
  AddNutritionFields(*this);
}

// The number sent is the record's key, not the number stored in its data. False means either the
// end of the table or a buffer too small for the scale type's form; in the second case length is
// 0.
bool CNutritionDataTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                                      size_t& length) {
  auto* rec = static_cast<CNutritionDataRec*>(GetNextRecord(cursor));
  if (!rec) return false;
  length = PackNutrition(rec->m_Key, *rec, settings_.GetScaleSettings().GetScaleType(), buffer);
  return length != 0;
}

// The scale type must be the one the bytes were packed for, because the bytes themselves are not
// checked for their form. A refused number returns nullptr before any table record is made.
std::unique_ptr<CNutritionDataRec> CNutritionDataTb::UnpackRecord(std::span<const uint8_t> bytes) {
  CNutritionDataRec probe;
  uint32_t no = 0;
  if (!UnpackNutrition(bytes, settings_.GetScaleSettings().GetScaleType(), no, probe))
    return nullptr;
  return RecordFromProbe(no, CNutritionDataRec::kDataSize, probe);
}

std::unique_ptr<recorddb::CObjDBRecord> CNzNutritionTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CNzNutritionRec::kDataSize) return nullptr;
  return std::make_unique<CNzNutritionRec>();
}

void CNzNutritionTb::DefineFields() {
  AddNzFields(*this);
}

// A table set in plus_ wins over the owner's. Index 21 is the value of NumberedKind::Plus; without
// an owner the result is nullptr and PackNextRecord sends nothing.
recorddb::CObjDBTable* CNzNutritionTb::PluTable() const {
  if (plus_) return plus_;
  return GetOwner() ? GetOwner()->GetTableAt(21) : nullptr;
}

// NZ records share their key with the PLU they belong to. Records without a fitting PLU are passed
// over, but a panel that does not fit the buffer ends the call with false instead of moving on to
// the next record.
bool CNzNutritionTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                                    size_t& length) {
  recorddb::CObjDBTable* plus = PluTable();
  if (!plus) return false;
  while (auto* rec = static_cast<CNzNutritionRec*>(GetNextRecord(cursor))) {
    auto* plu = plus->GetRecord(rec->m_Key);
    // The + 2 makes sure that both bytes of the nutrition field exist before they are read.
    if (!plu || !plu->GetData() || plu->GetDataSize() < CPluRec::kNutrition + 2) continue;
    const uint8_t* d = plu->GetData();
    // Only a field with both bytes zero counts as no nutrition. Joining the bytes with OR works in
    // either byte order, and a value such as 256, which has one zero byte, still passes.
    if ((d[CPluRec::kNutrition] | d[CPluRec::kNutrition + 1]) == 0) continue;
    length = PackNzPanel(rec->m_Key, *rec, buffer);
    return length != 0;
  }
  return false;
}

// The PLU number comes from the panel's header and becomes the number of the new record; the PLU
// table is not asked here, so a panel is accepted even when its PLU does not exist.
std::unique_ptr<CNzNutritionRec> CNzNutritionTb::UnpackRecord(std::span<const uint8_t> bytes) {
  CNzNutritionRec probe;
  uint32_t no = 0;
  if (!UnpackNzPanel(bytes, no, probe)) return nullptr;
  return RecordFromProbe(no, CNzNutritionRec::kDataSize, probe);
}

}  // namespace datamanager
