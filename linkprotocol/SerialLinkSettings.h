#pragma once
// What the "Scales Comms Link" dialog edits of a serial link, and the rules
// of that dialog that need no window: the choices of each list, the parity
// letter and its text, the log file as shown, when the log needs a file.
// CZentaRs232Link::EditSettings hands a copy of its settings to a
// SerialSettingsEditor (the program's dialog) and stores them only on OK.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Program.h"

namespace linkprotocol {

struct SerialLinkSettings {
  framework::Program program = framework::Program::DataManager;
  std::string port = "COM1";
  std::string baudRate = "38400";
  std::string parityText = "NONE";  // "NONE", "EVEN" or "ODD"
  std::string dataBits = "8";
  std::string stopBits = "1";
  uint16_t handshake = 0;
  bool deletionSupported = true;  // data manager only
  bool logOn = false;
  std::string logFile;  // empty: no file chosen
  uint16_t scaleTypeIndex = 0;
};

class SerialSettingsEditor {
 public:
  virtual ~SerialSettingsEditor() = default;
  // Shows the settings; true on OK with the edited values in settings.
  virtual bool EditSerialSettings(SerialLinkSettings& settings) = 0;
};

namespace serial_settings {

std::vector<std::string> Ports();
std::vector<std::string> BaudRates();
std::vector<std::string> DataBits();
std::vector<std::string> StopBits();
std::vector<std::string> ParityTexts();
// The scale types the program's links serve, by index.
std::vector<std::string> ScaleTypes(framework::Program program);
// The dialog text of a stored parity letter: "E" EVEN, "O" ODD, else NONE.
std::string ParityText(const std::string& letter);
// The log file as the dialog shows it: shortened to 40 bytes, or
// "No file selected".
std::string LogFileDisplay(const std::string& file);
// Turning the log on with no file asks for one at once.
inline bool LogNeedsFile(bool logOn, const std::string& file) { return logOn && file.empty(); }

}  // namespace serial_settings
}  // namespace linkprotocol
