#pragma once
// The SQL text of the Jet form, built only from the program's own table and
// column names (which are checked, never escaped into meaning): the "Version"
// table, one table per table definition with its "PrimaryKey" on the key
// column, and the statements a recordset runs. Values are never part of it.
#include <string>
#include <string_view>

#include "recorddb/JetTableDef.h"

namespace recorddb {

class JetSchema {
 public:
  // The name in double quotes; throws JetError for a name that is empty or
  // holds a character outside letters, digits, blank and '_'.
  static std::string Quote(std::string_view name);
  // The declared column type of a field type ("INTEGER", "VARCHAR(28)", ...).
  static std::string ColumnType(const JetColumn& column);

  static std::string CreateVersionTable();
  static std::string InsertVersion();
  static std::string SelectVersion();
  // The table with its columns in order and the key as primary key. A text
  // column is declared with twice its field size, as the stored form asks.
  static std::string CreateTable(const JetTableDef& def);
};

}  // namespace recorddb
