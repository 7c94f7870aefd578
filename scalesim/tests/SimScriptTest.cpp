// The sending scale's record files: the sample shop reads whole, and a
// damaged file is refused with its name, the line and what is wrong.
#include <gtest/gtest.h>

#include "scalesim/SimScript.h"

using namespace scalesim;

TEST(SimScript, TheSampleShopReadsWhole) {
  std::vector<SimKind> script;
  std::string error;
  ASSERT_TRUE(LoadSimScript(std::string(SCALE_SOURCE_DIR) + "/scalesim/samples/shop.txt", script, error)) << error;
  std::string letters;
  size_t plus = 0;
  for (const auto& k : script) {
    letters += char(k.letter);
    if (k.letter == 'I') plus = k.records.size();
  }
  EXPECT_EQ(letters, "SIMK");
  EXPECT_EQ(plus, 20u);
}

TEST(SimScript, DamagedLinesNameTheFileTheLineAndTheFault) {
  // A PLU of the default layout: 26 fixed bytes, a text length of 3, 3 bytes.
  const std::string plu = "I 00000100000249" + std::string(38, '0') + "0003414243";
  const std::string msg = "M 010000040D034142";
  std::vector<SimKind> good;
  std::string error;
  ASSERT_TRUE(ParseSimScript(plu + "\n# a note\n\n" + msg + "\n", "f.txt", good, error)) << error;
  ASSERT_EQ(good.size(), 2u);
  EXPECT_EQ(good[0].records[0].size(), 31u);

  struct Case {
    std::string text;
    std::string starts;  // the message's start
    std::string mentions;
  } cases[] = {
      {msg + "\n" + plu.substr(0, plu.size() - 1) + "\n", "f.txt:2: ", "odd number"},
      {plu.substr(0, 40) + "\n", "f.txt:1: ", "cut"},
      {plu + "00\n", "f.txt:1: ", "text length"},
      {"M 010000090D034142\n", "f.txt:1: ", "text length"},
      {"M 01\n", "f.txt:1: ", "4-byte header"},
      {"I\n", "f.txt:1: ", "no record bytes"},
      {msg + "\n" + msg + "\nIX 00\n", "f.txt:3: ", "letter"},
      {"M 0100000G0D034142\n", "f.txt:1: ", "'G' is not a hexadecimal digit"},
      {"\n# only a note\n", "f.txt: ", "no records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<SimKind> script = good;
    EXPECT_FALSE(ParseSimScript(c.text, "f.txt", script, error));
    EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(script.size(), 2u);  // nothing taken from a refused file
  }
  EXPECT_FALSE(LoadSimScript("/no/such/file.txt", good, error));
  EXPECT_EQ(error, "cannot read /no/such/file.txt");
}
