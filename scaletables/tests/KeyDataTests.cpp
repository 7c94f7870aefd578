/*
 * Checks key records and their scale entries against fixed examples: the mapping between record
 * numbers and key codes, the text fields' limits, and the packing and unpacking of five-byte
 * entries. The tests share only the Key helper, which builds a record from number, type and data.
 * No test depends on another having run.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scaletables/KeyDataRec.h"

using namespace scaletables;
using Entry = std::array<uint8_t, kKeyEntrySize>;

namespace {
CKeyDataRec Key(uint16_t no, uint16_t type = 1, uint32_t data = 0) {
  CKeyDataRec r;
  r.SetKeyNo(no);
  r.SetType(type);
  r.SetKeyData(data);
  return r;
}
}  // namespace

TEST(KeyCodes, RecordsAndCodesMapBothWays) {
  // Code 0 means the record has no scale key. The lower level repeats the upper one 66 records and
  // 44 codes further on: record 1 has code 1, record 67 has code 45.
  struct Case {
    uint16_t record;
    int code;
  } cases[] = {{1, 1},  {8, 8},  {9, 0},   {13, 0},   {14, 9},  {22, 17}, {23, 0}, {61, 44},
               {65, 0}, {66, 0}, {67, 45}, {127, 88}, {131, 0}, {132, 0}, {133, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Key(c.record).GetScaleKeyCode(), c.code) << "record " << c.record;
    if (c.code != 0) {
      EXPECT_EQ(ScaleKeyToRecordNo(c.code), c.record) << "code " << c.code;
    }
  }
  // Codes outside 1..88 give record 0, which stands for no record.
  EXPECT_EQ(ScaleKeyToRecordNo(0), 0u);
  EXPECT_EQ(ScaleKeyToRecordNo(89), 0u);
  EXPECT_TRUE(Key(133).IsPresetKey());
  EXPECT_FALSE(Key(9).IsPresetKey());
  EXPECT_FALSE(Key(75).IsPresetKey());  // lower level, row 0, column 8
  EXPECT_TRUE(Key(80).IsPresetKey());
}

TEST(KeyRecord, TextsStayInsideTheirFields) {
  CKeyDataRec r;
  EXPECT_EQ(r.Data()[CKeyDataRec::kUseDefault], 1);
  std::fill_n(r.Data().begin() + CKeyDataRec::kFaceName, 32, 'A');  // no terminator
  EXPECT_EQ(r.GetFaceName(), std::string(32, 'A'));
  r.SetKeyText(std::string(60, 'K'));
  EXPECT_EQ(r.GetKeyText(), std::string(39, 'K'));
  // The background colour still reads 0, so the over-long key text did not spill into it.
  EXPECT_EQ(r.Data()[CKeyDataRec::kBkgColor], 0);
}

// Two codes sharing one record would fail here, since that record can give back only one of them.
TEST(KeyCodes, EveryCodeRoundTrips) {
  for (int code = 1; code <= 88; ++code)
    EXPECT_EQ(ScaleKeyCodeOfRecord(ScaleKeyToRecordNo(code)), code);
}

TEST(KeyEntry, GoldenEntriesByType) {
  // An entry is the key code, the type and three bytes of decimal digits. Type 2 puts four digits
  // first, so 1234 gives 12 34 00, while type 1 uses all six and keeps the low ones: 1234567 gives
  // 23 45 67. Type 5 sends its data only in the editor's form, and type 16 sends none for scale
  // type 8.
  struct Case {
    uint16_t record, type;
    uint32_t data;
    uint16_t scaleType;
    bool editor;
    Entry expect;
  } cases[] = {
      {9 + 5, 2, 1234, 0, false, {9, 2, 0x12, 0x34, 0x00}},
      {14, 17, 1999, 0, false, {9, 17, 0x00, 0x19, 0x99}},
      {61, 1, 654321, 0, false, {44, 1, 0x65, 0x43, 0x21}},
      {127, 5, 77, 0, false, {88, 5, 0, 0, 0}},
      {127, 5, 77, 0, true, {88, 5, 0x00, 0x00, 0x77}},
      {1, 16, 250, 8, false, {1, 16, 0, 0, 0}},
      {1, 16, 250, 0, false, {1, 16, 0x00, 0x02, 0x50}},
      {1, 1, 1234567, 0, false, {1, 1, 0x23, 0x45, 0x67}},
  };
  for (const auto& c : cases) {
    Entry out{};
    ASSERT_TRUE(PackKeyEntry(Key(c.record, c.type, c.data), {c.scaleType, c.editor}, out));
    EXPECT_EQ(out, c.expect) << "record " << c.record << " type " << c.type;
  }
  // These records have no key code, so there is nothing to put in the first byte; 133 is refused
  // although it is a preset key.
  Entry out{};
  EXPECT_FALSE(PackKeyEntry(Key(9), {}, out));
  EXPECT_FALSE(PackKeyEntry(Key(66), {}, out));
  EXPECT_FALSE(PackKeyEntry(Key(132), {}, out));
  EXPECT_FALSE(PackKeyEntry(Key(133), {}, out));
}

TEST(KeyEntry, UnpackReadsDataByTypeAndRefusesBadEntries) {
  // Type 2 reads only its first two data bytes, so the 0x99 behind 12 34 leaves 1234.
  struct Case {
    Entry in;
    uint16_t scaleType;
    bool ok;
    uint16_t record, type;
    uint32_t data;
  } cases[] = {
      {{45, 1, 0x00, 0x01, 0x23}, 0, true, 67, 1, 123},
      {{9, 2, 0x12, 0x34, 0x99}, 0, true, 14, 2, 1234},
      {{1, 16, 0x00, 0x02, 0x50}, 8, true, 1, 16, 0},
      {{1, 5, 0x12, 0x34, 0x56}, 0, true, 1, 5, 0},
      {{1, 0, 0, 0, 0}, 0, true, 1, 0, 0},
      {{1, 18, 0xFF, 0xFF, 0xFF}, 0, true, 1, 18, 0},  // no data: its bytes are not looked at
      {{0, 1, 0, 0, 1}, 0, false, 0, 0, 0},
      {{89, 1, 0, 0, 1}, 0, false, 0, 0, 0},
      {{1, 1, 0x00, 0x0A, 0x00}, 0, false, 0, 0, 0},  // a nibble above 9 is not a number
  };
  for (const auto& c : cases) {
    CKeyDataRec r;
    EXPECT_EQ(UnpackKeyEntry(c.in, {c.scaleType, false}, r), c.ok) << int(c.in[0]);
    // After a refusal the record's contents are not checked, so callers should not count on them.
    if (!c.ok) continue;
    EXPECT_EQ(r.GetKeyNo(), c.record);
    EXPECT_EQ(r.GetType(), c.type);
    EXPECT_EQ(r.GetKeyData(), c.data);
  }
  CKeyDataRec r;
  EXPECT_FALSE(UnpackKeyEntry(std::vector<uint8_t>{1, 1, 0}, {}, r));
}
