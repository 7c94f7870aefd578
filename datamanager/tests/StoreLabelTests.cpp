/*
 * Checks the store and label-format codecs on plain byte vectors, with no table or database around
 * them. A store record is packed into a zeroed 2048-byte buffer, which is cut to the size
 * PackStore returns and then compared byte by byte or unpacked into a second record. The braced
 * pair gives the national set and whether the label editor's form is used; each round trip passes
 * the same pair both ways.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datamanager/LabFmtBlockRec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"

using namespace datamanager;
using Bytes = std::vector<uint8_t>;

// Each length counts its text plus 3, so ACME gives 4 + 3 = 7 and the nine-character address gives
// 0x0C. The address part starts at offset 104 however short the name is, with zeros filling the
// gap.
TEST(StoreCodec, GoldenRecordAndRoundTrip) {
  CStoreRec r;
  r.SetName("ACME");
  r.SetNameFont(8);
  r.SetAddress("1 Main St");
  Bytes expect(kStoreRecordSize, 0);
  Bytes head{0x00, 0x01, 0x00, 0x07, 0x0D, 0x08, 'A', 'C', 'M', 'E'};
  std::copy(head.begin(), head.end(), expect.begin());
  Bytes addr{0x00, 0x0C, 0x0D, 0x03, '1', ' ', 'M', 'a', 'i', 'n', ' ', 'S', 't'};
  std::copy(addr.begin(), addr.end(), expect.begin() + 104);
  Bytes out(2048);
  out.resize(PackStore(1, r, {}, out));
  EXPECT_EQ(out, expect);

  uint16_t no = 0;
  CStoreRec back;
  ASSERT_TRUE(UnpackStore(out, {}, no, back));
  EXPECT_EQ(no, 1);
  EXPECT_EQ(back.GetName(), "ACME");
  EXPECT_EQ(back.GetAddress(), "1 Main St");
  EXPECT_EQ(back.GetNameFont(), 8);
  EXPECT_EQ(back.GetAddrFont(), 3);

  // The label editor's form: plain lengths, one font for both lines.
  out.assign(2048, 0);
  out.resize(PackStore(1, r, {0, true}, out));
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(out[105], 9);
  EXPECT_EQ(out[107], 8);
  ASSERT_TRUE(UnpackStore(out, {0, true}, no, back));
  EXPECT_EQ(back.GetAddrFont(), 8);
}

TEST(StoreCodec, EmptyAndUnterminatedTexts) {
  CStoreRec r;
  Bytes out(2048);
  out.resize(PackStore(1, r, {}, out));
  ASSERT_EQ(out.size(), kStoreRecordSize);
  // An empty text still gets its header: length 3, 0x0D and font 3.
  EXPECT_EQ(Bytes(out.begin() + 2, out.begin() + 6), (Bytes{0, 3, 0x0D, 3}));
  EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 104), Bytes(98, 0));

  // A 100-byte name without its NUL is read inside its field and sent as 96.
  std::fill_n(r.Data().begin() + CStoreRec::kName, CStoreRec::kTextSize, 'N');
  EXPECT_EQ(r.GetName().size(), 100u);
  out.assign(2048, 0);
  out.resize(PackStore(1, r, {}, out));
  // The length is 96 + 3 = 99, and the byte after the last N stays zero.
  EXPECT_EQ(out[3], 99);
  EXPECT_EQ(out[6 + 95], 'N');
  EXPECT_EQ(out[6 + 96], 0);
}

TEST(StoreCodec, ShortReceivedRecordsKeepWhatArrived) {
  Bytes in(110, 0);
  in[1] = 1;
  in[3] = 7;
  in[4] = 0x0D;
  in[5] = 8;
  std::copy_n("ACME", 4, in.begin() + 6);
  in[104] = 0;
  in[105] = 50;  // claims more than arrived
  in[106] = 0x0D;
  in[107] = 3;
  std::copy_n("AB", 2, in.begin() + 108);
  uint16_t no = 0;
  CStoreRec r;
  ASSERT_TRUE(UnpackStore(in, {}, no, r));
  EXPECT_EQ(r.GetName(), "ACME");
  EXPECT_EQ(r.GetAddress(), "AB");
  // The length 60 has no text behind it, so the name comes back empty and the ACME left in r by
  // the first call is replaced.
  Bytes tiny{0, 1, 0, 60};
  ASSERT_TRUE(UnpackStore(tiny, {}, no, r));
  EXPECT_EQ(r.GetName(), "");
  EXPECT_FALSE(UnpackStore(Bytes{1}, {}, no, r));
}

TEST(LabelFormat, KeepsTheReceivedBytes) {
  Bytes in{0x12, 0xAA, 0xBB};
  uint32_t no = 0;
  CLabFmtBlockRec r;
  ASSERT_TRUE(UnpackLabelFormat(in, no, r));
  // The first byte is packed decimal, so 0x12 means format 12, and it stays in the block as part
  // of the data.
  EXPECT_EQ(no, 12u);
  EXPECT_EQ(Bytes(r.GetBlock().begin(), r.GetBlock().end()), in);
  EXPECT_EQ(r.GetName(), "Zenta Label 12");
  EXPECT_EQ(r.GetSubLabelName(2), "Fixed Price+Weighed");
  EXPECT_EQ(r.GetSubLabelName(7), "Sub-Label 8");

  // Refused are no bytes at all, a number byte with a non-decimal digit, number 0, and one byte
  // more than the 1024 a block holds.
  for (const Bytes& bad : {Bytes{}, Bytes{0xA5}, Bytes{0x00}, Bytes(1025, 0x01)})
    EXPECT_FALSE(UnpackLabelFormat(bad, no, r)) << bad.size();
  ASSERT_TRUE(UnpackLabelFormat(Bytes(1024, 0x01), no, r));
  EXPECT_EQ(r.GetBlockSize(), 1024u);

  // A stored size beyond the block is clamped.
  r.Data()[0] = 0xFF;
  r.Data()[1] = 0xFF;
  EXPECT_EQ(r.GetBlockSize(), 1024u);
}

TEST(StoreCodec, NationalSetOnBothWays) {
  CStoreRec r;
  // The literal is split because the e would otherwise be taken as another digit of the hex
  // escape.
  r.SetName(
      "Stra\xDF"
      "e");  // Germany: the sharp s travels as '~'
  Bytes out(2048);
  out.resize(PackStore(1, r, {5, false}, out));
  EXPECT_EQ(std::string(out.begin() + 6, out.begin() + 12), "Stra~e");
  uint16_t no = 0;
  CStoreRec back;
  ASSERT_TRUE(UnpackStore(out, {5, false}, no, back));
  EXPECT_EQ(back.GetName(),
            "Stra\xDF"
            "e");
  // The label editor's form copies texts unchanged.
  out.assign(2048, 0);
  out.resize(PackStore(1, r, {5, true}, out));
  EXPECT_EQ(out[10], 0xDF);
}
