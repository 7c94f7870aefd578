#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "datamanager/CsvFields.h"
#include "datamanager/TextLineFile.h"

using datamanager::CTextLineFile;
using datamanager::SplitCsvFields;

namespace {
std::filesystem::path WriteTemp(const std::string& content) {
  char tmpl[] = "/tmp/pricelistXXXXXX";
  int fd = mkstemp(tmpl);
  close(fd);
  std::ofstream(tmpl, std::ios::binary) << content;
  return tmpl;
}

std::vector<std::string> AllLines(const std::string& content, uint32_t* error = nullptr) {
  auto path = WriteTemp(content);
  CTextLineFile f;
  EXPECT_TRUE(f.Open(path));
  std::vector<std::string> lines;
  while (char* l = f.ReadLine()) lines.emplace_back(l);
  if (error) *error = f.GetError();
  std::filesystem::remove(path);
  return lines;
}

std::vector<std::string> Split(std::string line, bool* notComment = nullptr) {
  std::vector<char*> fields;
  bool ok = SplitCsvFields(line.data(), fields, true);
  if (notComment) *notComment = ok;
  return std::vector<std::string>(fields.begin(), fields.end());
}
}  // namespace

TEST(TextLineFile, LineEndsOfEverySystemGiveTheSameLines) {
  const std::vector<std::string> expect = {"1,2", "3,4", "5"};
  EXPECT_EQ(AllLines("1,2\r\n3,4\r\n5\r\n"), expect);
  EXPECT_EQ(AllLines("1,2\n3,4\n\n\n5"), expect);
  EXPECT_EQ(AllLines("1,2\r3,4\r\r5\r"), expect);
  EXPECT_TRUE(AllLines("").empty());
  EXPECT_TRUE(AllLines("\r\n\n\r").empty());
}

TEST(TextLineFile, LinesAcrossBufferRefillsStayWhole) {
  std::string content;
  std::vector<std::string> expect;
  for (int i = 0; i < 3000; ++i) {
    expect.push_back(std::to_string(i) + "," + std::string(static_cast<size_t>(i % 97), 'x'));
    content += expect.back() + (i % 2 ? "\r\n" : "\n");
  }
  EXPECT_EQ(AllLines(content), expect);
  std::string longest(4096, 'y');
  EXPECT_EQ(AllLines(std::string(20000, '\n') + longest), std::vector<std::string>{longest});
}

TEST(TextLineFile, TooLongLineStopsAfterTheGoodOnes) {
  std::string content;
  for (int i = 0; i < 10; ++i) content += "10" + std::to_string(i) + ",1.00\n";
  content += std::string(5000, '9') + "\n11,1\n";
  uint32_t error = 0;
  auto lines = AllLines(content, &error);
  EXPECT_EQ(lines.size(), 10u);
  EXPECT_EQ(error, 62067u);
}

// A line over 4096 bytes ends the reading wherever it lies against the
// buffer: in particular one that starts exactly 4096 bytes before the end of
// a full buffer is never handed out as a 4096-byte line and a second line
// (whose tail here would import as a price).
TEST(TextLineFile, TooLongLineIsRefusedWhereverItLies) {
  for (size_t start : {size_t{0}, size_t{4}, size_t{12284}, size_t{12288}, size_t{12292},
                       size_t{16380}, size_t{16384}, size_t{28668}, size_t{28672}}) {
    SCOPED_TRACE(start);
    std::string content;
    while (content.size() < start) content += "1,2\n";
    ASSERT_EQ(content.size(), start);
    content += std::string(4096, 'x') + "101,7\n" + "102,8\n";
    uint32_t error = 0;
    auto lines = AllLines(content, &error);
    EXPECT_EQ(error, 62067u);
    EXPECT_EQ(lines.size(), start / 4);
    for (const auto& l : lines) EXPECT_EQ(l, "1,2");
  }
  // Exactly 4096 bytes is a line, at the same places.
  for (size_t start : {size_t{12288}, size_t{12292}}) {
    std::string content;
    while (content.size() < start) content += "1,2\n";
    content += std::string(4096, 'x') + "\n102,8\n";
    uint32_t error = 0;
    auto lines = AllLines(content, &error);
    EXPECT_EQ(error, 0u);
    ASSERT_EQ(lines.size(), start / 4 + 2);
    EXPECT_EQ(lines[start / 4], std::string(4096, 'x'));
    EXPECT_EQ(lines.back(), "102,8");
  }
}

TEST(SplitCsvFields, QuotesSeparatorsAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"101,2.50", {"101", "2.50"}},
      {"101,\"2.5\"", {"101", "2.5"}},
      {"  \"101\" ,  \"2.5\"  ", {"101", "2.5"}},
      {"101\t2.5", {"101", "2.5"}},
      {"101,2.50,X", {"101", "2.50", "X"}},
      {"\"A,B\",3", {"A,B", "3"}},
      {"101,", {"101"}},
      {"101,,2", {"101", "", "2"}},
      {"\"unterminated,3", {"unterminated,3"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    bool notComment = false;
    EXPECT_EQ(Split(c.line, &notComment), c.fields) << c.line;
    EXPECT_TRUE(notComment);
  }
  for (const char* comment : {";x,1", "*1,2", "//1,2"}) {
    bool notComment = true;
    EXPECT_TRUE(Split(comment, &notComment).empty());
    EXPECT_FALSE(notComment) << comment;
  }
}

TEST(SplitCsvFields, KeepsDoubleByteCharactersWhole) {
  // 0x81 0x2C would split at the comma if bytes were walked one at a time;
  // in GB it is one character (trail bytes never are commas in real text,
  // but the walk must not depend on that).
  std::string line = "\xC4\xE3,2";
  std::vector<char*> fields;
  ASSERT_TRUE(
      SplitCsvFields(line.data(), fields, true, framework::CodePage(framework::CodePage::Gb)));
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_STREQ(fields[0], "\xC4\xE3");
  std::string lone = "\xC4";  // lead byte at the very end
  ASSERT_TRUE(
      SplitCsvFields(lone.data(), fields, true, framework::CodePage(framework::CodePage::Gb)));
  EXPECT_EQ(fields.size(), 1u);
}
