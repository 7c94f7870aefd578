/*
 * Keeps one table's records in key order in m_Index and carries each change on to where the owner
 * stores it. The owner picks the path: Jet rows, the binary file, or memory alone when there is no
 * owner. Adding, deleting and moving first check the key against the index, so a refused call ends
 * before any storage is touched. Walks hold a key rather than a position, and the rereading
 * variants refresh the record from its Jet row before returning it. Field descriptors map bytes of
 * the data block to row values in both directions.
 */
#include "recorddb/ObjDBTable.h"

#include <algorithm>
#include <cstring>

#include "recorddb/JetRecordset.h"
#include "recorddb/ObjDB.h"

namespace recorddb {

namespace {

// Without an owner this and IsJetForm are both false, so the callers below skip storage and work
// on the index alone.
bool IsBinaryWrite(const CObjDB* owner) {
  return owner != nullptr && !owner->IsJet();
}
bool IsJetForm(const CObjDB* owner) {
  return owner != nullptr && owner->IsJet();
}

}  // namespace

CObjDBTable::CObjDBTable(uint16_t tableType, CObjDB* owner, std::string name)
    : m_TableType(tableType), m_pOwner(owner), m_Name(std::move(name)) {}

CObjDBTable::~CObjDBTable() = default;

// The base accepts every key. AddRecord and ChangeKey do not call this, so overriding it does not
// by itself restrict them.
bool CObjDBTable::IsValidKey(uint32_t) const {
  return true;
}

std::unique_ptr<CObjDBRecord> CObjDBTable::CreateRecord(uint32_t dataSize) {
  if (dataSize != 0) return nullptr;
  return std::make_unique<CObjDBRecord>();
}

void CObjDBTable::DefineFields() {}

bool CObjDBTable::CreateTableDef(JetHooks& hooks) {
  return hooks.DefineTable(*this);
}

bool CObjDBTable::WriteAllToRecordset(
    JetRecordset* target, const std::function<void(const CObjDBRecord&)>& written) const {
  JetRecordset* rs = target ? target : m_pRecordset;
  if (!rs) return true;
  bool all = true;
  for (size_t i = 0; i < m_Index.GetCount(); ++i) {
    const CObjDBRecord& r = *m_Index.RecordAt(i);
    if (!rs->AddRow(r))
      all = false;  // the next row is still tried
    else if (written)
      written(r);
  }
  return all;
}

bool CObjDBTable::SeekRecordset(const CObjDBRecord& record) {
  // Without write-through there is no row to position on, which counts as success. A table that
  // has a recordset but no owner still seeks.
  if (!m_pRecordset || (m_pOwner && !m_pOwner->IsWriteThrough())) return true;
  return m_pRecordset->Seek(record.m_Key);
}

void CObjDBTable::WriteToRecordset(const CObjDBRecord& record, JetRow& row) const {
  const uint8_t* data = record.GetData();
  const uint32_t cap = record.GetDataSize();
  for (const auto& f : m_Fields) {
    if (f->m_Offset < 0 || f->m_Size <= 0 || data == nullptr) continue;
    const uint32_t off = static_cast<uint32_t>(f->m_Offset);
    if (off >= cap) continue;
    // The field is cut at the end of the data block: offset 4 and size 10 in a block of 12 bytes
    // give min(10, 8) = 8 bytes. The test above keeps cap - off from wrapping.
    const uint32_t len = std::min<uint32_t>(static_cast<uint32_t>(f->m_Size), cap - off);
    row.SetValue(*f, std::span<const uint8_t>(data + off, len));
  }
}

bool CObjDBTable::ReadFromRecordset(CObjDBRecord& record, const JetRow& row) const {
  uint8_t* data = record.GetData();
  const uint32_t cap = record.GetDataSize();
  for (const auto& f : m_Fields) {
    if (f->m_Offset < 0 || f->m_Size <= 0 || data == nullptr) continue;
    const uint32_t off = static_cast<uint32_t>(f->m_Offset);
    if (off >= cap) continue;
    // Same cut as in WriteToRecordset. With room 8, a Text value of 20 bytes is copied as 7 bytes
    // plus one zero, and a value of 3 bytes is followed by 5 zeros, so no old bytes remain in the
    // field.
    const uint32_t room = std::min<uint32_t>(static_cast<uint32_t>(f->m_Size), cap - off);
    const std::vector<uint8_t> value = row.GetValue(*f);
    // A text keeps its terminating NUL inside the field.
    const uint32_t limit = f->m_Type == CObjDBField::Text && room > 0 ? room - 1 : room;
    const uint32_t n = std::min<uint32_t>(limit, static_cast<uint32_t>(value.size()));
    // An empty vector may return a null data(), which must not reach memcpy even with length 0.
    if (n) std::memcpy(data + off, value.data(), n);
    std::memset(data + off + n, 0, room - n);
  }
  return true;
}

std::unique_ptr<CObjDBRecord> CObjDBTable::NewRecord(uint32_t key, uint32_t dataSize) {
  auto rec = CreateRecord(dataSize);
  if (!rec) return nullptr;
  rec->m_TableType = m_TableType;
  rec->m_AllocSize = dataSize;
  rec->m_UsedSize = dataSize;
  rec->m_Key = key;
  return rec;
}

bool CObjDBTable::IndexRecord(uint32_t key, std::unique_ptr<CObjDBRecord>& record) {
  // The lookup has to come first: SetAt on a present key would swap the two records and still
  // return true.
  if (!record || m_Index.Lookup(key) != nullptr || m_Index.IsFull()) return false;
  if (!m_Index.SetAt(key, record)) return false;
  // A high-water mark: deleting or moving a record does not lower it, DeleteAllRecords resets it.
  m_HighestKey = std::max(m_HighestKey, key);
  return true;
}

bool CObjDBTable::AddRecord(uint32_t key, uint32_t dataSize,
                            std::unique_ptr<CObjDBRecord>& record) {
  if (!record) return false;
  // A table without an owner has no program limit, only the record's own capacity.
  const uint32_t limit = m_pOwner ? m_pOwner->Profile().maxRecordSize : 0xFFFFFFFFu;
  // The write-through reads dataSize bytes from the data block.
  if (dataSize > limit || dataSize > record->GetDataSize()) return false;
  // Checked before the Jet branch, because a row added for a taken key or a full index would have
  // no record in memory to match it.
  if (m_Index.Lookup(key) != nullptr || m_Index.IsFull()) return false;
  record->m_Key = key;
  record->m_TableType = m_TableType;
  record->m_AllocSize = dataSize;
  record->m_UsedSize = dataSize;
  if (IsJetForm(m_pOwner)) {
    if (!m_pOwner->Jet().AddRow(*this, *record)) return false;
    return IndexRecord(key, record);
  }
  // IndexRecord empties the caller's pointer, so the raw address is kept for the write that
  // follows.
  CObjDBRecord* raw = record.get();
  if (!IndexRecord(key, record)) return false;
  // Takes the record out of the index and hands it back to the caller, whether the write returns
  // false or throws.
  auto undo = [&] { record = m_Index.RemoveKey(key); };
  bool ok = true;
  if (IsBinaryWrite(m_pOwner)) {
    try {
      ok = m_pOwner->WriteNewRecord(*raw);
    } catch (...) {
      undo();
      throw;
    }
  }
  if (!ok) {
    undo();
    return false;
  }
  return true;
}

bool CObjDBTable::DeleteRecord(CObjDBRecord* record) {
  if (record == nullptr) return false;
  bool found = false;
  const size_t pos = m_Index.PositionOf(record->m_Key, &found);
  // The key alone is not enough: a different record object carrying the same key is refused, so
  // the indexed one is not deleted by mistake.
  if (!found || m_Index.RecordAt(pos) != record) return false;
  if (IsJetForm(m_pOwner) && !m_pOwner->Jet().DeleteRow(*this, *record)) return false;
  if (m_pOwner && !m_pOwner->FreeRecordSpace(*record)) return false;
  // Must come last. The returned owner is discarded, which destroys the record that the calls
  // above still read.
  m_Index.RemoveAtPosition(pos);
  return true;
}

bool CObjDBTable::DeleteKey(uint32_t key) {
  CObjDBRecord* rec = m_Index.Lookup(key);
  return rec != nullptr && DeleteRecord(rec);
}

bool CObjDBTable::UpdateRecord(CObjDBRecord* record, uint32_t newDataSize) {
  if (record == nullptr) return false;
  const uint32_t limit = m_pOwner ? m_pOwner->Profile().maxRecordSize : 0xFFFFFFFFu;
  if (newDataSize > limit || newDataSize > record->GetDataSize()) return false;
  if (!m_pOwner) {
    record->m_UsedSize = newDataSize;
    // The allocated size only grows here: with 40 allocated, an update to 24 bytes leaves it at
    // 40, and one to 60 raises it to 60.
    record->m_AllocSize = std::max(record->m_AllocSize, newDataSize);
    return true;
  }
  if (IsJetForm(m_pOwner) && !m_pOwner->Jet().EditRow(*this, *record)) return false;
  return m_pOwner->RewriteRecord(*record, newDataSize);
}

bool CObjDBTable::ChangeKey(CObjDBRecord* record, uint32_t newKey) {
  if (record == nullptr) return false;
  const uint32_t oldKey = record->m_Key;
  bool found = false;
  const size_t pos = m_Index.PositionOf(oldKey, &found);
  if (!found || m_Index.RecordAt(pos) != record) return false;
  if (newKey == oldKey) return true;
  // Moving onto a key in use would drop one of the two records.
  if (m_Index.Lookup(newKey) != nullptr) return false;
  if (IsJetForm(m_pOwner)) {
    // The row is moved by deleting it and adding it under the new key. If that add fails, the old
    // key is restored before the old row is added again, since AddRow takes the record with its
    // current key.
    if (!m_pOwner->Jet().DeleteRow(*this, *record)) return false;
    record->m_Key = newKey;
    if (!m_pOwner->Jet().AddRow(*this, *record)) {
      record->m_Key = oldKey;
      m_pOwner->Jet().AddRow(*this, *record);
      return false;
    }
  } else if (IsBinaryWrite(m_pOwner)) {
    // One rewrite in place: the record is never absent from the file.
    if (!m_pOwner->RewriteKey(*record, newKey)) return false;
  }
  // The entry is taken out and inserted again because the index is sorted by key; changing m_Key
  // alone would leave it at its old position under the old key.
  std::unique_ptr<CObjDBRecord> owned = m_Index.RemoveAtPosition(pos);
  owned->m_Key = newKey;
  m_Index.SetAt(newKey, owned);  // the table cannot be full: one entry just left
  m_HighestKey = std::max(m_HighestKey, newKey);
  return true;
}

uint32_t CObjDBTable::KeyExists(uint32_t key) const {
  return m_Index.Lookup(key) ? key : 0;
}

CObjDBRecord* CObjDBTable::GetRecord(uint32_t key) {
  CObjDBRecord* rec = m_Index.Lookup(key);
  // The reread result is ignored: the record in memory is returned even when its row could not be
  // read.
  if (rec) ReadThrough(rec);
  return rec;
}

bool CObjDBTable::ReadThrough(CObjDBRecord* record) {
  if (record == nullptr || !IsJetForm(m_pOwner) || !m_pOwner->IsReadThrough()) return true;
  return m_pOwner->Jet().ReadRow(*this, *record);
}

CObjDBRecord* CObjDBTable::GetNextRecordNoReread(KeyCursor& cursor) {
  if (cursor.done) return nullptr;
  // The position is looked up anew on each call, so records may be added or removed during a walk.
  // With keys 2, 5, 9 and cursor 3, this returns record 5 and leaves the cursor at 6.
  const size_t pos = m_Index.PositionOf(cursor.key);
  if (pos >= m_Index.GetCount()) {
    cursor.done = true;
    return nullptr;
  }
  const uint32_t k = m_Index.Keys()[pos];
  // Adding one to the highest possible key would wrap to 0 and start the walk over.
  if (k == 0xFFFFFFFFu)
    cursor.done = true;
  else
    cursor.key = k + 1;
  return m_Index.RecordAt(pos);
}

CObjDBRecord* CObjDBTable::GetNextRecord(KeyCursor& cursor) {
  CObjDBRecord* rec = GetNextRecordNoReread(cursor);
  if (rec) ReadThrough(rec);
  return rec;
}

CObjDBRecord* CObjDBTable::FindPrevRecord(KeyCursor& cursor) {
  if (cursor.done) return nullptr;
  bool found = false;
  size_t pos = m_Index.PositionOf(cursor.key, &found);
  // PositionOf gives the next higher entry on a miss, so the wanted one is just before it. With
  // keys 2, 5, 9 and cursor 7, position 2 becomes 1, which returns record 5 and leaves the cursor
  // at 4. Position 0 means nothing lies below, or the index is empty.
  if (!found) {
    if (pos == 0) {
      cursor.done = true;
      return nullptr;
    }
    --pos;
  }
  const uint32_t k = m_Index.Keys()[pos];
  // Subtracting one from key 0 would wrap to the top and start again from the last record.
  if (k == 0)
    cursor.done = true;
  else
    cursor.key = k - 1;
  return m_Index.RecordAt(pos);
}

CObjDBRecord* CObjDBTable::GetPrevRecord(KeyCursor& cursor) {
  CObjDBRecord* rec = FindPrevRecord(cursor);
  if (rec) ReadThrough(rec);
  return rec;
}

CObjDBRecord* CObjDBTable::GetRecordAt(size_t position, uint32_t& key) const {
  CObjDBRecord* rec = nullptr;
  if (!m_Index.GetAt(position, key, rec)) return nullptr;
  return rec;
}

bool CObjDBTable::GetFreeKey(uint32_t& key, uint32_t lowest, uint32_t highest) const {
  uint32_t k = key;
  if (m_Index.NextFreeKey(k) && k >= lowest && k <= highest) {
    key = k;
    return true;
  }
  // The first search may run past highest although lower keys are free. With keys 5, 6, 7, range 1
  // to 7 and start 5, it yields 8, and this second one yields 1. The caller's key is unchanged
  // when both fail.
  k = lowest;
  if (m_Index.NextFreeKey(k) && k >= lowest && k <= highest) {
    key = k;
    return true;
  }
  return false;
}

CObjDBRecord* CObjDBTable::GetOrAddRecord(uint32_t key, uint32_t dataSize) {
  if (CObjDBRecord* rec = GetRecord(key)) return rec;
  std::unique_ptr<CObjDBRecord> rec = CreateRecord(dataSize);
  if (!rec) return nullptr;
  CObjDBRecord* raw = rec.get();
  // On success the table owns the record and raw stays valid; on failure rec still owns it and
  // deletes it on return, so null is returned instead.
  return AddRecord(key, dataSize, rec) ? raw : nullptr;
}

CObjDBRecord* CObjDBTable::GetRecordAtOrAfter(uint32_t& key) const {
  size_t pos = 0;
  CObjDBRecord* rec = nullptr;
  return m_Index.FindAtOrAfter(key, pos, rec) ? rec : nullptr;
}

void CObjDBTable::AddField(std::string name, int16_t type, int16_t size, int16_t offset,
                           int16_t controlId) {
  auto f = std::make_unique<CObjDBField>();
  f->m_Name = std::move(name);
  f->m_Type = type;
  f->m_Size = size;
  f->m_Offset = offset;
  f->m_ControlId = controlId;
  m_Fields.push_back(std::move(f));
}

const CObjDBField* CObjDBTable::FindField(const std::string& name) const {
  for (const auto& f : m_Fields)
    if (f->m_Name == name) return f.get();
  return nullptr;
}

void CObjDBTable::DeleteAllRecords() {
  // Destroys the records, so pointers obtained from this table earlier must not be used
  // afterwards.
  m_Index.RemoveAll();
  m_HighestKey = 0;
}

}  // namespace recorddb
