/*
 * Converts nutrition panels between a 512-byte record in memory and the 88-byte record used by the
 * scale. PackNextRecord walks the table with a cursor and writes one record per call, and
 * UnpackRecord reverses the layout into a new record. Both take field positions from
 * NutrientOffset and NutrientWidth, so a change there moves both directions together. The scale
 * form carries less than the memory form: the name, ServeGram and ServeOz, among others, are not
 * sent.
 */
#include "recorddb/LabelNutritionTb.h"

#include <algorithm>
#include <cstdio>

#include "recorddb/Bcd.h"

namespace recorddb {

namespace {
// Nutrients 1-3 and 6-8 take 3 characters, 4 and 5 take 4.
size_t NutrientOffset(int n) {
  // A nutrient takes its text, a NUL, a unit byte and two BCD bytes: 7 bytes for a width of 3, 8
  // for a width of 4. The starts are 22, 29, 36, then 43, 51, then 59, 66, 73, and the last ends
  // at 80.
  if (n < 3) return 22 + 7 * static_cast<size_t>(n);
  if (n < 5) return 43 + 8 * static_cast<size_t>(n - 3);
  return 59 + 7 * static_cast<size_t>(n - 5);
}
int NutrientWidth(int n) {
  return (n == 3 || n == 4) ? 4 : 3;
}

// Right-aligned in width characters, then a NUL; longer texts keep their first characters.
void PutPadded(std::span<uint8_t> out, std::string_view text, size_t width) {
  // "12" in a width of 4 becomes two blanks, "12" and a NUL. The output must hold width + 1 bytes.
  text = text.substr(0, std::min(text.size(), width));
  size_t pad = width - text.size();
  std::fill(out.begin(), out.begin() + static_cast<long>(pad), ' ');
  std::copy(text.begin(), text.end(), out.begin() + static_cast<long>(pad));
  out[width] = 0;
}

void PutNumber(std::span<uint8_t> out, int value, int width) {
  // The sign takes one character, so the low limit has one digit fewer. In a width of 3, 12345 is
  // written as 999 and -500 as -99.
  const int hi = width == 3 ? 999 : 9999, lo = width == 3 ? -99 : -999;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%*d", width, std::clamp(value, lo, hi));
  std::copy(buf, buf + width, out.begin());
  out[static_cast<size_t>(width)] = 0;
}

void PutBcdClamped(std::span<uint8_t> out, int value, unsigned digits) {
  // Negative values become 0, as this BCD form has no sign.
  const int hi = digits == 3 ? 999 : 9999;
  DwordToBcd(out, static_cast<uint32_t>(std::clamp(value, 0, hi)), digits);
}

std::string SkipBlanks(std::span<const uint8_t> field, size_t maximum) {
  std::string s;
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  // Reading ends at a NUL, at the end of the field or after maximum characters. Blanks after the
  // text are kept.
  for (; i < field.size() && field[i] != 0 && s.size() < maximum; ++i)
    s += static_cast<char>(field[i]);
  return s;
}

int16_t ReadShortText(std::span<const uint8_t> field) {
  std::string t = SkipBlanks(field, field.size());
  int v = 0;
  bool neg = false;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  // The cap keeps the sum far from int overflow however many digits follow; the clamp below then
  // fits it to 16 bits. Reading stops at the first character that is not a digit, and a field
  // without digits gives 0.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
    v = std::min(v * 10 + (t[i] - '0'), 99999);
  return static_cast<int16_t>(std::clamp(neg ? -v : v, -32768, 32767));
}

int16_t ReadBcd(std::span<const uint8_t> b, unsigned digits) {
  int64_t v = 0;
  // Bytes that BcdToLong refuses count as 0, so one bad number does not reject the whole record.
  if (!BcdToLong(v, b, digits)) return 0;
  return static_cast<int16_t>(v);
}
}  // namespace

CNutritionRec::CNutritionRec() {
  for (int n = 0; n < kNutrients; ++n) SetUnit(n, (n == 2 || n == 3) ? 0 : 1);
}

std::string CNutritionRec::Text(size_t offset, size_t size) const {
  auto b = data_.begin() + static_cast<long>(offset);
  return std::string(b, std::find(b, b + static_cast<long>(size), 0));
}

void CNutritionRec::SetText(size_t offset, size_t size, std::string_view text) {
  // One byte is held back for the NUL, so size must be at least 1. The whole field is zeroed next,
  // so a shorter text leaves no rest of a longer one.
  text = text.substr(0, std::min(text.find('\0'), size - 1));
  std::fill(data_.begin() + static_cast<long>(offset),
            data_.begin() + static_cast<long>(offset + size), 0);
  std::copy(text.begin(), text.end(), data_.begin() + static_cast<long>(offset));
}

void CNutritionRec::SetShort(size_t offset, int16_t v) {
  // Low byte first, the order in which Short reads it back.
  data_[offset] = static_cast<uint8_t>(v & 0xFF);
  data_[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

std::unique_ptr<CObjDBRecord> CNutritionTb::CreateRecord(uint32_t dataSize) {
  // A smaller size is accepted, but the record still gets its full 512-byte buffer.
  if (dataSize > CNutritionRec::kDataSize) return nullptr;
  return std::make_unique<CNutritionRec>();
}

void CNutritionTb::DefineFields() {
  using F = CObjDBField;
  // Offset -1 means that the key has no place in the data; Nutrition_No holds the number at offset
  // 0.
  AddField("NutritionRec_No", F::Long, 4, -1);
  AddField("Nutrition_No", F::Long, 4, 0);
  AddField("Name", F::Text, 40, 4);
  AddField("ServeSize", F::Text, 16, 36);
  AddField("ServeCont", F::Text, 8, 52);
  AddField("ServeGram", F::Integer, 2, 60);
  AddField("ServeOz", F::Integer, 2, 62);
  AddField("Calories", F::Integer, 2, 64);
  AddField("FatCalories", F::Integer, 2, 66);
  for (int n = 1; n <= CNutritionRec::kNutrients; ++n) {
    // n starts at 1, so Content1 lies at 66 + 2 = 68, which is kValues, and Percent1 at 106 + 2 =
    // 108, which is kPercents.
    AddField("Content" + std::to_string(n), F::Integer, 2, static_cast<int16_t>(66 + 2 * n));
    AddField("Percent" + std::to_string(n), F::Integer, 2, static_cast<int16_t>(106 + 2 * n));
    AddField("Unit" + std::to_string(n), F::Integer, 2, static_cast<int16_t>(146 + 2 * n));
  }
}

bool CNutritionTb::PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) {
  for (CObjDBRecord* r; (r = GetNextRecord(cursor)) != nullptr;) {
    auto* rec = dynamic_cast<CNutritionRec*>(r);
    if (!rec) continue;
    if (buffer.size() < kScaleRecordSize) return false;
    auto out = buffer.first(kScaleRecordSize);
    std::fill(out.begin(), out.end(), 0);
    // A key that does not fit three digits has no scale form, so the walk goes on to the next
    // record.
    if (!DwordToBcd(out.subspan(0, 2), rec->m_Key, 3)) continue;
    PutPadded(out.subspan(2, 11), rec->Text(CNutritionRec::kServeSize, 16), 10);
    PutPadded(out.subspan(13, 5), rec->Text(CNutritionRec::kServeCont, 8), 4);
    PutBcdClamped(out.subspan(18, 2), rec->Short(CNutritionRec::kCalories), 4);
    PutBcdClamped(out.subspan(20, 2), rec->Short(CNutritionRec::kFatCalories), 4);
    for (int n = 0; n < 8; ++n) {
      size_t at = NutrientOffset(n);
      int w = NutrientWidth(n);
      // For n = 3 the text fills bytes 43 to 46, the NUL is 47, the unit 48 and the percentage 49
      // to 50.
      PutNumber(out.subspan(at, static_cast<size_t>(w) + 1), rec->Value(n), w);
      out[at + static_cast<size_t>(w) + 1] = rec->Unit(n);
      PutBcdClamped(out.subspan(at + static_cast<size_t>(w) + 2, 2), rec->Percent(n), 3);
    }
    // Nutrients 8 to 11 send just a percentage, in bytes 80 to 87, which completes the 88. Those
    // from 12 on are not sent.
    for (int n = 8; n < 12; ++n)
      PutBcdClamped(out.subspan(80 + 2 * static_cast<size_t>(n - 8), 2), rec->Percent(n), 3);
    length = kScaleRecordSize;
    return true;
  }
  return false;
}

std::unique_ptr<CNutritionRec> CNutritionTb::UnpackRecord(std::span<const uint8_t> data) {
  if (data.size() < kScaleRecordSize) return nullptr;
  int64_t number = 0;
  // The number becomes the key, so a value outside 1 to 999, the table's key range, rejects the
  // record.
  if (!BcdToLong(number, data.subspan(0, 2), 3) || number < 1 || number > 999) return nullptr;
  auto rec = std::make_unique<CNutritionRec>();
  rec->m_Key = static_cast<uint32_t>(number);
  rec->m_TableType = GetTableType();
  auto* d = rec->GetData();
  // The upper two bytes of this 4-byte number stay zero from the new record.
  d[0] = static_cast<uint8_t>(number & 0xFF);
  d[1] = static_cast<uint8_t>(number >> 8);
  // The scale record has no name, so one is made from the number, such as "Nutrition No. 12".
  rec->SetText(CNutritionRec::kName, 32, "Nutrition No. " + std::to_string(number));
  rec->SetText(CNutritionRec::kServeSize, 16, SkipBlanks(data.subspan(2, 11), 10));
  rec->SetText(CNutritionRec::kServeCont, 8, SkipBlanks(data.subspan(13, 5), 4));
  rec->SetShort(CNutritionRec::kCalories, ReadBcd(data.subspan(18, 2), 4));
  rec->SetShort(CNutritionRec::kFatCalories, ReadBcd(data.subspan(20, 2), 4));
  for (int n = 0; n < 8; ++n) {
    size_t at = NutrientOffset(n);
    size_t w = static_cast<size_t>(NutrientWidth(n));
    rec->SetValue(n, ReadShortText(data.subspan(at, w)));
    rec->SetUnit(n, data[at + w + 1]);
    rec->SetPercent(n, ReadBcd(data.subspan(at + w + 2, 2), 3));
  }
  for (int n = 8; n < 12; ++n)
    rec->SetPercent(n, ReadBcd(data.subspan(80 + 2 * static_cast<size_t>(n - 8), 2), 3));
  rec->m_AllocSize = rec->m_UsedSize = CNutritionRec::kDataSize;
  return rec;
}

}  // namespace recorddb
