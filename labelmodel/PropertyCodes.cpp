/*
 * Gives a property code its display name, the byte width of one value and two yes/no
 * classifications. The functions keep no state and do not call each other, so they can be used in
 * any order. The width of an image ID is the one answer that needs more than the code: it also
 * depends on the model code and scale type in the general setup. A code outside the name table
 * gets a null name, width 1 and false from both tests.
 */
#include "labelmodel/PropertyCodes.h"

#include <array>

#include "labelmodel/GenSetup.h"

namespace labelmodel {

namespace {

// The position in the array is the code, so an entry inserted or moved in the middle renames the
// codes after it. Index 15 is "Bar Code Height" and matches kPropBarCodeHeight; index 66 is the
// last. One initializer too many fails to compile, but one too few compiles and leaves a null
// pointer at the end.
constexpr std::array<const char*, kPropertyCodeCount> kNames = {"User-Defined (8-bit)",
                                                                "Font Size",
                                                                "Font Type",
                                                                "Orientation",
                                                                "Character Pitch",
                                                                "Justification",
                                                                "Num. Digits",
                                                                "Zero Suppress",
                                                                "Units",
                                                                "Text Table ID",
                                                                "Line Width",
                                                                "Line/Box",
                                                                "Horiz/Vert",
                                                                "Image ID",
                                                                "Image Clear Flag",
                                                                "Bar Code Height",
                                                                "Bar Code Width",
                                                                "Right Margin",
                                                                "Left Margin",
                                                                "Bar Magnification",
                                                                "Print OCR?",
                                                                "Bar Graph Height",
                                                                "Bar Graph Width",
                                                                "Date Flag",
                                                                "Time Flag",
                                                                "Time Symbol",
                                                                "Print On/Off",
                                                                "Y Position",
                                                                "X Position",
                                                                "Height",
                                                                "Width",
                                                                "Filler (8-bit)",
                                                                "Filler (16-bit)",
                                                                "User-Defined (16-bit)",
                                                                "User-Defined (Bit Field)",
                                                                "Dec. Pt. Position",
                                                                "X End Position",
                                                                "Y End Position",
                                                                "Line Type",
                                                                "Date Format",
                                                                "Image Scaling",
                                                                "Sub-Label Data",
                                                                "Date Symbol",
                                                                "Image Selection",
                                                                "Character Set",
                                                                "Overlap Control",
                                                                "Foreground Color",
                                                                "Background Color",
                                                                "Effects Color",
                                                                "Bracket Color",
                                                                "Strikeout Color",
                                                                "POP Color",
                                                                "Color",
                                                                "Overflow Flag",
                                                                "OCR Start/Stop Char",
                                                                "Asian Char Control",
                                                                "Enlarge Direction",
                                                                "Correction Value",
                                                                "Bar Ratio",
                                                                "Print FNC1?",
                                                                "Bar Print Type",
                                                                "Bar Code Model",
                                                                "Error Correct Ratio",
                                                                "Bar Code Range",
                                                                "Print Data",
                                                                "Assembly Pattern",
                                                                "Dec. Point Symbol"};

}  // namespace

const char* GetPropertyCodeName(int code) {
  // The code is a signed int, so negative values must be turned away before the cast: -1 would
  // become a huge index. Code 66 still passes and 67 gives null, which callers must handle before
  // using the result as a string.
  if (code < 0 || code >= kPropertyCodeCount) return nullptr;
  return kNames[static_cast<size_t>(code)];
}

// Code that steps through a field packet depends on these widths: one wrong width shifts the
// values that follow it.
int GetPropertyValueWidth(int code, const CGenSetup& gen) {
  switch (code) {
    // These codes hold dimensions, coordinates, line end points and the two 16-bit generic kinds.
    // Their values can pass 255, so one byte would not hold them. A new 16-bit code has to be
    // listed here, or it falls to the default of 1.
    case 15:
    case 16:
    case 21:
    case 22:
    case 27:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 36:
    case 37:
      return 2;
    // Model 9 uses two bytes whatever the scale type. With scale type 101 the other models also
    // use two, except model 7: model 5 with type 101 gives 2, model 7 with type 101 gives 1, and
    // model 5 with type 100 gives 1.
    case kPropImageId:
      if (gen.m_ModelCode == 9) return 2;
      if (gen.m_ScaleType == 101 && gen.m_ModelCode != 7) return 2;
      return 1;
    // Takes in both the known one-byte codes and codes outside the table, so the result is 1 or 2
    // and never 0, and a loop that advances by it keeps moving.
    default:
      return 1;
  }
}

// Covers the date flag, time flag, time symbol and the user-defined bit field. This is separate
// from the width: these four codes still take one byte in GetPropertyValueWidth.
bool IsBitFieldProperty(int code) {
  return code == 23 || code == 24 || code == 25 || code == 34;
}

// Covers the two fillers and the sub-label data. Hidden does not mean absent from the width rules:
// code 32 still counts two bytes, so a hidden property must be stepped over by its width and not
// left out.
bool IsHiddenProperty(int code) {
  return code == 31 || code == 32 || code == 41;
}

}  // namespace labelmodel
