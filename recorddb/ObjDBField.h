#pragma once
// One field descriptor of a table: where a column of the Jet form lives in the
// record data.
#include <cstdint>
#include <string>

namespace recorddb {

struct CObjDBField {
  // DAO field types the tables use.
  enum Type : int16_t { Byte = 2, Integer = 3, Long = 4, Date = 8, Text = 10, LongBinary = 11 };

  int16_t m_Ordinal = -1;  // position in the open recordset; -1 until mapped
  std::string m_Name;
  int16_t m_Type = 0;
  int16_t m_Size = 0;    // bytes in the record data (text: with its NUL)
  int16_t m_Offset = 0;  // offset in the record data
  int16_t m_ControlId = 0;
};

}  // namespace recorddb
