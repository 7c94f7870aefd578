#include "labelmodel/Dib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "BmpFixture.h"
#include "recorddb/Lzw.h"

namespace labelmodel {
namespace {

using testing::BmpSpec;
using testing::BuildBmp;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Pixel indexes of a whole image, rows from the top.
std::vector<std::vector<int>> Pixels(const CDib& d) {
  auto [w, h] = d.GetDimensions();
  std::vector<std::vector<int>> out(static_cast<size_t>(h),
                                    std::vector<int>(static_cast<size_t>(w)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y)][size_t(x)] = d.GetPixelIndex(x, y);
  return out;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(DibTest, OneBitFillerByteForByte) {
  const std::vector<uint8_t> expected = {
      'B', 'M', 63, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,        // file header
      40,  0,   0,  0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 1, 0,  // size, width, height, planes, bits
      0,   0,   0,  0, 1, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  // BI_RGB, image size 1, resolution
      0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  // colours used/important, table
      0};
  CDib filler(1, false);
  ASSERT_EQ(filler.GetLength(), 63u);
  EXPECT_EQ(std::vector<uint8_t>(filler.Bytes().begin(), filler.Bytes().end()), expected);

  // The filler is also what a logo record or file may bring back.
  CDib back;
  EXPECT_TRUE(back.ReadData(filler.Bytes()));
  EXPECT_EQ(back.GetDimensions(), std::make_pair(1, 1));
}

TEST(DibTest, FillerOfOtherBitCounts) {
  struct Case {
    int bits;
    bool compressed;
    uint32_t length, bitCount, compression;
  } cases[] = {
      {4, true, 54 + 64 + 1, 4, CDib::kBiRle4},
      {8, true, 54 + 1024 + 1, 8, CDib::kBiRle8},
      {8, false, 54 + 1024 + 1, 8, CDib::kBiRgb},
      {24, true, 55, 24, CDib::kBiRgb},
      {3, true, 63, 1, CDib::kBiRgb},
  };
  for (const auto& c : cases) {
    CDib d(c.bits, c.compressed);
    EXPECT_EQ(d.GetLength(), c.length) << c.bits;
    EXPECT_EQ(d.GetBitCount(), c.bitCount) << c.bits;
    EXPECT_EQ(d.IsCompressed(), c.compression != CDib::kBiRgb) << c.bits;
    EXPECT_EQ(d.Bytes()[30], c.compression) << c.bits;
  }
}

TEST(DibTest, OneBitWhiteOnBlackIsNormalised) {
  BmpSpec s{
      9, 2, 1, false, {kWhite, kBlack}, {{0, 1, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 0, 0, 0}}};
  CDib d;
  ASSERT_TRUE(d.ReadData(BuildBmp(s)));
  auto [c0, c1] = d.GetMonoColors();
  EXPECT_EQ(c0, (RgbQuad{0, 0, 0, 0}));
  EXPECT_EQ(c1, (RgbQuad{255, 255, 255, 0}));
  // Same picture: the black dots (index 1 before) are now index 0.
  EXPECT_EQ(Pixels(d), (std::vector<std::vector<int>>{{1, 0, 1, 1, 1, 1, 1, 1, 0},
                                                      {0, 0, 1, 1, 1, 1, 1, 1, 1}}));
  EXPECT_EQ(d.ToArgb32()[1], 0xFF000000u);

  // Already black on white: kept as it is.
  BmpSpec t{8, 1, 1, false, {kBlack, kWhite}, {{1, 0, 0, 0, 0, 0, 0, 1}}};
  const auto bytes = BuildBmp(t);
  CDib e;
  ASSERT_TRUE(e.ReadData(bytes));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), e.Bytes().begin(), e.Bytes().end()));
}

TEST(DibTest, RotatesOneBitTenByThree) {
  // Source 10 x 3, rows from the top.
  BmpSpec s{10,
            3,
            1,
            false,
            {kBlack, kWhite},
            {{1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
             {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}}};
  CDib src, rot;
  ASSERT_TRUE(src.ReadData(BuildBmp(s)));
  ASSERT_TRUE(rot.Rotate90(src));
  EXPECT_EQ(rot.GetDimensions(), std::make_pair(3, 10));
  // Counter-clockwise: the source's right column becomes the top row.
  std::vector<std::vector<int>> expected(10, std::vector<int>(3, 0));
  expected[0] = {1, 0, 1};  // source column 9, top to bottom
  expected[1] = {0, 0, 1};  // column 8
  expected[8] = {0, 1, 0};  // column 1
  expected[9] = {1, 0, 0};  // column 0
  EXPECT_EQ(Pixels(rot), expected);
  // Rows padded to 4 bytes; headers and colour table taken from the source.
  EXPECT_EQ(rot.GetLength(), 62u + 10 * 4);
  const auto b = rot.Bytes();
  EXPECT_EQ(b[2] | b[3] << 8, 102);
  EXPECT_EQ(b[34], 40);            // image size
  EXPECT_EQ(b[62 + 9 * 4], 0xA0);  // top row (stored last): 1 0 1
  EXPECT_EQ(src.GetMonoColors(), rot.GetMonoColors());
}

TEST(DibTest, RotatesFourAndEightBits) {
  std::vector<uint32_t> pal16(16, 0), pal256(256, 0);
  BmpSpec s4{3, 2, 4, false, pal16, {{1, 2, 3}, {4, 5, 6}}};
  BmpSpec s8{3, 2, 8, false, pal256, {{1, 2, 3}, {4, 5, 6}}};
  const std::vector<std::vector<int>> expected = {{3, 6}, {2, 5}, {1, 4}};
  for (const auto* s : {&s4, &s8}) {
    CDib src, rot;
    ASSERT_TRUE(src.ReadData(BuildBmp(*s)));
    ASSERT_TRUE(rot.Rotate90(src)) << s->bitCount;
    EXPECT_EQ(Pixels(rot), expected) << s->bitCount;
    const size_t bits = 54 + 4 * s->palette.size();
    EXPECT_EQ(rot.GetLength(), bits + 3 * 4) << s->bitCount;
    // The bottom row is the source's left column from the top, padded.
    if (s->bitCount == 8)
      EXPECT_EQ(std::vector<uint8_t>(rot.Bytes().begin() + long(bits),
                                     rot.Bytes().begin() + long(bits) + 4),
                (std::vector<uint8_t>{1, 4, 0, 0}));
    else
      EXPECT_EQ(std::vector<uint8_t>(rot.Bytes().begin() + long(bits),
                                     rot.Bytes().begin() + long(bits) + 4),
                (std::vector<uint8_t>{0x14, 0, 0, 0}));
  }
}

TEST(DibTest, TopDownSourceRotatesAsDrawn) {
  BmpSpec s{2, 2, 8, true, std::vector<uint32_t>(256, 0), {{1, 2}, {3, 4}}};
  CDib src, rot;
  ASSERT_TRUE(src.ReadData(BuildBmp(s)));
  EXPECT_EQ(Pixels(src), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
  ASSERT_TRUE(rot.Rotate90(src));
  EXPECT_EQ(Pixels(rot), (std::vector<std::vector<int>>{{2, 4}, {1, 3}}));
  EXPECT_GT(rot.Bytes()[22], 0);  // the result is bottom-up
}

TEST(DibTest, RotateRefusesWhatItCannotTurn) {
  BmpSpec s{2, 1, 24, false, {}, {{0x123456, 0xABCDEF}}};
  CDib src, target(1, false);
  ASSERT_TRUE(src.ReadData(BuildBmp(s)));
  EXPECT_EQ(src.ToArgb32(), (std::vector<uint32_t>{0xFF123456, 0xFFABCDEF}));
  EXPECT_FALSE(target.Rotate90(src));
  EXPECT_EQ(target, CDib(1, false));
  EXPECT_FALSE(target.Rotate90(CDib(8, true)));  // run-length compressed
  EXPECT_TRUE(target.Rotate90(CDib()));
  EXPECT_TRUE(target.IsEmpty());
}

TEST(DibTest, MalformedFilesAreRefused) {
  BmpSpec s{8, 2, 1, false, {kBlack, kWhite}, {{1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0, 1}}};
  const auto good = BuildBmp(s);  // 62 + 2 rows x 4 bytes
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    size_t size;  // 0: unchanged
  } cases[] = {
      {"signature", 0, 'X', 0},
      {"pixel offset past the end", 10, 5000, 0},
      {"pixel offset inside the colour table", 10, 58, 0},
      {"header size too small", 14, 12, 0},
      {"header size past the end", 14, 0x7FFFFFF0, 0},
      {"width 0", 18, 0, 0},
      {"negative width", 18, 0xFFFFFFF8, 0},
      {"height 0", 22, 0, 0},
      {"height of INT_MIN", 22, 0x80000000, 0},
      {"rows beyond the length", 22, 3, 0},
      {"huge width", 18, 0x7FFFFFFF, 0},
      {"bit count 16", 28, 16, 0},
      {"bit count 32", 28, 32, 0},
      {"bit count 0", 28, 0, 0},
      {"bitfields compression", 30, 3, 0},
      {"RLE8 on one bit", 30, CDib::kBiRle8, 0},
      {"more colours than the bit count has", 46, 3, 0},
      {"truncated rows", 0, 0, 66},
      {"truncated header", 0, 0, 40},
      {"signature only", 0, 0, 2},
      {"nothing", 0, 0, 0xFFFF},
  };
  for (const auto& c : cases) {
    auto bad = good;
    if (c.size == 0xFFFF)
      bad.clear();
    else if (c.size)
      bad.resize(c.size);
    else if (c.what == std::string("signature"))
      bad[0] = 'X';
    else
      PutU32(bad, c.at, c.value);
    CDib d(1, false);
    std::string msg;
    EXPECT_FALSE(d.ReadData(bad, &msg)) << c.what;
    EXPECT_EQ(msg, CDib::kInvalidBitmap) << c.what;
    EXPECT_TRUE(d.IsEmpty()) << c.what;
    EXPECT_EQ(d.GetDimensions(), std::make_pair(0, 0)) << c.what;
    d.Invert();
    EXPECT_TRUE(d.ToArgb32().empty());
  }
  // A top-down run-length image cannot exist.
  CDib rle(8, true);
  std::vector<uint8_t> bytes(rle.Bytes().begin(), rle.Bytes().end());
  PutU32(bytes, 22, 0xFFFFFFFF);
  EXPECT_FALSE(CDib().ReadData(bytes));
}

TEST(DibTest, ScaleImageFromRowsAndColumns) {
  CDib d;
  EXPECT_FALSE(d.CreateFromScaleImage(12, 2, true, std::vector<uint8_t>(64, 0)));
  EXPECT_FALSE(d.CreateFromScaleImage(0, 2, true, std::vector<uint8_t>(64, 0)));
  EXPECT_FALSE(d.CreateFromScaleImage(16, 3, false, std::vector<uint8_t>(5, 0)));  // needs 6
  EXPECT_TRUE(d.IsEmpty());

  // Two byte columns of three rows each, top row first.
  const std::vector<uint8_t> cols = {0x80, 0x40, 0x20, 0x01, 0x02, 0x04};
  ASSERT_TRUE(d.CreateFromScaleImage(16, 3, false, cols));
  EXPECT_EQ(d.GetLength(), 62u + 3 * 4);
  const auto b = d.Bytes();
  EXPECT_EQ(b[38], 0x0A);  // 6666 pixels per metre = 0x1A0A
  EXPECT_EQ(b[39], 0x1A);
  auto [c0, c1] = d.GetMonoColors();
  EXPECT_EQ(c0, (RgbQuad{255, 255, 255, 0}));
  EXPECT_EQ(c1, (RgbQuad{0, 0, 0, 0}));
  // Bottom row first: column j byte at j x height + (height - 1 - i).
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 62, b.end()),
            (std::vector<uint8_t>{0x20, 0x04, 0, 0, 0x40, 0x02, 0, 0, 0x80, 0x01, 0, 0}));
  EXPECT_EQ(d.GetPixelIndex(0, 0), 1);   // top-left dot
  EXPECT_EQ(d.GetPixelIndex(15, 0), 1);  // 0x01 of column 1, top row

  const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(d.CreateFromScaleImage(16, 2, true, rows));
  EXPECT_EQ(std::vector<uint8_t>(d.Bytes().begin() + 62, d.Bytes().end()), rows);
}

TEST(DibTest, InvertOneBitRows) {
  BmpSpec s{8, 1, 1, false, {kBlack, kWhite}, {{1, 0, 0, 0, 0, 0, 0, 0}}};
  CDib d;
  ASSERT_TRUE(d.ReadData(BuildBmp(s)));
  d.Invert();
  EXPECT_EQ(d.Bytes()[62], 0x7F);
  EXPECT_EQ(d.Bytes()[63], 0xFF);  // padding too, as the scale tools expect
  CDib eight(8, false);
  const CDib before = eight;
  eight.Invert();
  EXPECT_EQ(eight, before);
}

TEST(DibTest, LogoDataForms) {
  BmpSpec s{8, 1, 1, false, {kBlack, kWhite}, {{1, 0, 1, 0, 1, 0, 1, 0}}};
  const auto bmp = BuildBmp(s);
  CDib d;
  EXPECT_TRUE(d.SetLogoData(bmp));
  EXPECT_EQ(d.GetLength(), bmp.size());

  recorddb::CLzw lzw;
  std::vector<uint8_t> packed(recorddb::CLzw::MaxCompressedSize(bmp.size()));
  size_t n = 0;
  ASSERT_TRUE(lzw.Compress(bmp, packed, n));
  std::vector<uint8_t> lh = {'L', 'H', 0, 0, 0, 0};
  PutU32(lh, 2, static_cast<uint32_t>(bmp.size()));
  lh.insert(lh.end(), packed.begin(), packed.begin() + long(n));
  CDib e;
  ASSERT_TRUE(e.SetLogoData(lh));
  EXPECT_EQ(e, d);

  std::vector<uint8_t> shortLength = lh;
  PutU32(shortLength, 2, 20);  // the codes do not fit: refused
  EXPECT_FALSE(e.SetLogoData(shortLength));
  EXPECT_TRUE(e.IsEmpty());
  const std::vector<uint8_t> lz = {'L', 'Z', 1, 2, 3};
  d.SetLogoData(bmp);
  EXPECT_FALSE(d.SetLogoData(lz));
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_FALSE(d.SetLogoData(std::vector<uint8_t>{'L', 'H', 1}));
  EXPECT_FALSE(d.SetLogoData(std::vector<uint8_t>{'X', 'Y', 1, 2}));
}

// A logo whose stated length is longer than what its codes expand to: the
// bytes the codes do not reach are zeros, not what the expansion left there.
TEST(DibTest, LogoDataPastTheExpandedBytesIsZero) {
  BmpSpec s{8, 1, 1, false, {kBlack, kWhite}, {{1, 0, 1, 0, 1, 0, 1, 0}}};
  const auto bmp = BuildBmp(s);
  recorddb::CLzw lzw;
  std::vector<uint8_t> packed(recorddb::CLzw::MaxCompressedSize(bmp.size()));
  size_t n = 0;
  ASSERT_TRUE(lzw.Compress(bmp, packed, n));
  constexpr size_t kExtra = 24;
  std::vector<uint8_t> lh = {'L', 'H', 0, 0, 0, 0};
  PutU32(lh, 2, static_cast<uint32_t>(bmp.size() + kExtra));
  lh.insert(lh.end(), packed.begin(), packed.begin() + long(n));
  CDib d;
  ASSERT_TRUE(d.SetLogoData(lh));
  std::vector<uint8_t> expected = bmp;
  expected.resize(bmp.size() + kExtra, 0);
  EXPECT_EQ(std::vector<uint8_t>(d.Bytes().begin(), d.Bytes().end()), expected);
}

TEST(DibTest, ArchiveForm) {
  framework::Archive out;
  CDib empty;
  empty.Serialize(out);
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  CDib filler(1, false);
  filler.Serialize(out);
  out.WriteWord(0xBEEF);
  EXPECT_EQ(out.Bytes().size(), 4u + 4 + 63 + 2);

  framework::Archive in(out.Bytes(), nullptr);
  CDib a(1, false), b;
  a.Serialize(in);
  b.Serialize(in);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b, filler);
  EXPECT_EQ(in.ReadWord(), 0xBEEF);

  // Stored bytes that are no bitmap are skipped, the archive stays in step.
  framework::Archive junk;
  junk.WriteDWord(3);
  junk.WriteBytes(std::vector<uint8_t>{'B', 'M', 0});
  junk.WriteWord(7);
  framework::Archive in2(junk.Bytes(), nullptr);
  CDib c(1, false);
  c.Serialize(in2);
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(in2.ReadWord(), 7);

  // A length beyond the archive is refused before anything is allocated.
  framework::Archive lying;
  lying.WriteDWord(0xFFFFFFF0);
  lying.WriteWord(1);
  framework::Archive in3(lying.Bytes(), nullptr);
  EXPECT_THROW(c.Serialize(in3), framework::ArchiveError);
}

TEST(DibTest, FileRoundTripAndReadError) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("dibtest_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  BmpSpec s{8,
            2,
            8,
            false,
            std::vector<uint32_t>(256, 0x102030),
            {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
  CDib d, e(1, false);
  ASSERT_TRUE(d.ReadData(BuildBmp(s)));
  ASSERT_TRUE(d.Write(dir / "a.bmp"));
  ASSERT_TRUE(e.Read(dir / "a.bmp"));
  EXPECT_EQ(e, d);
  std::string msg;
  EXPECT_FALSE(e.Read(dir / "missing.bmp", &msg));
  EXPECT_EQ(msg, CDib::kReadError);
  EXPECT_TRUE(e.IsEmpty());
  std::filesystem::remove_all(dir);
}

TEST(DibTest, RunLengthPixels) {
  // 4 x 2 RLE8: bottom row a run of three 1s and one 2; top row a run of four
  // 3s; then the end of the bitmap.
  CDib base(8, true);
  std::vector<uint8_t> img(base.Bytes().begin(), base.Bytes().begin() + 1078);
  PutU32(img, 18, 4);
  PutU32(img, 22, 2);
  img[54 + 4 * 1] = 0xFF;      // colour 1 blue
  img[54 + 4 * 3 + 2] = 0xFF;  // colour 3 red
  const std::vector<uint8_t> rle = {3, 1, 1, 2, 0, 0, 4, 3, 0, 1};
  img.insert(img.end(), rle.begin(), rle.end());
  CDib d;
  ASSERT_TRUE(d.ReadData(img));
  EXPECT_TRUE(d.IsCompressed());
  EXPECT_EQ(d.GetPixelIndex(0, 0), -1);
  const auto px = d.ToArgb32();
  ASSERT_EQ(px.size(), 8u);
  EXPECT_EQ(px[0], 0xFFFF0000u);  // top row red
  EXPECT_EQ(px[4], 0xFF0000FFu);  // bottom row blue
  EXPECT_EQ(px[7], 0xFF000000u);  // colour 2 black
}

}  // namespace
}  // namespace labelmodel
