/*
 * Supplies the choice lists and display texts of the serial settings, with no state of its own.
 */
#include "linkprotocol/SerialLinkSettings.h"

#include "recorddb/PathUtil.h"

namespace linkprotocol::serial_settings {

std::vector<std::string> Ports() { return {"COM1", "COM2", "COM3", "COM4"}; }
std::vector<std::string> BaudRates() { return {"2400", "4800", "9600", "19200", "38400"}; }
std::vector<std::string> DataBits() { return {"7", "8", "9"}; }
std::vector<std::string> StopBits() { return {"0", "1", "2"}; }
std::vector<std::string> ParityTexts() { return {"NONE", "EVEN", "ODD"}; }

// A type's position in the list is its index, so reordering entries would change the meaning of a
// stored scaleTypeIndex.
std::vector<std::string> ScaleTypes(framework::Program program) {
  if (program == framework::Program::DataManager) return {"Tovane Zenta"};
  return {"KV-510 series", "Corvin-93", "Zenta"};
}

// Expects the single letter in either case; a whole word such as "EVEN" gives NONE.
std::string ParityText(const std::string& letter) {
  if (letter == "E" || letter == "e") return "EVEN";
  if (letter == "O" || letter == "o") return "ODD";
  return "NONE";
}

std::string LogFileDisplay(const std::string& file) {
  if (file.empty()) return "No file selected";
  return recorddb::AbbreviatePath(file, 40);
}

}  // namespace linkprotocol::serial_settings
