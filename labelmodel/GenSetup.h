#pragma once
// The general parameters of the scales setup: which scale model the label
// editor serves, the label and field limits, scale type and character set,
// printer and memory settings and the display font. Stored in the scales setup
// file after the label definition; loading accepts every older version back
// to 100 (see Serialize) and then derives the model's limits.
#include <cstdint>
#include <string>

#include "framework/Archive.h"
#include "labelmodel/LogFont.h"

namespace labelmodel {

class CGenSetup : public framework::ArchiveObject {
 public:
  static constexpr uint16_t kVersion = 109;

  CGenSetup() = default;

  const char* ClassName() const override { return "CGenSetup"; }
  void Serialize(framework::Archive& ar) override;

  // GDI character set of the character-set index: 134, 136, 222 or 0.
  uint16_t GetGdiCharSet() const;

  // Field limits derived from the model code when a setup is loaded.
  void SetLimitsByModelOnLoad();
  // Field limits set when the General Parameters dialog is confirmed.
  void SetLimitsByModelOnEdit();
  // What the General Parameters dialog does with its copies on OK, apart from
  // the copy back: safe-handling logo 0 and the model's edit limits.
  void ApplyEditOk();
  // The dialog's model list: 6 7 9 10 13 11 14 15; 8 shows as 9, 12 as 14;
  // -1 for a code the list does not know. The index gives the code back.
  static int ModelListIndex(uint16_t model);
  static uint16_t ModelFromListIndex(int index);
  // Label sizes in the dialog: 0.1 mm -> mm and back ((mm + 0.05) x 10, truncated).
  static double TenthsToMm(int32_t tenths);
  static int32_t MmToTenths(double mm);
  // Scale type names (100..109) and character-set names (0..14), empty when
  // out of range.
  static const char* ScaleTypeName(uint16_t scaleType);
  static const char* CharSetName(uint16_t index);

  uint16_t m_ModelCode = 6;
  uint32_t m_LogoAreaOffset = 0xC0000;
  uint32_t m_LogoAreaSize = 0x3FFDF;
  uint32_t m_LabelAreaOffset = 0xB0000;
  uint32_t m_MemoryWord = 6144;
  uint32_t m_Eprom2Start = 0x80000;
  uint16_t m_LogoType = 1;
  uint32_t m_TextAreaOffset = 0;
  uint16_t m_MaxLabels = 6;
  uint16_t m_Reserved = 4;
  uint16_t m_MaxFields = 50;
  uint16_t m_FieldPacketSize = 20;
  uint32_t m_MaxLabelWidth = 448;
  uint32_t m_MaxLabelHeight = 500;
  uint32_t m_DefLabelWidth = 250;
  uint32_t m_DefLabelHeight = 300;
  uint16_t m_ReverseFeed = 0;
  uint16_t m_PreprintLength = 50;
  uint16_t m_LabelSpacing = 17;
  float m_DotSizeX = 0.135f;
  float m_DotSizeY = 0.15f;
  uint16_t m_LoadMarker = 0;
  uint16_t m_FirstLabelNo = 1;
  uint16_t m_ScaleType = 100;
  uint16_t m_CharSetIndex = 0;
  uint16_t m_Transient = 0;
  uint16_t m_LabelData2 = 0;
  uint16_t m_StorageInstr = 0;
  uint16_t m_LoadDbAtStart = 1;
  uint16_t m_TwoColour = 0;
  std::string m_LastDbPath;
  LogFont m_DisplayFont;
  std::string m_ReservedText;
  uint32_t m_LogoMemory = 102400;
  uint16_t m_SafeHandlingLogo = 0;
  uint16_t m_Head12Dot = 0;

 private:
  void AfterLoadOrStore();
};

}  // namespace labelmodel
