#pragma once
// One table of a record database: every record of one data-type id, in memory
// in a CObjDBIndex, written through to the owning CObjDB's file (binary form)
// or to the table's recordset first (Jet form). Table classes derive from it
// and supply their record class, fields and key range.
//
// Ownership: the table owns the records in its index. AddRecord takes the
// record only on success (the caller's pointer is emptied); on failure it is
// left with the caller. Every operation that fails changes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/JetHooks.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/ObjDBField.h"
#include "recorddb/ObjDBIndex.h"
#include "recorddb/ObjDBRecord.h"

namespace recorddb {

class CObjDB;

class CObjDBTable {
 public:
  CObjDBTable(uint16_t tableType, CObjDB* owner, std::string name);
  virtual ~CObjDBTable();
  CObjDBTable(const CObjDBTable&) = delete;
  CObjDBTable& operator=(const CObjDBTable&) = delete;

  // --- what a table class overrides ---
  virtual bool IsValidKey(uint32_t key) const;
  // A new record of the table's record class able to hold dataSize bytes, or
  // null when that exceeds the class's capacity. The base makes a plain
  // record with no data block (capacity 0).
  virtual std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t dataSize);
  // Adds the fields with AddField; called once after the factory made the table.
  virtual void DefineFields();
  // Jet form: defines the table in a new Jet database.
  virtual bool CreateTableDef(JetHooks& hooks);
  // Jet form: a record to and from the current row. The base copies every
  // field's bytes at its offset (cut to the field's size and the data block).
  virtual void WriteToRecordset(const CObjDBRecord& record, JetRow& row) const;
  virtual bool ReadFromRecordset(CObjDBRecord& record, const JetRow& row) const;

  // Jet form: appends every record, in key order, as a new row of target (the
  // table's own recordset when null; true when there is none). A failing row
  // makes the result false and the next row is still tried; written is
  // called for each row that was added.
  bool WriteAllToRecordset(JetRecordset* target = nullptr,
                           const std::function<void(const CObjDBRecord&)>& written = {}) const;
  // Jet form: makes the record's row the current row of the table's
  // recordset, keeping the current row when its key is the record's and
  // looking the row up by key otherwise. False when the row is missing; true
  // when there is no recordset or the database does not write through.
  bool SeekRecordset(const CObjDBRecord& record);

  // --- records ---
  // A record for key with allocated = used = dataSize; not added.
  std::unique_ptr<CObjDBRecord> NewRecord(uint32_t key, uint32_t dataSize);
  // Indexes a record without touching the file or recordset; false (record
  // left with the caller) when the key is taken or the table is full.
  bool IndexRecord(uint32_t key, std::unique_ptr<CObjDBRecord>& record);
  // Sets the header (key, type, allocated = used = dataSize) and adds the
  // record, writing it through. False when the key is taken, the table is
  // full, the size is above the program's limit or the write failed.
  bool AddRecord(uint32_t key, uint32_t dataSize, std::unique_ptr<CObjDBRecord>& record);
  // Frees the record's file space (or row), removes and deletes it.
  bool DeleteRecord(CObjDBRecord* record);
  bool DeleteKey(uint32_t key);
  // Writes back a record whose data the caller changed.
  bool UpdateRecord(CObjDBRecord* record, uint32_t newDataSize);
  // Moves a record to an unused key; false and nothing changed when the key
  // is in use or the write fails.
  bool ChangeKey(CObjDBRecord* record, uint32_t newKey);

  // The key when a record has it, else 0.
  uint32_t KeyExists(uint32_t key) const;
  CObjDBRecord* GetRecord(uint32_t key);
  bool ReadThrough(CObjDBRecord* record);

  // Forward walk: the record at cursor.key or the next higher key; the cursor
  // moves past it. Null (and cursor.done) past the last record.
  CObjDBRecord* GetNextRecordNoReread(KeyCursor& cursor);
  CObjDBRecord* GetNextRecord(KeyCursor& cursor);
  // Backward walk: the record with the largest key not above cursor.key; the
  // cursor moves below it. Null (and cursor.done) below the lowest record.
  CObjDBRecord* FindPrevRecord(KeyCursor& cursor);
  CObjDBRecord* GetPrevRecord(KeyCursor& cursor);
  // The record at a position of the key order, with its key; null past the end.
  CObjDBRecord* GetRecordAt(size_t position, uint32_t& key) const;

  // Label editor: a free key in [lowest, highest], searched from key and
  // then once more from lowest.
  bool GetFreeKey(uint32_t& key, uint32_t lowest, uint32_t highest) const;
  // Data manager: the record with the key, or a new one of dataSize added
  // under it; null when none can be made or the add fails.
  CObjDBRecord* GetOrAddRecord(uint32_t key, uint32_t dataSize);
  // Data manager: the record at key or the next higher; key set to its key.
  CObjDBRecord* GetRecordAtOrAfter(uint32_t& key) const;

  // --- fields ---
  void AddField(std::string name, int16_t type, int16_t size, int16_t offset,
                int16_t controlId = 0);
  const CObjDBField* FindField(const std::string& name) const;
  const std::vector<std::unique_ptr<CObjDBField>>& Fields() const { return m_Fields; }

  // --- state ---
  uint16_t GetTableType() const { return m_TableType; }
  const std::string& GetName() const { return m_Name; }
  CObjDB* GetOwner() const { return m_pOwner; }
  size_t GetRecordCount() const { return m_Index.GetCount(); }
  uint32_t GetHighestKey() const { return m_HighestKey; }
  const CObjDBIndex& Index() const { return m_Index; }
  CObjDBIndex& Index() { return m_Index; }
  // Deletes every record (no file change) and resets the highest key.
  void DeleteAllRecords();

  JetRecordset* m_pRecordset = nullptr;  // the Jet form's open recordset (not owned)
  uint16_t m_KeyField = 0;               // field holding the record key

 protected:
  uint32_t m_HighestKey = 0;
  uint16_t m_TableType;
  CObjDBIndex m_Index;
  CObjDB* m_pOwner;
  std::string m_Name;
  std::vector<std::unique_ptr<CObjDBField>> m_Fields;
};

}  // namespace recorddb
