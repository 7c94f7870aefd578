/*
 * Checks the exact bytes that the extra message, field title and nutrition tables exchange with
 * scales, in both directions. A typical test stores records through Put, packs them with a
 * KeyCursor that walks the table until the pack call returns false, compares the bytes, then
 * unpacks them again. Record numbers travel as binary-coded decimal, so 12 is the byte 0x12, and a
 * number too large for its digits must be skipped or refused. The message and title tables keep
 * looking at the settings object they were built with: tests change it midway and expect the next
 * call to follow, so it has to outlive the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/LabelNutritionTb.h"

namespace recorddb {
namespace {

using Bytes = std::vector<uint8_t>;

// Escapes written as "\\x0d" in the callers arrive here as four characters, a backslash, x, 0 and
// d, not as one carriage return. The text ends at the first NUL of the literal.
Bytes B(const std::string& s) {
  return {s.begin(), s.end()};
}

// Stands in for a connected scale. The model code is what selects the wire form: in these tests 10
// and 15 get text items, 6 and 13 binary ones, and 9 and 11 are refused.
struct Scale : NetScale {
  explicit Scale(uint16_t m) : model(m) {}
  uint16_t ModelCode() const override { return model; }
  uint16_t ScaleId() const override { return 1; }
  uint16_t model;
};

// Stores a copy of proto, so one prototype can go in under several keys. The pointer returned
// comes from a fresh lookup because r has been moved from by then; the cast is unchecked, so Rec
// must be the type the table holds.
template <class Rec, class Tb>
Rec* Put(Tb& t, uint32_t key, Rec proto) {
  auto r = std::make_unique<Rec>(proto);
  std::unique_ptr<CObjDBRecord> base = std::move(r);
  EXPECT_TRUE(t.AddRecord(key, proto.GetDataSize(), base));
  return static_cast<Rec*>(t.GetRecord(key));
}

// The cursor is new on each call, so every call packs from the start of the table. Records are
// joined without separators, and buf is reused, which is why each one is appended before the next
// is packed.
Bytes PackAll(CExtraMsgTb& t) {
  Bytes out;
  KeyCursor c;
  uint8_t buf[2048];
  size_t n = 0;
  while (t.PackNextRecord(c, buf, n)) out.insert(out.end(), buf, buf + n);
  return out;
}

// Both types use a four-byte head whose last byte is the text length. Type 100 gives the number
// one byte (07), type 103 two bytes, high digits first (00 07).
TEST(ExtraMsgTbTest, ScaleRecordByScaleType) {
  for (auto [type, expect] : {std::pair<uint16_t, Bytes>{100, {0x07, 0, 0, 2, 'A', 'B'}},
                              std::pair<uint16_t, Bytes>{103, {0x00, 0x07, 0, 2, 'A', 'B'}}}) {
    FixedLabelTableSettings s(type);
    CExtraMsgTb t(22, nullptr, "ExtraMsg", s);
    CExtraMsgRec r;
    r.SetText("AB");
    Put(t, 7, r);
    EXPECT_EQ(PackAll(t), expect) << type;
    auto back = t.UnpackRecord(expect);
    ASSERT_TRUE(back) << type;
    EXPECT_EQ(back->m_Key, 7u);
    EXPECT_EQ(back->Text(), "AB");
    // The width is not among the packed bytes, so unpacking has to supply 60 itself.
    EXPECT_EQ(back->LabelWidth(), 60);
  }
}

TEST(ExtraMsgTbTest, NumbersOutsideTheRecordAreNeverSentAsOthers) {
  FixedLabelTableSettings s(103);
  CExtraMsgTb t(22, nullptr, "ExtraMsg", s);
  CExtraMsgRec r;
  r.SetText("X");
  Put(t, 5, r);
  Put(t, 150, r);
  // The database was kept under scale type 103; the scale is now type 100.
  s.scaleType_ = 100;
  // 150 needs three digits and type 100 has room for two. Sending only the low ones would give
  // 0x50 and overwrite message 50 on the scale.
  EXPECT_EQ(PackAll(t), (Bytes{0x05, 0, 0, 1, 'X'}));
}

TEST(ExtraMsgTbTest, ReceivedRecords) {
  FixedLabelTableSettings s(100);
  CExtraMsgTb t(22, nullptr, "ExtraMsg", s);
  // Claims 50 text bytes, carries 10.
  Bytes shortRec = {0x12, 0, 0, 50};
  for (char c : std::string("..Fresh fi")) shortRec.push_back(static_cast<uint8_t>(c));
  auto r = t.UnpackRecord(shortRec);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text(), "..Fresh fi");
  EXPECT_EQ(r->Name(), "Fresh fi");
  EXPECT_EQ(r->m_UsedSize, 76u);  // 64 + 10 + 1 rounded up
  // In turn: number zero, a low digit of A that is not decimal, and three bytes where the head
  // alone takes four.
  for (const Bytes& bad : {Bytes{0x00, 0, 0, 1, 'a'}, Bytes{0x1A, 0, 0, 1, 'a'}, Bytes{0x07, 0, 0}})
    EXPECT_FALSE(t.UnpackRecord(bad));
  EXPECT_FALSE(t.UnpackRecord(Bytes{0x01, 0x00, 0, 1, 'a'}) == nullptr);
  s.scaleType_ = 103;
  EXPECT_TRUE(t.UnpackRecord(Bytes{0x01, 0x00, 0, 1, 'a'}));  // 100 fits type 103
  s.scaleType_ = 100;
  // With type 100 only the first byte is the number, so this is message 0 and is refused.
  EXPECT_FALSE(t.UnpackRecord(Bytes{0x00, 0x00, 0, 1, 'a'}));
}

// The name starts at the third character, stops at a control character and holds at most 30. The
// used size is 64 + length + 1 for the terminator, rounded up to a multiple of 4: "abc" gives
// exactly 68, "abcd" gives 69 and so 72.
TEST(ExtraMsgTbTest, NameAndUsedSize) {
  struct Case {
    std::string text, name;
    uint32_t used;
  } cases[] = {{"\r\x03Mince", "Mince", 72},
               {"ab\x01x", "", 72},
               {"", "", 68},
               {"abc", "c", 68},
               {"abcd", "cd", 72},
               {std::string(60, 'z'), std::string(30, 'z'), 128}};
  for (const auto& c : cases) {
    CExtraMsgRec r;
    r.SetText(c.text);
    r.MakeName();
    EXPECT_EQ(r.Name(), c.name) << c.text;
    EXPECT_EQ(r.CalcUsedSize(), c.used) << c.text;
  }
}

TEST(ExtraMsgTbTest, NationalSetOnTheWayOutAndIn) {
  FixedLabelTableSettings s(100, 6, 5);  // Germany: '[' stands for 0xC4
  CExtraMsgTb t(22, nullptr, "ExtraMsg", s);
  CExtraMsgRec r;
  r.SetText("\xC4pfel");
  Put(t, 1, r);
  Bytes packed = PackAll(t);
  // The replacement is one byte for one byte, so the length stays 5.
  EXPECT_EQ(packed, (Bytes{0x01, 0, 0, 5, '[', 'p', 'f', 'e', 'l'}));
  EXPECT_EQ(t.UnpackRecord(packed)->Text(), "\xC4pfel");
}

Bytes PackTitles(CFieldTitleTb& t) {
  Bytes out;
  KeyCursor c;
  uint8_t buf[128];
  size_t n = 0;
  while (t.PackNextRecord(c, buf, n)) out.insert(out.end(), buf, buf + n);
  return out;
}

TEST(FieldTitleTbTest, SerialRecord) {
  FixedLabelTableSettings s(100, 10);
  CFieldTitleTb t(nullptr, "ZentaQZTitles", s);
  CFieldTitleRec r;
  r.SetTitle("AB");
  Put(t, 5, r);
  Put(t, 150, r);  // has no two-digit form: not sent
  // The length 5 counts the 0x0D, the attribute, both letters and the closing zero. The attribute
  // 3 was never set: it is what a new record starts with.
  Bytes expect = {0x05, 0, 0, 5, 0x0D, 3, 'A', 'B', 0};
  EXPECT_EQ(PackTitles(t), expect);
  auto back = t.UnpackRecord(expect);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Title(), "AB");
  EXPECT_EQ(back->Attribute(), 3);
  // A title of 46 characters would make 4 + 2 + 46 + 1 = 53 bytes; this is one more.
  Bytes tooLong(54, 0x20);
  tooLong[0] = 0x05;
  EXPECT_FALSE(t.UnpackRecord(tooLong));
  Bytes fifty = {0x50, 0, 0, 4, 0x0D, 2, 'Q', 0};
  EXPECT_TRUE(t.UnpackRecord(fifty));
  // The highest title number depends on the model: the same record 50 that was just accepted is
  // refused once model_ is 7.
  s.model_ = 7;
  EXPECT_FALSE(t.UnpackRecord(fifty));
}

TEST(FieldTitleTbTest, NetworkItemsByModel) {
  FixedLabelTableSettings s(100, 6);
  CFieldTitleTb t(nullptr, "ZentaQZTitles", s);
  CFieldTitleRec r;
  r.SetTitle(std::string(50, 'T'));
  r.SetAttribute(0x1B);
  CFieldTitleRec* rec = Put(t, 12, r);
  uint8_t buf[256];
  size_t n = 0;
  uint16_t cmd = 0;

  ASSERT_TRUE(t.NetPackRecord(Scale(10), *rec, buf, n, cmd));
  EXPECT_EQ(cmd, 1022);
  std::string text = "12,\"\\x0d\\x1b" + std::string(46, 'T') + "\",";
  // The command 1022 leads as the decimal digits 10 22, and the text length is the last byte of
  // the eight-byte head.
  Bytes expect = {0x10, 0x22, 0, 0, 0, 0, 0, static_cast<uint8_t>(text.size())};
  for (char c : text) expect.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(Bytes(buf, buf + n), expect);
  // Cut on the wire only: the record, which other network workers may be
  // packing at the same time, keeps its title.
  EXPECT_EQ(rec->Title(), std::string(50, 'T'));

  ASSERT_TRUE(t.NetPackRecord(Scale(6), *rec, buf, n, cmd));
  EXPECT_EQ(cmd, 48);
  ASSERT_EQ(n, 60u);
  // Here the length sits in byte 6, low byte first. The inner length 49 is 0x0D, attribute, 46
  // letters and a zero; the number and the two-byte length bring it to 52, and the head to 60.
  EXPECT_EQ(Bytes(buf, buf + 13), (Bytes{0x48, 0, 0, 0, 0, 0, 52, 0, 0x12, 49, 0, 0x0D, 0x1B}));
  EXPECT_EQ(buf[8 + 5 + 45], 'T');
  EXPECT_EQ(buf[8 + 5 + 46], 0);
  EXPECT_FALSE(t.NetPackRecord(Scale(9), *rec, buf, n, cmd));

  ASSERT_TRUE(t.NetPackDelete(Scale(15), 12, buf, n, cmd));
  EXPECT_EQ(Bytes(buf, buf + n), (Bytes{0x00, 0x22, 0, 0, 0, 0, 0, 3, '1', '2', ','}));
  ASSERT_TRUE(t.NetPackDelete(Scale(13), 12, buf, n, cmd));
  // The binary delete has no head at all: the number is the whole message, and the command is
  // handed back separately in cmd.
  EXPECT_EQ(Bytes(buf, buf + n), (Bytes{0x12}));
  EXPECT_EQ(cmd, 17);
  EXPECT_FALSE(t.NetPackDelete(Scale(13), 150, buf, n, cmd));
  EXPECT_FALSE(t.NetPackDelete(Scale(11), 12, buf, n, cmd));
}

TEST(FieldTitleTbTest, NetworkRecordsReceived) {
  FixedLabelTableSettings s(100, 10);
  CFieldTitleTb t(nullptr, "ZentaQZTitles", s);
  Scale text(10), bin(6);
  EXPECT_TRUE(t.NetUnpackRecord(text, B("7,\"\\x0d\\x05Beef\",")));
  auto* r = static_cast<CFieldTitleRec*>(t.GetRecord(7));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Title(), "Beef");
  EXPECT_EQ(r->Attribute(), 5);
  // Ends right after the two digits: the existing title is left as it was.
  EXPECT_TRUE(t.NetUnpackRecord(text, B("7,\"\\x0d\\x09\",")));
  // r was fetched before the second message, so the stored record must still be the same object.
  EXPECT_EQ(r->Title(), "Beef");
  EXPECT_EQ(r->Attribute(), 5);
  // No backslash at all: a new title stays empty with attribute 3.
  EXPECT_TRUE(t.NetUnpackRecord(text, B("8,\"plain\",")));
  auto* e = static_cast<CFieldTitleRec*>(t.GetRecord(8));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Title(), "");
  EXPECT_EQ(e->Attribute(), 3);
  // False is for a number that cannot be taken, whereas unusable text after a good number still
  // returned true above.
  EXPECT_FALSE(t.NetUnpackRecord(text, B("201,\"\\x0d\\x05A\",")));
  EXPECT_FALSE(t.NetUnpackRecord(text, B("x,")));

  // The length 5 covers 0x0D, the attribute and three letters, so the k is dropped although it is
  // present.
  Bytes binRec = {0x09, 5, 0, 0x0D, 2, 'P', 'o', 'r', 'k', 0, 0};
  EXPECT_TRUE(t.NetUnpackRecord(bin, binRec));
  auto* p = static_cast<CFieldTitleRec*>(t.GetRecord(9));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Title(), "Por");  // length 5 - 2
  EXPECT_EQ(p->Attribute(), 2);
  // A length beyond the bytes present is cut to them.
  EXPECT_TRUE(t.NetUnpackRecord(bin, Bytes{0x10, 200, 0, 0x0D, 1, 'Z'}));
  EXPECT_EQ(static_cast<CFieldTitleRec*>(t.GetRecord(10))->Title(), "Z");
  // Nothing follows the length, so there is no attribute to read.
  EXPECT_FALSE(t.NetUnpackRecord(bin, Bytes{0x10, 3, 0}));
  s.model_ = 6;
  EXPECT_FALSE(t.NetUnpackRecord(bin, Bytes{0x50, 3, 0, 0x0D, 1, 'Z'}));
}

// Texts are right-aligned and zero-terminated, while calories and percentages are two bytes of
// decimal digits. A value takes three or four characters depending on its index, so the offsets
// below are not evenly spaced.
TEST(NutritionTbTest, ScaleRecordLayout) {
  CNutritionTb t(24, nullptr, "Nutrition");
  CNutritionRec r;
  r.SetText(CNutritionRec::kServeSize, 16, "1 cup");
  r.SetText(CNutritionRec::kServeCont, 8, "4");
  r.SetShort(CNutritionRec::kCalories, 250);
  r.SetShort(CNutritionRec::kFatCalories, 12000);  // clamped to 9999
  r.SetValue(0, 12);
  r.SetValue(3, 1234);
  r.SetValue(5, 5000);  // three characters hold at most 999
  r.SetPercent(3, 45);
  r.SetUnit(3, 2);
  r.SetPercent(11, 7);
  Put(t, 123, r);
  KeyCursor c;
  uint8_t buf[100];
  size_t n = 0;
  ASSERT_TRUE(t.PackNextRecord(c, buf, n));
  ASSERT_EQ(n, 88u);
  EXPECT_EQ(Bytes(buf, buf + 2), (Bytes{0x01, 0x23}));
  EXPECT_EQ(std::string(buf + 2, buf + 13), std::string("     1 cup") + '\0');
  EXPECT_EQ(std::string(buf + 13, buf + 18), std::string("   4") + '\0');
  EXPECT_EQ(Bytes(buf + 18, buf + 22), (Bytes{0x02, 0x50, 0x99, 0x99}));
  EXPECT_EQ(std::string(buf + 22, buf + 26), std::string(" 12") + '\0');
  // One full entry: four characters and a zero, the unit 2, then 45 percent as 00 45.
  EXPECT_EQ(Bytes(buf + 43, buf + 51), (Bytes{'1', '2', '3', '4', 0, 2, 0x00, 0x45}));
  EXPECT_EQ(std::string(buf + 59, buf + 63), std::string("999") + '\0');
  EXPECT_EQ(Bytes(buf + 86, buf + 88), (Bytes{0x00, 0x07}));
  EXPECT_FALSE(t.PackNextRecord(c, buf, n));

  // buf is read again after the pack call that returned false, so this relies on that call leaving
  // the bytes alone.
  auto back = t.UnpackRecord(Bytes(buf, buf + 88));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_Key, 123u);
  // The packed record carries no name, so unpacking builds one from the number.
  EXPECT_EQ(back->Text(CNutritionRec::kName, 32), "Nutrition No. 123");
  EXPECT_EQ(back->Text(CNutritionRec::kServeSize, 16), "1 cup");
  EXPECT_EQ(back->Value(3), 1234);
  EXPECT_EQ(back->Unit(3), 2);
  EXPECT_EQ(back->Percent(3), 45);
  EXPECT_EQ(back->Percent(11), 7);

  Bytes bad(88, 0);
  bad[0] = 0x10;  // 1000
  EXPECT_FALSE(t.UnpackRecord(bad));
  EXPECT_FALSE(t.UnpackRecord(Bytes(87, 0)));
  CNutritionRec fresh;
  EXPECT_EQ(fresh.Unit(0), 1);
  EXPECT_EQ(fresh.Unit(2), 0);
  EXPECT_EQ(fresh.Unit(3), 0);
  EXPECT_EQ(fresh.Unit(19), 1);
}

}  // namespace
}  // namespace recorddb
