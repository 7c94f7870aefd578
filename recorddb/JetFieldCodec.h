#pragma once
// Conversions between a field of a record's data and a column value, by the
// field's type. Writing never changes the record. Reading never writes outside
// the field, nor outside the record data: a value wider or longer than its
// field is cut, and a field that reaches past the data is cut at its end.
#include <cstdint>
#include <span>

#include "recorddb/JetTableDef.h"

namespace recorddb {

class SqliteStatement;
class SqliteValue;

// Binds the field's value from data as parameter param. Bytes of a number's
// field that lie past the end of data count as zeros; a long binary is the
// part of the field that data holds. A field of an unknown type is bound as
// NULL.
void BindFieldValue(SqliteStatement& stmt, int param, const JetColumn& field,
                    std::span<const uint8_t> data);

// Stores column col of the current row into the field inside data. False when
// the column's value is of a kind the field type does not take (the field is
// then left as it was), or the type is unknown.
bool ReadFieldValue(const SqliteStatement& stmt, int col, const JetColumn& field,
                    std::span<uint8_t> data);

// The same for the field's own bytes (the field's offset is not applied):
// bytes may be shorter than the field's size, never written past.
void BindFieldBytes(SqliteStatement& stmt, int param, const JetColumn& field,
                    std::span<const uint8_t> bytes);
bool ReadFieldBytes(const SqliteStatement& stmt, int col, const JetColumn& field,
                    std::span<uint8_t> bytes);
// The same from a value in hand (a whole row handed over at once).
bool ReadFieldValue(const SqliteValue& value, const JetColumn& field, std::span<uint8_t> data);
bool ReadFieldBytes(const SqliteValue& value, const JetColumn& field, std::span<uint8_t> bytes);

}  // namespace recorddb
