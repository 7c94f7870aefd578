// Field conversions between record bytes and column values: what a row gives
// back is always cut to its field, and the record's neighbouring bytes and
// everything past the data are never touched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/ByteWriter.h"
#include "recorddb/JetError.h"
#include "recorddb/JetFieldCodec.h"
#include "recorddb/JetSchema.h"
#include "recorddb/SqliteConnection.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {
namespace {

class JetFieldCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { db_.Open(":memory:", SqliteConnection::Mode::CreateOrOpen); }

  // Reads the value that sql selects into a 16-byte buffer of 0xEE with the
  // field at offset 4; returns the buffer.
  std::vector<uint8_t> Read(const std::string& sql, JetColumn field, bool* ok = nullptr,
                            size_t dataSize = 16) {
    SqliteStatement s(db_, sql);
    EXPECT_TRUE(s.Step());
    std::vector<uint8_t> data(dataSize, 0xEE);
    bool r = ReadFieldValue(s, 0, field, data);
    if (ok) *ok = r;
    return data;
  }

  // Binds the field from data and reads back what was stored, as SQL text of
  // its type and value.
  std::string Stored(const JetColumn& field, const std::vector<uint8_t>& data) {
    SqliteStatement s(db_, "SELECT typeof(?1) || ':' || quote(?1)");
    BindFieldValue(s, 1, field, data);
    EXPECT_TRUE(s.Step());
    auto b = s.Bytes(0);
    return {b.begin(), b.end()};
  }

  SqliteConnection db_;
};

JetColumn Col(int16_t type, uint16_t size, int16_t offset = 4, bool block = false) {
  JetColumn c;
  c.name = "F";
  c.type = type;
  c.size = size;
  c.offset = offset;
  c.binaryBlock = block;
  return c;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
  std::vector<uint8_t> v;
  for (int x : b) v.push_back(static_cast<uint8_t>(x));
  return v;
}

TEST_F(JetFieldCodecTest, ValuesWiderOrLongerThanTheFieldAreCut) {
  const int E = 0xEE;
  struct Case {
    const char* sql;
    JetColumn field;
    std::vector<uint8_t> want;
  } cases[] = {
      // An integer wider than its field keeps its low bytes only.
      {"SELECT 0x123456789A", Col(kDaoInteger, 2),
       Bytes({E, E, E, E, 0x9A, 0x78, E, E, E, E, E, E, E, E, E, E})},
      {"SELECT 0x1FF", Col(kDaoByte, 1),
       Bytes({E, E, E, E, 0xFF, E, E, E, E, E, E, E, E, E, E, E})},
      {"SELECT -2", Col(kDaoLong, 4),
       Bytes({E, E, E, E, 0xFE, 0xFF, 0xFF, 0xFF, E, E, E, E, E, E, E, E})},
      // A long field of 2 bytes in the record takes 2.
      {"SELECT 0x01020304", Col(kDaoLong, 2),
       Bytes({E, E, E, E, 0x04, 0x03, E, E, E, E, E, E, E, E, E, E})},
      // Text: at most size - 1 bytes, then NUL and zeros to the field's end.
      {"SELECT 'abcdefgh'", Col(kDaoText, 4),
       Bytes({E, E, E, E, 'a', 'b', 'c', 0, E, E, E, E, E, E, E, E})},
      {"SELECT 'ab'", Col(kDaoText, 4),
       Bytes({E, E, E, E, 'a', 'b', 0, 0, E, E, E, E, E, E, E, E})},
      {"SELECT ' '", Col(kDaoText, 4), Bytes({E, E, E, E, 0, 0, 0, 0, E, E, E, E, E, E, E, E})},
      // A text block ends in a NUL; a binary block keeps its last byte.
      {"SELECT x'0102030405060708'", Col(kDaoLongBinary, 4),
       Bytes({E, E, E, E, 1, 2, 3, 0, E, E, E, E, E, E, E, E})},
      {"SELECT x'0102030405060708'", Col(kDaoLongBinary, 4, 4, true),
       Bytes({E, E, E, E, 1, 2, 3, 4, E, E, E, E, E, E, E, E})},
      {"SELECT x'01'", Col(kDaoLongBinary, 4, 4, true),
       Bytes({E, E, E, E, 1, 0, 0, 0, E, E, E, E, E, E, E, E})},
      // A field that reaches past the data is cut at the data's end.
      {"SELECT x'0102030405060708090A0B0C0D0E0F10'", Col(kDaoLongBinary, 100, 12, true),
       Bytes({E, E, E, E, E, E, E, E, E, E, E, E, 1, 2, 3, 4})},
      {"SELECT 'long text here'", Col(kDaoText, 40, 14),
       Bytes({E, E, E, E, E, E, E, E, E, E, E, E, E, E, 'l', 'o'})},
      {"SELECT 0x1234", Col(kDaoInteger, 2, 15),
       Bytes({E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, 0x34})},
      {"SELECT 7", Col(kDaoLong, 4, 16), Bytes({E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E})},
      {"SELECT 7", Col(kDaoLong, 4, -1), Bytes({E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E})},
      // A date field shorter than a date takes what fits.
      {"SELECT NULL", Col(kDaoDate, 10), Bytes({E, E, E, E, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, E, E})},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Read(c.sql, c.field, &ok), c.want) << c.sql << " size " << c.field.size;
    EXPECT_TRUE(ok) << c.sql;
  }
}

TEST_F(JetFieldCodecTest, ValuesOfAKindTheFieldDoesNotTakeAreNotStored) {
  const char* wrong[][2] = {{"SELECT 'text'", "int"}, {"SELECT 1.5", "int"},
                            {"SELECT NULL", "int"},   {"SELECT 3", "text"},
                            {"SELECT 'x'", "date"},   {"SELECT x'0102'", "date"},
                            {"SELECT 2.5", "longbin"}};
  for (auto& w : wrong) {
    int16_t type = std::string(w[1]) == "int"    ? kDaoLong
                   : std::string(w[1]) == "text" ? kDaoText
                   : std::string(w[1]) == "date" ? kDaoDate
                                                 : kDaoLongBinary;
    bool ok = true;
    auto data = Read(w[0], Col(type, 8), &ok);
    EXPECT_FALSE(ok) << w[0];
    EXPECT_EQ(data, std::vector<uint8_t>(16, 0xEE)) << w[0];
  }
  bool ok = true;
  Read("SELECT 1", Col(99, 4), &ok);
  EXPECT_FALSE(ok);
}

TEST_F(JetFieldCodecTest, RecordBytesBecomeValuesOfTheirType) {
  framework::ByteWriter date;
  date.f64le(45278.5);
  date.i32le(0);
  framework::ByteWriter nullDate;
  nullDate.f64le(0);
  nullDate.i32le(2);
  framework::ByteWriter badDate;
  badDate.f64le(1.25);
  badDate.i32le(1);
  struct Case {
    JetColumn field;
    std::vector<uint8_t> data;
    const char* want;
  } cases[] = {
      {Col(kDaoByte, 1, 0), Bytes({0xFF}), "integer:255"},
      {Col(kDaoInteger, 2, 0), Bytes({0xFE, 0xFF}), "integer:-2"},
      {Col(kDaoLong, 4, 0), Bytes({0, 0, 0, 0x80}), "integer:-2147483648"},
      // Bytes of the field past the record's data count as zeros.
      {Col(kDaoLong, 4, 1), Bytes({9, 1, 2}), "integer:513"},
      {Col(kDaoText, 6, 0), Bytes({'a', 'b', 0, 'z', 'z', 'z'}), "text:'ab'"},
      // The last byte of a text field is its terminator, even when not NUL.
      {Col(kDaoText, 4, 0), Bytes({'a', 'b', 'c', 'd'}), "text:'abc'"},
      {Col(kDaoText, 4, 0), Bytes({0, 'b', 'c', 'd'}), "text:' '"},
      // A long binary is what the record holds of it (the rest reads as zeros).
      {Col(kDaoLongBinary, 3, 0), Bytes({1, 2}), "blob:X'0102'"},
      {Col(kDaoLongBinary, 2, 0), Bytes({1, 2, 3}), "blob:X'0102'"},
      {Col(kDaoDate, 12, 0), date.data(), "real:45278.5"},
      {Col(kDaoDate, 12, 0), nullDate.data(), "null:NULL"},
      {Col(kDaoDate, 12, 0), badDate.data(), "blob:X'000000000000F43F01000000'"},
      {Col(99, 4, 0), Bytes({1, 2, 3, 4}), "null:NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Stored(c.field, c.data), c.want) << c.want;
}

TEST_F(JetFieldCodecTest, RowWalkPassesOnWhatTheRowThrowsAndStaysUsable) {
  db_.Exec("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y')");
  int rows = 0;
  db_.ForEachRow("a, b", "t ORDER BY a", [&](std::span<const SqliteValue> row) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].Int(), ++rows);
  });
  EXPECT_EQ(rows, 2);
  EXPECT_THROW(db_.ForEachRow("a", "t", [](auto) { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(db_.ForEachRow("a", "missing", [](auto) {}), JetError);
  rows = 0;
  db_.ForEachRow("a", "t", [&](auto) { ++rows; });
  EXPECT_EQ(rows, 2);
}

TEST(JetSchemaTest, NamesAreCheckedNotEscaped) {
  EXPECT_EQ(JetSchema::Quote("Plu_No"), "\"Plu_No\"");
  EXPECT_EQ(JetSchema::Quote("Sell By 2"), "\"Sell By 2\"");
  for (const char* bad : {"", "a\"b", "x]", "a;DROP", "t'", "a\nb"})
    EXPECT_THROW(JetSchema::Quote(bad), JetError) << bad;
  JetTableDef noKey{"T", {}, 0};
  EXPECT_THROW(JetSchema::CreateTable(noKey), JetError);
}

}  // namespace
}  // namespace recorddb
