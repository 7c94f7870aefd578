// The serial link's settings as the dialog edits them.
#include <atomic>

#include "linkprotocol/ZentaRs232Link.h"

namespace linkprotocol {

namespace {
// Shared by all serial links of the process; atomic, so it may be set while another thread loads
// it.
std::atomic<SerialSettingsEditor*> g_defaultEditor{nullptr};
}

void CZentaRs232Link::SetDefaultSettingsEditor(SerialSettingsEditor* editor) { g_defaultEditor = editor; }

// Parity is the one text that changes form: the link keeps a letter, the dialog shows a word.
// ApplySettings turns it back through ParityFromText.
SerialLinkSettings CZentaRs232Link::GetSettings() const {
  SerialLinkSettings s;
  s.program = Profile().program;
  s.port = m_strPort;
  s.baudRate = m_strBaudRate;
  s.parityText = serial_settings::ParityText(m_strParity);
  s.dataBits = m_strDataBits;
  s.stopBits = m_strStopBits;
  s.handshake = m_nHardwareHandshake;
  s.deletionSupported = m_bDeletionSupported != 0;
  s.logOn = m_bLogOn;
  s.logFile = m_strLogFile;
  s.scaleTypeIndex = m_nScaleTypeIndex;
  return s;
}

// Takes over every field except program, which comes from the link's fixed profile. The values are
// not checked here; a bad serial mode shows up when Open parses it.
void CZentaRs232Link::ApplySettings(const SerialLinkSettings& s) {
  m_strPort = s.port;
  m_strBaudRate = s.baudRate;
  m_strParity = ParityFromText(s.parityText);
  m_strDataBits = s.dataBits;
  m_strStopBits = s.stopBits;
  m_nHardwareHandshake = s.handshake;
  m_bDeletionSupported = s.deletionSupported ? 1 : 0;
  m_bLogOn = s.logOn;
  m_strLogFile = s.logFile;
  m_nScaleTypeIndex = s.scaleTypeIndex;
}

bool CZentaRs232Link::EditSettings() {
  // An editor set on this link goes before the shared default.
  SerialSettingsEditor* editor = m_pSettingsEditor ? m_pSettingsEditor : g_defaultEditor.load();
  if (editor == nullptr) return false;
  SerialLinkSettings copy = GetSettings();
  if (!editor->EditSerialSettings(copy)) return false;
  ApplySettings(copy);
  return true;
}

}  // namespace linkprotocol
