/*
 * Checks that a data manager setup file gives back what was put into it. The tests build a DmSetup
 * and a link, turn them into bytes with CDmSetupFile::Write or a file with Save, and read that
 * into a second pair with Load, which returns 0 or a message number. Two of them edit the written
 * bytes first, to get an older version and damaged files. The last one looks at values that come
 * back replaced after a round trip.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "datamanager/DmSetupFile.h"
#include "framework/Files.h"
#include "framework/testsupport/TempDir.h"

using namespace datamanager;
namespace fs = std::filesystem;

namespace {
using framework::test::TempDir;

// The description lengths of 132 and 250 and the print width of 400 are values that loading leaves
// alone. With a length or width of 0 the loaded copy would differ from the original, and the byte
// comparison after a round trip would fail.
DmSetup SampleSetup() {
  DmSetup s;
  s.settings.SetMaxPluNumber(4321);
  for (int i = 0; i < CScaleSettings::kLabelSizes; ++i) s.settings.SetSizeDescLength(i, 132);
  s.settings.SetSizeDescLength(0, 250);
  s.settings.SetU16(CScaleSettings::kPrintWidth60, 400);
  auto prop = std::make_unique<CLabProp>();
  prop->m_Name = "Unit Price";
  prop->m_FieldId = 1010;
  prop->m_Decimals = 2;
  s.pluFields.SetAt(1010, std::move(prop));
  auto prod = std::make_unique<CLabProp>();
  prod->m_Name = "Weight";
  s.productionFields.SetAt(3, std::move(prod));
  s.lastDatabasePath = "/data/SHOP.zdb";
  return s;
}

linkprotocol::CZentaRs232Link Link() {
  return linkprotocol::CZentaRs232Link(framework::Program::DataManager);
}
}  // namespace

TEST(DmSetupFile, RoundTripsEverySection) {
  TempDir dir;
  DmSetup s = SampleSetup();
  linkprotocol::CZentaRs232Link link(framework::Program::DataManager);
  link.m_strPort = "COM3";
  link.m_strBaudRate = "9600";
  fs::path file = dir.path / "ZentaSetup.def";
  ASSERT_EQ(CDmSetupFile::Save(file, s, link), 0u);

  DmSetup back;
  linkprotocol::CZentaRs232Link link2(framework::Program::DataManager);
  ASSERT_EQ(CDmSetupFile::Load(file, back, link2), 0u);
  EXPECT_EQ(back.settings.GetMaxPluNumber(), 4321u);
  EXPECT_EQ(back.settings.GetSizeDescLength(0), 250);
  EXPECT_EQ(back.lastDatabasePath, "/data/SHOP.zdb");
  ASSERT_NE(back.pluFields.Lookup(1010), nullptr);
  EXPECT_EQ(back.pluFields.Lookup(1010)->m_Name, "Unit Price");
  EXPECT_EQ(back.pluFields.Lookup(1010)->m_Decimals, 2);
  ASSERT_NE(back.productionFields.Lookup(3), nullptr);
  EXPECT_EQ(link2.m_strPort, "COM3");
  EXPECT_EQ(link2.m_strBaudRate, "9600");
  // Written again, the bytes are the same.
  EXPECT_EQ(CDmSetupFile::Write(back, link2), CDmSetupFile::Write(s, link));
}

TEST(DmSetupFile, Version110HasNoProductionMapAndIsRewrittenAs120) {
  TempDir dir;
  DmSetup s = SampleSetup();
  auto link = Link();
  auto bytes = CDmSetupFile::Write(s, link);
  // Version 110: the same file without the production map (an empty map is
  // two zero bytes right after the PLU map).
  DmSetup noProd = SampleSetup();
  noProd.productionFields.RemoveAll();
  auto withEmpty = CDmSetupFile::Write(noProd, link);
  // Repeats the start of the file in the same order (version word, settings body, PLU map), so
  // that its size is the offset where the production map begins.
  framework::Archive probe;
  probe.WriteWord(120);
  auto body = noProd.settings.Body();
  probe.WriteBytes(std::span<const uint8_t>(body.data(), body.size()));
  probe.WriteMap(noProd.pluFields);
  size_t mapEnd = probe.Bytes().size();
  std::vector<uint8_t> v110(withEmpty.begin(), withEmpty.begin() + static_cast<long>(mapEnd));
  // Skips the two zero bytes at mapEnd and appends the rest unchanged.
  v110.insert(v110.end(), withEmpty.begin() + static_cast<long>(mapEnd) + 2, withEmpty.end());
  // Low byte of the version word; 110 and 120 both fit in it, so the high byte stays 0.
  v110[0] = 110;
  fs::path file = dir.path / "old.set";
  ASSERT_FALSE(framework::WriteFileAtomic(file, v110));
  DmSetup back;
  auto link2 = Link();
  ASSERT_EQ(CDmSetupFile::Load(file, back, link2), 0u);
  EXPECT_TRUE(back.productionFields.empty());
  EXPECT_EQ(back.lastDatabasePath, "/data/SHOP.zdb");
  auto rewritten = CDmSetupFile::Write(back, link2);
  EXPECT_EQ(rewritten[0], 120);
  EXPECT_EQ(rewritten, withEmpty);
}

TEST(DmSetupFile, BadFilesKeepTheSettingsAsTheyWere) {
  TempDir dir;
  DmSetup good = SampleSetup();
  auto link = Link();
  auto bytes = CDmSetupFile::Write(good, link);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint32_t expect;
  };
  std::vector<uint8_t> wrongVersion = bytes;
  // One above the version that Write puts out.
  wrongVersion[0] = 121;
  // Data that ends too early gives 62001 and an unknown version 62000. The first case needs bytes
  // to hold at least 13800 bytes, or the end iterator would lie past the vector.
  const Case cases[] = {
      {"truncated in the maps", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 13800), 62001},
      {"truncated in the path", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), 62001},
      {"wrong version", wrongVersion, 62000},
      {"empty", {}, 62001},
  };
  for (const auto& c : cases) {
    fs::path file = dir.path / "bad.set";
    ASSERT_FALSE(framework::WriteFileAtomic(file, c.file));
    // Values unlike those in the file (77 against 4321, keep.zdb against SHOP.zdb), so a load that
    // fails half way but has already copied something would show.
    DmSetup current;
    current.settings.SetMaxPluNumber(77);
    current.lastDatabasePath = "keep.zdb";
    auto currentLink = Link();
    currentLink.m_strPort = "COM2";
    EXPECT_EQ(CDmSetupFile::Load(file, current, currentLink), c.expect) << c.what;
    EXPECT_EQ(current.settings.GetMaxPluNumber(), 77u) << c.what;
    EXPECT_EQ(current.lastDatabasePath, "keep.zdb") << c.what;
    EXPECT_EQ(currentLink.m_strPort, "COM2") << c.what;
  }
  DmSetup s;
  auto l = Link();
  EXPECT_EQ(CDmSetupFile::Load(dir.path / "missing.def", s, l), 62001u);
}

TEST(DmSetupFile, LoadRepairsDescriptionLengthsAndPrintWidth) {
  struct Case {
    uint16_t length, expectLength;
    uint16_t charSet, expectWidth;
  };
  // Lengths 0 and 10000 are replaced by 132, while 50 and 9999 stay. A width of 0 becomes 430 with
  // character set 3 and 422 with 0 or 1.
  const Case cases[] = {
      {0, 132, 0, 422}, {10000, 132, 3, 430}, {9999, 9999, 1, 422}, {50, 50, 0, 422}};
  TempDir dir;
  for (const auto& c : cases) {
    DmSetup s;
    s.settings.SetSizeDescLength(2, c.length);
    s.settings.SetCharSet(c.charSet);
    s.settings.SetU16(CScaleSettings::kPrintWidth60, 0);
    auto link = Link();
    fs::path file = dir.path / "s.set";
    ASSERT_EQ(CDmSetupFile::Save(file, s, link), 0u);
    DmSetup back;
    ASSERT_EQ(CDmSetupFile::Load(file, back, link), 0u);
    EXPECT_EQ(back.settings.GetSizeDescLength(2), c.expectLength);
    EXPECT_EQ(back.settings.GetPrintWidth60(), c.expectWidth);
  }
}
