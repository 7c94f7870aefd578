// Loading Image ID and Text Table ID values from small memory images made
// here: text files read to their end, EPROM and HEX loads that stop at the
// end of the file and of the logo area, and value numbers that never wrap.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

#include "labeleditor/EditTexts.h"
#include "labeleditor/UnitPropertyLoaders.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/LabProp.h"

namespace labeleditor {
namespace {

using Bytes = std::vector<uint8_t>;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("leedit-loaders-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    return Write(name, Bytes(text.begin(), text.end()));
  }
  std::filesystem::path dir_;
};

std::map<uint16_t, std::string> Values(const labelmodel::CLabProp& p) {
  std::map<uint16_t, std::string> out;
  p.m_Values.ForEach([&](uint16_t k, const labelmodel::CPropValue& v) { out[k] = v.m_Meaning; });
  return out;
}

std::string HexLine(uint16_t addr, uint8_t type, const Bytes& data) {
  char buf[16];
  std::string s = ":";
  unsigned sum = static_cast<unsigned>(data.size()) + (addr >> 8) + (addr & 0xFF) + type;
  std::snprintf(buf, sizeof buf, "%02X%04X%02X", static_cast<unsigned>(data.size()), addr, type);
  s += buf;
  for (uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    s += buf;
    sum += b;
  }
  std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return s + buf + "\r\n";
}

// A HEX file of bytes placed at address, in records of 16.
std::string HexFile(uint16_t address, const Bytes& bytes) {
  std::string s = HexLine(0, 0, Bytes(16, 0xFF));
  for (size_t i = 0; i < bytes.size(); i += 16) {
    Bytes rec(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(std::min(bytes.size(), i + 16)));
    s += HexLine(static_cast<uint16_t>(address + i), 0, rec);
  }
  return s + HexLine(0, 1, {});
}

// A one-bit logo 8 dots high and 8 or 16 wide (the width's BCD word is
// 0x0008 or 0x0016), with planes of 8 or 16 bytes.
Bytes Logo(int planes, uint8_t fill, int width = 8) {
  Bytes b = {0x00, 0x08, 0x00, static_cast<uint8_t>(width == 16 ? 0x16 : 0x08), 0x00,
             static_cast<uint8_t>(planes)};
  b.resize(16, 0);
  for (int i = 0; i < planes * width; ++i) b.push_back(fill);
  return b;
}

TEST_F(Files, TextFileLinesAreReadToTheEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::map<uint16_t, std::string> values;
  };
  const Case cases[] = {
      {"CR LF pairs count as one end, empty lines keep their number", "A\r\n\r\nB\r\n", {{0, "A"}, {2, "B"}}},
      {"a last line without its end is kept", "First\r\nGo", {{0, "First"}, {1, "Go"}}},
      {"a one-byte last line", "X\nY", {{0, "X"}, {1, "Y"}}},
      {"three ends in a row: the third starts a new line end", "A\r\n\nB", {{0, "A"}, {2, "B"}}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    labelmodel::CLabProp p;
    p.m_Values.SetAt(9, std::make_unique<labelmodel::CPropValue>("old", 9));
    p.m_Default = 9;
    const auto r = LoadTextsFromTextFile(Write("t.txt", c.text), p);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Values(p), c.values);
    EXPECT_EQ(p.m_Default, 0);
  }
  // A long text across the 2048-byte blocks.
  std::string big(3000, 'z');
  labelmodel::CLabProp p;
  LoadTextsFromTextFile(Write("big.txt", big + "\r\nend"), p);
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, big}, {1, "end"}}));
  EXPECT_EQ(LoadTextsFromTextFile(dir_ / "missing.txt", p).messageId, kMsgOpenFile);
}

TEST_F(Files, EpromTextsStopAtTheFirstEmptyEntryOrTheEndOfTheFile) {
  MemoryLayout m;
  m.textOffset = 4;
  const std::string body = std::string("junk") + "One" + '\0' + "T\x7Fo" + '\0' + '\0' + "Lost";
  labelmodel::CLabProp p;
  auto r = LoadTextsFromBin(Write("t.bin", body), m, p);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, "One"}, {1, "T o"}}));
  // An entry that runs to the end of the file is the last one; 127 bytes at
  // most in each.
  r = LoadTextsFromBin(Write("t2.bin", "junk" + std::string(130, 'a')), m, p);
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, std::string(127, 'a')}, {1, "aaa"}}));
  // A file that ends at the offset holds no texts.
  labelmodel::CLabProp keep;
  keep.m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("kept", 1));
  EXPECT_EQ(LoadTextsFromBin(Write("short.bin", "junk"), m, keep).messageId, kMsgNotEprom);
  EXPECT_EQ(Values(keep).size(), 1u);
}

TEST_F(Files, TextNumbersBeyond65535AreRefusedNotWrapped) {
  MemoryLayout m;
  std::string body;
  for (int i = 0; i < 65538; ++i) body += "e" + std::to_string(i) + '\n';
  labelmodel::CLabProp p;
  const auto r = LoadTextsFromBin(Write("many.bin", body), m, p);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.values, 65536u);
  EXPECT_EQ(p.m_Values.Lookup(0)->m_Meaning, "e0");
  EXPECT_EQ(p.m_Values.Lookup(65535)->m_Meaning, "e65535");
}

TEST_F(Files, HexTextsStartAtTheTextArea) {
  MemoryLayout m;
  m.textOffset = 0x100;
  const std::string t = std::string("Alpha") + '\0' + "Be\xE9ta" + '\0' + '\0';
  labelmodel::CLabProp p;
  auto r = LoadTextsFromHex(Write("t.hex", HexFile(0x100, Bytes(t.begin(), t.end()))), m, p);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, "Alpha"}, {1, "Be ta"}}));
  // Nothing at or after the offset.
  m.textOffset = 0x8000;
  labelmodel::CLabProp keep;
  keep.m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("kept", 1));
  r = LoadTextsFromHex(Write("t2.hex", HexFile(0x100, Bytes(t.begin(), t.end()))), m, keep);
  EXPECT_EQ(r.messageId, kMsgNoTextStart);
  EXPECT_EQ(Values(keep).size(), 1u);
  // Any file: HEX is recognised by its records.
  m.textOffset = 0x100;
  EXPECT_TRUE(LoadTexts(Write("t3.dat", HexFile(0x100, Bytes(t.begin(), t.end()))), 4, m, p).ok);
  EXPECT_EQ(p.m_Values.size(), 2u);
}

TEST_F(Files, EpromLogosOnePerPlaneUntilTheAreaEnds) {
  MemoryLayout m;
  m.logoOffset = 0x20;
  m.logoSize = 0x40;  // room for a 2-plane logo (32 bytes) and a 1-plane one (24)
  Bytes file(0x20, 0);
  const Bytes a = Logo(2, 0xAA), b = Logo(1, 0x0F), c = Logo(1, 0xF0);
  file.insert(file.end(), a.begin(), a.end());
  file.insert(file.end(), b.begin(), b.end());
  // The third logo would end past the logo area.
  file.insert(file.end(), c.begin(), c.end());
  file.resize(std::max<size_t>(file.size(), m.logoOffset + m.logoSize), 0);
  labelmodel::CLabProp p;
  const auto r = LoadLogosFromBin(Write("l.bin", file), m, p);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, "Logo 0"}, {1, "Logo 1"}, {2, "Logo 2"}}));
  auto* v = dynamic_cast<labelmodel::CBmpValue*>(p.m_Values.Lookup(1));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->m_Image.IsEmpty());
  EXPECT_FALSE(v->m_RotatedImage.IsEmpty());

  // One byte short of the logo area: not an EPROM image; nothing changes.
  Bytes shorter(file.begin(), file.begin() + (m.logoOffset + m.logoSize - 1));
  EXPECT_EQ(LoadLogosFromBin(Write("s.bin", shorter), m, p).messageId, kMsgNotEprom);
  EXPECT_EQ(p.m_Values.size(), 3u);
}

TEST_F(Files, HexLogosStopAtTheAreaEndAndReportMissingData) {
  MemoryLayout m;
  m.logoOffset = 0x40;
  m.logoSize = 0x40;
  // HEX records hold 16 bytes: logos 16 dots wide keep to whole records.
  Bytes data = Logo(1, 0x55, 16);
  const Bytes b = Logo(2, 0x11, 16);
  data.insert(data.end(), b.begin(), b.end());  // 32 + 48 bytes: the second passes 0x40
  labelmodel::CLabProp p;
  auto r = LoadLogos(Write("l.hex", HexFile(0x40, data)), 3, m, p);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Values(p), (std::map<uint16_t, std::string>{{0, "Logo 0"}}));
  m.logoSize = 0x80;
  r = LoadLogosFromHex(Write("l2.hex", HexFile(0x40, data)), m, p);
  EXPECT_EQ(p.m_Values.size(), 3u);
  // No data at the logo area.
  m.logoOffset = 0x4000;
  EXPECT_EQ(LoadLogosFromHex(Write("l3.hex", HexFile(0x40, data)), m, p).messageId, kMsgBitmapLoad);
  EXPECT_EQ(p.m_Values.size(), 3u);
}

}  // namespace
}  // namespace labeleditor
