/*
 * Keeps the preset keys as a table and moves them to and from the scale one entry at a time.
 * Sending walks the table with a cursor and hands each record to PackKeyEntry; receiving builds a
 * separate record, gives it an appearance and then lets UnpackKeyEntry fill in the key's function.
 * The settings source decides which program's rules apply, and it is held by reference, so it must
 * outlive the table.
 */
#include "scaletables/KeyDataTb.h"

#include "scaletables/JetFieldList.h"

namespace scaletables {

namespace {
using K = CKeyDataRec;
// The two text sizes are one less than the 32 and 40 bytes the record reserves for them.
constexpr JetFieldSpec kKeyFields[] = {
    {"Record_No", JetType::Long, 4, -1},
    {"Keyboard_No", JetType::Long, 4, K::kKeyboardNo},
    {"Key_No", JetType::Integer, 2, K::kKeyNo},
    {"Type", JetType::Integer, 2, K::kType},
    {"KeyData", JetType::Long, 4, K::kKeyData},
    {"UseDefault", JetType::Byte, 1, K::kUseDefault},
    {"SplitKey", JetType::Byte, 1, K::kSplitKey},
    {"DrawSplit", JetType::Byte, 1, K::kDrawSplit},
    {"IsStrikeOut", JetType::Byte, 1, K::kIsStrikeOut},
    {"IsUnderline", JetType::Byte, 1, K::kIsUnderline},
    {"IsItalic", JetType::Byte, 1, K::kIsItalic},
    {"lfCharSet", JetType::Byte, 1, K::kCharSet},
    {"Justification", JetType::Integer, 2, K::kJustification},
    {"FontSize", JetType::Integer, 2, K::kFontSize},
    {"FontWeight", JetType::Integer, 2, K::kFontWeight},
    {"FaceName", JetType::Text, 31, K::kFaceName},
    {"LinkKey", JetType::Integer, 2, K::kLinkKey},
    {"KeyText", JetType::Text, 39, K::kKeyText},
    {"BkgColor", JetType::Long, 4, K::kBkgColor},
    {"CharColor", JetType::Long, 4, K::kCharColor},
};
}  // namespace

CKeyDataTb::CKeyDataTb(recorddb::CObjDB* owner, const ISettingsSource& settings, std::string name)
    : CDBZentaTb(kTableType, owner, std::move(name)), settings_(settings) {}

std::unique_ptr<recorddb::CObjDBRecord> CKeyDataTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CKeyDataRec::kDataSize) return nullptr;
  return std::make_unique<CKeyDataRec>();
}

void CKeyDataTb::DefineFields() {
  AddFields(*this, kKeyFields);
}

bool CKeyDataTb::ForLabelEditor() const {
  return settings_.GetProgram() == framework::Program::LabelEditor;
}

// Built afresh on each call, so a changed scale type takes effect with the next entry.
KeyCodecOptions CKeyDataTb::CodecOptions() const {
  return {settings_.GetScaleSettings().GetScaleType(), ForLabelEditor()};
}

bool CKeyDataTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                                size_t& length) {
  if (buffer.size() < kKeyEntrySize) return false;
  const KeyCodecOptions opt = CodecOptions();
  // Records whose cell has no scale key code, such as 9-13, are passed over here instead of ending
  // the transfer.
  while (auto* rec = static_cast<CKeyDataRec*>(GetNextRecord(cursor))) {
    if (PackKeyEntry(*rec, opt, buffer.first<kKeyEntrySize>())) {
      length = kKeyEntrySize;
      return true;
    }
  }
  return false;
}

std::unique_ptr<CKeyDataRec> CKeyDataTb::UnpackRecord(std::span<const uint8_t> entry) {
  if (entry.empty()) return nullptr;
  const uint32_t recordNo = ScaleKeyToRecordNo(entry[0]);
  if (recordNo == 0) return nullptr;
  auto made = NewRecord(recordNo, CKeyDataRec::kDataSize);
  if (!made) return nullptr;
  auto rec = std::unique_ptr<CKeyDataRec>(static_cast<CKeyDataRec*>(made.release()));
  // An entry carries only code, type and data, so the look must come from elsewhere: a key already
  // stored keeps its own.
  if (auto* existing = GetRecord(recordNo))
    rec->SetAppearance(static_cast<CKeyDataRec*>(existing)->Appearance());
  else if (!ForLabelEditor())
    rec->SetAppearance(settings_.GetScaleSettings().GetDefaultKeyBlock(int(recordNo)));
  else  // the label editor has no default keysheet
    rec->SetAppearance({});
  // Short entries are refused here, since the lookup above needs only the first byte.
  if (!UnpackKeyEntry(entry, CodecOptions(), *rec))
    return nullptr;
  return rec;
}

}  // namespace scaletables
