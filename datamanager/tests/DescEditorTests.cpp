// The label-text model and editor engine driven by scripted keys, checked
// against the stored bytes.
#include <gtest/gtest.h>

#include <string>

#include "datamanager/DescClipboard.h"
#include "datamanager/DescEditor.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

using namespace datamanager;

namespace {

DescEnv Env(uint16_t charSet = 0) {
  DescEnv e;
  e.charSet = charSet;
  e.fonts = BuildDescFonts(charSet, 0, false);
  e.cp = charSet == 1   ? framework::CodePage(framework::CodePage::Gb)
         : charSet == 2 ? framework::CodePage(framework::CodePage::Big5)
         : charSet == 3 ? framework::CodePage(framework::CodePage::Thai)
                        : framework::CodePage();
  e.printWidth60 = charSet == 3 ? 430 : 422;
  return e;
}

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

struct Host : IDescEditorHost {
  std::vector<uint32_t> messages;
  std::string state;
  int width = 0;
  int layouts = 0;
  void ShowMessage(uint32_t id) override { messages.push_back(id); }
  void ShowInsertState(std::string_view s) override { state = std::string(s); }
  void ShowLabelWidth(int w) override { width = w; }
  void LayoutChanged() override { ++layouts; }
};

struct FakeClip : IDescClipboard {
  DescClipBlocks put;
  Offer offer;
  bool Put(const DescClipBlocks& b) override {
    put = b;
    offer.kind = Kind::Private;
    offer.bytes = b.privateBlock;
    return true;
  }
  Offer Take() override { return offer; }
};

// An editor on font index 0 ("14x07", code 3, 9 dots, not capitals only).
struct Fixture {
  Host host;
  DescInsertState ins;
  FakeClip clip;
  DescEditor ed;
  explicit Fixture(uint16_t charSet = 0, std::string text = B({0x0D, 3, 0}))
      : ed(Env(charSet), &host, &ins) {
    ed.SetClipboard(&clip);
    ed.SetRect({0, 0, 500, 300});
    ed.SetText(text, 60);
  }
  std::string Saved() { return ed.SavedText(1001); }
};

}  // namespace

TEST(DescText, LoadDropsControlBytesAndEndsWithAnEmptyLine) {
  Fixture f(0, B({0x0D, 3, 'A', 'B', 1, 'C', 0x0D, 8, 'D', 0}));
  ASSERT_EQ(f.ed.LineCount(), 3u);
  EXPECT_EQ(f.ed.Line(0).Text(), "ABC");
  EXPECT_EQ(f.ed.Line(0).fontIndex, 0);
  EXPECT_EQ(f.ed.Line(1).Text(), "D");
  EXPECT_EQ(f.ed.Line(1).fontIndex, 1);
  EXPECT_TRUE(f.ed.Line(2).IsEmpty());
  EXPECT_EQ(f.ed.Line(2).fontIndex, 1);
  EXPECT_EQ(f.Saved(), B({0x0D, 3, 'A', 'B', 'C', 0x0D, 8, 'D'}));
}

TEST(DescText, LoadEdgeCases) {
  // An unknown font code takes index 0; an empty line before text keeps
  // its two head bytes; trailing empty lines are not stored.
  Fixture f(0, B({0x0D, 0x77, 'X', 0x0D, 8, 0x0D, 3, 'Y', 0x0D, 3, 0x0D, 3, 0}));
  EXPECT_EQ(f.ed.Line(0).fontIndex, 0);
  EXPECT_EQ(f.Saved(), B({0x0D, 3, 'X', 0x0D, 8, 0x0D, 3, 'Y'}));
  EXPECT_EQ(f.ed.LineCount(), 4u);  // three lines and the empty one

  // A text that does not start with 0x0D fails and still leaves a line.
  DescEditor ed(Env());
  EXPECT_FALSE(ed.SetText("AB", 60));
  ASSERT_EQ(ed.LineCount(), 1u);
  EXPECT_EQ(ed.Line(0).fontIndex, Env().DefaultFontIndex());
  ed.OnChar('Q');
  EXPECT_EQ(ed.SavedText(1001), B({0x0D, 13, 'Q'}));

  DescEditor empty(Env());
  EXPECT_TRUE(empty.SetText(B({0x0D}), 60));
  EXPECT_EQ(empty.LineCount(), 1u);
}

TEST(DescText, WriteStoredCutsAtTheWidthAndTheCapacity) {
  DescEnv env = Env();
  CDescLine l(0);
  for (int i = 0; i < 3; ++i) l.runs.push_back({std::string(20, 'a')});
  std::vector<uint8_t> buf(100);
  size_t n = l.WriteStored(env, 60, buf);
  EXPECT_EQ(n, 2u + 46u);  // 46 x 9 = 414 <= 422
  EXPECT_EQ(buf[n], 0);
  // Capitals-only font (index 1) stores capitals; Thai stores as typed.
  CDescLine caps(1);
  caps.runs.push_back({"abc"});
  EXPECT_EQ(caps.WriteStored(env, 60, buf), 5u);
  EXPECT_EQ(std::string(buf.begin() + 2, buf.begin() + 5), "ABC");
  // An italic font narrows the width by 4 dots.
  CDescLine it(7);
  EXPECT_EQ(it.AvailableWidth(env, 60), 418);
  // Fewer than 3 bytes: nothing.
  EXPECT_EQ(l.WriteStored(env, 60, std::span<uint8_t>(buf.data(), 2)), 0u);
  // A double-byte character is never cut by the capacity.
  DescEnv gb = Env(1);
  CDescLine d(0);
  d.runs.push_back({B({0xB0, 0xA1, 0xB0, 0xA2})});
  std::vector<uint8_t> small(5);
  EXPECT_EQ(d.WriteStored(gb, 60, small), 2u + 2u);
}

TEST(DescText, FindBreak) {
  DescEnv env = Env();
  // W for a 20 mm label: 422 * 20 / 60 = 140 dots = 15 characters of 9 dots.
  struct Case {
    std::string text;
    size_t expected;
  } cases[] = {
      {"AAAA BBBB", 0},
      {"AAAAAAAAAA BBBBBBBBB", 11},
      {"AAAAAAAAAAAAAAAAAAAA", 15},
      {" AAAAAAAAAAAAAAAAAAA", 15},
  };
  for (const auto& c : cases) {
    CDescLine l(0);
    l.runs.push_back({c.text});
    EXPECT_EQ(l.FindBreak(env, 20), c.expected) << c.text;
  }
}

TEST(DescText, DeleteRangeRemovesWholeDoubleByteCharacters) {
  DescEnv gb = Env(1);
  CDescLine l(0);
  l.runs.push_back({B({'a', 0xB0, 0xA1, 'b'})});
  EXPECT_EQ(l.DeleteRange(gb, 2, 3), 2u);  // starts in the trail byte
  EXPECT_EQ(l.Text(), "ab");
}

TEST(DescEditor, TypingWrapsTheLastWordAndCarriesTheCaret) {
  Fixture f;
  f.ed.SetLabelWidthText("20");  // 15 characters
  f.ed.TypeBytes("AAAA BBBB CCCCD");  // 15 characters fit
  EXPECT_TRUE(f.ed.Line(1).IsEmpty());
  f.ed.TypeBytes("D");  // the 16th does not
  ASSERT_EQ(f.ed.LineCount(), 2u);
  EXPECT_EQ(f.ed.Line(0).Text(), "AAAA BBBB ");
  EXPECT_EQ(f.ed.Line(1).Text(), "CCCCDD");
  EXPECT_EQ(f.ed.CaretLine(), 1u);
  EXPECT_EQ(f.ed.CaretOffset(), 6u);
  f.ed.TypeBytes(" EE");
  EXPECT_EQ(f.Saved(), B({0x0D, 3}) + "AAAA BBBB " + B({0x0D, 3}) + "CCCCDD EE");
}

TEST(DescEditor, WordsCascadeThroughFullLines) {
  Fixture f(0, B({0x0D, 3}) + "AAAAAA BBBBBBBB" + B({0x0D, 3}) + "CCCCCC DDDDDDDD" + B({0}));
  f.ed.SetLabelWidthText("20");
  f.ed.SetCaret(0, 0);
  f.ed.TypeBytes("X");
  EXPECT_EQ(f.ed.Line(0).Text(), "XAAAAAA ");
  EXPECT_EQ(f.ed.Line(1).Text(), "BBBBBBBBCCCCCC ");
  EXPECT_EQ(f.ed.Line(2).Text(), "DDDDDDDD");
  EXPECT_EQ(f.ed.LineCount(), 3u);  // the empty last line took the overflow
  EXPECT_EQ(f.ed.CaretLine(), 0u);
  EXPECT_EQ(f.ed.CaretOffset(), 1u);
}

TEST(DescEditor, OverwriteMode) {
  Fixture f(0, B({0x0D, 3}) + "ABCDEFGHIJKLMNO" + B({0x0D, 3}) + "Z" + B({0}));
  f.ed.SetLabelWidthText("20");
  f.ed.OnKeyDown(kKeyInsert);
  EXPECT_EQ(f.host.state, "OVR");
  f.ed.SetCaret(0, 1);
  f.ed.TypeBytes("xy");
  EXPECT_EQ(f.ed.Line(0).Text(), "AxyDEFGHIJKLMNO");
  // At the end of a full middle line the character is refused.
  f.ed.SetCaret(0, 15);
  f.ed.TypeBytes("Q");
  EXPECT_EQ(f.ed.Line(0).Text(), "AxyDEFGHIJKLMNO");
  // Enter on a middle line only moves to the next line's start.
  f.ed.SetCaret(0, 3);
  f.ed.OnKeyDown(kKeyEnter);
  EXPECT_EQ(f.ed.CaretLine(), 1u);
  EXPECT_EQ(f.ed.CaretOffset(), 0u);
  EXPECT_EQ(f.ed.Line(0).Text(), "AxyDEFGHIJKLMNO");
  f.ed.OnKeyDown(kKeyInsert);
  EXPECT_EQ(f.host.state, "INS");
}

TEST(DescEditor, BackspaceDeleteEnterAndSelection) {
  Fixture f(0, B({0x0D, 3}) + "HELLO" + B({0x0D, 8}) + "WORLD" + B({0}));
  f.ed.SetCaret(1, 0);
  f.ed.OnKeyDown(kKeyBack);  // lines are not joined
  EXPECT_EQ(f.ed.Line(1).Text(), "WORLD");
  f.ed.SetCaret(0, 5);
  f.ed.OnKeyDown(kKeyDelete);  // joins the next line
  EXPECT_EQ(f.ed.Line(0).Text(), "HELLOWORLD");
  EXPECT_EQ(f.ed.LineCount(), 2u);
  f.ed.OnKeyDown(kKeyEnd);
  f.ed.OnKeyDown(kKeyBack, 3);
  EXPECT_EQ(f.ed.Line(0).Text(), "HELLOWO");
  f.ed.OnKeyDown(kKeyLeft);
  f.ed.OnKeyDown(kKeyLeft);
  f.ed.OnKeyDown(kKeyEnter);  // insert mode splits the line
  EXPECT_EQ(f.ed.Line(0).Text(), "HELLO");
  EXPECT_EQ(f.ed.Line(1).Text(), "WO");
  EXPECT_EQ(f.ed.Line(1).fontIndex, 0);
  // Shift+Right selects; typing replaces the selection.
  f.ed.OnKeyDown(kKeyRight, 1, true);
  EXPECT_TRUE(f.ed.Selection().Active());
  f.ed.TypeBytes("M");
  EXPECT_EQ(f.ed.Line(1).Text(), "MO");
  // A selection over two lines deleted joins what is left.
  f.ed.SelectRange(0, 2, 1, 1);
  f.ed.OnKeyDown(kKeyDelete);
  EXPECT_EQ(f.ed.Line(0).Text(), "HEO");
  EXPECT_EQ(f.ed.CaretOffset(), 2u);
  EXPECT_TRUE(f.ed.IsModified());
}

TEST(DescEditor, MovementKeys) {
  Fixture f(0, B({0x0D, 3}) + "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + B({0x0D, 3}) + "xy" + B({0}));
  f.ed.SetLabelWidthRaw(20);  // loaded text longer than the width
  f.ed.SetCaret(0, 0);
  f.ed.OnKeyDown(kKeyUp);
  EXPECT_EQ(f.ed.CaretLine(), 0u);
  f.ed.OnKeyDown(kKeyEnd);  // stops at the capacity
  EXPECT_EQ(f.ed.CaretOffset(), 15u);
  f.ed.OnKeyDown(kKeyRight);
  EXPECT_EQ(f.ed.CaretOffset(), 15u);
  f.ed.OnKeyDown(kKeyDown);
  EXPECT_EQ(f.ed.CaretLine(), 1u);
  EXPECT_EQ(f.ed.CaretOffset(), 2u);
  f.ed.OnKeyDown(kKeyPageDown);
  f.ed.OnKeyDown(kKeyPageDown);
  EXPECT_EQ(f.ed.CaretLine(), 2u);
  f.ed.OnKeyDown(kKeyPageDown);
  EXPECT_EQ(f.ed.CaretLine(), 2u);
  f.ed.OnKeyDown(kKeyHome);
  f.ed.OnKeyDown(kKeyPageUp);
  EXPECT_LT(f.ed.CaretLine(), 2u);
}

TEST(DescEditor, FontAndLabelWidth) {
  Fixture f(0, B({0x0D, 3}) + "AB" + B({0x0D, 3}) + "CD" + B({0}));
  size_t n = f.ed.Env().fonts.size();
  f.ed.SetFontIndex(int(n - 1));
  f.ed.OnCtrlChar(6);  // wraps to index 0
  EXPECT_EQ(f.ed.CaretFontIndex(), 0);
  f.ed.SelectRange(0, 1, 1, 1);
  f.ed.OnCtrlChar(6);  // a two-line selection: nothing
  EXPECT_EQ(f.ed.Line(0).fontIndex, 0);
  EXPECT_EQ(f.ed.Line(1).fontIndex, 0);

  for (const char* bad : {"19", "61", "x", ""}) {
    f.host.messages.clear();
    EXPECT_FALSE(f.ed.SetLabelWidthText(bad));
    EXPECT_EQ(f.host.messages, std::vector<uint32_t>{DescEditor::kMsgLabelWidthRange});
    EXPECT_EQ(f.host.width, 60);
  }
  EXPECT_TRUE(f.ed.SetLabelWidthText("20"));
  EXPECT_TRUE(f.ed.SetLabelWidthText("60"));
}

TEST(DescEditor, NarrowingTheWidthRewrapsInsteadOfCutting) {
  Fixture f(0, B({0x0D, 3}) + "AAAAAAAA BBBBBBBB CCCCCCCC" + B({0}));
  f.ed.SetLabelWidthText("20");
  EXPECT_EQ(f.Saved(), B({0x0D, 3}) + "AAAAAAAA " + B({0x0D, 3}) + "BBBBBBBB " + B({0x0D, 3}) +
                           "CCCCCCCC");
}

TEST(DescEditor, TextHeight) {
  DescEnv env = Env();
  env.lineSpacing = 0;
  DescEditor ed(env);
  // Two lines in the 20-dot font, then two empty ones.
  ed.SetText(B({0x0D, 8, 'A', 0x0D, 8, 'B', 0x0D, 8, 0x0D, 8, 0}), 60);
  EXPECT_EQ(ed.GetTextHeight(), 40);
  DescEditor none(env);
  none.SetText(B({0x0D, 8, 0}), 60);
  EXPECT_EQ(none.GetTextHeight(), 0);
}

TEST(DescInput, TypedBytesBecomeWhatTheScalePrints) {
  struct Case {
    uint16_t charSet;
    uint8_t in;
    std::string out;
  } cases[] = {
      {1, 0x41, B({0xA3, 0xC1})}, {1, 0x20, B({0xA1, 0xA1})}, {1, 0x7E, B({0xA3, 0xFE})},
      {2, 0x30, B({0xA2, 0xAF})}, {2, 0x41, B({0xA2, 0xCF})}, {2, 0x61, B({0xA2, 0xE9})},
      {2, 0x77, B({0xA3, 0x40})}, {2, 0x7A, B({0xA3, 0x43})}, {2, 0x2C, B({0xA1, 0x4D})},
      {2, 0x7F, B({0xA1, 0x5A})}, {15, 0xE1, B({0xC1})},      {15, 0xF9, B({0xD9})},
      {15, 0xFA, B({0xFA})},
  };
  for (const auto& c : cases) {
    DescEditor ed(Env(c.charSet));
    ed.SetText(B({0x0D, 3, 0}), 60);
    int repeat = 1;
    EXPECT_EQ(ed.TranslateTyped(c.in, repeat), c.out) << c.charSet << " " << int(c.in);
  }
  {
    DescEditor ed(Env(1));
    ed.SetText(B({0x0D, 5, 0}), 60);
    int repeat = 1;
    EXPECT_EQ(ed.TranslateTyped(0x7F, repeat), B({0x7F}));
  }
  // Capitals-only font (index 1): a, 0xE0 raised; 0xE2 stays.
  DescEditor caps(Env());
  caps.SetText(B({0x0D, 8, 0}), 60);
  int repeat = 1;
  EXPECT_EQ(caps.TranslateTyped(0x61, repeat), "A");
  EXPECT_EQ(caps.TranslateTyped(0xE0, repeat), B({0xC0}));
  EXPECT_EQ(caps.TranslateTyped(0xE2, repeat), B({0xE2}));
}

TEST(DescInput, DoubleByteTypingAndLoadingInGbAndBig5) {
  Fixture gb(1, B({0x0D, 5, 0}));
  gb.ed.OnChar(0xB0);  // lead byte waits
  EXPECT_TRUE(gb.ed.Line(0).IsEmpty());
  gb.ed.OnChar(0xA1, 5);  // its trail byte: one character, repeat forced to 1
  gb.ed.TypeBytes("a ");
  EXPECT_EQ(gb.Saved(), B({0x0D, 5, 0xB0, 0xA1, 0xA3, 0xE1, 0xA1, 0xA1}));
  gb.ed.OnKeyDown(kKeyBack);
  gb.ed.OnKeyDown(kKeyLeft);
  EXPECT_EQ(gb.ed.CaretOffset(), 2u);

  // A Big5 line's font code is kept even when it is a printable byte.
  Fixture b5(2, B({0x0D, 0x41, 'A', 0}));
  EXPECT_EQ(b5.Saved(), B({0x0D, 5, 0xA2, 0xCF}));  // code 0x41 is no font: index 0
  DescEnv env = Env(2);
  EXPECT_EQ(FullWidthText(B({0x0D, 0x36, '1'}), env), B({0x0D, 0x36, 0xA2, 0xB0}));
  std::string once = FullWidthText(B({0x0D, 0x06}) + "Ab 1", env);
  EXPECT_EQ(FullWidthText(once, env), once);
}

// A lead byte never takes a byte below 0x40 as its trail: before a line's
// 0x0D it stands alone, so the lines stay apart and the next line keeps its
// font code; typed, a lone lead byte before a digit is dropped.
TEST(DescInput, LeadByteBeforeALineMarkKeepsTheLinesApart) {
  for (uint16_t charSet : {uint16_t(1), uint16_t(2)}) {
    const DescEnv env = Env(charSet);
    const int a = env.fonts.at(0).code, b = env.fonts.at(1).code;
    const std::string fullA = FullWidthOf('A', env);
    Fixture f(charSet, B({0x0D, a, 0xB0, 0x0D, b, 'A', 0}));
    ASSERT_EQ(f.ed.LineCount(), 3u) << charSet;
    EXPECT_EQ(f.ed.Line(0).Text(), B({0xB0})) << charSet;
    EXPECT_EQ(f.ed.Line(1).fontIndex, 1) << charSet;
    EXPECT_EQ(f.ed.Line(1).Text(), fullA) << charSet;
    EXPECT_EQ(f.Saved(), B({0x0D, a, 0xB0, 0x0D, b}) + fullA) << charSet;

    Fixture typed(charSet, B({0x0D, a, 0}));
    typed.ed.OnChar(0xB0);
    typed.ed.OnChar('1');
    EXPECT_EQ(typed.Saved(), B({0x0D, a}) + FullWidthOf('1', env)) << charSet;
  }
}

TEST(DescClipboard, PrivateBlockByteForByte) {
  std::vector<DescClipLine> lines(2);
  lines[0].fontIndex = 2;
  lines[0].runs.push_back({"AB"});
  lines[1].fontIndex = 0;
  lines[1].runs.push_back({"C"});
  DescClipBlocks b = WriteDescClipboard(lines);
  std::vector<uint8_t> expect = {2,    0, 0, 0, 0, 0, 'A', 'B', 0, 0, 0, 0, 0xFF, 0, 2, 0,
                                 0,    0, 0, 0, 'C', 0, 0, 0, 0xFF, 0, 0, 0};
  EXPECT_EQ(b.privateBlock, expect);
  EXPECT_EQ(b.plainText, (std::vector<uint8_t>{'A', 'B', 0x0D, 0x0A, 'C', 0x0D, 0x0A, 0}));

  auto back = ReadDescPrivate(b.privateBlock, Env(), 2);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->lines.size(), 2u);
  EXPECT_EQ(back->lines[0].runs[0].text, "AB");
  EXPECT_EQ(back->lines[0].fontIndex, 2);
  EXPECT_EQ(back->textLength, 3u);
}

TEST(DescClipboard, MalformedBlocksAreRefused) {
  std::vector<DescClipLine> lines(1);
  lines[0].fontIndex = 1;
  lines[0].runs.push_back({"ABC", 1, 0, 0, 1});
  std::vector<uint8_t> good = WriteDescClipboard(lines).privateBlock;
  DescEnv env = Env();
  auto r = ReadDescPrivate(good, env, 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines[0].runs[0].bold, 1);
  EXPECT_EQ(r->lines[0].runs[0].underline, 1);

  std::vector<uint8_t> tooMany = good;
  tooMany[0] = 0xFF;
  tooMany[1] = 0xFF;
  EXPECT_FALSE(ReadDescPrivate(tooMany, env, 2));
  std::vector<uint8_t> noNul(good.begin(), good.begin() + 9);  // text without its NUL
  EXPECT_FALSE(ReadDescPrivate(noNul, env, 2));
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 4);
  EXPECT_FALSE(ReadDescPrivate(noEnd, env, 2));
  EXPECT_FALSE(ReadDescPrivate(std::vector<uint8_t>{1}, env, 2));
  // Control bytes in a run are no text: a CR would break the stored line.
  std::vector<DescClipLine> ctl(1);
  ctl[0].runs.push_back({std::string("A\rB\x01\tC")});
  auto clean = ReadDescPrivate(WriteDescClipboard(ctl).privateBlock, env, 2);
  ASSERT_TRUE(clean);
  EXPECT_EQ(clean->lines[0].runs[0].text, "ABC");
  EXPECT_EQ(clean->textLength, 3u);

  std::vector<uint8_t> badFont = good;
  badFont[badFont.size() - 2] = 0x40;
  auto f = ReadDescPrivate(badFont, env, 2);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->lines[0].fontIndex, 2);
}

TEST(DescClipboard, PlainTextPaste) {
  std::string t = "X\r\n\r\nY";
  auto p = ReadDescPlain(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.data()), t.size()),
                         Env(), 3, CDescRun{});
  ASSERT_EQ(p.lines.size(), 2u);
  EXPECT_EQ(p.lines[0].runs[0].text, "X");
  EXPECT_EQ(p.lines[1].runs[0].text, "Y");
  std::string big(5000, 'a');
  auto capped = ReadDescPlain(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(big.data()), big.size()), Env(), 3,
      CDescRun{});
  EXPECT_EQ(capped.textLength, 2044u);
}

TEST(DescEditor, CopyCutAndPasteThroughTheClipboard) {
  Fixture f(0, B({0x0D, 3}) + "HELLO" + B({0x0D, 8}) + "WORLD" + B({0}));
  f.ed.SelectRange(0, 3, 1, 2);
  f.ed.OnCtrlChar(3);
  EXPECT_EQ(f.clip.put.plainText, (std::vector<uint8_t>{'L', 'O', 13, 10, 'W', 'O', 13, 10, 0}));
  f.ed.OnCtrlChar(24);  // cut
  EXPECT_EQ(f.ed.Line(0).Text(), "HELRLD");
  f.ed.SetCaret(0, 6);
  f.ed.OnCtrlChar(22);
  EXPECT_EQ(f.Saved(), B({0x0D, 3}) + "HELRLDLO" + B({0x0D, 8}) + "WO");
  // Plain text goes in the caret line's font.
  f.clip.offer.kind = IDescClipboard::Kind::Text;
  std::string t = "ab\r\ncd";
  f.clip.offer.bytes.assign(t.begin(), t.end());
  f.ed.SetCaret(0, 0);
  f.ed.OnKeyDown(kKeyInsert, 1, true);
  EXPECT_EQ(f.ed.Line(0).Text(), "ab");
  EXPECT_EQ(f.ed.Line(1).Text(), "cdHELRLDLO");
  EXPECT_EQ(f.ed.Line(1).fontIndex, 0);
  // A clipboard with nothing usable changes nothing.
  f.clip.offer.kind = IDescClipboard::Kind::None;
  std::string before = f.Saved();
  f.ed.OnCtrlChar(22);
  EXPECT_EQ(f.Saved(), before);
}

TEST(DescEditor, MouseSelectsAndScrollKeepsToLines) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += B({0x0D, 3}) + "LINE" + std::to_string(i);
  text.push_back(0);
  Fixture f(0, text);
  f.ed.SetRect({0, 0, 400, 90});  // five lines of 18 dots
  EXPECT_EQ(f.ed.TotalHeight(), 31 * 18);
  EXPECT_EQ(f.ed.ScrollMax(), 31 * 18 - 90);
  int left = f.ed.Line(0).box.left;
  f.ed.MouseDown(left + 9 * 2 + 2, 20);  // line 1, offset 2
  EXPECT_EQ(f.ed.CaretLine(), 1u);
  EXPECT_EQ(f.ed.CaretOffset(), 2u);
  f.ed.MouseMove(left + 9 * 4 + 6, 40);
  f.ed.MouseUp(left + 9 * 4 + 6, 40);
  EXPECT_EQ(f.ed.Selection().endLine, 2);
  EXPECT_EQ(f.ed.Selection().endOffset, 5);
  f.ed.OnScroll(kSbLineDown);
  EXPECT_EQ(f.ed.ScrollPos(), 18);
  f.ed.OnScroll(kSbThumbTrack, 40);
  EXPECT_EQ(f.ed.ScrollPos(), 36);
  f.ed.OnScroll(kSbBottom);
  EXPECT_EQ(f.ed.ScrollPos(), f.ed.ScrollMax());
  f.ed.OnScroll(kSbTop);
  f.ed.SetCaret(29, 0);
  f.ed.OnKeyDown(kKeyDown);  // keeps the caret line visible
  EXPECT_GE(f.ed.ScrollPos(), 30 * 18 + 18 - 90);
}
