/*
 * These tests drive the label format table and its records with hand-made bytes and compare sizes,
 * names and byte positions. Data goes in as serial bytes, network items, files or a label, becomes
 * a record under its label number, and is packed out again or read back. Tests that need a label
 * limit set it on the fixture's context before constructing the table, because the key range comes
 * from there. The last test turns to the list of a label's fields, which shows rows for that label
 * and deletes from it.
 */
#include "framework/testsupport/TempDir.h"
#include "labelmodel/LabelFormatTb.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LabelFixture.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

class Scale : public recorddb::NetScale {
 public:
  explicit Scale(uint16_t m) : model(m) {}
  uint16_t ModelCode() const override { return model; }
  uint16_t ScaleId() const override { return 1; }
  uint16_t model;
};

struct TempDir : framework::test::TempDir {
  TempDir() : framework::test::TempDir("lfmt-") {}
  void Write(const std::string& name, size_t n, uint8_t first) const {
    std::vector<char> bytes(n, 0x11);
    // An empty vector has no first byte to overwrite, hence the test on n. The other bytes stay
    // 0x11.
    if (n) bytes[0] = static_cast<char>(first);
    std::ofstream(path / name, std::ios::binary).write(bytes.data(), static_cast<long>(n));
  }
};

// Builds a record whose bytes differ from their neighbours, so data shifted by one place shows up
// in a comparison. n must be at least 1, because byte 0 is written unconditionally.
std::unique_ptr<CLabelFormatRec> RecordWith(uint32_t key, size_t n) {
  auto rec = std::make_unique<CLabelFormatRec>();
  std::vector<uint8_t> data(n);
  // The product wraps at 256: byte 36 is 252, byte 37 is 259 - 256 = 3.
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 7);
  data[0] = static_cast<uint8_t>(key);  // BCD of a one-digit key
  rec->SetScaleData(data);
  // Set separately from the data because byte 0 cannot hold larger keys: 123 would leave 0x7B
  // there, which is not BCD.
  rec->m_Key = key;
  return rec;
}

TEST(LabelFormat, KeyRangeAndFomtNames) {
  Fixture f(6);
  f.ctx.Gen().m_FirstLabelNo = 1;
  f.ctx.Gen().m_MaxLabels = 6;
  CLabelFormatTb tb(27, nullptr, "ZentaLabelFormat", f.ctx.Setup());
  EXPECT_EQ(tb.GetMinKey(), 1u);
  EXPECT_EQ(tb.GetMaxKey(), 6u);
  // With a maximum of 6 the number takes two digits after 01FOMT. Label 200 of 200 does not fit
  // two digits and gets the four-digit form without the leading 01.
  EXPECT_EQ(CLabelFormatRec::FomtFileName("d", 1, 6).filename(), "01FOMT01.BIN");
  EXPECT_EQ(CLabelFormatRec::FomtFileName("d", 6, 6).filename(), "01FOMT06.BIN");
  EXPECT_EQ(CLabelFormatRec::FomtFileName("d", 200, 200).filename(), "FOMT0200.BIN");
  EXPECT_EQ(tb.SizeLimit(), 1024u);
  // 3472 is the boundary: one more gives no record.
  EXPECT_FALSE(tb.CreateRecord(3473));
  EXPECT_TRUE(tb.CreateRecord(3472));
}

TEST(LabelFormat, DefaultRecordLayout) {
  CLabelFormatRec rec;
  const uint8_t* d = rec.GetData();
  EXPECT_EQ(d[3246], 1);
  EXPECT_EQ(d[3260], 1);
  // The sub-label names lie 20 bytes apart from offset 3262, so the eighth starts at 3262 + 140 =
  // 3402. Reading them as C strings relies on each being zero-terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 3262)), "Weighed");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d + 3262 + 7 * 20)), "Sub-Label 8");
  rec.SetName(std::string(60, 'x'));
  // A 60-character name is cut to 39 characters rather than refused.
  EXPECT_EQ(rec.GetName().size(), 39u);
  // The scale data area holds 3200 bytes. One byte more is refused, and the record still reports
  // no scale data afterwards.
  EXPECT_FALSE(rec.SetScaleData(std::vector<uint8_t>(3201)));
  EXPECT_EQ(rec.GetScaleDataSize(), 0);
}

TEST(LabelFormat, SerialUnpackNamesAndLimits) {
  for (uint16_t model : {6, 10}) {
    Fixture f(model);
    f.ctx.Gen().m_MaxLabels = 20;
    CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
    std::vector<uint8_t> data(100, 0);
    // The label number is read from the data as BCD, so 0x12 is label 12, not 18.
    data[0] = 0x12;
    auto rec = tb.UnpackRecord(data);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->m_Key, 12u);
    // With no stored record for the number, the name is made up from it, and its wording depends
    // on the model.
    EXPECT_EQ(rec->GetName(), model == 6 ? "Label 12" : "Zenta Label 12");
    EXPECT_EQ(rec->GetScaleDataSize(), 100);
    // The table takes records through a pointer to the base class. Ownership moves to base here,
    // and named below merely borrows the same object to reach SetName.
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    auto* named = dynamic_cast<CLabelFormatRec*>(base.get());
    named->SetName("Deli");
    ASSERT_TRUE(tb.AddRecord(12, CLabelFormatRec::kDataSize, base));
    // Serial data carries no name, so unpacking takes over the name of the record already stored
    // under 12 instead of making the default one again.
    EXPECT_EQ(tb.UnpackRecord(data)->GetName(), "Deli");
    EXPECT_FALSE(tb.UnpackRecord(std::vector<uint8_t>(3201, 0x01)));  // past the data area
    // BCD 21 is one above the limit of 20.
    data[0] = 0x21;
    EXPECT_FALSE(tb.UnpackRecord(data));  // out of range
    EXPECT_FALSE(tb.UnpackRecord({}));
  }
}

TEST(LabelFormat, Model9NetworkItemOfLabel7) {
  Fixture f(9);
  f.ctx.Gen().m_MaxLabels = 20;
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  auto rec = RecordWith(7, 2048);
  std::vector<uint8_t> buf(4000);
  size_t length = 0;
  uint16_t command = 0;
  Scale scale(9);
  ASSERT_TRUE(tb.NetPackRecord(scale, *rec, buf, length, command));
  EXPECT_EQ(command, 1021);
  // 2059 is the 8-byte header plus 2051 bytes of text: the key "7,", 2047 data bytes and two
  // commas. The BCD key byte of the record is left out, since the number already goes as text.
  EXPECT_EQ(length, 2059u);
  const size_t text = (buf[6] << 8) | buf[7];  // big-endian length at the end of the header
  EXPECT_EQ(text, 2051u);
  EXPECT_EQ(buf[8], '7');
  EXPECT_EQ(buf[9], ',');
  // Data starts with byte 1 of the record. Bytes 1 to 31 fill positions 10 to 40, a comma follows
  // at 41, byte 32 comes at 42, and the final comma lands at 2058.
  EXPECT_EQ(buf[10], rec->ScaleData()[1]);
  EXPECT_EQ(buf[10 + 31], ',');
  EXPECT_EQ(buf[10 + 32], rec->ScaleData()[32]);
  EXPECT_EQ(buf[2058], ',');
  // A buffer one byte short is refused, nothing written past it.
  std::vector<uint8_t> shortBuf(2058);
  EXPECT_FALSE(tb.NetPackRecord(scale, *rec, shortBuf, length, command));

  // What a scale sends back in the same form stores the same scale data.
  CLabelFormatTb other(27, nullptr, "t", f.ctx.Setup());
  // The first 8 bytes are skipped because unpacking expects the text alone, starting at the label
  // number.
  ASSERT_TRUE(other.NetUnpackRecord(scale, std::span(buf).subspan(8, 2051)));
  auto* back = other.Find(7);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetName(), "Label 7");
  ASSERT_EQ(back->GetScaleDataSize(), 2048);
  // The key byte was never sent. It is rebuilt from the text "7", and the two commas are taken out
  // again, which brings the size back to 2048.
  EXPECT_EQ(back->ScaleData()[0], 0x07);
  EXPECT_TRUE(std::equal(back->ScaleData().begin() + 1, back->ScaleData().begin() + 2048,
                         rec->ScaleData().begin() + 1));
}

TEST(LabelFormat, NetworkUnpackRefusesBadData) {
  Fixture f(10);
  f.ctx.Gen().m_MaxLabels = 20;
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  Scale scale(10);
  // Makes key text followed by n filler bytes. The filler holds no commas, so the accepted items
  // below also show that separators are not compared when data comes in.
  auto item = [](const std::string& key, size_t n) {
    std::vector<uint8_t> v(key.begin(), key.end());
    v.resize(key.size() + n, 0x33);
    return v;
  };
  EXPECT_FALSE(tb.NetUnpackRecord(scale, item("7,", 3000)));   // shorter than the limit
  EXPECT_FALSE(tb.NetUnpackRecord(scale, item("7,", 4000)));   // longer than the data area
  EXPECT_FALSE(tb.NetUnpackRecord(scale, item("70,", 3201)));  // out of range
  EXPECT_FALSE(tb.NetUnpackRecord(scale, item("x,", 3201)));   // no number
  EXPECT_TRUE(tb.NetUnpackRecord(scale, item("7,", 3201)));
  // 3201 bytes after the key text store as 3200: two separator places drop out and one key byte is
  // put in front, the same count as on model 9 (2049 to 2048).
  EXPECT_EQ(tb.Find(7)->GetScaleDataSize(), 3200);
  Scale six(6);
  // The model is taken from the scale passed in. For model 6 the data is binary with the number in
  // its first byte, and 3300 bytes exceed the data area.
  EXPECT_FALSE(tb.NetUnpackRecord(six, std::vector<uint8_t>(3300, 0x07)));
  // Longer than a model-9 record, though within the data area.
  Fixture f9(9);
  f9.ctx.Gen().m_MaxLabels = 20;
  CLabelFormatTb tb9(27, nullptr, "t", f9.ctx.Setup());
  EXPECT_FALSE(tb9.NetUnpackRecord(Scale(9), item("7,", 2600)));
  EXPECT_TRUE(tb9.NetUnpackRecord(Scale(9), item("7,", 2049)));
}

TEST(LabelFormat, LabelNumbersTheSerialKeyCannotCarryAreNotSent) {
  Fixture f(6);
  f.ctx.Gen().m_MaxLabels = 200;
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  // Both numbers are inside the range of 200, so the table accepts them, but neither fits the two
  // digits of a one-byte BCD key.
  for (uint32_t k : {123u, 150u}) {
    std::unique_ptr<recorddb::CObjDBRecord> r = RecordWith(k, 1024);
    ASSERT_TRUE(tb.AddRecord(k, CLabelFormatRec::kDataSize, r));
  }
  std::vector<uint8_t> buf(3200);
  uint32_t key = 1;
  size_t length = 0;
  // The walk passes over both records and ends, rather than sending them under a shortened number.
  EXPECT_FALSE(tb.PackNextRecord(key, buf, length));
  uint16_t command = 0;
  EXPECT_FALSE(tb.NetPackDelete(Scale(6), 123, buf, length, command));
  Fixture f13(13);
  f13.ctx.Gen().m_MaxLabels = 200;
  CLabelFormatTb tb13(27, nullptr, "t", f13.ctx.Setup());
  std::unique_ptr<recorddb::CObjDBRecord> r = RecordWith(123, 2048);
  ASSERT_TRUE(tb13.AddRecord(123, CLabelFormatRec::kDataSize, r));
  key = 1;
  // Model 13 has a two-byte key, so the same number 123 can be sent.
  EXPECT_TRUE(tb13.PackNextRecord(key, buf, length));
  std::vector<uint8_t> data(100, 0);
  // The low digits come first: 0x23 then 0x01 reads as 0123.
  data[0] = 0x23;
  data[1] = 0x01;
  ASSERT_TRUE(tb13.UnpackRecord(data));
  EXPECT_EQ(tb13.UnpackRecord(data)->m_Key, 123u);
}

TEST(LabelFormat, SerialPackWalksTheRecords) {
  Fixture f(10);
  f.ctx.Gen().m_MaxLabels = 20;
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  for (uint32_t k : {3u, 8u}) {
    std::unique_ptr<recorddb::CObjDBRecord> r = RecordWith(k, 3200);
    ASSERT_TRUE(tb.AddRecord(k, CLabelFormatRec::kDataSize, r));
  }
  std::vector<uint8_t> buf(3200);
  uint32_t key = 1;
  size_t length = 0;
  // key is both input and cursor. Starting from 1 the walk finds 3, and the call moves key on so
  // that the next one finds 8.
  ASSERT_TRUE(tb.PackNextRecord(key, buf, length));
  EXPECT_EQ(length, 3200u);
  EXPECT_EQ(buf[0], 3);
  ASSERT_TRUE(tb.PackNextRecord(key, buf, length));
  EXPECT_EQ(buf[0], 8);
  EXPECT_FALSE(tb.PackNextRecord(key, buf, length));
  // Rewound so that the refusal below comes from the 100-byte buffer and not from the end of the
  // walk.
  key = 1;
  std::vector<uint8_t> small(100);
  EXPECT_FALSE(tb.PackNextRecord(key, small, length));
}

TEST(LabelFormat, DeleteItemsAndBinaryForm) {
  Fixture f(6);
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  std::vector<uint8_t> buf(2000);
  size_t length = 0;
  uint16_t command = 0;
  ASSERT_TRUE(tb.NetPackDelete(Scale(6), 5, buf, length, command));
  EXPECT_EQ(command, 7);
  // Model 6 takes the 8-byte header and one BCD byte. Model 10 below needs two bytes after the
  // header.
  EXPECT_EQ(length, 9u);
  EXPECT_EQ(buf[8], 0x05);
  ASSERT_TRUE(tb.NetPackDelete(Scale(10), 5, buf, length, command));
  EXPECT_EQ(command, 21);
  EXPECT_EQ(length, 10u);
  auto rec = RecordWith(3, 1024);
  ASSERT_TRUE(tb.NetPackRecord(Scale(6), *rec, buf, length, command));
  EXPECT_EQ(command, 37);
  EXPECT_EQ(length, 1032u);
  // The binary form sends the record's bytes unchanged, key byte included, with no separators.
  EXPECT_TRUE(std::equal(buf.begin() + 8, buf.begin() + 1032, rec->ScaleData().begin()));
}

TEST(LabelFormat, FomtImportSkipsShortAndOverlongFiles) {
  Fixture f(6);
  f.ctx.Gen().m_MaxLabels = 6;
  CLabelFormatTb tb(27, nullptr, "t", f.ctx.Setup());
  TempDir dir;
  dir.Write("01FOMT01.BIN", 2047, 0x01);
  dir.Write("01fomt02.bin", 2048, 0x02);  // found whatever its case
  dir.Write("01FOMT03.BIN", 3201, 0x03);
  // The import still succeeds when single files are skipped. Just the 2048-byte file becomes a
  // record; 2047 is too short and 3201 too long.
  ASSERT_TRUE(tb.ImportFomtFiles(0, dir.path));
  EXPECT_FALSE(tb.Find(1));
  ASSERT_TRUE(tb.Find(2));
  EXPECT_EQ(tb.Find(2)->GetScaleDataSize(), 2048);
  EXPECT_EQ(tb.Find(2)->GetName(), "Label 2");
  EXPECT_FALSE(tb.Find(3));
  ASSERT_TRUE(tb.Find(2)->SaveFomtFile(dir.path / "out", 6) == false);  // no such folder
  // Saving does not create its folder, so it must exist first.
  std::filesystem::create_directories(dir.path / "out");
  ASSERT_TRUE(tb.Find(2)->SaveFomtFile(dir.path / "out", 6));
  EXPECT_EQ(std::filesystem::file_size(dir.path / "out" / "01FOMT02.BIN"), 2048u);
}

TEST(LabelFormat, RecordKeepsALabelWithItsExtraSettings) {
  Fixture f(10);
  CTovLabel label(f.ctx);
  label.m_Name = "Bakery";
  label.AddSpecialField(2, nullptr);
  label.AddSpecialField(1, nullptr);
  label.m_ProductNameArea = true;
  label.m_SubLabelEnabled[3] = false;
  label.m_SubLabelNames[3] = "Offer";
  label.m_BgOffsetX = -12;
  // Geometry is fitted and then stored in the field's values before the label goes into the
  // record, so that the rectangle compared at the end can be rebuilt from what was kept.
  for (auto& o : label.m_PrintObjs) label.FitObject(*o), label.StoreObjectGeometry(*o);
  CLabelFormatRec rec;
  ASSERT_TRUE(rec.StoreLabel(label, nullptr));
  EXPECT_EQ(rec.GetScaleDataSize(), 3200);
  CTovLabel back(f.ctx);
  ASSERT_TRUE(rec.LoadLabel(back, nullptr, nullptr));
  EXPECT_EQ(back.m_Name, "Bakery");
  EXPECT_EQ(back.m_Height, label.m_Height);
  EXPECT_FALSE(back.m_SubLabelEnabled[3]);
  EXPECT_EQ(back.m_SubLabelNames[3], "Offer");
  // A negative offset shows that the sign survives the trip.
  EXPECT_EQ(back.m_BgOffsetX, -12);
  ASSERT_EQ(back.m_PrintObjs.size(), 2u);
  EXPECT_EQ(back.m_PrintObjs[1]->m_Rect, label.m_PrintObjs[1]->m_Rect);
}

}  // namespace
}  // namespace labelmodel

#include "labelmodel/LabelUnitList.h"

namespace labelmodel {
namespace {

TEST(LabelUnitList, RowsSelectionAndDelete) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  label.AddSpecialField(2, nullptr);
  FakeUi ui;
  // The fake dialog changes a property while a field is being inserted, so it has to be in place
  // before the inserts below.
  ui.edit = [](CPrintObj& c) { c.SetPropValue(6, 4); };
  CPrintObj* price = label.InsertPrintObj({20, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui);
  CPrintObj* off = label.InsertPrintObj({20, 150, 60, 170}, kUnitNumeric, kPidPrice, nullptr, ui);
  off->m_PrintID = 0;  // disabled fields are not listed
  // Built after the second field was disabled, so its rows are the store name and the price.
  LabelUnitList list(label, nullptr);
  ASSERT_EQ(list.Rows().size(), 2u);
  EXPECT_EQ(list.Selected(), 0);
  const std::array<std::string, 8> want = {"02",  "2.0",     "13.0",  "3.8",
                                           "2.2", "Numeric", "Price", "Font = Small"};
  EXPECT_EQ(list.Rows()[1], want);
  EXPECT_EQ(list.Rows()[0][5], "Desc");  // the store name's unit code meaning
  // The store name cannot be deleted: nothing changes.
  EXPECT_FALSE(list.DeleteSelected(ui));
  EXPECT_EQ(ui.messages.back(), LabelUnitList::kStoreNameMsg);
  EXPECT_EQ(list.Rows().size(), 2u);
  EXPECT_FALSE(list.Changed());
  list.Select(1);
  EXPECT_EQ(list.SelectedField(), price);
  ASSERT_TRUE(list.DeleteSelected(ui));
  EXPECT_EQ(list.Rows().size(), 1u);
  // The deleted price is gone from the label itself. The store name and the unlisted disabled
  // field remain, which is why the label still holds two fields but the list one row.
  EXPECT_EQ(label.m_PrintObjs.size(), 2u);
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(LabelUnitList::Columns()[7].percent, 70);
}

}  // namespace
}  // namespace labelmodel
