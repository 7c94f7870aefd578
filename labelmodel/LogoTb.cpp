/*
 * Stores numbered bitmaps in a database table and converts them to and from the messages of
 * network scales. Bitmaps from files and from scales both go through StoreBitmap, which compresses
 * them, picks a name and updates or adds the record. Sending expands them again, so a scale gets
 * the plain BMP. The scale's model code chooses between two layouts, a decimal number with commas
 * or a single BCD byte, and packing, deleting and unpacking must agree on it.
 */
#include "labelmodel/LogoTb.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "framework/Files.h"
#include "labelmodel/LabelBcd.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/PropertyCodes.h"
#include "recorddb/CsvUtil.h"
#include "recorddb/ObjDBField.h"

namespace labelmodel {
namespace {
// The models whose received items start with the number as decimal text.
bool TextModel(uint16_t m) {
  return m == 9 || m == 10 || m == 11 || m == 15;
}
constexpr size_t kFillerLimit = 66;
}  // namespace

CLogoTb::CLogoTb(uint16_t tableType, recorddb::CObjDB* owner, std::string name,
                 const LabelContext& ctx)
    : CDBZentaTb(tableType, owner, std::move(name)), m_Ctx(ctx) {}

std::unique_ptr<recorddb::CObjDBRecord> CLogoTb::CreateRecord(uint32_t dataSize) {
  // Refused here because the record's constructor would silently clamp a larger size.
  if (dataSize > CLogoRec::kMaxDataSize) return nullptr;
  return std::make_unique<CLogoRec>(dataSize);
}

void CLogoTb::DefineFields() {
  using F = recorddb::CObjDBField;
  // DataLength at 0 and BmpData at 44 match the offsets that CLogoRec uses in its block, so the
  // two must change together.
  AddField("Logo_No", F::Long, 4, -1);
  AddField("DataLength", F::Long, 4, 0);
  // The field size is a 16-bit word in the stored descriptor; 65487 keeps its
  // bit pattern.
  AddField("BmpData", F::LongBinary, static_cast<int16_t>(uint16_t{CLogoRec::kMaxDataSize}),
           static_cast<int16_t>(CLogoRec::kImageOffset));
}

uint32_t CLogoTb::GetMaxKey() const {
  // A property definition for the image ID overrides the limits by model below.
  if (const CLabProp* p = m_Ctx.Definition().FindPropertyByCode(kPropImageId)) return p->m_Max;
  const auto& s = m_Ctx.Setup();
  if (s.IsModel9_11_13()) return 999;
  if (!s.IsModel10_15()) return 50;
  return m_Ctx.Gen().m_ScaleType == 101 ? 999 : 99;
}

CLogoRec* CLogoTb::Find(uint32_t key) {
  // Null both for a number without a record and for a record of another class.
  return dynamic_cast<CLogoRec*>(GetRecord(key));
}

uint32_t CLogoTb::GetLastLogoNumber() const {
  // 0 for an empty table, so loops from 1 to this number do not run.
  return GetRecordCount() ? GetHighestKey() : 0;
}

uint64_t CLogoTb::GetTotalSize() {
  uint64_t total = 0;
  const uint32_t last = GetLastLogoNumber();
  for (uint32_t n = 1; n <= last; ++n) {
    const CLogoRec* r = Find(n);
    // Gaps count as fillers: with logos 1 and 3 stored, number 2 adds the filler's length.
    total += r ? r->GetImageSize() : m_Filler.GetLength();
  }
  return total;
}

bool CLogoTb::StoreBitmap(uint32_t number, std::span<const uint8_t> bmpFile) {
  CLogoRec* old = Find(number);
  auto rec = std::make_unique<CLogoRec>();
  if (!rec->SetImageBytes(bmpFile, true)) return false;
  char name[48];
  std::snprintf(name, sizeof name, "Logo %u", number);
  // Tiny images get the filler name. Otherwise an existing name is kept, unless it is the filler
  // name: a real bitmap stored over filler 5 becomes "Logo 5".
  if (bmpFile.size() < kFillerLimit)
    rec->SetName(kFillerName);
  else if (old && old->GetName() != kFillerName)
    rec->SetName(old->GetName());
  else
    rec->SetName(name);
  const uint32_t used = rec->GetUsedSize();
  if (old) {
    // A full copy, both to restore the record if the update fails and to supply the values put
    // back below.
    CLogoRec saved = *old;
    *old = *rec;
    // The assignment also replaced the key, table type, file position and sizes with those of the
    // fresh record. The stored record needs its own again before UpdateRecord runs.
    old->m_Key = saved.m_Key;
    old->m_TableType = saved.m_TableType;
    old->m_FilePos = saved.m_FilePos;
    old->m_AllocSize = saved.m_AllocSize;
    old->m_UsedSize = saved.m_UsedSize;
    if (UpdateRecord(old, used)) return true;
    *old = saved;
    return false;
  }
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  return AddRecord(number, used, base);
}

bool CLogoTb::ReplaceBitmap(uint32_t number, const std::string& name, const CDib& bmp) {
  auto rec = std::make_unique<CLogoRec>();
  if (!rec->SetBitmap(bmp, true)) return false;
  rec->SetName(name.substr(0, CLogoRec::kNameSize - 1));
  // Read now, because rec is empty once it has been moved into base.
  const uint32_t used = rec->GetUsedSize();
  if (CLogoRec* old = Find(number)) {
    // Checked first, so that a refused image leaves the old record in place.
    if (!DeleteRecord(old)) return false;
  }
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  return AddRecord(number, used, base);
}

bool CLogoTb::ImportBmpFiles(uint32_t number, const std::filesystem::path& folder, LabelUi* ui) {
  // Number 0 means the whole key range; any other number makes a range of one.
  const uint32_t first = number ? number : GetMinKey();
  const uint32_t last = number ? number : GetMaxKey();
  // File names have three digits, hence the stop at 999 even if the table allows more.
  for (uint32_t n = first; n >= first && n <= last && n <= 999; ++n) {
    if (!IsValidKey(n)) continue;
    char name[32];
    std::snprintf(name, sizeof name, "01IM1%3.3u.BMP", n);
    const auto path = framework::FindFileNoCase(folder, name);
    if (!path) continue;
    CDib dib;
    if (!dib.Read(*path)) continue;
    // The result stays true after a refusal; only the message tells of it, and only if ui is
    // given.
    if (!StoreBitmap(n, dib.Bytes()) && ui) {
      char msg[200];
      std::snprintf(msg, sizeof msg, kTooLargeFmt, static_cast<int>(n));
      ui->Message(msg);
    }
  }
  return true;
}

// Tells which scales get just the stored logos. The others get each number up to the last logo,
// gaps filled.
bool CLogoTb::ExistingOnly(const recorddb::NetScale& scale) const {
  const uint16_t m = scale.ModelCode();
  return m == 9 || m == 11 || (IsModel10_15(m) && m_Ctx.Gen().m_ScaleType == 101);
}

bool CLogoTb::NetPackNextRecord(const recorddb::NetScale& scale, uint32_t& key, uint32_t lastKey,
                                std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                                uint16_t& command) {
  if (ExistingOnly(scale))
    return CDBZentaTb::NetPackNextRecord(scale, key, lastKey, buffer, length, keyFound, command);
  length = 0;
  // Fillers close gaps but do not follow the last logo: with logos 1 and 3 and lastKey 50, numbers
  // 1, 2 and 3 are sent. An empty table gives 0 and ends the walk at once.
  const uint32_t end = std::min({lastKey, GetMaxKey(), GetLastLogoNumber()});
  if (key < GetMinKey()) key = GetMinKey();
  if (key > end) return false;
  // The cursor moves on before packing, so the next call continues with the following number.
  keyFound = key++;
  if (CLogoRec* rec = Find(keyFound)) return NetPackRecord(scale, *rec, buffer, length, command);
  CLogoRec filler;
  filler.m_Key = keyFound;
  // Left uncompressed, as this temporary record is packed at once and never stored.
  filler.SetBitmap(m_Filler, false);
  return NetPackRecord(scale, filler, buffer, length, command);
}

bool CLogoTb::NetPackRecord(const recorddb::NetScale& scale, recorddb::CObjDBRecord& record,
                            std::span<uint8_t> buffer, size_t& length, uint16_t& command) {
  length = 0;
  auto* rec = dynamic_cast<CLogoRec*>(&record);
  // "LZ" images cannot be expanded, so there is nothing to send.
  if (!rec || rec->IsCompressedLZ()) return false;
  const auto image = rec->GetImage();
  if (image.empty()) return false;
  const uint16_t m = scale.ModelCode();
  if (m == 9 || m == 11 || IsModel10_15(m)) {
    const std::string key = std::to_string(rec->m_Key) + ",";
    // Number, comma, image, comma: logo 12 with a 1000-byte image takes 3 + 1000 + 1 = 1004 bytes.
    const size_t text = key.size() + image.size() + 1;
    // Both limits are checked before the first write: the item length must fit 16 bits, and header
    // and item must fit the buffer.
    if (text > 0xFFFF || buffer.size() < kItemHeaderSize + text) return false;
    command = IsModel10_15(m) ? 1036 : 1020;
    PutItemHeaderBE(buffer, command, text);
    auto out = buffer.begin() + kItemHeaderSize;
    out = std::copy(key.begin(), key.end(), out);
    out = std::copy(image.begin(), image.end(), out);
    *out = ',';
    length = kItemHeaderSize + text;
    return true;
  }
  const size_t item = 1 + image.size();
  if (item > 0xFFFF || buffer.size() < kItemHeaderSize + item) return false;
  command = 38;
  PutItemHeader(buffer, command, item);
  // One BCD byte holds two decimal digits, hence the remainder.
  buffer[kItemHeaderSize] = bcd::Byte(rec->m_Key % 100);
  std::copy(image.begin(), image.end(), buffer.begin() + kItemHeaderSize + 1);
  length = kItemHeaderSize + item;
  return true;
}

bool CLogoTb::NetPackDelete(const recorddb::NetScale& scale, uint32_t key,
                            std::span<uint8_t> buffer, size_t& length, uint16_t& command) {
  length = 0;
  const uint16_t m = scale.ModelCode();
  if (m == 9 || m == 11 || IsModel10_15(m)) {
    const std::string text = std::to_string(key) + ",";
    if (buffer.size() < kItemHeaderSize + text.size()) return false;
    // These are the codes that NetPackRecord uses for the same models, less 1000.
    command = IsModel10_15(m) ? 36 : 20;
    PutItemHeaderBE(buffer, command, text.size());
    std::copy(text.begin(), text.end(), buffer.begin() + kItemHeaderSize);
    length = kItemHeaderSize + text.size();
    return true;
  }
  if (buffer.size() < kItemHeaderSize + 4) return false;
  command = 8;
  // The item is always four bytes here: the BCD number and three zeros.
  PutItemHeader(buffer, command, 4);
  buffer[kItemHeaderSize] = bcd::Byte(key % 100);
  std::fill_n(buffer.begin() + kItemHeaderSize + 1, 3, 0);
  length = kItemHeaderSize + 4;
  return true;
}

bool CLogoTb::NetUnpackRecord(const recorddb::NetScale& scale, std::span<const uint8_t> data) {
  uint32_t number = 0;
  std::span<const uint8_t> image;
  if (TextModel(scale.ModelCode())) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    int n = 0;
    size_t pos = 0;
    // The image starts where the number's parse stopped. A position past the end is refused, since
    // subspan requires one within the data.
    if (!recorddb::NextCsvInt(text, n, pos) || n < 0 || pos > data.size()) return false;
    number = static_cast<uint32_t>(n);
    image = data.subspan(pos);
    // Drops the closing comma that NetPackRecord's text layout also adds, so it does not become
    // part of the bitmap.
    if (!image.empty() && image.back() == ',') image = image.first(image.size() - 1);
  } else {
    if (data.empty()) return false;
    number = bcd::FromByte(data[0]);
    image = data.subspan(1);
  }
  // Checked before anything reaches the disk. StoreBitmap then applies the tighter limit to the
  // stored form.
  if (image.size() > CLogoRec::kMaxDataSize || !IsValidKey(number) || image.empty()) return false;
  // The file copy is optional and its result is ignored, so a failed write does not keep the logo
  // out of the table.
  if (!m_ScalesDataDir.empty())
    (void)framework::WriteFileAtomic(CLogoRec::BmpFileName(m_ScalesDataDir, number), image);
  return StoreBitmap(number, image);
}

}  // namespace labelmodel
