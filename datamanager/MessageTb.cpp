/*
 * Serves the three message tables with one class, whose table type and current settings decide key
 * range and link layout. Outgoing records pass from the cursor through CodecContext to
 * PackMessage; incoming bytes are decoded into a local record, and a table record is made from it
 * only on success. StoreEdited is the way in for the editors.
 */
#include "datamanager/MessageTb.h"

#include "datamanager/ScaleTableNames.h"
#include "scaletables/JetFieldList.h"
#include "datamanager/LabProp.h"

namespace datamanager {

namespace {
constexpr JetFieldSpec kMessageFields[] = {
    {"Message_No", JetType::Long, 4, -1},
    {"Name", JetType::Text, 40, CMessageRec::kName},
    {"LabelWidth", JetType::Integer, 2, CMessageRec::kLabelWidth},
    {"Desc", JetType::LongBinary, 1206, CMessageRec::kDesc},
};
}  // namespace

CMessageTb::CMessageTb(recorddb::CObjDB* owner, const ISettingsSource& settings, uint16_t tableType,
                       std::string name)
    : CDBZentaTb(tableType, owner, std::move(name)), settings_(settings) {}

// Worked out on each call, so a change of scale type or nutrition mode moves the limit at once.
uint32_t CMessageTb::GetMaxKey() const {
  return MessageMaxKey(GetTableType(), settings_.GetScaleSettings().GetScaleType(),
                       settings_.IsNzNutritionMode());
}

std::unique_ptr<recorddb::CObjDBRecord> CMessageTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CMessageRec::kDataSize) return nullptr;
  return std::make_unique<CMessageRec>();
}

void CMessageTb::DefineFields() {
  AddFields(*this, kMessageFields);
}

MessageCodecContext CMessageTb::CodecContext() const {
  const CScaleSettings& s = settings_.GetScaleSettings();
  // The values are matched by position and must follow the member order of MessageCodecContext.
  return MessageCodecContext{GetTableType(), s.GetScaleType(), settings_.IsNzNutritionMode(),
                             s.GetCharSet(), GetMinKey(),      GetMaxKey()};
}

bool CMessageTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                                size_t& length) {
  const MessageCodecContext ctx = CodecContext();
  while (auto* rec = static_cast<CMessageRec*>(GetNextRecord(cursor))) {
    if (rec->GetText().size() < 4) continue;
    // Short texts are already skipped, so 0 here means the record does not fit; it is passed over
    // too. A buffer of kMaxPackedMessage bytes holds the longest text: 6 + 1205 + 1 = 1212. The
    // length counts only when the result is true.
    length = PackMessage(rec->m_Key, *rec, ctx, buffer);
    if (length != 0) return true;
  }
  return false;
}

std::unique_ptr<CMessageRec> CMessageTb::UnpackRecord(std::span<const uint8_t> bytes) {
  CMessageRec probe;
  uint32_t number = 0;
  if (!UnpackMessage(bytes, CodecContext(), number, probe)) return nullptr;
  auto rec = RecordFromProbe(number, CMessageRec::kDataSize, probe);
  if (!rec) return nullptr;
  // The record is made at full size, but its used size covers only the text received.
  rec->m_UsedSize = uint32_t(rec->GetUsedSize());
  return rec;
}

bool CMessageTb::StoreEdited(uint32_t number, std::string_view name, std::string_view text,
                             uint16_t labelWidth) {
  // Checked before GetOrAddRecord, which could otherwise add a record under a number outside the
  // range.
  if (!IsValidKey(number)) return false;
  auto* rec = static_cast<CMessageRec*>(GetOrAddRecord(number, CMessageRec::kDataSize));
  if (!rec) return false;
  rec->SetName(name, settings_.GetScaleSettings().GetCodePage());
  rec->SetText(text);
  rec->SetLabelWidth(labelWidth);
  return UpdateRecord(rec, CMessageRec::kDataSize);
}

std::string CMessageTb::GetListLine(const CMessageRec& rec) const {
  // Without a definition for field 1023 the width is 0, and GetListLine falls back to two digits.
  const CLabProp* field = settings_.FindPluField(1023);
  return rec.GetListLine(rec.m_Key, field ? field->m_DisplayWidth : 0,
                         settings_.GetScaleSettings().GetCodePage());
}

}  // namespace datamanager
