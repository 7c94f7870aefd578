/*
 * Walks a table's records in key order and passes each to packing operations that table classes
 * override, one request item per call. The caller holds the key between calls, and the walking
 * functions move it past what they took. The base versions of the packing and unpacking operations
 * refuse, so a table that overrides none of them sends and accepts nothing. Item headers and text
 * conversion are static and use no table state.
 */
#include "recorddb/DBZentaTb.h"

#include <algorithm>
#include <stdexcept>

#include "recorddb/FieldCodec.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/NationalCharset.h"

namespace recorddb {

namespace {

// The highest 32-bit key doubles as the end mark of a walk, as no key can follow it.
constexpr uint32_t kNoNextKey = 0xFFFFFFFFu;

// The record at or after key, with its key; key moves past it (to the
// highest key when it is the last possible one).
CObjDBRecord* NextAtOrAfter(CObjDBTable& table, uint32_t& key, uint32_t& found) {
  KeyCursor cursor(key);
  CObjDBRecord* rec = table.GetNextRecordNoReread(cursor);
  if (!rec) return nullptr;
  // The cursor stops one past the record it found: a record with key 7 leaves it at 8, so found is
  // 7 and key becomes 8. When done is set there is no next key to subtract from, and the record is
  // the one at the highest key.
  found = cursor.done ? kNoNextKey : cursor.key - 1;
  key = cursor.done ? kNoNextKey : cursor.key;
  return rec;
}

void CheckItemLength(size_t length) {
  // The item header has just two bytes for the length.
  if (length > 0xFFFF) throw std::length_error("request item longer than 65535 bytes");
}

}  // namespace

bool CDBZentaTb::IsValidKey(uint32_t key) const {
  return GetMinKey() <= key && key <= GetMaxKey();
}

const framework::StringTable& CDBZentaTb::TypeNames() {
  static const framework::StringTable names = {
      {kTypeNameBase + 0, "Empty"},
      {kTypeNameBase + 21, "PLU"},
      {kTypeNameBase + 22, "Extra Message"},
      {kTypeNameBase + 23, "Store Name"},
      {kTypeNameBase + 24, "Nutrition"},
      {kTypeNameBase + 25, "Keyboard"},
      {kTypeNameBase + 26, "Config"},
      {kTypeNameBase + 27, "Zenta Label Format"},
      {kTypeNameBase + 31, "ZentaQZ Label Format"},
      {kTypeNameBase + 32, "ZentaQZ Logo"},
  };
  return names;
}

std::string CDBZentaTb::GetTypeName(const framework::StringTable& strings) const {
  return strings.Get(kTypeNameBase + m_TableType);
}

uint32_t CDBZentaTb::FirstUnusedKey(uint32_t start) {
  // Held in 64 bits so that stepping past key 0xFFFFFFFF gives a larger number instead of wrapping
  // to 0.
  uint64_t result = start;
  uint32_t key = start;
  uint32_t found = 0;
  // Goes on while each record found has exactly the expected key. With records 5, 6 and 8 and
  // start 5, result reaches 7, the walk then finds 8, and 7 is returned.
  while (result <= kNoNextKey && NextAtOrAfter(*this, key, found) && found == result) {
    ++result;
    if (found == kNoNextKey) break;
  }
  return result > GetMaxKey() ? 0 : static_cast<uint32_t>(result);
}

bool CDBZentaTb::NetPackNextRecord(const NetScale& scale, uint32_t& key, uint32_t lastKey,
                                   std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                                   uint16_t& command) {
  // Reset first, so that an early false does not leave the length of the previous item.
  length = 0;
  // A walk cannot step past the highest key, so it ends below it.
  if (key > lastKey || key > GetMaxKey() || key == kNoNextKey) return false;
  CObjDBRecord* rec = NextAtOrAfter(*this, key, keyFound);
  // keyFound may already hold a key above lastKey at this point, so it counts only when the call
  // returns true.
  if (!rec || keyFound > lastKey) return false;
  // key already stands past this record, so a table that refuses to pack it does not make the next
  // call meet it again.
  return NetPackRecord(scale, *rec, buffer, length, command);
}

bool CDBZentaTb::NetPackNextDelete(const NetScale& scale, uint32_t& key, uint32_t lastKey,
                                   std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                                   uint16_t& command, bool existingOnly) {
  length = 0;
  if (key > lastKey || key > GetMaxKey() || key == kNoNextKey) return false;
  // Asks for a delete of every key in the range, stored or not: keys 3 to 5 take three calls. The
  // increment cannot wrap, because the highest key was turned away above.
  if (!existingOnly) {
    keyFound = key;
    const bool packed = NetPackDelete(scale, key, buffer, length, command);
    ++key;
    return packed;
  }
  // Skips the gaps, so a sparse table costs one request per stored record and not one per key.
  CObjDBRecord* rec = NextAtOrAfter(*this, key, keyFound);
  if (!rec || keyFound > lastKey) return false;
  return NetPackDelete(scale, keyFound, buffer, length, command);
}

bool CDBZentaTb::NetPackRecord(const NetScale&, CObjDBRecord&, std::span<uint8_t>, size_t& length,
                               uint16_t&) {
  length = 0;
  return false;
}

bool CDBZentaTb::NetPackDelete(const NetScale&, uint32_t, std::span<uint8_t>, size_t& length,
                               uint16_t&) {
  length = 0;
  return false;
}

bool CDBZentaTb::NetUnpackRecord(const NetScale&, std::span<const uint8_t>) {
  return false;
}

bool CDBZentaTb::PackNextRecord(KeyCursor&, std::span<uint8_t>, size_t& length) {
  length = 0;
  return false;
}

std::unique_ptr<CObjDBRecord> CDBZentaTb::UnpackReceived(std::span<const uint8_t>) {
  return nullptr;
}

size_t CDBZentaTb::PutItemHeader(std::span<uint8_t> buffer, uint16_t command, size_t length) {
  // Both checks come before the first write, so a throw from either leaves the buffer as it was.
  CheckItemLength(length);
  if (buffer.size() < kItemHeaderSize) throw std::out_of_range("item header needs 8 bytes");
  // Zeroes the bytes between the command and the length, which nothing below sets.
  std::fill_n(buffer.begin(), kItemHeaderSize, uint8_t{0});
  PutBcd(buffer, command, 2, 0);
  // Low byte first: a length of 300 (0x012C) is stored as 2C 01.
  buffer[6] = static_cast<uint8_t>(length & 0xFF);
  buffer[7] = static_cast<uint8_t>(length >> 8);
  return kItemHeaderSize;
}

size_t CDBZentaTb::PutItemHeaderBE(std::span<uint8_t> buffer, uint16_t command, size_t length) {
  CheckItemLength(length);
  if (buffer.size() < kItemHeaderSize) throw std::out_of_range("item header needs 8 bytes");
  std::fill_n(buffer.begin(), kItemHeaderSize, uint8_t{0});
  PutBcd(buffer, command, 4, 0);
  // High byte first, the reverse of PutItemHeader: 300 is stored as 01 2C.
  buffer[6] = static_cast<uint8_t>(length >> 8);
  buffer[7] = static_cast<uint8_t>(length & 0xFF);
  return kItemHeaderSize;
}

std::string CDBZentaTb::ToScaleText(const CodecProfile& profile, std::string_view pcText, int set,
                                    int maximum) {
  // The namespace must be named: a plain ToScaleText would find this member and call itself
  // without end.
  return recorddb::ToScaleText(profile, pcText, set, maximum);
}

std::string CDBZentaTb::FromScaleText(const CodecProfile& profile, std::string_view scaleText,
                                      int set, int maximum) {
  return recorddb::FromScaleText(profile, scaleText, set, maximum);
}

}  // namespace recorddb
