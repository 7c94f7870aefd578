/*
 * Turns numbered free texts into scale records and back, over a fixed in-memory layout of label
 * width, name and text. A scale record is the number in BCD, a high-byte-first length, then the
 * text. The settings steer both directions: the scale type decides how many digits the number has,
 * and the character set decides whether the text is converted. Unpacking yields a new record that
 * the caller still has to add to the table.
 */
#include "recorddb/ExtraMsgTb.h"

#include <algorithm>

#include "recorddb/Bcd.h"
#include "recorddb/CodecProfile.h"
#include "recorddb/NationalCharset.h"

namespace recorddb {

namespace {
const CodecProfile& Profile() {
  static const CodecProfile p = CodecProfile::For(framework::Program::LabelEditor);
  return p;
}
}  // namespace

void CExtraMsgRec::SetLabelWidth(uint16_t w) {
  data_[0] = w & 0xFF;
  data_[1] = w >> 8;
}

std::string CExtraMsgRec::Name() const {
  auto b = data_.begin() + kName;
  return std::string(b, std::find(b, b + kNameSize, 0));
}

std::string CExtraMsgRec::Text() const {
  auto b = data_.begin() + kDesc;
  return std::string(b, std::find(b, b + kDescSize, 0));
}

void CExtraMsgRec::SetText(std::string_view text) {
  // Without a NUL, find gives npos and the minimum picks 1001, which leaves the last of the 1002
  // bytes as terminator. The view must not point into this record's own text, because the field is
  // zeroed before the copy.
  text = text.substr(0, std::min(text.find('\0'), kMaxText));
  std::fill(data_.begin() + kDesc, data_.begin() + kDesc + kDescSize, 0);
  std::copy(text.begin(), text.end(), data_.begin() + kDesc);
}

void CExtraMsgRec::MakeName() {
  std::fill(data_.begin() + kName, data_.begin() + kName + kNameSize, 0);
  std::string text = Text();
  size_t n = 0;
  // At most 30 of the 40 bytes are filled, so a NUL always follows. A text of 0x0D, 0x03, "Salt",
  // newline, "Fish" gives the name "Salt"; a text under three bytes leaves it empty.
  for (size_t i = 2; i < text.size() && n < 30; ++i, ++n) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c < 0x20 || c > 0x7E) break;
    data_[kName + n] = c;
  }
}

uint32_t CExtraMsgRec::CalcUsedSize() const {
  // A 5-byte text gives 73 / 4 * 4 = 72. The longest, 1001 bytes, gives 1068, exactly kDataSize,
  // so the used size cannot exceed the buffer.
  return static_cast<uint32_t>((kDesc + Text().size() + 1 + 3) / 4 * 4);
}

CExtraMsgTb::CExtraMsgTb(uint16_t tableType, CObjDB* owner, std::string name,
                         const LabelTableSettings& settings)
    : CDBZentaTb(tableType, owner, std::move(name)), settings_(settings) {}

std::unique_ptr<CObjDBRecord> CExtraMsgTb::CreateRecord(uint32_t dataSize) {
  // A smaller stored size is fine, since the record always owns the full zeroed buffer.
  if (dataSize > CExtraMsgRec::kDataSize) return nullptr;
  return std::make_unique<CExtraMsgRec>();
}

void CExtraMsgTb::DefineFields() {
  AddField("Message_No", CObjDBField::Long, 4, -1);
  AddField("Name", CObjDBField::Text, 40, CExtraMsgRec::kName);
  AddField("LabelWidth", CObjDBField::Integer, 2, CExtraMsgRec::kLabelWidth);
  AddField("Desc", CObjDBField::LongBinary, 1002, CExtraMsgRec::kDesc);
}

bool CExtraMsgTb::PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) {
  const bool wide = settings_.ScaleType() == 103;
  while (CObjDBRecord* r = GetNextRecord(cursor)) {
    auto* rec = dynamic_cast<CExtraMsgRec*>(r);
    if (!rec) continue;
    uint8_t number[2] = {0, 0};
    // Key 1234 on scale type 103 fills both bytes as 0x12 0x34; elsewhere key 42 is 0x42 and the
    // second byte stays 0.
    if (!(wide ? DwordToBcd(std::span(number, 2), rec->m_Key, 4)
               : DwordToBcd(std::span(number, 1), rec->m_Key, 2)))
      continue;  // not a number this scale type's record can carry
    std::string text = rec->Text();
    const int set = settings_.CharacterSet();
    if (IsNationalCharSet(Profile(), set))
      text = ToScaleText(Profile(), text, set, static_cast<int>(CExtraMsgRec::kMaxText));
    if (text.size() > CExtraMsgRec::kMaxText) text.resize(CExtraMsgRec::kMaxText);
    // False also means the buffer is too small; 1005 bytes hold the longest text with its header.
    if (buffer.size() < text.size() + 4) return false;
    buffer[0] = number[0];
    buffer[1] = number[1];
    buffer[2] = static_cast<uint8_t>(text.size() >> 8);
    buffer[3] = static_cast<uint8_t>(text.size() & 0xFF);
    std::copy(text.begin(), text.end(), buffer.begin() + 4);
    length = text.size() + 4;
    return true;
  }
  return false;
}

std::unique_ptr<CExtraMsgRec> CExtraMsgTb::UnpackRecord(std::span<const uint8_t> data) {
  if (data.size() < 4) return nullptr;
  const bool wide = settings_.ScaleType() == 103;
  int64_t number = 0;
  if (!BcdToLong(number, data.subspan(0, wide ? 2 : 1), wide ? 4 : 2)) return nullptr;
  if (number < GetMinKey() || number > GetMaxKey()) return nullptr;
  auto rec = std::make_unique<CExtraMsgRec>();
  rec->m_Key = static_cast<uint32_t>(number);
  rec->m_TableType = GetTableType();
  size_t len = static_cast<size_t>(data[2] << 8 | data[3]);
  // The stated length is not relied on: a record stating 500 in 104 received bytes yields 100
  // bytes of text.
  len = std::min({len, data.size() - 4, CExtraMsgRec::kMaxText});
  std::string_view text(reinterpret_cast<const char*>(data.data() + 4), len);
  const int set = settings_.CharacterSet();
  if (IsNationalCharSet(Profile(), set))
    rec->SetText(FromScaleText(Profile(), text, set, static_cast<int>(CExtraMsgRec::kMaxText)));
  else
    rec->SetText(text);
  // The scale record carries no label width, so a received message gets 60. The text must be set
  // before the next two calls, which derive the name and the used size from it.
  rec->SetLabelWidth(60);
  rec->MakeName();
  rec->m_AllocSize = rec->m_UsedSize = rec->CalcUsedSize();
  return rec;
}

}  // namespace recorddb
