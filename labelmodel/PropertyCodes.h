#pragma once
// Property codes of the label definition (0..66) and the functions on them.
// Codes come from files: every table lookup here is checked, and an unknown
// code has no name and a 1-byte value.
#include <cstdint>

namespace labelmodel {

class CGenSetup;

enum PropertyCode : uint16_t {
  kPropUserDefined8 = 0,
  kPropFontSize = 1,
  kPropFontType = 2,
  kPropOrientation = 3,
  kPropTextTableId = 9,
  kPropImageId = 13,
  kPropBarCodeHeight = 15,
  kPropBarCodeWidth = 16,
  kPropPrintOcr = 20,
  kPropBarGraphHeight = 21,
  kPropBarGraphWidth = 22,
  kPropDateFlag = 23,
  kPropTimeFlag = 24,
  kPropTimeSymbol = 25,
  kPropYPosition = 27,
  kPropXPosition = 28,
  kPropHeight = 29,
  kPropWidth = 30,
  kPropFiller8 = 31,
  kPropFiller16 = 32,
  kPropUserDefined16 = 33,
  kPropUserBitField = 34,
  kPropXEndPosition = 36,
  kPropYEndPosition = 37,
  kPropSubLabelData = 41,
  kPropLastCode = 66,
};

constexpr int kPropertyCodeCount = 67;

// "Font Size" ...; null for a code outside 0..66.
const char* GetPropertyCodeName(int code);
// Bytes one value of a property of this code takes in a field packet.
int GetPropertyValueWidth(int code, const CGenSetup& gen);
bool IsBitFieldProperty(int code);
bool IsHiddenProperty(int code);

}  // namespace labelmodel
