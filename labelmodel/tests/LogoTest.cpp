/*
 * These tests put generated bitmaps into logo records and tables and check what comes back from
 * memory, files and network items. A record may keep an image compressed in LH form, while its
 * size, dimensions, exports and network items refer to the expanded image. Tables are then checked
 * for number ranges, for fillers that stand in for missing numbers, and for refusals that leave
 * existing records untouched. Limits and properties are set on the fixture before a table is
 * constructed, because the key range depends on them.
 */
#include "framework/testsupport/TempDir.h"
#include "labelmodel/LogoTb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "LabelFixture.h"
#include "labelmodel/LabelContext.h"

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

// A BMP file image of w x h pixels: 1 bit (plain pixels) or 24 bits (noise).
std::vector<uint8_t> Bmp(int32_t w, int32_t h, int bits, uint32_t seed = 1) {
  // BMP rows are padded to 4 bytes. 200 pixels of 24 bits are 4800 bits, giving 600 bytes; 64
  // pixels of 1 bit give 8.
  const uint32_t stride = ((static_cast<uint32_t>(w) * bits + 31) / 32) * 4;
  const uint32_t colours = bits == 1 ? 2 : 0;
  // 54 is the 14-byte file header plus the 40-byte info header. Colour entries of 4 bytes follow,
  // so 1-bit pixels start at 62.
  const uint32_t offset = 54 + 4 * colours;
  const uint32_t size = offset + stride * static_cast<uint32_t>(h);
  std::vector<uint8_t> b(size, 0);
  auto u16 = [&](size_t at, uint16_t v) { b[at] = v & 0xFF, b[at + 1] = v >> 8; };
  auto u32 = [&](size_t at, uint32_t v) {
    // BMP fields are little-endian whatever the host's byte order.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  u32(2, size), u32(10, offset), u32(14, 40), u32(18, static_cast<uint32_t>(w));
  u32(22, static_cast<uint32_t>(h)), u16(26, 1), u16(28, static_cast<uint16_t>(bits));
  u32(34, stride * static_cast<uint32_t>(h)), u32(46, colours);
  if (bits == 1) b[58] = b[59] = b[60] = 0xFF;  // colour 1 white
  // A fixed seed gives the same noise on each run, so whether an image compresses cannot vary.
  std::mt19937 rng(seed);
  for (size_t i = offset; i < size; ++i)
    b[i] = bits == 24 ? static_cast<uint8_t>(rng()) : (i % 7 == 0 ? 0xF0 : 0x00);
  return b;
}

struct TempDir : framework::test::TempDir {
  TempDir() : framework::test::TempDir("logo-") {}
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(path / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
};

TEST(Logo, LhFormOfAThousandByteBitmap) {
  std::vector<uint8_t> image(1000, 0);
  image[0] = 'B', image[1] = 'M';
  CLogoRec rec;
  rec.SetName("Fish");
  ASSERT_TRUE(rec.SetImageBytes(image, true));
  ASSERT_TRUE(rec.IsCompressedLH());
  const uint8_t* d = rec.GetData();
  // The record's first four bytes hold the stored length, little-endian. The image itself begins
  // at offset 44, after the record's head.
  const uint32_t len = d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24;
  EXPECT_EQ(len, rec.GetDataSize() - 44);
  // An LH stream has six bytes of its own, the letters and the expanded size, so the coding must
  // fit in 1000 - 6 = 994 bytes to be kept.
  EXPECT_LT(len, 994u);
  EXPECT_EQ(d[44], 'L');
  EXPECT_EQ(d[45], 'H');
  EXPECT_EQ(d[46] | d[47] << 8 | d[48] << 16 | d[49] << 24, 1000);
  EXPECT_EQ(rec.GetImageSize(), 1000u);
  EXPECT_EQ(rec.GetImage(), image);
  EXPECT_EQ(rec.GetName(), "Fish");
  // A stream whose codes stop short of the stated size reads as the bitmap
  // reads it: the rest of the image is zeros.
  {
    // Copied out because d points into rec, whose contents are replaced further down.
    std::vector<uint8_t> lh(d + 44, d + 44 + len);
    lh[2] = 0xD0, lh[3] = 0x07;  // state 2000 bytes
    CLogoRec shortRec;
    // Passing false stores the bytes as given. The LH letters at the start still mark them as
    // compressed.
    ASSERT_TRUE(shortRec.SetImageBytes(lh, false));
    std::vector<uint8_t> expect = image;
    expect.resize(2000, 0);
    EXPECT_EQ(shortRec.GetImage(), expect);
  }
  // The text counts the expanded 1000 bytes, not the stored ones, and cuts instead of rounding:
  // 1000 / 1024 is 0.976, shown as 0.97.
  EXPECT_EQ(rec.GetSizeText(), "0.97 KB");

  // Noise does not compress below length - 6: stored as it is.
  std::vector<uint8_t> noise(1000);
  std::mt19937 rng(7);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // The same record is used again, so this also shows that raw data replaces a compressed image
  // completely.
  ASSERT_TRUE(rec.SetImageBytes(noise, true));
  EXPECT_FALSE(rec.IsCompressedLH());
  EXPECT_EQ(rec.GetDataLength(), 1000u);
  EXPECT_EQ(rec.GetImage(), noise);

  // Near the size: this 60-byte image codes into 52 bytes, which would fit
  // the 54 of room, but the coding keeps 8 bytes of room before its last
  // codes (47 + 8 > 54): it is stored as it is.
  std::vector<uint8_t> nearly(60, 0);
  nearly[0] = 'B', nearly[1] = 'M';
  for (size_t i = 0; i < 17; ++i) nearly[2 + i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(rec.SetImageBytes(nearly, true));
  EXPECT_FALSE(rec.IsCompressedLH());
  EXPECT_EQ(rec.GetImage(), nearly);
  // Two more zeros leave the room, and the logo is kept compressed.
  nearly.resize(62, 0);
  // The room is now 62 - 6 = 56, and 47 + 8 = 55 fits as long as the longer run of zeros adds
  // nothing to those 47 bytes.
  ASSERT_TRUE(rec.SetImageBytes(nearly, true));
  EXPECT_TRUE(rec.IsCompressedLH());
  EXPECT_EQ(rec.GetImage(), nearly);
}

TEST(Logo, SizeAndDimensionTexts) {
  CLogoRec rec;
  ASSERT_TRUE(rec.SetImageBytes(Bmp(400, 200, 1), false));
  BasicSetupContext ctx;
  ctx.Gen().m_ModelCode = 15;  // 0.125 mm across, 0.15 along
  EXPECT_EQ(rec.GetDimensions(), (std::pair<int32_t, int32_t>{400, 200}));
  // 400 dots at 0.125 mm are 50 mm and 200 dots at 0.15 mm are 30 mm. The two pitches differ, so
  // swapped axes would show.
  EXPECT_EQ(rec.GetDimensionText(ctx), "50.00 x 30.00mm (400 x 200 dots)");
  EXPECT_EQ(rec.GetMmSizeText(ctx), "50.00 x 30.00mm");
  std::vector<uint8_t> b2500(2500, 0);
  // Bytes without a BMP header are accepted too; storing does not check the format.
  ASSERT_TRUE(rec.SetImageBytes(b2500, false));
  EXPECT_EQ(rec.GetSizeText(), "2.44 KB");
  EXPECT_EQ(rec.GetDimensionText(ctx), "");  // no dimensions in a header of zeros
}

TEST(Logo, DimensionsOfAStoredHeaderWithExtremeHeight) {
  // A top-down bitmap's negative height is shown as its size; the most
  // negative one has no positive twin and must not overflow.
  CLogoRec rec;
  auto image = Bmp(8, 3, 1);
  // The height sits at offset 22 as a signed little-endian number. It is patched afterwards
  // because Bmp needs a positive height to size its buffer.
  image[22] = 0xFD, image[23] = image[24] = image[25] = 0xFF;  // -3
  ASSERT_TRUE(rec.SetImageBytes(image, false));
  EXPECT_EQ(rec.GetDimensions(), (std::pair<int32_t, int32_t>{8, 3}));
  image[22] = image[23] = image[24] = 0, image[25] = 0x80;
  ASSERT_TRUE(rec.SetImageBytes(image, false));
  // The width of 8 is dropped as well: an unusable height makes both dimensions zero, and the
  // texts then stay empty.
  EXPECT_EQ(rec.GetDimensions(), (std::pair<int32_t, int32_t>{0, 0}));
  BasicSetupContext ctx;
  EXPECT_EQ(rec.GetDimensionText(ctx), "");
}

TEST(Logo, LzFormIsListedButNeverDecoded) {
  std::vector<uint8_t> lz = {'L', 'Z', 1, 2, 3, 4, 5, 6};
  CLogoRec rec;
  ASSERT_TRUE(rec.SetImageBytes(lz, false));
  EXPECT_TRUE(rec.IsCompressedLZ());
  EXPECT_EQ(rec.GetImageSize(), 0u);
  EXPECT_TRUE(rec.GetImage().empty());
  EXPECT_EQ(rec.GetDimensions(), (std::pair<int32_t, int32_t>{0, 0}));
  // With no expanded image there is nothing to save, so the call fails.
  EXPECT_FALSE(rec.SaveBmpFile(std::filesystem::temp_directory_path()));
  // A damaged LH stream expands to nothing rather than to garbage.
  std::vector<uint8_t> lh = {'L', 'H', 0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF};
  // Storing succeeds even for damaged data. The fault comes out when the image is expanded, and an
  // empty result is how a caller learns of it.
  ASSERT_TRUE(rec.SetImageBytes(lh, false));
  EXPECT_TRUE(rec.GetImage().empty());
}

TEST(Logo, ImagesThatDoNotFitARecordAreRefused) {
  Fixture f(6);
  CLogoTb tb(32, nullptr, "ZentaQZLogo", f.ctx);
  TempDir dir;
  dir.Write("01IM1001.BMP", Bmp(200, 117, 24));  // 70254 bytes of noise
  dir.Write("01im1002.bmp", Bmp(64, 64, 1));     // lower case still found
  // A filler image is recognised by its content, so the file holds exactly the bytes the class
  // produces for one.
  const CDib fillerDib(1, false);
  const auto filler = fillerDib.Bytes();
  dir.Write("01IM1003.BMP", std::vector<uint8_t>(filler.begin(), filler.end()));
  FakeUi ui;
  // One refused file does not fail the import. It is reported through the dialog while the others
  // are stored.
  ASSERT_TRUE(tb.ImportBmpFiles(0, dir.path, &ui));
  EXPECT_FALSE(tb.Find(1));
  ASSERT_EQ(ui.messages.size(), 1u);
  // The space after the number keeps a message about logo 10 from matching.
  EXPECT_NE(ui.messages[0].find("logo 1 "), std::string::npos);
  ASSERT_TRUE(tb.Find(2));
  EXPECT_EQ(tb.Find(2)->GetName(), "Logo 2");
  EXPECT_TRUE(tb.Find(2)->IsCompressedLH());
  ASSERT_TRUE(tb.Find(3));
  EXPECT_EQ(tb.Find(3)->GetName(), "Not Used (Filler)");
  CLogoRec big;
  // Compression is asked for here, yet noise gains nothing from it and 70254 bytes stay too many.
  EXPECT_FALSE(big.SetImageBytes(Bmp(200, 117, 24), true));
  // Exported expanded under the record's number, and imported back unchanged.
  const auto out = dir.path / "out";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(tb.Find(2)->SaveBmpFile(out));
  CLogoTb back(32, nullptr, "ZentaQZLogo", f.ctx);
  ASSERT_TRUE(back.ImportBmpFiles(2, out, &ui));
  ASSERT_TRUE(back.Find(2));
  EXPECT_EQ(back.Find(2)->GetImage(), tb.Find(2)->GetImage());
  // The file has the size of the expanded image although the record keeps it compressed.
  EXPECT_EQ(std::filesystem::file_size(out / "01IM1002.BMP"), tb.Find(2)->GetImageSize());
}

TEST(Logo, FillersForMissingNumbers) {
  Fixture f(6);
  CLogoTb tb(32, nullptr, "ZentaQZLogo", f.ctx);
  // The images are 62 + 32n bytes, so 94, 126 and 222, and numbers 3 and 4 are left open.
  for (uint32_t n : {1u, 2u, 5u}) ASSERT_TRUE(tb.StoreBitmap(n, Bmp(32, 8 * n, 1)));
  EXPECT_EQ(tb.GetLastLogoNumber(), 5u);
  EXPECT_EQ(tb.Filler().GetLength(), 63u);
  uint64_t expect = 0;
  for (uint32_t n : {1u, 2u, 5u}) expect += tb.Find(n)->GetImageSize();
  // The total counts expanded sizes and a 63-byte filler for each gap below the last number: 442 +
  // 126 = 568.
  EXPECT_EQ(tb.GetTotalSize(), expect + 2 * 63);

  Scale six(6);
  std::vector<uint8_t> buf(4096);
  uint32_t key = 1, found = 0;
  size_t length = 0;
  uint16_t command = 0;
  std::vector<uint32_t> sent;
  std::vector<size_t> lengths;
  // key moves on with each call and found reports the number packed. The walk ends after the last
  // logo, 5, not at the limit of 999.
  while (tb.NetPackNextRecord(six, key, 999, buf, length, found, command)) {
    sent.push_back(found);
    lengths.push_back(length);
    EXPECT_EQ(command, 38);
    EXPECT_EQ(buf[8], static_cast<uint8_t>(found));  // one-digit BCD
  }
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(lengths[2], 8u + 1 + 63);  // a filler, uncompressed, exact length
  // Model 9 scales take only the logos that exist.
  Scale nine(9);
  // The first walk moved key past the last logo, so it has to be rewound.
  key = 1;
  sent.clear();
  while (tb.NetPackNextRecord(nine, key, 999, buf, length, found, command)) sent.push_back(found);
  EXPECT_EQ(sent, (std::vector<uint32_t>{1, 2, 5}));
}

TEST(Logo, NetworkItemsAreBuiltAgainstTheirExactLength) {
  Fixture f(10);
  // Set before the table is made, so that 99 is its highest number.
  f.ctx.Def().FindProperty(13)->m_Max = 99;
  CLogoTb tb(32, nullptr, "ZentaQZLogo", f.ctx);
  const auto image = Bmp(64, 64, 1);
  ASSERT_TRUE(tb.StoreBitmap(7, image));
  Scale ten(10);
  // Header, the key text "7,", the expanded image and the closing comma: 8 + 2 + 574 + 1 = 585.
  // The image travels uncompressed however the record keeps it.
  const size_t exact = 8 + 2 + image.size() + 1;
  std::vector<uint8_t> buf(exact);
  size_t length = 0;
  uint16_t command = 0;
  ASSERT_TRUE(tb.NetPackRecord(ten, *tb.Find(7), buf, length, command));
  EXPECT_EQ(command, 1036);
  EXPECT_EQ(length, exact);
  EXPECT_EQ(buf[8], '7');
  EXPECT_EQ(buf.back(), ',');
  std::vector<uint8_t> shortBuf(exact - 1);
  EXPECT_FALSE(tb.NetPackRecord(ten, *tb.Find(7), shortBuf, length, command));

  // Back from the scale: the trailing comma is not part of the image.
  CLogoTb other(32, nullptr, "ZentaQZLogo", f.ctx);
  // Only the header is cut off; the closing comma stays in and has to be removed by the unpacking.
  ASSERT_TRUE(other.NetUnpackRecord(ten, std::span(buf).subspan(8)));
  EXPECT_EQ(other.Find(7)->GetImage(), image);
  EXPECT_EQ(other.Find(7)->GetName(), "Logo 7");
  // Refused: no number, out of range, too long.
  std::vector<uint8_t> bad = {'x', ',', 'B', 'M'};
  EXPECT_FALSE(other.NetUnpackRecord(ten, bad));
  bad = {'1', '0', '0', ',', 'B', 'M'};
  EXPECT_FALSE(other.NetUnpackRecord(ten, bad));  // 99 is the last number here
  std::vector<uint8_t> huge(70000, 'B');
  // The number 8 is valid, so the length alone causes the refusal, and no partial record may
  // remain.
  huge[0] = '8', huge[1] = ',';
  EXPECT_FALSE(other.NetUnpackRecord(ten, huge));
  EXPECT_FALSE(other.Find(8));

  ASSERT_TRUE(tb.NetPackDelete(Scale(6), 12, buf, length, command));
  EXPECT_EQ(command, 8);
  // Four bytes follow the 8-byte header, the first being the number in BCD, whereas deleting a
  // label format on model 6 takes one.
  EXPECT_EQ(length, 12u);
  EXPECT_EQ(buf[8], 0x12);
  ASSERT_TRUE(tb.NetPackDelete(Scale(9), 12, buf, length, command));
  EXPECT_EQ(command, 20);
}

TEST(Logo, BackgroundBitmapReplacesTheLabelsRecord) {
  Fixture f(6);
  CLogoTb tb(45, nullptr, "BackgroundBmps", f.ctx);
  CDib first, second, big;
  ASSERT_TRUE(first.ReadData(Bmp(64, 64, 1)));
  ASSERT_TRUE(second.ReadData(Bmp(32, 32, 1)));
  ASSERT_TRUE(big.ReadData(Bmp(200, 117, 24)));
  ASSERT_TRUE(tb.ReplaceBitmap(3, std::string(50, 'n'), first));
  // Storing under a number in use replaces that record, name and image together, and the count
  // stays 1.
  ASSERT_TRUE(tb.ReplaceBitmap(3, "Bakery", second));
  EXPECT_EQ(tb.GetRecordCount(), 1u);
  EXPECT_EQ(tb.Find(3)->GetName(), "Bakery");
  EXPECT_EQ(tb.Find(3)->GetDimensions(), (std::pair<int32_t, int32_t>{32, 32}));
  // The refusal must leave the earlier background in place, so an oversized image may not cost the
  // label the one it had.
  EXPECT_FALSE(tb.ReplaceBitmap(3, "Too big", big));
  EXPECT_EQ(tb.Find(3)->GetName(), "Bakery");
}

TEST(Logo, KeyRangeByModelAndDefinition) {
  struct Case {
    uint16_t model, scaleType;
    uint32_t max;
  } cases[] = {{9, 100, 999}, {6, 100, 50}, {10, 101, 999}, {10, 100, 99}, {15, 109, 99}};
  for (const auto& c : cases) {
    Fixture f(c.model);
    // Without this property the highest number falls back to one chosen by model and scale type:
    // model 10 gives 999 with type 101 but 99 with type 100.
    f.ctx.Def().m_Props.RemoveKey(13);  // no Image ID property
    f.ctx.Gen().m_ScaleType = c.scaleType;
    CLogoTb tb(32, nullptr, "t", f.ctx);
    EXPECT_EQ(tb.GetMaxKey(), c.max) << c.model << "/" << c.scaleType;
  }
  Fixture f(6);
  // When the property exists its maximum decides, here 250 instead of the 50 that model 6 falls
  // back to.
  f.ctx.Def().FindProperty(13)->m_Max = 250;
  EXPECT_EQ(CLogoTb(32, nullptr, "t", f.ctx).GetMaxKey(), 250u);
}

}  // namespace
}  // namespace labelmodel
