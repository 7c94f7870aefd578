/*
 * Holds the label formats of the setup's number range and translates them between table records,
 * the serial link, network items and FOMT files. Outgoing data is taken from a record's scale data
 * area. Data from network scales and files ends in StoreScaleData, which updates or adds the
 * record, whereas UnpackRecord only builds one for its caller. Two models matter here: the setup's
 * sets ranges and size limits, while the network scale's own selects the item format.
 */
#include "labelmodel/LabelFormatTb.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "framework/Files.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/LabelBcd.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/SetupContext.h"
#include "recorddb/CsvUtil.h"
#include "recorddb/ObjDBField.h"

namespace labelmodel {
namespace {

// Models whose network items start with the label number as decimal text and a comma; the others
// use the binary form.
bool TextModel(uint16_t m) {
  return m == 9 || m == 10 || m == 11 || m == 15;
}

// The format must contain exactly one %ld, matching the cast to long. Results beyond 47 characters
// are cut.
std::string Format(const char* fmt, uint32_t n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, fmt, static_cast<long>(n));
  return buf;
}

}  // namespace

CLabelFormatTb::CLabelFormatTb(uint16_t tableType, recorddb::CObjDB* owner, std::string name,
                               const SetupContext& setup)
    : CDBZentaTb(tableType, owner, std::move(name)), m_Setup(setup) {}

std::unique_ptr<recorddb::CObjDBRecord> CLabelFormatTb::CreateRecord(uint32_t dataSize) {
  // Smaller sizes are accepted too, but the record made has the full 3472 bytes.
  if (dataSize > CLabelFormatRec::kDataSize) return nullptr;
  return std::make_unique<CLabelFormatRec>();
}

void CLabelFormatTb::DefineFields() {
  using F = recorddb::CObjDBField;
  AddField("Label_No", F::Long, 4, -1);
  // The last arguments follow the record layout: the size word at byte 0 and the scale data at
  // byte 2.
  AddField("DataSize", F::Integer, 2, 0);
  AddField("Data", F::LongBinary, static_cast<int16_t>(CLabelFormatRec::kScaleDataSize), 2);
}

uint32_t CLabelFormatTb::GetMinKey() const {
  return m_Setup.GetGenSetup().m_FirstLabelNo;
}

uint32_t CLabelFormatTb::GetMaxKey() const {
  const auto& g = m_Setup.GetGenSetup();
  // Adding in 32 bits avoids a 16-bit wrap. First label 1 with 99 labels gives 100 and so a
  // highest key of 99; a sum of 0 yields 0 instead of wrapping below zero.
  const uint32_t last = uint32_t{g.m_FirstLabelNo} + g.m_MaxLabels;
  return last > 0 ? last - 1 : 0;
}

bool CLabelFormatTb::CarriesKey(uint32_t key) const {
  return key < 100 || (m_Setup.GetGenSetup().m_ModelCode == 13 && key < 10000);
}

size_t CLabelFormatTb::SizeLimit() const {
  if (m_Setup.IsModel9_11_13()) return 2048;
  if (m_Setup.IsModel10_15()) return 3200;
  return 1024;
}

CLabelFormatRec* CLabelFormatTb::Find(uint32_t key) {
  return dynamic_cast<CLabelFormatRec*>(GetRecord(key));
}

bool CLabelFormatTb::PackNextRecord(uint32_t& key, std::span<uint8_t> buffer, size_t& length) {
  recorddb::KeyCursor cursor(key);
  auto* rec = dynamic_cast<CLabelFormatRec*>(GetNextRecord(cursor));
  // Only model 13 carries the hundreds of a label number in the record; the
  // other scales would file label 123 as label 23, so such labels are not sent.
  while (rec && !CarriesKey(rec->m_Key))
    rec = dynamic_cast<CLabelFormatRec*>(GetNextRecord(cursor));
  if (!rec) return false;
  const size_t n = std::min<size_t>(SizeLimit(), rec->GetScaleDataSize());
  // Returns before key and length are touched, so the caller can repeat the call with a larger
  // buffer and get the same record.
  if (buffer.size() < n) return false;
  std::copy_n(rec->ScaleData().begin(), n, buffer.begin());
  length = n;
  key = cursor.key;  // past the record, as the table walk leaves it
  return true;
}

std::unique_ptr<CLabelFormatRec> CLabelFormatTb::UnpackRecord(std::span<const uint8_t> data) {
  if (data.empty() || data.size() > CLabelFormatRec::kScaleDataSize) return nullptr;
  const auto& gen = m_Setup.GetGenSetup();
  // Bytes 23 01 (hex) give 23, and on model 13 23 + 100 * 1 = 123.
  uint32_t number = bcd::FromByte(data[0]);
  if (gen.m_ModelCode == 13 && data.size() > 1) number += 100 * bcd::FromByte(data[1]);
  if (number < GetMinKey() || number > GetMaxKey()) return nullptr;
  auto rec = std::make_unique<CLabelFormatRec>();
  rec->SetScaleData(data);
  rec->m_Key = number;
  // Scale data carries no name, so the one already in the table is kept; a number not yet in the
  // table gets a default name that depends on the model.
  if (auto* old = Find(number))
    rec->SetName(old->GetName());
  else
    rec->SetName(Format(gen.m_ModelCode == 6 ? "Label %ld" : "Zenta Label %ld", number));
  return rec;
}

bool CLabelFormatTb::NetPackRecord(const recorddb::NetScale& scale, recorddb::CObjDBRecord& record,
                                   std::span<uint8_t> buffer, size_t& length, uint16_t& command) {
  length = 0;
  auto* rec = dynamic_cast<CLabelFormatRec*>(&record);
  if (!rec) return false;
  const uint16_t model = scale.ModelCode();
  auto data = rec->ScaleData();
  if (model == 9 || model == 11 || IsModel10_15(model)) {
    const size_t end = IsModel10_15(model) ? 3200 : 2048;
    const std::string key = std::to_string(rec->m_Key) + ",";
    // Key text with its comma, 31 header bytes, a comma, the remaining data and a final comma. For
    // label 12 and 2048 bytes that is 3 + 31 + 1 + 2016 + 1 = 2052.
    const size_t text = key.size() + 31 + 1 + (end - 32) + 1;
    if (buffer.size() < kItemHeaderSize + text) return false;
    command = 1021;
    PutItemHeaderBE(buffer, command, text);
    size_t p = kItemHeaderSize;
    std::copy(key.begin(), key.end(), buffer.begin() + static_cast<std::ptrdiff_t>(p));
    p += key.size();
    // Starts at byte 1 because byte 0 holds the label number, which the key text already gives;
    // NetUnpackRecord rebuilds it.
    std::copy_n(data.begin() + 1, 31, buffer.begin() + static_cast<std::ptrdiff_t>(p));
    p += 31;
    buffer[p++] = ',';
    std::copy_n(data.begin() + 32, end - 32, buffer.begin() + static_cast<std::ptrdiff_t>(p));
    p += end - 32;
    buffer[p++] = ',';
    length = p;
    return true;
  }
  if (buffer.size() < kItemHeaderSize + 1024) return false;
  command = 37;
  PutItemHeader(buffer, command, 1024);
  // The binary form has a fixed length: 1024 bytes go out even if the record uses fewer.
  std::copy_n(data.begin(), 1024, buffer.begin() + kItemHeaderSize);
  length = kItemHeaderSize + 1024;
  return true;
}

bool CLabelFormatTb::NetPackDelete(const recorddb::NetScale& scale, uint32_t key,
                                   std::span<uint8_t> buffer, size_t& length, uint16_t& command) {
  length = 0;
  const uint16_t model = scale.ModelCode();
  if (TextModel(model)) {
    const std::string text = std::to_string(key) + ",";
    if (buffer.size() < kItemHeaderSize + text.size()) return false;
    command = 21;
    PutItemHeaderBE(buffer, command, text.size());
    std::copy(text.begin(), text.end(), buffer.begin() + kItemHeaderSize);
    length = kItemHeaderSize + text.size();
    return true;
  }
  // The binary delete item has one byte for the number, so a key the scale's form cannot carry is
  // refused rather than shortened to another label's number.
  if (!CarriesKey(key) || buffer.size() < kItemHeaderSize + 1) return false;
  command = 7;
  PutItemHeader(buffer, command, 1);
  buffer[kItemHeaderSize] = bcd::Byte(key % 100);
  length = kItemHeaderSize + 1;
  return true;
}

bool CLabelFormatTb::NetUnpackRecord(const recorddb::NetScale& scale,
                                     std::span<const uint8_t> data) {
  if (data.size() < SizeLimit() || data.empty()) return false;
  const uint16_t model = scale.ModelCode();
  if (TextModel(model)) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    int key = 0;
    size_t pos = 0;
    if (!recorddb::NextCsvInt(text, key, pos) || key < 0) return false;
    if (static_cast<uint32_t>(key) < GetMinKey() || static_cast<uint32_t>(key) > GetMaxKey())
      return false;
    // key text and comma, 31 header bytes, a comma, the rest, a comma.
    if (data.size() < pos + 32 + 1) return false;
    // Drops the key text and the final comma. The comma after the header stands in for the missing
    // byte 0, so the count comes out right: 2052 - 3 - 1 = 2048 for label 12.
    const size_t dataSize = data.size() - pos - 1;
    if (dataSize > SizeLimit() || dataSize < 32) return false;
    std::vector<uint8_t> scaleData(dataSize, 0);
    // Restores the number byte from the key's last two digits: 23 becomes hex 23. The header then
    // fills bytes 1 to 31 and the rest follows from byte 32, skipping the comma at pos + 31.
    scaleData[0] = bcd::Byte(static_cast<unsigned>(key) % 100);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos), 31, scaleData.begin() + 1);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos + 32), dataSize - 32,
                scaleData.begin() + 32);
    return StoreScaleData(static_cast<uint32_t>(key), scaleData, "Label %ld");
  }
  // Together with the first test this accepts binary data of exactly SizeLimit bytes.
  if (data.size() > SizeLimit()) return false;
  const uint32_t key = bcd::FromByte(data[0]);
  if (key < GetMinKey() || key > GetMaxKey()) return false;
  return StoreScaleData(key, data, "Label %ld");
}

bool CLabelFormatTb::StoreScaleData(uint32_t key, std::span<const uint8_t> bytes,
                                    const char* newNameFmt) {
  if (bytes.size() > CLabelFormatRec::kScaleDataSize) return false;
  if (auto* old = Find(key)) {
    // The record in the table is changed in place, so a full copy is needed to undo the change
    // when UpdateRecord fails. The name and other extra settings stay as they were in either case.
    CLabelFormatRec saved = *old;
    old->SetScaleData(bytes);
    if (UpdateRecord(old, CLabelFormatRec::kDataSize)) return true;
    *old = saved;
    return false;
  }
  auto rec = std::make_unique<CLabelFormatRec>();
  rec->SetScaleData(bytes);
  rec->SetName(Format(newNameFmt, key));
  // AddRecord takes the base-class pointer by reference, and a pointer to the derived class could
  // not bind to it.
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  return AddRecord(key, CLabelFormatRec::kDataSize, base);
}

bool CLabelFormatTb::ImportFomtFiles(uint32_t labelNo, const std::filesystem::path& folder) {
  const uint32_t first = labelNo ? labelNo : GetMinKey();
  const uint32_t last = labelNo ? labelNo : GetMaxKey();
  for (uint32_t n = first; n >= first && n <= last; ++n) {
    // Matters for a single requested number, which may lie outside the setup's range; for 0 the
    // loop already runs from the lowest to the highest key.
    if (n < GetMinKey() || n > GetMaxKey()) continue;
    // The scales' file names are matched without regard to case.
    const auto name = CLabelFormatRec::FomtFileName({}, n, GetLastLabelNumber()).string();
    const auto found = framework::FindFileNoCase(folder, name);
    if (!found) continue;
    const auto& path = *found;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < kFomtMinSize || size > CLabelFormatRec::kScaleDataSize) continue;
    auto bytes = framework::ReadWholeFile(path, CLabelFormatRec::kScaleDataSize);
    // The size is tested again on the bytes read, as the file may have changed since file_size.
    if (!bytes || bytes->size() < kFomtMinSize) continue;
    // The label number comes from the file name, not from the number byte in the data. A label
    // that cannot be stored does not stop the import, and the result stays true.
    StoreScaleData(n, *bytes, "Label %ld");
    if (n == 0xFFFFFFFFu) break;
  }
  return true;
}

}  // namespace labelmodel
