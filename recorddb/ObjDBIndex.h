#pragma once
// The sorted {key, record} array of one table. Keys strictly ascending, at most
// 65 535 entries. Lookup is an interpolation search (keys are mostly dense
// runs) that falls back to bisection when the estimate stops closing in, so it
// always returns the lower-bound position. The index owns its records:
// RemoveKey hands the record back to the caller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "recorddb/ObjDBRecord.h"

namespace recorddb {

class CObjDBIndex {
 public:
  static constexpr size_t kMaxEntries = 0xFFFF;

  CObjDBIndex() = default;
  ~CObjDBIndex();
  CObjDBIndex(const CObjDBIndex&) = delete;
  CObjDBIndex& operator=(const CObjDBIndex&) = delete;
  CObjDBIndex(CObjDBIndex&&) noexcept = default;
  CObjDBIndex& operator=(CObjDBIndex&&) noexcept = default;

  size_t GetCount() const { return keys_.size(); }
  bool IsFull() const { return keys_.size() >= kMaxEntries; }

  struct FindResult {
    size_t position = 0;             // where the key is or would be inserted
    CObjDBRecord* record = nullptr;  // entry at position (last entry when past the end)
    uint32_t entryKey = 0;           // key of that entry (0 without entries)
  };
  FindResult Find(uint32_t key) const;
  // Position of key or of the first entry above it; found = exact match.
  size_t PositionOf(uint32_t key, bool* found = nullptr) const;
  CObjDBRecord* Lookup(uint32_t key) const;
  bool GetAt(size_t position, uint32_t& key, CObjDBRecord*& record) const;
  // Puts record under key. A present key's record is swapped: `record` then
  // holds the old one. A new key is inserted and `record` is emptied. False,
  // and `record` left as it was, when the index is full.
  bool SetAt(uint32_t key, std::unique_ptr<CObjDBRecord>& record);
  // Removes a key's entry and returns its record; null when the key is absent.
  std::unique_ptr<CObjDBRecord> RemoveKey(uint32_t key);
  std::unique_ptr<CObjDBRecord> RemoveAtPosition(size_t position);
  // Removes and deletes every record.
  void RemoveAll();
  // Lowers the key of every entry from position on by one (the free-space
  // table keeps its keys 0..n-1 without gaps).
  void ShiftKeysDownFrom(size_t position);

  // A key with no entry, searched from key (label editor); false when none.
  bool NextFreeKey(uint32_t& key) const;
  // The entry at key's position (key or next higher); key set to its key.
  bool FindAtOrAfter(uint32_t& key, size_t& position, CObjDBRecord*& record) const;

  // Direct, read-only view for walks in key order.
  const std::vector<uint32_t>& Keys() const { return keys_; }
  CObjDBRecord* RecordAt(size_t position) const { return records_[position].get(); }

 private:
  std::vector<uint32_t> keys_;
  std::vector<std::unique_ptr<CObjDBRecord>> records_;
};

}  // namespace recorddb
