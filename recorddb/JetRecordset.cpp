/*
 * Moves records between memory and the rows of one table. Open matches columns to fields by name
 * and builds the four prepared statements that the row operations reuse, so those operations and
 * LoadAll fail until it has succeeded. The order of mapped_ ties everything together: the SQL
 * text, the bound parameters and the result columns all follow it. Guard wraps each public
 * operation that can fail and turns the errors it catches into false plus a text, while current_
 * remembers the key last worked on.
 */
#include "recorddb/JetRecordset.h"

#include <algorithm>
#include <new>

#include "recorddb/JetError.h"
#include "recorddb/JetFieldCodec.h"
#include "recorddb/JetSchema.h"
#include "recorddb/ObjDBRecord.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/SqliteConnection.h"

namespace recorddb {

namespace {

// A key is stored as its unsigned value; a file that kept it as a signed
// 32-bit long reads the same.
bool KeyFromColumn(int64_t v, uint32_t& key) {
  // Both ranges fold into one unsigned key: -1 and 4294967295 each give 0xFFFFFFFF. Anything that
  // needs more than 32 bits is refused.
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) return false;
  key = static_cast<uint32_t>(v);
  return true;
}

// A long binary whose length the table keeps in a field of its own holds a
// binary block (a label format, a logo, a configuration block): the length,
// not a terminator, says where its data ends, so every byte is kept. Other
// long binaries hold text and always end in a NUL.
bool HasLengthField(const CObjDBTable& table) {
  for (const auto& f : table.Fields())
    if (f->m_Name == "DataSize" || f->m_Name == "DataLength") return true;
  return false;
}

JetColumn ColumnFromField(const CObjDBField& f) {
  JetColumn c;
  c.name = f.m_Name;
  c.type = f.m_Type;
  c.size = static_cast<uint16_t>(f.m_Size);
  c.offset = f.m_Offset;
  return c;
}

}  // namespace

JetRecordset::JetRecordset(SqliteConnection& db, CObjDBTable& table, bool setOrdinals)
    : db_(db), table_(table), setOrdinals_(setOrdinals) {}

JetRecordset::~JetRecordset() = default;

// Runs the body and turns a JetError or a failed allocation into false. A success does not clear
// error_, so the text is meaningful only right after a false.
template <class F>
bool JetRecordset::Guard(F&& f) {
  try {
    return f();
  } catch (const JetError& e) {
    error_ = e.what();
  } catch (const std::bad_alloc&) {
    error_ = "Out of memory";
  }
  return false;
}

JetTableDef JetRecordset::DefinitionOf(const CObjDBTable& table) {
  JetTableDef def;
  def.name = table.GetName();
  def.keyColumn = table.m_KeyField;
  bool blocks = HasLengthField(table);
  for (const auto& f : table.Fields()) {
    JetColumn c = ColumnFromField(*f);
    // The length field counts for the whole table: with one present, each long binary column in it
    // is treated as a block.
    c.binaryBlock = blocks && f->m_Type == CObjDBField::LongBinary;
    def.columns.push_back(std::move(c));
  }
  if (def.keyColumn >= def.columns.size())
    throw JetError("Table " + def.name + " has no key field");
  return def;
}

bool JetRecordset::Open() {
  return Guard([&] {
    // Cleared first, so that an Open that fails partway leaves the recordset closed even if it was
    // open before.
    open_ = false;
    current_.reset();
    def_ = DefinitionOf(table_);
    std::string table = JetSchema::Quote(def_.name);
    // Prepared for its column names alone; it is not stepped.
    SqliteStatement all(db_, "SELECT * FROM " + table);
    const auto& fields = table_.Fields();
    std::vector<int> ordinal(fields.size(), -1);
    int columns = all.ColumnCount();
    for (int c = 0; c < columns; ++c) {
      std::string name = all.ColumnName(c);
      // Names must match exactly, including case. The break gives a column to one field, and the
      // test for a negative ordinal keeps a field from being taken twice.
      for (size_t i = 0; i < fields.size(); ++i)
        if (ordinal[i] < 0 && fields[i]->m_Name == name) {
          ordinal[i] = c;
          break;
        }
    }
    // A field without a column gets -1 here.
    if (setOrdinals_)
      for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->m_Ordinal = static_cast<int16_t>(ordinal[i]);
    const CObjDBField& keyField = *fields[def_.keyColumn];
    if (ordinal[def_.keyColumn] < 0)
      throw JetError("Table " + def_.name + " lacks its key column " + keyField.m_Name);

    mapped_.clear();
    // The key is left out because the statements name it separately. Fields the file has no column
    // for are skipped, so older or smaller tables still open.
    for (size_t i = 0; i < fields.size(); ++i)
      if (i != def_.keyColumn && ordinal[i] >= 0) mapped_.push_back(i);

    std::string key = JetSchema::Quote(keyField.m_Name);
    // For mapped fields A and B this gives cols , "A", "B" then params , ?, ? and sets "A" = ?,
    // "B" = ?. The leading commas let cols and params follow the key directly.
    std::string cols, params, sets;
    for (size_t i : mapped_) {
      std::string q = JetSchema::Quote(def_.columns[i].name);
      cols += ", " + q;
      params += ", ?";
      sets += (sets.empty() ? "" : ", ") + q + " = ?";
    }
    // The key is parameter 1 here and the mapped fields start at 2. In the update below the key
    // comes last instead, because its WHERE clause follows the SET list.
    insert_ = SqliteStatement(
        db_, "INSERT INTO " + table + " (" + key + cols + ") VALUES (?" + params + ")");
    // A table of the key alone has nothing to set: its edit only finds the row.
    update_ = SqliteStatement(
        db_, mapped_.empty()
                 ? "UPDATE " + table + " SET " + key + " = " + key + " WHERE " + key + " = ?"
                 : "UPDATE " + table + " SET " + sets + " WHERE " + key + " = ?");
    // Result column 0 is the key, so the mapped fields are read from column 1.
    select_ =
        SqliteStatement(db_, "SELECT " + key + cols + " FROM " + table + " WHERE " + key + " = ?");
    delete_ = SqliteStatement(db_, "DELETE FROM " + table + " WHERE " + key + " = ?");
    open_ = true;
    return true;
  });
}

void JetRecordset::BindRecord(SqliteStatement& stmt, int param, const CObjDBRecord& record) {
  std::span<const uint8_t> data;
  // A record without data leaves the span empty, and the field conversion is handed that empty
  // span.
  if (record.GetData()) data = {record.GetData(), record.GetDataSize()};
  for (size_t i : mapped_) BindFieldValue(stmt, param++, def_.columns[i], data);
}

void JetRecordset::ReadRecord(std::span<const SqliteValue> values, uint32_t key,
                              CObjDBRecord& record) {
  std::span<uint8_t> data;
  if (record.GetData()) data = {record.GetData(), record.GetDataSize()};
  // slot counts positions in the row, while mapped_[slot] is the index of the field's definition;
  // the two differ as soon as the key or an unmapped field comes earlier.
  for (size_t slot = 0; slot < mapped_.size(); ++slot)
    ReadFieldValue(values[slot], def_.columns[mapped_[slot]], data);
  record.m_Key = key;
}

void JetRecordset::ReadRecord(const SqliteStatement& stmt, int col, uint32_t key,
                              CObjDBRecord& record) {
  std::span<uint8_t> data;
  if (record.GetData()) data = {record.GetData(), record.GetDataSize()};
  for (size_t i : mapped_) ReadFieldValue(stmt, col++, def_.columns[i], data);
  record.m_Key = key;  // the key comes from the key column, never the data
}

// Finds the furthest byte a mapped field reaches. A 2-byte integer at offset 60 needs 62; a text
// at offset 36 with a 5-byte value needs 36 + 6 = 42.
uint32_t JetRecordset::NeedOf(std::span<const SqliteValue> values) const {
  uint32_t need = 0;
  for (size_t slot = 0; slot < mapped_.size(); ++slot) {
    const JetColumn& c = def_.columns[mapped_[slot]];
    if (c.offset < 0) continue;
    uint32_t len = c.size;
    if (c.type == kDaoText || c.type == kDaoLongBinary) {
      const SqliteValue& v = values[slot];
      auto kind = v.Kind();
      // Values of another kind, NULL included, count as length 0, so such a text or binary asks
      // for no room beyond its offset.
      size_t n = kind == ColumnKind::Text || kind == ColumnKind::Blob ? v.Bytes().size() : 0;
      // A text keeps room for its NUL.
      if (c.type == kDaoText && n > 0) ++n;
      // A value longer than its field is cut to the field size, which also bounds the added NUL.
      len = static_cast<uint32_t>(std::min<size_t>(n, c.size));
    }
    need = std::max(need, static_cast<uint32_t>(c.offset) + len);
  }
  return need;
}

bool JetRecordset::AddRow(const CObjDBRecord& record) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    // Every parameter is bound again below: no need to clear them.
    insert_.Rewind();
    insert_.BindInt(1, record.m_Key);
    BindRecord(insert_, 2, record);
    insert_.Step();
    insert_.Rewind();
    current_ = record.m_Key;
    return true;
  });
}

bool JetRecordset::EditRow(const CObjDBRecord& record) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    update_.Rewind();
    BindRecord(update_, 1, record);
    // With three mapped fields they take parameters 1 to 3 and the key takes 4. With none the key
    // is parameter 1, which fits the key-only update.
    update_.BindInt(static_cast<int>(mapped_.size()) + 1, record.m_Key);
    update_.Step();
    update_.Rewind();
    // SQLite counts a matched row as changed even when its values stay the same, so zero means
    // that the key was not found.
    if (db_.Changes() == 0) throw JetError("No row with key " + std::to_string(record.m_Key));
    current_ = record.m_Key;
    return true;
  });
}

bool JetRecordset::ReadRow(CObjDBRecord& record) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    uint32_t key = record.m_Key;
    select_.Reset();
    select_.BindInt(1, key);
    bool found = select_.Step();
    if (found) ReadRecord(select_, 1, key, record);
    // The statement stops on its row, so it is reset before the error is thrown; left unreset it
    // would keep a read open on the table.
    select_.Reset();
    if (!found) throw JetError("No row with key " + std::to_string(key));
    current_ = key;
    return true;
  });
}

bool JetRecordset::Seek(uint32_t key) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    // An empty current_ equals no key, so the shortcut is taken only for a row already known.
    if (current_ == key) return true;
    current_.reset();
    select_.Reset();
    select_.BindInt(1, key);
    bool found = select_.Step();
    select_.Reset();
    if (!found) throw JetError("No row with key " + std::to_string(key));
    current_ = key;
    return true;
  });
}

bool JetRecordset::DeleteRow(uint32_t key) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    delete_.Reset();
    delete_.BindInt(1, key);
    // Cleared before the step, so a delete that fails also leaves no current row.
    if (current_ == key) current_.reset();
    delete_.Step();
    delete_.Reset();
    if (db_.Changes() == 0) throw JetError("No row with key " + std::to_string(key));
    return true;
  });
}

bool JetRecordset::LoadAll(const RowVisitor& visit, bool sized) {
  return Guard([&] {
    if (!open_) throw JetError("Recordset is not open");
    std::string table = JetSchema::Quote(def_.name);
    std::string key = JetSchema::Quote(def_.columns[def_.keyColumn].name);
    std::string cols;
    for (size_t i : mapped_) cols += ", " + JetSchema::Quote(def_.columns[i].name);
    std::vector<int64_t> doomed;
    uint32_t k = 0;
    std::span<const SqliteValue> fields;
    // The reader refers to fields and k, which change with each row. A visitor must call it during
    // its own visit and not keep it for later.
    ReadRowFn read = [&](CObjDBRecord& record) { ReadRecord(fields, k, record); };
    // Each row arrives as rowid, key, then the mapped fields, hence the width of mapped_.size() +
    // 2 checked below.
    db_.ForEachRow("rowid, " + key + cols, table + " ORDER BY " + key,
                   [&](std::span<const SqliteValue> row) {
                     if (row.size() != mapped_.size() + 2) throw JetError("Row of wrong width");
                     // A row passed over here stays in the file; it is just not loaded.
                     if (row[1].Kind() != ColumnKind::Integer || !KeyFromColumn(row[1].Int(), k))
                       return;
                     fields = row.subspan(2);
                     if (visit(k, sized ? NeedOf(fields) : 0, read) == RowVerdict::Delete)
                       doomed.push_back(row[0].Int());
                   });
    if (!doomed.empty()) {
      // Deleting while the walk runs would disturb it, so it comes after.
      SqliteStatement del(db_, "DELETE FROM " + table + " WHERE rowid = ?");
      // Rows are deleted by rowid, not by key, because different stored keys can give the same k.
      // If the walk throws, this point is not reached and no marked row is deleted.
      for (int64_t rowid : doomed) {
        del.Reset();
        del.BindInt(1, rowid);
        del.Step();
      }
    }
    return true;
  });
}

}  // namespace recorddb
