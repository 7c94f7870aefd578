/*
 * Builds SQL text from table definitions, passing each name taken from a definition through Quote
 * and refusing bad names or types with a JetError. It runs nothing itself; callers execute the
 * text and bind the values.
 */
#include "recorddb/JetSchema.h"

#include "recorddb/JetError.h"

namespace recorddb {

std::string JetSchema::Quote(std::string_view name) {
  // The test goes byte by byte over fixed ASCII ranges, so a double quote or an accented letter is
  // refused. Nothing inside the quotes therefore needs escaping.
  bool ok = !name.empty();
  for (char c : name) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '_' && c != ' ') ok = false;
  }
  if (!ok) throw JetError("Invalid table or column name: " + std::string(name));
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.push_back('"');
  quoted.append(name);
  quoted.push_back('"');
  return quoted;
}

std::string JetSchema::ColumnType(const JetColumn& c) {
  switch (c.type) {
    case kDaoByte:
      return "TINYINT";
    case kDaoInteger:
      return "SMALLINT";
    case kDaoLong:
      return "INTEGER";
    case kDaoDate:
      return "DATETIME";
    case kDaoText:
      // A field size of 14 gives VARCHAR(28). The size is widened to int before it is doubled.
      return "VARCHAR(" + std::to_string(2 * static_cast<int>(c.size)) + ")";
    case kDaoLongBinary:
      return "LONGBINARY";
    default:
      throw JetError("Unknown field type " + std::to_string(c.type) + " of " + c.name);
  }
}

std::string JetSchema::CreateVersionTable() {
  return "CREATE TABLE \"Version\" (\"Version\" SMALLINT)";
}

std::string JetSchema::InsertVersion() {
  return "INSERT INTO \"Version\" (\"Version\") VALUES (?)";
}

std::string JetSchema::SelectVersion() {
  return "SELECT * FROM \"Version\"";
}

std::string JetSchema::CreateTable(const JetTableDef& def) {
  // Checked before any text is built, since keyColumn indexes columns further down.
  if (def.columns.empty() || def.keyColumn >= def.columns.size())
    throw JetError("Table " + def.name + " has no key column");
  std::string sql = "CREATE TABLE " + Quote(def.name) + " (";
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const JetColumn& c = def.columns[i];
    if (i > 0) sql += ", ";
    sql += Quote(c.name) + " " + ColumnType(c);
    // SQLite can accept NULL in a primary key, so the key column rules it out explicitly.
    if (i == def.keyColumn) sql += " NOT NULL";
  }
  // The key column is an integer, so the primary key is also the clustered
  // order of the rows.
  sql += ", CONSTRAINT \"PrimaryKey\" PRIMARY KEY (" + Quote(def.columns[def.keyColumn].name) +
         " ASC))";
  return sql;
}

}  // namespace recorddb
