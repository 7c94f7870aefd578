#pragma once
// The link over a serial port (termios). The setup keeps "COM1".."COM4"; a
// setting maps COMn to a device (default /dev/ttyS<n-1>) and a port text that
// begins with "/" is a device path. Only a terminal is opened, exclusively.
// Reads return what arrived within 10 ms; writes give up after 2000 ms.
#include <map>
#include <string>

#include "framework/Archive.h"
#include "linkprotocol/SerialLinkSettings.h"
#include "linkprotocol/ZentaLink.h"

namespace linkprotocol {

class CZentaRs232Link : public CZentaLink, public framework::ArchiveObject {
 public:
  explicit CZentaRs232Link(framework::Program program);
  ~CZentaRs232Link() override;

  const char* ClassName() const override { return "CZentaRs232Link"; }
  uint16_t Schema() const override { return 1; }
  void Serialize(framework::Archive& ar) override;

  bool Open() override;
  bool Close() override;
  bool Write(const uint8_t* buffer, int length, int& written) override;
  bool Read(uint8_t* buffer, int maximum, int& read) override;
  bool ReadPending(uint8_t* buffer, int maximum, int& read) override;
  bool IsOpen() const override { return m_hPort >= 0; }

  // Maps "COMn" to a device (the program setting).
  void SetPortDevice(const std::string& comName, const std::string& device);
  // The device the port text names, or "" when it names none we accept.
  std::string ResolveDevice() const;
  // The stored parity letter of a dialog text: "EVEN" E, "ODD" O, else N.
  static std::string ParityFromText(const std::string& text);

  // The settings dialog: a copy of the settings goes to the editor (this
  // link's, else the program's default); on OK they are stored, the parity
  // text as its letter. False on Cancel or when no editor is set.
  bool EditSettings() override;
  SerialLinkSettings GetSettings() const;
  void ApplySettings(const SerialLinkSettings& settings);
  void SetSettingsEditor(SerialSettingsEditor* editor) { m_pSettingsEditor = editor; }
  static void SetDefaultSettingsEditor(SerialSettingsEditor* editor);

  std::string m_strPort = "COM1";
  std::string m_strBaudRate = "38400";
  std::string m_strParity = "N";
  std::string m_strDataBits = "8";
  std::string m_strStopBits = "1";
  uint16_t m_nHardwareHandshake = 0;

 private:
  void ClosePort();
  int m_hPort = -1;
  SerialSettingsEditor* m_pSettingsEditor = nullptr;
  std::map<std::string, std::string> m_PortDevices;
};

}  // namespace linkprotocol
