#pragma once
// What the Jet form needs to know of one table: its name, its columns in the
// order the table class defined them and which of them holds the record key.
// Built from a table's field descriptors; names are program constants.
#include <cstdint>
#include <string>
#include <vector>

namespace recorddb {

// The field types a descriptor may carry (the numbers are those the field
// lists of the table classes use).
enum DaoType : int16_t {
  kDaoByte = 2,
  kDaoInteger = 3,
  kDaoLong = 4,
  kDaoDate = 8,
  kDaoText = 10,
  kDaoLongBinary = 11,
};

struct JetColumn {
  std::string name;
  int16_t type = 0;
  // Bytes in the record data (text: with its NUL). Unsigned: a logo's
  // bitmap field is longer than a signed 16-bit size can say.
  uint16_t size = 0;
  int16_t offset = 0;  // byte offset in the record data; negative: none
  // A long binary that holds a binary block (not text): read back with every
  // byte, without the terminating NUL that a text block gets.
  bool binaryBlock = false;
};

struct JetTableDef {
  std::string name;
  std::vector<JetColumn> columns;
  size_t keyColumn = 0;  // index into columns
};

}  // namespace recorddb
