#pragma once
// The base of every table that holds scale data: a key range that the table
// accepts, a display name per data-type id, and the operations by which the
// network links pack a table's records (or delete requests) into request
// items and store records received from a scale. Table classes supply the key
// range and override the packing of the records a network scale takes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/StringTable.h"
#include "recorddb/CodecProfile.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/NetScale.h"
#include "recorddb/ObjDBTable.h"

namespace recorddb {

class CDBZentaTb : public CObjDBTable {
 public:
  using CObjDBTable::CObjDBTable;  // (table type, owner, name)

  static constexpr uint32_t kTypeNameBase = 20400;
  static constexpr size_t kItemHeaderSize = 8;

  // GetMinKey <= key <= GetMaxKey.
  bool IsValidKey(uint32_t key) const override;
  virtual uint32_t GetMinKey() const = 0;
  virtual uint32_t GetMaxKey() const = 0;

  // The display name of the table's data-type id (string 20400 + id), or
  // empty when the strings have none.
  std::string GetTypeName(const framework::StringTable& strings) const;
  std::string GetTypeName() const { return GetTypeName(TypeNames()); }
  // The built-in display names, for a program's string table.
  static const framework::StringTable& TypeNames();

  // The proposed number of a new record: start when no record has it, else
  // the key after the run of consecutive keys from start; 0 when that lies
  // above GetMaxKey.
  uint32_t FirstUnusedKey(uint32_t start);

  // Packs the record at or after key into buffer (its size is the capacity)
  // with NetPackRecord and moves key past it; keyFound is the record's key.
  // False when key lies above lastKey or GetMaxKey, no record is left, the
  // record lies above lastKey, or the table does not pack it.
  bool NetPackNextRecord(const NetScale& scale, uint32_t& key, uint32_t lastKey,
                         std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                         uint16_t& command);
  // Packs a delete request: for key itself (then key + 1), or with
  // existingOnly for the next record that exists, as NetPackNextRecord.
  bool NetPackNextDelete(const NetScale& scale, uint32_t& key, uint32_t lastKey,
                         std::span<uint8_t> buffer, size_t& length, uint32_t& keyFound,
                         uint16_t& command, bool existingOnly);

  // One record or one delete request as a request item; false in the base
  // (tables that a network scale takes override them).
  virtual bool NetPackRecord(const NetScale& scale, CObjDBRecord& record, std::span<uint8_t> buffer,
                             size_t& length, uint16_t& command);
  virtual bool NetPackDelete(const NetScale& scale, uint32_t key, std::span<uint8_t> buffer,
                             size_t& length, uint16_t& command);
  // Stores a record received from a network scale (added, or updated when the
  // key exists); false in the base.
  virtual bool NetUnpackRecord(const NetScale& scale, std::span<const uint8_t> data);

  // The serial link's record operations. PackNextRecord packs the next record
  // at or after cursor into buffer (its size is the capacity) in the scale's
  // encoding and moves cursor past it; false when no record is left or the
  // table sends none. UnpackReceived makes a record of this table, not yet
  // stored, from bytes a scale sent; null when they are not one. The base
  // packs nothing and makes nothing; each table that a scale takes overrides
  // both and offers its typed form as UnpackRecord.
  virtual bool PackNextRecord(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length);
  virtual std::unique_ptr<CObjDBRecord> UnpackReceived(std::span<const uint8_t> bytes);

  // The 8-byte item header: command as 2-digit BCD and the length
  // little-endian, or (BE) command as 4-digit BCD and the length big-endian.
  // Returns 8. Throws std::out_of_range when buffer is shorter than 8 bytes
  // and std::length_error when length does not fit 16 bits.
  static size_t PutItemHeader(std::span<uint8_t> buffer, uint16_t command, size_t length);
  static size_t PutItemHeaderBE(std::span<uint8_t> buffer, uint16_t command, size_t length);

  // Texts to and from the scale through a national character set.
  static std::string ToScaleText(const CodecProfile& profile, std::string_view pcText, int set,
                                 int maximum);
  static std::string FromScaleText(const CodecProfile& profile, std::string_view scaleText, int set,
                                   int maximum);

 protected:
  // A new record of this table under key and dataSize holding a copy of
  // probe's data (a record unpacked outside the table); null when the table
  // makes none of that size. Rec is the table's record class.
  template <class Rec>
  std::unique_ptr<Rec> RecordFromProbe(uint32_t key, uint32_t dataSize, const Rec& probe) {
    std::unique_ptr<CObjDBRecord> made = NewRecord(key, dataSize);
    if (!made) return nullptr;
    auto rec = std::unique_ptr<Rec>(static_cast<Rec*>(made.release()));
    std::copy(probe.Data().begin(), probe.Data().end(), rec->Data().begin());
    return rec;
  }
  // Packs the record at or after cursor as its block of scale bytes as they
  // stand (Rec::GetBlock); false when none is left or the buffer is shorter.
  template <class Rec>
  bool PackNextBlock(KeyCursor& cursor, std::span<uint8_t> buffer, size_t& length) {
    auto* rec = static_cast<Rec*>(GetNextRecord(cursor));
    if (!rec) return false;
    auto block = rec->GetBlock();
    if (buffer.size() < block.size()) return false;
    std::copy(block.begin(), block.end(), buffer.begin());
    length = block.size();
    return true;
  }
};

}  // namespace recorddb
