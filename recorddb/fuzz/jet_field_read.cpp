// Any column value read into any field: the bytes written stay inside the
// field and inside the record data, whatever the value's kind and length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/ByteReader.h"
#include "recorddb/JetFieldCodec.h"
#include "recorddb/SqliteConnection.h"
#include "recorddb/SqliteStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace recorddb;
  // Kept from one input to the next, so the in-memory database is opened and the statement
  // prepared only once.
  static SqliteConnection db;
  static SqliteStatement select;
  if (!db.isOpen()) {
    db.Open(":memory:", SqliteConnection::Mode::CreateOrOpen);
    select = SqliteStatement(db, "SELECT ?");
  }
  framework::ByteReader in({data, size});
  static const int16_t kTypes[] = {kDaoByte, kDaoInteger,    kDaoLong, kDaoDate,
                                   kDaoText, kDaoLongBinary, 0};
  JetColumn field;
  field.type = kTypes[in.u8() % 7];
  field.size = static_cast<uint16_t>(in.u8() % 80);
  // The signed cast comes first, so byte 0xF0 gives -16: negative offsets are tried as well as
  // offsets past the record's end.
  field.offset = static_cast<int16_t>(static_cast<int8_t>(in.u8()));
  field.binaryBlock = in.u8() & 1;
  const size_t dataSize = in.u8() % 64;
  const uint8_t kind = in.u8() % 5;
  auto value = in.rest();

  // SQLite refuses to bind to a statement that was stepped and not reset.
  select.Reset();
  switch (kind) {
    case 0:
      select.BindInt(1, static_cast<int64_t>(framework::ByteReader(value).u64le()));
      break;
    case 1:
      select.BindDouble(1, framework::ByteReader(value).f64le());
      break;
    case 2:
      select.BindText(1, value);
      break;
    case 3:
      select.BindBlob(1, value);
      break;
    default:
      select.BindNull(1);
      break;
  }
  // A SELECT without a table gives one row, so no row here means the statement itself failed.
  if (!select.Step()) std::abort();

  // The record data sits between guard bytes.
  std::vector<uint8_t> buf(dataSize + 32, 0xA5);
  std::span<uint8_t> record(buf.data() + 16, dataSize);
  ReadFieldValue(select, 0, field, record);
  for (size_t i = 0; i < 16; ++i)
    if (buf[i] != 0xA5 || buf[buf.size() - 1 - i] != 0xA5) std::abort();
  // Outside the field nothing changed either.
  for (size_t i = 0; i < dataSize; ++i) {
    // A negative offset makes no byte part of the field, so the record must then stay untouched.
    // With offset 60, size 10 and 63 bytes of data, only bytes 60 to 62 may change.
    bool inField = field.offset >= 0 && i >= static_cast<size_t>(field.offset) &&
                   i < static_cast<size_t>(field.offset) + field.size;
    if (!inField && record[i] != 0xA5) std::abort();
  }
  select.Reset();
  return 0;
}
