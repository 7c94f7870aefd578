// The in-memory conversion of databases of older versions: legacy PLUs,
// messages, coupons and nutrition records become records of today's tables,
// and legacy font escapes become the line form of stored label text. The old
// file is never written: write-through is off until the save in the new
// format has ended.
#include <cstring>

#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/MessageRec.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/SlpPluTb.h"
#include "framework/StringTable.h"

namespace datamanager {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Bounded reads of a legacy record's data: bytes past what the record holds
// read as zero.
class LegacyData {
 public:
  // The smaller of the used and the allocated size is the limit, so neither a short record nor a
  // wrong used size leads to reads outside the data.
  explicit LegacyData(const recorddb::CObjDBRecord& rec)
      : data_(rec.GetData()), size_(std::min<size_t>(rec.m_UsedSize, rec.GetDataSize())) {}
  // Reads a little-endian number by starting at its highest byte: the bytes 34 12 (hex) give
  // 0x1234. A field cut off by the record's end keeps its low bytes and gets zeros above them.
  uint32_t U(size_t off, size_t width) const {
    uint32_t v = 0;
    for (size_t i = width; i-- > 0;) v = (v << 8) | Byte(off + i);
    return v;
  }
  uint8_t Byte(size_t off) const { return off < size_ ? data_[off] : 0; }
  // Up to n bytes at off, cut at the first NUL.
  std::string Text(size_t off, size_t n) const {
    std::string s;
    for (size_t i = 0; i < n && off + i < size_ && data_[off + i]; ++i)
      s.push_back(static_cast<char>(data_[off + i]));
    return s;
  }
  // At and From go together: the pointer and the number of bytes left behind it. Past the end they
  // give null and 0, so callers test the pointer before using the text.
  const uint8_t* At(size_t off) const { return off < size_ ? data_ + off : nullptr; }
  size_t From(size_t off) const { return off < size_ ? size_ - off : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// The text read as "%d" reads it; false when it holds no number.
bool ReadDecimal(const std::string& text, uint64_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  uint64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = v * 10 + uint64_t(text[i] - '0');
  // A negative number counts as a number but yields 0: "-5" returns true with value 0.
  value = negative ? 0 : v;
  return true;
}

uint32_t DecimalOrZero(const std::string& text) {
  uint64_t v = 0;
  return ReadDecimal(text, v) && v <= 0xFFFFFFFFu ? static_cast<uint32_t>(v) : 0;
}

// A POS code text: at most 10 characters, of which only the last 8 count.
uint32_t PosCodeNumber(std::string text) {
  // The order of the two cuts matters: "123456789012" is first cut to "1234567890", and its last 8
  // characters then give 34567890.
  if (text.size() > 10) text.resize(10);
  if (text.size() > 8) text = text.substr(text.size() - 8);
  return DecimalOrZero(text);
}

}  // namespace

// Walks the text up to the first NUL or the end of the data. ESC 'C' x becomes a carriage return
// followed by the font code from MapLegacyFont; other escapes are dropped, and everything else is
// copied unchanged.
std::string CDorrickZentaDoc::ConvertLegacyText(const uint8_t* text, size_t size) const {
  const framework::CodePage cp = m_Frame.GetScaleSettings().GetCodePage();
  size_t len = 0;
  while (len < size && text[len]) ++len;
  const char* s = reinterpret_cast<const char*>(text);
  std::string out;
  for (size_t i = 0; i < len;) {
    if (text[i] == kEsc) {
      if (i + 2 < len && text[i + 1] == 'C') {
        // Double size comes as a separate escape, ESC 'D' '3', directly behind the font escape. It
        // is only looked at here; the next round of the loop skips it like any other escape.
        bool dbl = i + 5 < len && text[i + 3] == kEsc && text[i + 4] == 'D' && text[i + 5] == '3';
        out.push_back('\x0D');
        out.push_back(static_cast<char>(MapLegacyFont(text[i + 2], dbl)));
      }
      // Any escape skips itself and the two bytes after it, never past the end.
      i += std::min<size_t>(3, len - i);
      continue;
    }
    // Copying whole characters keeps a trail byte from being tested as the start of an escape.
    size_t n = cp.CharLength(s + i, s + len);
    out.append(s + i, n);
    i += n;
  }
  return out;
}

// Turns the legacy font letter into an index into the scale's font code list and returns the code
// found there. The meaning of the letter depends on the character set, and 3 is the answer when no
// entry fits.
uint8_t CDorrickZentaDoc::MapLegacyFont(uint8_t x, bool doubleSize) const {
  const uint16_t charSet = m_Frame.GetScaleSettings().GetCharSet();
  const std::vector<uint8_t> fonts = m_Frame.ScaleFontCodes();
  int index;
  if (charSet == 1 || charSet == 2) {
    if (x >= '0' && x <= '2')
      index = x - '0' + 1;
    else if (x == '3')
      index = 0;
    else
      index = 1;
  } else if (charSet == 3) {
    // For character set 3 the table gives the index for '0' to '7': '2' gives 5, and 12 when
    // doubled. Should the list be shorter than that, the range check at the end returns 3.
    static const int kThai[] = {1, 3, 5, 6, 0, 2, 4, 1};
    index = (x >= '0' && x <= '7') ? kThai[x - '0'] : 1;
    if (doubleSize) index += 7;
  } else {
    // Two groups of letters share the indexes 0 to 6: '0' to '6' map straight, while '7' to '9'
    // give 0 to 2 and 'A' to 'D' give 3 to 6. So '8' and '1' both select index 1.
    if (x >= '0' && x <= '6')
      index = x - '0';
    else if (x >= '7' && x <= '9')
      index = x - '7';
    else if (x >= 'A' && x <= 'D')
      index = x - 'A' + 3;
    else
      return 3;
    // Here the doubled fonts are optional: with a list too short to hold them the normal size is
    // kept instead of falling back to 3.
    if (doubleSize && static_cast<size_t>(index + 7) < fonts.size()) index += 7;
  }
  if (index < 0 || static_cast<size_t>(index) >= fonts.size()) return 3;
  return fonts[static_cast<size_t>(index)];
}

void CDorrickZentaDoc::ConvertOldDatabase() {
  // Must come before the first change to a table, or the conversion would go into the old file.
  m_pDb->SetWriteThrough(false);
  const int source = m_Ui.AskItemCodeSource();
  WaitScope wait(m_Ui);
  // PLUs go first, because their conversion reads the nutrition records of table 9, which
  // ConvertLegacyMessages empties.
  ConvertLegacyPlus(source);
  ConvertLegacyMessages();
}

// Builds a record of table 21 from each record of table 2 under the same key, then empties table
// 2. An itemCodeSource of 0 composes the item code from department, group and item; any other
// value takes it from the POS code text.
void CDorrickZentaDoc::ConvertLegacyPlus(int itemCodeSource) {
  recorddb::CObjDBTable* legacy = m_pDb->GetTableAt(2);
  recorddb::CObjDBTable* plus = m_pDb->GetTableAt(21);
  recorddb::CObjDBTable* legacyNutrition = m_pDb->GetTableAt(9);
  recorddb::CObjDBTable* nutrition = m_pDb->GetTableAt(24);
  if (!legacy || !plus) return;
  const uint16_t version = m_pDb->GetVersion();
  // Versions 321 and 322 share one record layout and all others use a second one, so most fields
  // below have a pair of offsets, the 32x one first.
  const bool v32x = version == 321 || version == 322;
  const bool nz = m_Frame.IsNzNutritionMode();
  const framework::CodePage cp = m_Frame.GetScaleSettings().GetCodePage();
  uint32_t nextNutrition = 1;
  bool nutritionLost = false;

  recorddb::KeyCursor cursor;
  while (recorddb::CObjDBRecord* old = legacy->GetNextRecord(cursor)) {
    LegacyData d(*old);
    auto rec = std::make_unique<CPluRec>();
    rec->SetPluNo(old->m_Key);
    rec->SetLabelWidth(static_cast<uint16_t>(d.U(v32x ? 140 : 98, 2)));
    rec->Set(CPluRec::kSalesMode, 1, d.U(v32x ? 206 : 106, 1));
    rec->SetUnitPrice(d.U(v32x ? 64 : 56, 4));
    rec->Set(CPluRec::kFixedWeight, 4, d.U(v32x ? 80 : 72, 4));
    rec->Set(CPluRec::kPackQuantity, 2, d.U(v32x ? 144 : 78, 2));
    rec->Set(CPluRec::kTare, 2, d.U(v32x ? 154 : 84, 2));
    rec->Set(CPluRec::kDateFlag, 1, d.U(v32x ? 210 : 105, 1));
    rec->Set(CPluRec::kShelfLife, 2, d.U(v32x ? 146 : 86, 2));
    if (v32x) {
      uint32_t m1 = d.U(104, 4), m2 = d.U(112, 4), m3 = d.U(116, 4);
      // Only numbers below 1000 are taken over; a larger value leaves the new record's field as
      // constructed.
      if (m1 < 1000) rec->Set(CPluRec::kExtraMessage, 2, m1);
      if (m2 < 1000) rec->Set(CPluRec::kExtraMessage2, 2, m2);
      if (m3 < 1000) rec->Set(CPluRec::kExtraMessage3, 2, m3);
    } else {
      uint32_t m = (version == 100 || version == 203) ? d.U(92, 2) : d.U(156, 4);
      if (m < 99) rec->Set(CPluRec::kExtraMessage, 2, m);
    }
    uint32_t itemCode = 0;
    if (itemCodeSource == 0) {
      uint64_t dept, group, item;
      if (v32x) {
        dept = d.U(190, 2);
        group = d.U(192, 2);
        item = d.U(84, 4);
        // An out-of-range part becomes 0 so that it cannot spill into the digits of its neighbour.
        // The text fields of the other layout need no such check, as their widths of 1, 2 and 5
        // characters already limit them.
        if (dept > 9) dept = 0;
        if (group > 99) group = 0;
        if (item > 99999) item = 0;
      } else {
        dept = DecimalOrZero(d.Text(116, 1));
        group = DecimalOrZero(d.Text(120, 2));
        item = DecimalOrZero(d.Text(34, 5));
      }
      // The parts become one digit, two digits and five digits: department 3, group 25 and item
      // 12345 give 32512345. The largest result is 99999999, which fits 32 bits.
      itemCode = static_cast<uint32_t>((dept * 100 + group) * 100000 + item);
    } else {
      itemCode = PosCodeNumber(d.Text(v32x ? 34 : 44, 32));
    }
    rec->Set(CPluRec::kItemCode, 4, itemCode);
    if (const uint8_t* text = d.At(CSlpPluRec::kText)) {
      rec->SetDesc(ConvertLegacyText(text, d.From(CSlpPluRec::kText)));
    }
    rec->MakeName(cp);

    // Nutrition of the PLU, numbered in PLU order while numbers below 1000 last.
    if (!nz && version >= 203 && legacyNutrition && nutrition) {
      // Legacy nutrition is stored under the PLU's own key, whereas the new records have numbers
      // of their own that the PLU refers to.
      if (recorddb::CObjDBRecord* ln = legacyNutrition->GetRecord(old->m_Key)) {
        if (nextNutrition < 1000) {
          auto nrec = std::make_unique<CNutritionDataRec>();
          std::memset(nrec->GetData(), 0, CNutritionDataRec::kDataSize);
          nrec->SetU(CNutritionDataRec::kNumber, 4, nextNutrition);
          nrec->SetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize,
                        framework::SafeFormat("Nutrition %d", {nextNutrition}));
          LegacyData nd(*ln);
          // The 220 bytes after the first four move to offset 36, and a short legacy record is
          // filled up with zeros.
          for (size_t i = 0; i < 220; ++i) nrec->GetData()[36 + i] = nd.Byte(4 + i);
          std::unique_ptr<recorddb::CObjDBRecord> r = std::move(nrec);
          // The PLU gets its reference and the number advances only when the record was added, so
          // a refused record leaves neither a dangling reference nor a gap.
          if (nutrition->AddRecord(nextNutrition, CNutritionDataRec::kDataSize, r)) {
            rec->Set(CPluRec::kNutrition, 2, nextNutrition);
            ++nextNutrition;
          }
        } else {
          nutritionLost = true;
        }
      }
    }
    std::unique_ptr<recorddb::CObjDBRecord> r = std::move(rec);
    // The used size is read before AddRecord, which is given the owning pointer and may take the
    // record over.
    const uint32_t used = static_cast<CPluRec&>(*r).GetUsedSize();
    plus->AddRecord(old->m_Key, used, r);
  }
  // Reported once after the loop, however many PLUs had to go without their nutrition.
  if (nutritionLost) Show(kMsgTooManyNutrition);
  legacy->DeleteAllRecords();
}

void CDorrickZentaDoc::ConvertLegacyMessages() {
  const bool nz = m_Frame.IsNzNutritionMode();
  // Copies one legacy text table into a current one under unchanged keys, then empties the source.
  // The label width comes from offset 0 and the text from offset 64 on.
  auto convert = [&](uint16_t fromId, uint16_t toId, uint32_t limit, bool withName) {
    recorddb::CObjDBTable* from = m_pDb->GetTableAt(fromId);
    recorddb::CObjDBTable* to = m_pDb->GetTableAt(toId);
    if (!from) return;
    recorddb::KeyCursor cursor;
    while (to && (from->GetRecordCount() > 0)) {
      recorddb::CObjDBRecord* old = from->GetNextRecord(cursor);
      if (!old) break;
      // The cursor has already moved, so continue goes on to the next record. A skipped record is
      // not carried over, as the source table is emptied below.
      if (old->m_Key >= limit) continue;
      LegacyData d(*old);
      auto rec = std::make_unique<CMessageRec>();
      rec->SetLabelWidth(static_cast<uint16_t>(d.U(0, 2)));
      if (const uint8_t* text = d.At(64)) rec->SetText(ConvertLegacyText(text, d.From(64)));
      if (withName) rec->MakeNameFromText();
      const uint32_t used = static_cast<uint32_t>(rec->GetUsedSize());
      std::unique_ptr<recorddb::CObjDBRecord> r = std::move(rec);
      to->AddRecord(old->m_Key, used, r);
    }
    from->DeleteAllRecords();
  };
  // NZ nutrition mode raises the limit for message numbers from below 100 to below 1000.
  convert(4, 22, nz ? 1000 : 100, true);
  if (nz) {
    convert(8, 50, 1000000, false);
    recorddb::CObjDBTable* legacyNutrition = m_pDb->GetTableAt(9);
    recorddb::CObjDBTable* nzTable = m_pDb->GetTableAt(51);
    if (legacyNutrition && nzTable) {
      recorddb::KeyCursor cursor;
      while (recorddb::CObjDBRecord* old = legacyNutrition->GetNextRecord(cursor)) {
        LegacyData d(*old);
        auto rec = std::make_unique<CNzNutritionRec>();
        // In NZ mode ConvertLegacyPlus makes no nutrition records; they are copied here instead,
        // byte for byte and under the PLU's key. At most 512 bytes are written, fewer if the new
        // record is smaller.
        for (size_t i = 0; i < 512 && i < rec->GetDataSize(); ++i) rec->GetData()[i] = d.Byte(i);
        std::unique_ptr<recorddb::CObjDBRecord> r = std::move(rec);
        nzTable->AddRecord(old->m_Key, 768, r);
      }
    }
  }
  // Comes last and applies in both modes, since by now both possible readers of table 9 are done.
  if (recorddb::CObjDBTable* legacyNutrition = m_pDb->GetTableAt(9))
    legacyNutrition->DeleteAllRecords();
}

}  // namespace datamanager
