/*
 * Stores field titles and translates them to and from three wire shapes: the serial record, a
 * binary network item and a comma-separated text item. The scale's model code picks the network
 * shape, and the settings supply the title limit and character set. In each shape that carries a
 * title, 0x0D and the attribute come before it, and lengths count those two bytes. Titles received
 * from the network end in Store, which updates or adds the record, whereas serial unpacking only
 * returns a new one.
 */
#include "recorddb/FieldTitleTb.h"

#include <algorithm>

#include "recorddb/Bcd.h"
#include "recorddb/CodecProfile.h"
#include "recorddb/CsvUtil.h"
#include "recorddb/NationalCharset.h"

namespace recorddb {

namespace {
constexpr int kNorway = 11;

const CodecProfile& Profile() {
  static const CodecProfile p = CodecProfile::For(framework::Program::LabelEditor);
  return p;
}
// These models send titles back as text. For sending, only 10 and 15 get the text form, as the
// pack methods refuse 9 and 11.
bool IsTextModel(uint16_t m) {
  return m == 9 || m == 10 || m == 11 || m == 15;
}
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void CFieldTitleRec::SetAttribute(uint16_t a) {
  data_[0] = a & 0xFF;
  data_[1] = a >> 8;
}

std::string CFieldTitleRec::Title() const {
  auto b = data_.begin() + kTitle;
  return std::string(b, std::find(b, b + kTitleSize, 0));
}

void CFieldTitleRec::SetTitle(std::string_view t) {
  // One byte of the field is held back so that the stored title always ends in a NUL.
  t = t.substr(0, std::min(t.find('\0'), kTitleSize - 1));
  std::fill(data_.begin() + kTitle, data_.end(), 0);
  std::copy(t.begin(), t.end(), data_.begin() + kTitle);
}

CFieldTitleTb::CFieldTitleTb(CObjDB* owner, std::string name, const LabelTableSettings& settings)
    : CDBZentaTb(kTableType, owner, std::move(name)), settings_(settings) {}

std::unique_ptr<CObjDBRecord> CFieldTitleTb::CreateRecord(uint32_t dataSize) {
  // Only sizes beyond the layout are refused; a shorter record still gets the whole zeroed buffer.
  if (dataSize > CFieldTitleRec::kDataSize) return nullptr;
  return std::make_unique<CFieldTitleRec>();
}

void CFieldTitleTb::DefineFields() {
  AddField("Title_No", CObjDBField::Long, 4, -1);
  AddField("Title", CObjDBField::Text, 128, CFieldTitleRec::kTitle);
}

uint32_t CFieldTitleTb::GetMaxTitleNo() const {
  uint16_t m = settings_.ModelCode();
  // This limit depends on the current model and can be lower than GetMaxKey, so a key the table
  // permits may still be refused by Store and UnpackRecord.
  return (m == 10 || m == 15) ? 200 : 49;
}

bool CFieldTitleTb::PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) {
  while (CObjDBRecord* r = GetNextRecord(cursor)) {
    auto* rec = dynamic_cast<CFieldTitleRec*>(r);
    if (!rec) continue;
    uint8_t number = 0;
    // Two digits are all the record has, so a key such as 120 is passed over and the search goes
    // on.
    if (!DwordToBcd(std::span(&number, 1), rec->m_Key, 2)) continue;
    std::string t = rec->Title().substr(0, CFieldTitleRec::kWireMax);
    if (buffer.size() < t.size() + 7) return false;
    buffer[0] = number;
    buffer[1] = 0;
    // The length covers 0x0D, the attribute, the title and its NUL: "Sugar" states 8, and the
    // whole record is 12 bytes.
    buffer[2] = static_cast<uint8_t>((t.size() + 3) >> 8);
    buffer[3] = static_cast<uint8_t>((t.size() + 3) & 0xFF);
    buffer[4] = 0x0D;
    buffer[5] = static_cast<uint8_t>(rec->Attribute() & 0xFF);
    std::copy(t.begin(), t.end(), buffer.begin() + 6);
    buffer[6 + t.size()] = 0;
    length = t.size() + 7;
    return true;
  }
  return false;
}

std::unique_ptr<CFieldTitleRec> CFieldTitleTb::UnpackRecord(std::span<const uint8_t> data) {
  // Six bytes reach through the attribute; 53 is the longest record PackNextRecord builds, 46
  // title bytes plus 7.
  if (data.size() < 6 || data.size() > 53) return nullptr;
  int64_t number = 0;
  if (!BcdToLong(number, data.subspan(0, 1), 2)) return nullptr;
  if (number < 1 || number > GetMaxTitleNo()) return nullptr;
  auto rec = std::make_unique<CFieldTitleRec>();
  rec->m_Key = static_cast<uint32_t>(number);
  rec->m_TableType = GetTableType();
  // Taking off 2 leaves the title and its NUL, so a stated 8 gives 6 bytes and SetTitle cuts at
  // the NUL. A stated length below 2 counts as an empty title instead of wrapping to a huge size.
  int stated = (data[2] << 8 | data[3]) - 2;
  size_t len = stated > 0 ? static_cast<size_t>(stated) : 0;
  len = std::min({len, CFieldTitleRec::kWireMax, data.size() - 6});
  rec->SetAttribute(data[5]);
  rec->SetTitle(std::string_view(reinterpret_cast<const char*>(data.data() + 6), len));
  rec->m_AllocSize = rec->m_UsedSize = CFieldTitleRec::kDataSize;
  return rec;
}

bool CFieldTitleTb::NetPackRecord(const NetScale& scale, CObjDBRecord& record,
                                  std::span<uint8_t> buffer, size_t& length, uint16_t& command) {
  const auto* rec = dynamic_cast<const CFieldTitleRec*>(&record);
  if (!rec) return false;
  const uint16_t m = scale.ModelCode();
  if (m == 9 || m == 11) return false;
  // Network workers pack the same record at once: the title is cut in a
  // copy, never in the shared record.
  std::string title = rec->Title();
  if (title.size() > CFieldTitleRec::kWireMax) title.resize(CFieldTitleRec::kWireMax);
  if (m == 10 || m == 15) {
    static const char* hex = "0123456789abcdef";
    uint8_t a = static_cast<uint8_t>(rec->Attribute() & 0xFF);
    // The escapes are sent as literal characters, not as bytes. Key 12 with attribute 3 and title
    // "Net" becomes 12,"\x0d\x03Net", with the closing comma included.
    std::string text = std::to_string(rec->m_Key) + ",\"\\x0d\\x";
    text += hex[a >> 4];
    text += hex[a & 0xF];
    text += title + "\",";
    if (buffer.size() < kItemHeaderSize + text.size()) return false;
    PutItemHeaderBE(buffer, 1022, text.size());
    std::copy(text.begin(), text.end(), buffer.begin() + kItemHeaderSize);
    length = kItemHeaderSize + text.size();
    command = 1022;
    return true;
  }
  constexpr size_t kBody = 52;
  uint8_t number = 0;
  if (!DwordToBcd(std::span(&number, 1), rec->m_Key, 2)) return false;
  if (buffer.size() < kItemHeaderSize + kBody) return false;
  if (settings_.CharacterSet() == kNorway)
    title = ToScaleText(Profile(), title, kNorway, static_cast<int>(CFieldTitleRec::kWireMax));
  // Cut again after the conversion, because the body has room for only 46 title bytes.
  title.resize(std::min(title.size(), CFieldTitleRec::kWireMax));
  PutItemHeader(buffer, 48, kBody);
  auto body = buffer.subspan(kItemHeaderSize, kBody);
  // The zeros supply the NUL and the padding: 5 leading bytes and at most 46 of title leave at
  // least one of the 52 bytes zero.
  std::fill(body.begin(), body.end(), 0);
  body[0] = number;
  // Low byte first here, unlike the serial record; "Sugar" gives 8, 0.
  body[1] = static_cast<uint8_t>((title.size() + 3) & 0xFF);
  body[2] = static_cast<uint8_t>((title.size() + 3) >> 8);
  body[3] = 0x0D;
  body[4] = static_cast<uint8_t>(rec->Attribute() & 0xFF);
  std::copy(title.begin(), title.end(), body.begin() + 5);
  length = kItemHeaderSize + kBody;
  command = 48;
  return true;
}

bool CFieldTitleTb::NetPackDelete(const NetScale& scale, uint32_t key, std::span<uint8_t> buffer,
                                  size_t& length, uint16_t& command) {
  const uint16_t m = scale.ModelCode();
  if (m == 9 || m == 11) return false;
  if (m == 10 || m == 15) {
    // The text form writes the key in decimal, so it has no two-digit limit: title 150 is sent as
    // "150,".
    std::string text = std::to_string(key) + ",";
    if (buffer.size() < kItemHeaderSize + text.size()) return false;
    PutItemHeaderBE(buffer, 22, text.size());
    std::copy(text.begin(), text.end(), buffer.begin() + kItemHeaderSize);
    length = kItemHeaderSize + text.size();
    command = 22;
    return true;
  }
  uint8_t number = 0;
  if (buffer.empty() || !DwordToBcd(std::span(&number, 1), key, 2)) return false;
  // The binary delete is the bare BCD number without an item header, so title 42 is the single
  // byte 0x42.
  buffer[0] = number;
  length = 1;
  command = 17;
  return true;
}

// A null attribute or title means "not received": an existing record keeps its value, and a new
// one keeps the constructor's attribute 3 or an empty title.
bool CFieldTitleTb::Store(uint32_t number, const uint16_t* attribute, const std::string* title) {
  if (number < 1 || number > GetMaxTitleNo()) return false;
  if (auto* existing = dynamic_cast<CFieldTitleRec*>(GetRecord(number))) {
    if (attribute) existing->SetAttribute(*attribute);
    if (title) existing->SetTitle(*title);
    return UpdateRecord(existing, CFieldTitleRec::kDataSize);
  }
  auto rec = std::make_unique<CFieldTitleRec>();
  if (attribute) rec->SetAttribute(*attribute);
  if (title) rec->SetTitle(*title);
  // AddRecord is handed a variable of the base pointer type, so ownership moves into one first.
  std::unique_ptr<CObjDBRecord> base = std::move(rec);
  return AddRecord(number, CFieldTitleRec::kDataSize, base);
}

bool CFieldTitleTb::NetUnpackRecord(const NetScale& scale, std::span<const uint8_t> data) {
  const uint16_t m = scale.ModelCode();
  if (IsTextModel(m)) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    size_t pos = 0;
    int number = 0;
    // Zero and negative numbers stop here, before the casts to unsigned below could turn a
    // negative one into a large key.
    if (!NextCsvInt(text, number, pos) || number < 1) return false;
    std::string quoted;
    bool haveField = NextCsvText(text, quoted, pos, 128);
    // From the second backslash on: "\x", two hex digits, then the title.
    size_t first = haveField ? quoted.find('\\') : std::string::npos;
    size_t second = first == std::string::npos ? first : quoted.find('\\', first + 1);
    // In \x0d\x03Net the second backslash is at 4, the digits at 6 and 7, and the title starts at
    // 8. Five characters from that backslash mean at least one title byte; anything shorter is
    // stored by number alone.
    if (second != std::string::npos && quoted.size() - second >= 5) {
      int hi = Hex(quoted[second + 2]), lo = Hex(quoted[second + 3]);
      // As a hexadecimal read would: the digits up to the first that is none.
      uint16_t attr = hi < 0 ? 0 : static_cast<uint16_t>(lo < 0 ? hi : hi * 16 + lo);
      std::string title = quoted.substr(second + 4, CFieldTitleRec::kWireMax);
      return Store(static_cast<uint32_t>(number), &attr, &title);
    }
    // With nothing usable after the number, an existing title stays as it is and a missing one is
    // created with defaults.
    return Store(static_cast<uint32_t>(number), nullptr, nullptr);
  }
  // Number, two length bytes, 0x0D and the attribute must all be present; the title itself may be
  // empty.
  if (data.size() < 5) return false;
  int64_t number = 0;
  if (!BcdToLong(number, data.subspan(0, 1), 2)) return false;
  size_t len = static_cast<size_t>(data[1] | data[2] << 8);
  if (len > 1) len -= 2;
  len = std::min({len, CFieldTitleRec::kWireMax, data.size() - 5});
  uint16_t attr = data[4];
  std::string title(reinterpret_cast<const char*>(data.data() + 5), len);
  // The stated length includes the NUL, so the title is cut there before any conversion sees it.
  title = title.substr(0, title.find('\0'));
  if (m == 6 && settings_.CharacterSet() == kNorway)
    title = FromScaleText(Profile(), title, kNorway, static_cast<int>(CFieldTitleRec::kWireMax));
  return Store(static_cast<uint32_t>(number), &attr, &title);
}

}  // namespace recorddb
