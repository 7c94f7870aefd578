/*
 * Holds the general scale setup, moves it to and from the archive, and derives limits, list
 * indexes and names from its codes. Loading works through a version word in the middle of the
 * record, which decides the later fields that are present. After reading, older codes are
 * converted, the model's limits are set, AfterLoadOrStore adjusts the result, and only then is the
 * object assigned. Reads and writes must therefore keep the same order.
 */
#include "labelmodel/GenSetup.h"

#include <array>
#include <cmath>

namespace labelmodel {

namespace {

// The position here is the dialog index used in both directions by ModelListIndex and
// ModelFromListIndex. The order is not numeric: 13 is at index 4 and 11 at index 5.
constexpr std::array<uint16_t, 8> kModelList = {6, 7, 9, 10, 13, 11, 14, 15};

constexpr std::array<const char*, 10> kScaleTypeNames = {
    "International", "USA/Mexico",   "Philippines", "Thailand", "International (POS Code)",
    "Turkey",        "South Africa", "Sweden",      "Taiwan",   "Australia"};

constexpr std::array<const char*, 15> kCharSetNames = {"ASCII (English, etc)",
                                                       "Chinese (Simplified)",
                                                       "Chinese (Trad.)",
                                                       "Thai",
                                                       "France",
                                                       "Germany",
                                                       "England",
                                                       "Denmark-1",
                                                       "Sweden",
                                                       "Italy",
                                                       "Spain",
                                                       "Norway",
                                                       "Denmark-2",
                                                       "Spain-2",
                                                       "Latin America"};

}  // namespace

// Serialize does the reverse for versions up to 101, so a new code here does not affect that
// conversion by itself.
uint16_t CGenSetup::GetGdiCharSet() const {
  switch (m_CharSetIndex) {
    case 1:
      return 134;
    case 2:
      return 136;
    case 3:
      return 222;
    default:
      return 0;
  }
}

// Serialize calls this after reading, so the limits stored in the file are replaced. Model 9
// stored with 63 fields, the edit limit, loads with 62.
void CGenSetup::SetLimitsByModelOnLoad() {
  switch (m_ModelCode) {
    case 9:
    case 11:
    case 13:
      m_MaxFields = 62;
      m_FieldPacketSize = 32;
      break;
    case 10:
    case 15:
      m_MaxFields = m_ScaleType == 101 ? 64 : 50;
      m_FieldPacketSize = 32;
      break;
    default:
      m_MaxFields = 50;
      m_FieldPacketSize = 20;
      break;
  }
}

void CGenSetup::SetLimitsByModelOnEdit() {
  switch (m_ModelCode) {
    case 9:
    case 11:
    case 13:
      m_MaxFields = 63;
      m_FieldPacketSize = 32;
      break;
    case 10:
    case 15:
      m_MaxFields = 99;
      m_FieldPacketSize = 32;
      break;
    default:
      m_MaxFields = 50;
      m_FieldPacketSize = 20;
      break;
  }
}

// The new model code must be set before this call, since the limits are derived from it.
void CGenSetup::ApplyEditOk() {
  m_SafeHandlingLogo = 0;
  SetLimitsByModelOnEdit();
}

int CGenSetup::ModelListIndex(uint16_t model) {
  // The two aliases are mapped before the search, so a round trip does not restore them: 8 gives
  // index 2, which turns back into 9.
  if (model == 8) model = 9;
  if (model == 12) model = 14;
  for (size_t i = 0; i < kModelList.size(); ++i)
    if (kModelList[i] == model) return static_cast<int>(i);
  return -1;
}

uint16_t CGenSetup::ModelFromListIndex(int index) {
  // An index outside the list, including the -1 for an unknown model, gives the first entry, 6.
  if (index < 0 || index >= static_cast<int>(kModelList.size())) return kModelList[0];
  return kModelList[static_cast<size_t>(index)];
}

double CGenSetup::TenthsToMm(int32_t tenths) {
  return tenths * 0.1;
}

int32_t CGenSetup::MmToTenths(double mm) {
  // Adding half a tenth before truncating rounds positive sizes to the nearest tenth: 12.34
  // becomes 123.9 and then 123, 12.36 becomes 124.1 and then 124.
  return static_cast<int32_t>(std::trunc((mm + 0.05) * 10.0));
}

const char* CGenSetup::ScaleTypeName(uint16_t scaleType) {
  if (scaleType < 100 || scaleType >= 100 + kScaleTypeNames.size()) return "";
  return kScaleTypeNames[scaleType - 100];
}

const char* CGenSetup::CharSetName(uint16_t index) {
  return index < kCharSetNames.size() ? kCharSetNames[index] : "";
}

void CGenSetup::AfterLoadOrStore() {
  // The start ends up no higher than the lower of the two area offsets: with areas at 0xB0000 and
  // 0xC0000, a start of 0xC0000 drops to 0xB0000. Both offsets must be set before the call.
  if (m_Eprom2Start > m_LabelAreaOffset) m_Eprom2Start = m_LabelAreaOffset;
  if (m_Eprom2Start > m_LogoAreaOffset) m_Eprom2Start = m_LogoAreaOffset;
  // On loading, the limits have already been set from code 2 by now; they still fit, because 2 and
  // 7 both take the default case.
  if (m_ModelCode == 2) m_ModelCode = 7;
  m_Transient = 0;
}

void CGenSetup::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDWord(m_LogoAreaOffset);
    ar.WriteDWord(m_LogoAreaSize);
    ar.WriteDWord(m_TextAreaOffset);
    ar.WriteWord(m_MaxLabels);
    ar.WriteWord(m_FieldPacketSize);
    ar.WriteWord(m_Reserved);
    ar.WriteDWord(m_MaxLabelWidth);
    ar.WriteDWord(m_MaxLabelHeight);
    ar.WriteDWord(m_DefLabelWidth);
    ar.WriteDWord(m_DefLabelHeight);
    ar.WriteWord(m_MaxFields);
    ar.WriteWord(m_ReverseFeed);
    ar.WriteWord(m_PreprintLength);
    ar.WriteWord(m_LabelSpacing);
    ar.WriteWord(m_LogoType);
    ar.WriteFloat(m_DotSizeX);
    ar.WriteFloat(m_DotSizeY);
    ar.WriteWord(m_LoadMarker);
    ar.WriteDWord(m_LabelAreaOffset);
    ar.WriteDWord(m_MemoryWord);
    ar.WriteDWord(m_Eprom2Start);
    ar.WriteWord(m_ModelCode);
    // The current version is written whatever version was loaded, so every field the loader
    // expects for 109 has to be written below.
    ar.WriteWord(kVersion);
    ar.WriteWord(m_FirstLabelNo);
    ar.WriteWord(m_ScaleType);
    ar.WriteWord(m_CharSetIndex);
    ar.WriteWord(m_LabelData2);
    ar.WriteWord(m_StorageInstr);
    // The loader discards this word, but it must stay for the fields after it to line up.
    ar.WriteWord(0);
    ar.WriteWord(m_LoadDbAtStart);
    ar.WriteWord(m_TwoColour);
    ar.WriteString(m_LastDbPath);
    ar.WriteString(m_ReservedText);
    ar.WriteDWord(m_LogoMemory);
    ar.WriteWord(m_SafeHandlingLogo);
    ar.WriteWord(m_Head12Dot);
    ar.WriteBytes(m_DisplayFont.Bytes());
    AfterLoadOrStore();
    return;
  }

  // Read into a copy so that a short or broken file leaves this unchanged.
  CGenSetup g = *this;
  g.m_LogoAreaOffset = ar.ReadDWord();
  g.m_LogoAreaSize = ar.ReadDWord();
  g.m_TextAreaOffset = ar.ReadDWord();
  g.m_MaxLabels = ar.ReadWord();
  g.m_FieldPacketSize = ar.ReadWord();
  g.m_Reserved = ar.ReadWord();
  g.m_MaxLabelWidth = ar.ReadDWord();
  g.m_MaxLabelHeight = ar.ReadDWord();
  g.m_DefLabelWidth = ar.ReadDWord();
  g.m_DefLabelHeight = ar.ReadDWord();
  g.m_MaxFields = ar.ReadWord();
  g.m_ReverseFeed = ar.ReadWord();
  g.m_PreprintLength = ar.ReadWord();
  g.m_LabelSpacing = ar.ReadWord();
  g.m_LogoType = ar.ReadWord();
  g.m_DotSizeX = ar.ReadFloat();
  g.m_DotSizeY = ar.ReadFloat();
  g.m_LoadMarker = ar.ReadWord();
  g.m_LabelAreaOffset = ar.ReadDWord();
  g.m_MemoryWord = ar.ReadDWord();
  g.m_Eprom2Start = ar.ReadDWord();
  g.m_ModelCode = ar.ReadWord();
  const uint16_t v = ar.ReadWord();
  g.m_FirstLabelNo = ar.ReadWord();
  g.m_ScaleType = ar.ReadWord();

  if (v <= 100) {
    g.m_CharSetIndex = 0;
    g.m_LabelData2 = 0;
    g.m_StorageInstr = 0;
  } else {
    g.m_CharSetIndex = ar.ReadWord();
    g.m_LabelData2 = ar.ReadWord();
    g.m_StorageInstr = ar.ReadWord();
    (void)ar.ReadWord();
  }
  // For versions up to 102, m_LoadDbAtStart keeps the value this object had before loading, while
  // m_TwoColour is cleared.
  if (v > 102) {
    g.m_LoadDbAtStart = ar.ReadWord();
    g.m_TwoColour = v >= 105 ? ar.ReadWord() : 0;
    (void)ar.ReadString();  // the main frame keeps the last database elsewhere
  } else {
    g.m_TwoColour = 0;
  }
  g.m_LastDbPath.clear();
  g.m_ReservedText = v >= 106 ? ar.ReadString() : std::string();
  // Without a stored size, the default depends on the model: 102400 for 10 and 15, otherwise
  // 0xCC00, or 52224. The model code has to be read by then.
  if (v >= 107)
    g.m_LogoMemory = ar.ReadDWord();
  else
    g.m_LogoMemory = (g.m_ModelCode == 10 || g.m_ModelCode == 15) ? 102400 : 0xCC00;
  g.m_SafeHandlingLogo = v > 107 ? ar.ReadWord() : 0;
  g.m_Head12Dot = v > 108 ? ar.ReadWord() : 0;
  // The font closes the record although it dates from version 104, so these tests follow the order
  // of the fields, not of the versions.
  if (v >= 104) {
    std::array<uint8_t, LogFont::kSize> font{};
    ar.ReadBytes(font);
    g.m_DisplayFont = LogFont(font);
  } else {
    g.m_DisplayFont = LogFont();
  }
  // Version 101 holds the GDI code in place of the index, so 136 becomes 2 and an unlisted code
  // becomes 0. Older versions arrive here with 0 already.
  if (v <= 101) {
    switch (g.m_CharSetIndex) {
      case 134:
        g.m_CharSetIndex = 1;
        break;
      case 136:
        g.m_CharSetIndex = 2;
        break;
      case 222:
        g.m_CharSetIndex = 3;
        break;
      default:
        g.m_CharSetIndex = 0;
        break;
    }
  }
  // 0xFFFF stands for a value not set and gets a default.
  if (g.m_FirstLabelNo == 0xFFFF) g.m_FirstLabelNo = 10;
  if (g.m_ScaleType == 0xFFFF) g.m_ScaleType = 100;
  g.SetLimitsByModelOnLoad();
  // The stored dot sizes are read only to move past them; a loaded setup gets 0.1 for both.
  g.m_DotSizeX = 0.1f;
  g.m_DotSizeY = 0.1f;
  g.AfterLoadOrStore();
  *this = g;
}

}  // namespace labelmodel
