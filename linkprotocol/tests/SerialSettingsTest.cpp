// The serial link's settings through the editor seam: the copy it is given,
// what OK and Cancel store, the parity letter/text mapping and the log file
// as shown.
#include <gtest/gtest.h>

#include <functional>

#include "linkprotocol/SerialLinkSettings.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace linkprotocol {
namespace {

// Keeps what the link handed over before fn changes it, so seen shows the link's values and not
// the script's. Set fn before use, since calling an empty std::function throws.
struct ScriptedEditor : SerialSettingsEditor {
  std::function<bool(SerialLinkSettings&)> fn;
  SerialLinkSettings seen;
  bool EditSerialSettings(SerialLinkSettings& s) override {
    seen = s;
    return fn(s);
  }
};

TEST(SerialSettings, EditorSeesACopyAndOkStoresWithTheParityLetter) {
  for (auto program : {framework::Program::DataManager, framework::Program::LabelEditor}) {
    CZentaRs232Link link(program);
    link.m_strParity = "E";
    link.m_strPort = "COM2";
    link.m_strLogFile = "";
    ScriptedEditor editor;
    // Returning true plays OK. The port is left alone here, while parity is edited as the long
    // text and must come back to the link as one letter.
    editor.fn = [](SerialLinkSettings& s) {
      s.parityText = "ODD";
      s.baudRate = "9600";
      s.logOn = true;
      s.logFile = "/tmp/comms.txt";
      s.scaleTypeIndex = 2;
      return true;
    };
    link.SetSettingsEditor(&editor);
    // An assertion, because the checks on seen mean nothing if the editor was not run.
    ASSERT_TRUE(link.EditSettings());
    EXPECT_EQ(editor.seen.program, program);
    EXPECT_EQ(editor.seen.parityText, "EVEN");
    EXPECT_EQ(editor.seen.port, "COM2");
    EXPECT_EQ(link.m_strParity, "O");
    EXPECT_EQ(link.m_strBaudRate, "9600");
    EXPECT_TRUE(link.m_bLogOn);
    EXPECT_EQ(link.m_strLogFile, "/tmp/comms.txt");
    EXPECT_EQ(link.m_nScaleTypeIndex, 2);
  }
}

// The script edits its copy before it returns false, so the link must drop those edits. "N" and
// "COM1" are the values a new link starts with, as nothing here sets them.
TEST(SerialSettings, CancelOrNoEditorChangesNothing) {
  CZentaRs232Link link(framework::Program::DataManager);
  EXPECT_FALSE(link.EditSettings()) << "no editor";
  ScriptedEditor editor;
  editor.fn = [](SerialLinkSettings& s) {
    s.parityText = "ODD";
    s.port = "COM4";
    return false;
  };
  link.SetSettingsEditor(&editor);
  EXPECT_FALSE(link.EditSettings());
  EXPECT_EQ(link.m_strParity, "N");
  EXPECT_EQ(link.m_strPort, "COM1");
}

TEST(SerialSettings, ProgramDefaultEditorIsUsedWhenTheLinkHasNone) {
  ScriptedEditor editor;
  editor.fn = [](SerialLinkSettings& s) {
    s.stopBits = "2";
    return true;
  };
  // The default is static and outlives this test, so it is cleared again before the local editor
  // goes out of scope. The check in between is an EXPECT, which lets the clearing run even when it
  // fails.
  CZentaRs232Link::SetDefaultSettingsEditor(&editor);
  CZentaRs232Link link(framework::Program::LabelEditor);
  EXPECT_TRUE(link.EditSettings());
  CZentaRs232Link::SetDefaultSettingsEditor(nullptr);
  EXPECT_EQ(link.m_strStopBits, "2");
}

TEST(SerialSettings, ParityAndLogFileTexts) {
  // An empty or unknown letter reads as "NONE", so the way back yields "N" and not the original
  // letter.
  const std::vector<std::pair<std::string, std::string>> parity = {
      {"N", "NONE"}, {"E", "EVEN"}, {"O", "ODD"}, {"", "NONE"}, {"X", "NONE"}};
  for (const auto& [letter, text] : parity) {
    EXPECT_EQ(serial_settings::ParityText(letter), text) << letter;
    EXPECT_EQ(CZentaRs232Link::ParityFromText(text), letter == "E" || letter == "O" ? letter : "N");
  }
  EXPECT_EQ(serial_settings::LogFileDisplay(""), "No file selected");
  EXPECT_EQ(serial_settings::LogFileDisplay("/tmp/a.txt"), "/tmp/a.txt");
  // The path has 63 characters: the display must cut it to 40 or fewer and still keep the
  // 18-character file name whole.
  const std::string shown =
      serial_settings::LogFileDisplay("/home/operator/some/very/deep/folder/of/logs/comms-log-file.txt");
  EXPECT_LE(shown.size(), 40u);
  EXPECT_NE(shown.find("comms-log-file.txt"), std::string::npos);
  // Only logging switched on without a file name asks for a file.
  EXPECT_TRUE(serial_settings::LogNeedsFile(true, ""));
  EXPECT_FALSE(serial_settings::LogNeedsFile(true, "x.txt"));
  EXPECT_FALSE(serial_settings::LogNeedsFile(false, ""));
}

}  // namespace
}  // namespace linkprotocol
