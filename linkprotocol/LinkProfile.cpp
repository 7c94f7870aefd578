/*
 * Holds the two fixed link profiles and translates between command indices and wire letters.
 * Sending turns an index into a letter whose case carries the add or overwrite mode; receiving
 * ignores the case and then lets the settings pick between indices that share a letter.
 */
#include "LinkProfile.h"

#include <algorithm>
#include <cctype>

namespace linkprotocol {

namespace {

// Values follow the field order of LinkProfile. R stands at 9 and 11 and N at 6 and 13, so the
// search finds the lower index and only a remap gives the higher one.
const LinkProfile kDataManager{
    framework::Program::DataManager,
    "IMSPFCNTLRKRGNE0",
    {0, 1, 2, 3, 6, 10, 12, 13},
    15,
    14,
    120,
    1,
    true,
    true,
    false,
    false,
    0x0401,
};

// Here K stands at 8 and 13, and R at 12 and 14.
const LinkProfile kLabelEditor{
    framework::Program::LabelEditor,
    "IMSPFCNTKHGLRKRE0",
    {0, 1, 2, 3, 6},
    16,
    15,
    121,
    0,
    false,
    false,
    true,
    true,
    0x0478,
};

}  // namespace

const LinkProfile& LinkProfile::For(framework::Program p) {
  return p == framework::Program::DataManager ? kDataManager : kLabelEditor;
}

bool LinkProfile::IsOverwriteCommand(int index) const {
  return std::find(overwriteIndices.begin(), overwriteIndices.end(), index) !=
         overwriteIndices.end();
}

char LinkProfile::LetterFor(int index, bool addMode) const {
  if (index < 0 || index > noneIndex) return 0;
  char c = letters[static_cast<size_t>(index)];
  // For the data manager, index 3 gives 'P' in add mode and 'p' in overwrite mode, while index 4
  // is 'F' in both.
  if (!addMode && IsOverwriteCommand(index))
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c;
}

int LinkProfile::IndexOfReceived(uint8_t letter, const LinkRemapSettings* settings) const {
  const char up = static_cast<char>(std::toupper(letter));
  int index = -1;
  // The search stops before noneIndex, so a received '0' is unknown and gives -1.
  for (int i = 0; i < noneIndex; ++i) {
    if (letters[static_cast<size_t>(i)] == up) {
      index = i;
      break;
    }
  }
  if (index < 0 || settings == nullptr) return index;
  if (program == framework::Program::DataManager) {
    if (index == 6 && settings->IsNzNutritionMode()) return 13;
    if (index == 9 && !settings->LabelDataOption()) return 11;
  } else {
    if (index == 8 && settings->ScaleModelCode() == 7) return 13;
    if (index == 12 && !settings->LabelDataOption()) return 14;
  }
  return index;
}

std::string LinkProfile::MessageText(int id) const {
  const bool dm = program == framework::Program::DataManager;
  switch (id) {
    case 62006:
      return dm ? "Cannot open comms link.\nClose any other programs that may be using the same "
                  "COM port."
                : "Cannot open comms link.";
    case 62007:
      return "Comms session canceled by user";
    case 62008:
      return "Timeout waiting for response from scale.";
    case 62009:
      return "Communication error.\nCheck scale and cables.";
    case 62045:
      return "Data sent OK.";
    case 62049:
      return "Data transfer halted!\n\nThe Zenta memory is full. If possible, delete any "
             "unnecessary data and try sending again.";
    case 62061:
      return "This will overwrite any existing preset key settings on the Zenta.\nOK to proceed?";
    default:
      return "";
  }
}

}  // namespace linkprotocol
