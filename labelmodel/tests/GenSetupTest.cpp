/*
 * Checks how CGenSetup and CGridSetup are read and written, and the rules CGenSetup applies when
 * an edit is confirmed. WriteOld builds the bytes of a setup as versions 100 to 109 laid it out,
 * and Load turns them back into a CGenSetup and checks that nothing is left unread. The tests then
 * compare members that were stored, defaulted for older versions, or derived again from the model
 * and scale type. WriteOld spells the layout out by hand instead of calling Serialize, so a change
 * to what Serialize reads shows up here as a failure.
 */
#include "labelmodel/GenSetup.h"

#include <gtest/gtest.h>

#include "labelmodel/GridSetup.h"

namespace labelmodel {
namespace {

// The members that a setup of some version carries after the fixed part.
struct OldSetup {
  // With 109 as the default, each version condition in WriteOld holds, so a test that leaves it
  // alone gets the longest layout.
  uint16_t version = 109;
  uint16_t model = 6;
  uint16_t scaleType = 100;
  uint16_t firstLabel = 1;
  uint16_t charSet = 0;
  uint32_t eprom2 = 0x80000;
  uint32_t labelArea = 0xB0000;
  uint32_t logoArea = 0xC0000;
};

// Writes a setup file body of s.version as that version wrote it.
std::vector<uint8_t> WriteOld(const OldSetup& s) {
  framework::Archive ar;
  // Up to and including the version word the layout is the same for each version and takes 70
  // bytes. A reader learns the version only at offset 68, after it has read the rest of this part.
  ar.WriteDWord(s.logoArea);
  ar.WriteDWord(0x3FFDF);
  ar.WriteDWord(0x1234);  // text area
  ar.WriteWord(8);        // labels
  ar.WriteWord(99);       // packet size, derived again on load
  ar.WriteWord(4);
  ar.WriteDWord(448);
  ar.WriteDWord(500);
  ar.WriteDWord(250);
  ar.WriteDWord(300);
  ar.WriteWord(77);  // fields, derived again on load
  ar.WriteWord(1);   // reverse feed
  ar.WriteWord(55);
  ar.WriteWord(18);
  ar.WriteWord(2);
  // Neither float equals the 0.1 that the tests expect for both dot sizes, so a loader that merely
  // kept the stored numbers would fail.
  ar.WriteFloat(0.5f);
  ar.WriteFloat(0.6f);
  ar.WriteWord(1);  // load marker
  ar.WriteDWord(s.labelArea);
  ar.WriteDWord(6144);
  ar.WriteDWord(s.eprom2);
  ar.WriteWord(s.model);
  ar.WriteWord(s.version);
  ar.WriteWord(s.firstLabel);
  ar.WriteWord(s.scaleType);
  const uint16_t v = s.version;
  if (v > 100) {
    ar.WriteWord(s.charSet);
    ar.WriteWord(1);  // label data #2
    ar.WriteWord(1);  // storage instructions
    ar.WriteWord(9);  // transient
  }
  if (v > 102) {
    ar.WriteWord(0);  // load database at start
    // This word sits between an older flag and the path, so a reader must skip it for 103 and 104
    // or it would take bytes of the string for it.
    if (v >= 105) ar.WriteWord(1);
    ar.WriteString("C:\\DATA\\LAST.ZDB");
  }
  if (v >= 106) ar.WriteString("kept");
  if (v >= 107) ar.WriteDWord(4096);
  if (v > 107) ar.WriteWord(12);
  if (v > 108) ar.WriteWord(1);
  // The font came with version 104 but stays last, so the members added from 106 to 109 go in
  // front of it.
  if (v >= 104) {
    // The 60 bytes follow the Windows LOGFONTA structure: the height starts at offset 0 and the
    // face name at offset 28, ended here by the zero after the letter.
    std::vector<uint8_t> font(60, 0);
    font[0] = 14;
    font[28] = 'A';
    ar.WriteBytes(font);
  }
  return ar.TakeBytes();
}

// Leftover bytes mean that the loader missed a member of that version, while too few make
// Serialize throw. No class registry is passed, as a setup body holds no tagged objects.
CGenSetup Load(const std::vector<uint8_t>& bytes) {
  framework::Archive in(bytes, nullptr);
  CGenSetup g;
  g.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u) << "every stored byte read";
  return g;
}

TEST(GenSetupTest, EveryVersionLoadsItsOwnMembers) {
  // Where a version did not store a member, the row holds its default: loadDb is 1 up to 102,
  // although WriteOld stores 0 from 103 on, and logoMemory stays 0xCC00 until 107 stores 4096.
  struct Expect {
    uint16_t version;
    uint16_t charSet, support, loadDb, twoColour;
    const char* reserved;
    uint32_t logoMemory;
    uint16_t safeLogo, head12;
    bool font;
  } cases[] = {
      {100, 0, 0, 1, 0, "", 0xCC00, 0, 0, false},    {101, 2, 1, 1, 0, "", 0xCC00, 0, 0, false},
      {102, 5, 1, 1, 0, "", 0xCC00, 0, 0, false},    {103, 5, 1, 0, 0, "", 0xCC00, 0, 0, false},
      {104, 5, 1, 0, 0, "", 0xCC00, 0, 0, true},     {105, 5, 1, 0, 1, "", 0xCC00, 0, 0, true},
      {106, 5, 1, 0, 1, "kept", 0xCC00, 0, 0, true}, {107, 5, 1, 0, 1, "kept", 4096, 0, 0, true},
      {108, 5, 1, 0, 1, "kept", 4096, 12, 0, true},  {109, 5, 1, 0, 1, "kept", 4096, 12, 1, true},
  };
  for (const auto& c : cases) {
    OldSetup s;
    s.version = c.version;
    s.model = 7;
    // Version 101 stored the GDI character set (136 is index 2); later ones the index.
    s.charSet = c.version <= 101 ? 136 : 5;
    const CGenSetup g = Load(WriteOld(s));
    SCOPED_TRACE(c.version);
    EXPECT_EQ(g.m_CharSetIndex, c.charSet);
    EXPECT_EQ(g.m_LabelData2, c.support);
    EXPECT_EQ(g.m_StorageInstr, c.support);
    EXPECT_EQ(g.m_LoadDbAtStart, c.loadDb);
    EXPECT_EQ(g.m_TwoColour, c.twoColour);
    EXPECT_EQ(g.m_ReservedText, c.reserved);
    EXPECT_EQ(g.m_LogoMemory, c.logoMemory);
    EXPECT_EQ(g.m_SafeHandlingLogo, c.safeLogo);
    EXPECT_EQ(g.m_Head12Dot, c.head12);
    EXPECT_EQ(g.m_DisplayFont.Height(), c.font ? 14 : 0);
    EXPECT_EQ(g.m_DisplayFont.FaceName(), c.font ? "A" : "");
    // WriteOld stores a path from 103 on and a 9 in the transient word from 101 on. Both must be
    // read to keep the position, but neither may reach the loaded setup.
    EXPECT_TRUE(g.m_LastDbPath.empty());
    EXPECT_EQ(g.m_Transient, 0);
    EXPECT_EQ(g.m_DotSizeX, 0.1f);
    EXPECT_EQ(g.m_DotSizeY, 0.1f);
    EXPECT_EQ(g.m_TextAreaOffset, 0x1234u);
    EXPECT_EQ(g.m_PreprintLength, 55);
  }
}

TEST(GenSetupTest, OldCharSetsAndMissingLogoMemory) {
  // The numbers 134, 136 and 222 become the indexes 1, 2 and 3, and one without an index, such as
  // 5, falls back to 0. From version 102 on the same 5 is already an index and stays 5.
  for (auto [stored, index] : {std::pair{134, 1}, {136, 2}, {222, 3}, {0, 0}, {5, 0}}) {
    OldSetup s;
    s.version = 101;
    s.charSet = static_cast<uint16_t>(stored);
    EXPECT_EQ(Load(WriteOld(s)).m_CharSetIndex, index) << stored;
  }
  for (auto [model, memory] : {std::pair{10, 102400u}, {15, 102400u}, {7, 52224u}, {9, 52224u}}) {
    OldSetup s;
    // Version 106 is the last one without a stored logo memory, so the loader has to choose it by
    // model.
    s.version = 106;
    s.model = static_cast<uint16_t>(model);
    EXPECT_EQ(Load(WriteOld(s)).m_LogoMemory, memory) << model;
  }
}

TEST(GenSetupTest, LoadFixesUpNumbersAndLimits) {
  // WriteOld stores 77 fields and packet size 99, and neither may survive. Model 10 shows that the
  // scale type counts too: 64 fields with 101 but 50 with 100, at packet size 32 both times.
  struct Case {
    uint16_t model, scaleType, fields, packet;
  } cases[] = {{9, 100, 62, 32},  {11, 101, 62, 32}, {13, 100, 62, 32}, {10, 101, 64, 32},
               {15, 101, 64, 32}, {10, 100, 50, 32}, {7, 101, 50, 20},  {6, 100, 50, 20}};
  for (const auto& c : cases) {
    OldSetup s;
    s.model = c.model;
    s.scaleType = c.scaleType;
    const CGenSetup g = Load(WriteOld(s));
    EXPECT_EQ(g.m_MaxFields, c.fields) << c.model << "/" << c.scaleType;
    EXPECT_EQ(g.m_FieldPacketSize, c.packet) << c.model << "/" << c.scaleType;
  }
  OldSetup s;
  s.firstLabel = 0xFFFF;
  s.scaleType = 0xFFFF;
  s.model = 2;
  s.eprom2 = 0xC0000;
  const CGenSetup g = Load(WriteOld(s));
  EXPECT_EQ(g.m_FirstLabelNo, 10);
  EXPECT_EQ(g.m_ScaleType, 100);
  EXPECT_EQ(g.m_ModelCode, 7);
  EXPECT_EQ(g.m_Eprom2Start, 0xB0000u);  // lowered to the label area

  // A fresh OldSetup drops the values set above. The start 0xF0000 lies above both areas, so it
  // ends at the lower one, 0xC0000, and not at the label area 0xD0000.
  s = OldSetup{};
  s.eprom2 = 0xF0000;
  s.labelArea = 0xD0000;
  EXPECT_EQ(Load(WriteOld(s)).m_Eprom2Start, 0xC0000u);  // then to the logo area
}

TEST(GenSetupTest, StoresVersion109AndReadsItBack) {
  CGenSetup g;
  g.m_ModelCode = 13;
  g.m_Head12Dot = 1;
  g.m_ScaleType = 104;
  g.m_CharSetIndex = 3;
  g.m_LastDbPath = "C:\\x.zdb";
  g.m_ReservedText = "r";
  g.m_LogoMemory = 777;
  g.m_SafeHandlingLogo = 5;
  g.m_Transient = 3;
  g.m_DisplayFont.SetFaceName("Arial");
  g.m_DisplayFont.SetHeight(-12);
  g.m_DisplayFont.SetWeight(700);
  framework::Archive out;
  g.Serialize(out);
  // Storing also changes the source: the transient word is reset in g itself, not just in the
  // bytes.
  EXPECT_EQ(g.m_Transient, 0);
  const auto& b = out.Bytes();
  // Version word right after the model code (offset 66).
  EXPECT_EQ(b[66] | b[67] << 8, 13);
  EXPECT_EQ(b[68] | b[69] << 8, 109);
  // Then eight words, the path "C:\x.zdb", "r", logo memory, two words, the font.
  EXPECT_EQ(b.size(), 70u + 2 * 8 + (1 + 8) + (1 + 1) + 4 + 2 + 2 + 60);

  const CGenSetup r = Load(out.TakeBytes());
  EXPECT_EQ(r.m_ModelCode, 13);
  EXPECT_EQ(r.m_Head12Dot, 1);
  EXPECT_EQ(r.m_ScaleType, 104);
  EXPECT_EQ(r.m_CharSetIndex, 3);
  EXPECT_EQ(r.GetGdiCharSet(), 222);
  EXPECT_EQ(r.m_ReservedText, "r");
  EXPECT_EQ(r.m_LogoMemory, 777u);
  EXPECT_EQ(r.m_SafeHandlingLogo, 5);
  EXPECT_EQ(r.m_DisplayFont, g.m_DisplayFont);
  EXPECT_EQ(r.m_DisplayFont.Weight(), 700);
  EXPECT_EQ(r.m_DisplayFont.Height(), -12);
  // The test sets no field limit on g; 62 is derived from model 13 during the load.
  EXPECT_EQ(r.m_MaxFields, 62);
}

TEST(GenSetupTest, ShortFileLeavesSetupUnchanged) {
  OldSetup s;
  auto bytes = WriteOld(s);
  // Only the last byte of the font is missing, so all members before it could be read. The model
  // code must still be 11 afterwards, so values may be taken over only once the last read has
  // succeeded.
  bytes.resize(bytes.size() - 1);
  CGenSetup g;
  g.m_ModelCode = 11;
  framework::Archive in(bytes, nullptr);
  EXPECT_THROW(g.Serialize(in), framework::ArchiveError);
  EXPECT_EQ(g.m_ModelCode, 11);
  EXPECT_EQ(g.m_DotSizeX, 0.135f);
}

TEST(GenSetupTest, GeneralParametersDialogRules) {
  // The model list shows 8 as 9 and 12 as 14; OK gives the listed code back.
  struct Case {
    uint16_t model;
    int index;
    uint16_t back;
  } cases[] = {{6, 0, 6},   {7, 1, 7},   {8, 2, 9},   {9, 2, 9},   {10, 3, 10}, {13, 4, 13},
               {11, 5, 11}, {12, 6, 14}, {14, 6, 14}, {15, 7, 15}, {3, -1, 6}};
  // The two mappings are not inverse. A model outside the list, such as 3, gives -1, and -1 gives
  // model 6.
  for (const auto& c : cases) {
    EXPECT_EQ(CGenSetup::ModelListIndex(c.model), c.index) << c.model;
    EXPECT_EQ(CGenSetup::ModelFromListIndex(c.index), c.back) << c.model;
  }
  OldSetup s;
  s.model = 10;
  s.scaleType = 101;
  CGenSetup g = Load(WriteOld(s));
  g.m_SafeHandlingLogo = 4;
  EXPECT_EQ(g.m_MaxFields, 64);
  // Confirming an edit uses other limits than loading: model 10 with scale type 101 goes from 64
  // to 99 fields, and model 9 gets 63 where a load gives 62.
  g.ApplyEditOk();
  EXPECT_EQ(g.m_MaxFields, 99);
  EXPECT_EQ(g.m_SafeHandlingLogo, 0);
  g.m_ModelCode = 9;
  g.ApplyEditOk();
  EXPECT_EQ(g.m_MaxFields, 63);
  g.m_ModelCode = 14;
  g.ApplyEditOk();
  EXPECT_EQ(g.m_MaxFields, 50);
  EXPECT_EQ(g.m_FieldPacketSize, 20);

  // MmToTenths rounds to the nearest tenth, so 25.04 gives 250 and 25.06 gives 251. Plain
  // truncation could turn 448 into 447 when 44.8 is held slightly too low.
  EXPECT_EQ(CGenSetup::MmToTenths(CGenSetup::TenthsToMm(448)), 448);
  EXPECT_EQ(CGenSetup::MmToTenths(25.04), 250);
  EXPECT_EQ(CGenSetup::MmToTenths(25.06), 251);
  EXPECT_STREQ(CGenSetup::ScaleTypeName(101), "USA/Mexico");
  EXPECT_STREQ(CGenSetup::ScaleTypeName(110), "");
  EXPECT_STREQ(CGenSetup::CharSetName(14), "Latin America");
  EXPECT_STREQ(CGenSetup::CharSetName(15), "");
}

TEST(GridSetupTest, RoundTripAndClampOnLoad) {
  CGridSetup g;
  g.m_GridHeight = 20;
  g.m_GridWidth = 5;
  g.m_SnapToGrid = true;
  g.m_ZoomH = 150;
  g.m_ZoomV = 500;
  framework::Archive out;
  g.Serialize(out);
  // The record is six little-endian words; 500 is 0x01F4 and is stored as F4 01. The snap flag
  // comes before the display flag.
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{20, 0, 5, 0, 150, 0, 0xF4, 1, 1, 0, 0, 0}));
  framework::Archive in(out.Bytes(), nullptr);
  CGridSetup r;
  r.Serialize(in);
  EXPECT_EQ(r.m_GridHeight, 20);
  EXPECT_TRUE(r.m_SnapToGrid);
  EXPECT_FALSE(r.m_DisplayGrid);
  EXPECT_EQ(r.m_ZoomV, 500);

  // Zero grid and zoom, and values past the ranges, are brought into them.
  const std::vector<uint8_t> bad = {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 2, 0, 0, 0};
  framework::Archive in2(bad, nullptr);
  // A height of 0 is raised to 5 and a width of 65535 lowered to 100; the flag word 2 counts as
  // true.
  r.Serialize(in2);
  EXPECT_EQ(r.m_GridHeight, 5);
  EXPECT_EQ(r.m_GridWidth, 100);
  EXPECT_EQ(r.m_ZoomH, 20);
  EXPECT_EQ(r.m_ZoomV, 500);
  EXPECT_TRUE(r.m_SnapToGrid);

  // A record cut short after a zero grid is refused and changes nothing, so
  // the zero never stays behind in a setup that goes on being used.
  const std::vector<uint8_t> cut = {0, 0, 0, 0, 0, 0};
  framework::Archive in3(cut, nullptr);
  // The six bytes cover the height, the width and the horizontal zoom, so reading fails at the
  // vertical zoom. The values expected below are those a new CGridSetup starts with.
  CGridSetup kept;
  EXPECT_THROW(kept.Serialize(in3), framework::ArchiveError);
  EXPECT_EQ(kept.m_GridHeight, 10);
  EXPECT_EQ(kept.m_GridWidth, 10);
  EXPECT_EQ(kept.m_ZoomH, 100);
}

}  // namespace
}  // namespace labelmodel
