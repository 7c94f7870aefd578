#pragma once
// The main frame's half that holds no window: what outlives a database (the
// settings block, both field-definition maps, the serial link, the last
// database path, the scale printer fonts, the start and backup folders, the
// transfer animations) and the Setup commands that read and write the
// setup file. The window side supplies the questions (DmDocumentUi) and the
// keyboard page's leave check.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datamanager/DescFonts.h"
#include "datamanager/DmDocumentUi.h"
#include "datamanager/DmSetupFile.h"
#include "linkprotocol/LinkProfile.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace datamanager {

class FieldDefsModel;

class DmFrameModel : public DmFrame, public linkprotocol::LinkRemapSettings {
 public:
  static constexpr const char* kSetupFileName = "ZentaSetup.def";
  static constexpr const char* kReceiveAnimation = "comsclrv1.avi";
  static constexpr const char* kSendAnimation = "comscle1.avi";
  static constexpr const char* kSetupFilter = "Setup Files (*.set) |*.set|All Files (*.*)|*.*||";

  // startDir is the folder the program started in: the setup file, the
  // backup folder and the animations are looked for there.
  DmFrameModel(std::filesystem::path startDir, bool setupEditing, DmDocumentUi& ui);

  // Creation: the setup file (a missing one is no error on a first start),
  // the comms log emptied, the animations found, the scale printer fonts
  // built. Without a setup file, or with one that could not be read, the
  // first start's values and field definitions are used.
  void Start();
  // Destruction: the setup file written. A setup file that could not be
  // read at start is kept as it is unless the setup was changed since and
  // the user agrees to replace it; it is then kept beside the new one.
  void Close();
  // True while the setup file found at start could not be read and has not
  // been replaced.
  bool SetupUnread() const { return setupUnread_; }

  // --- DmFrame --------------------------------------------------------------
  CScaleSettings& Settings() override { return setup_.settings; }
  std::string& LastDatabasePath() override { return setup_.lastDatabasePath; }
  std::filesystem::path BackupFolder() const override { return startDir_ / "Backup"; }
  bool CanLeaveKeyboardPage() override { return canLeave_ ? canLeave_() : true; }
  linkprotocol::CZentaLink& SerialLink() override { return link_; }
  bool SetupEditing() const override { return setupEditing_; }
  std::vector<uint8_t> ScaleFontCodes() const override;
  const CLabProp* FindPluField(uint16_t fieldId) const override;
  bool IsNzNutritionMode() const override { return setup_.settings.IsNzNutritionMode(); }
  bool LabelDataOption() const override { return setup_.settings.GetLabelData2(); }

  void SetCanLeaveKeyboardPage(std::function<bool()> check) { canLeave_ = std::move(check); }
  linkprotocol::CZentaRs232Link& Rs232() { return link_; }
  PluFieldMap& PluFields() { return setup_.pluFields; }
  PluFieldMap& ProductionFields() { return setup_.productionFields; }
  const std::vector<CScaleFont>& Fonts() const { return fonts_; }
  const CScaleFont* FindScaleFont(uint8_t code) const { return FindDescFont(fonts_, code); }
  void BuildScaleFonts() { fonts_ = BuildDescFonts(setup_.settings); }

  const std::filesystem::path& StartDir() const { return startDir_; }
  std::filesystem::path SetupPath() const { return startDir_ / kSetupFileName; }
  // Empty when the file was not there at start.
  const std::filesystem::path& ReceiveAnimation() const { return receiveAvi_; }
  const std::filesystem::path& SendAnimation() const { return sendAvi_; }

  // --- setup file -------------------------------------------------------------
  // Reads a setup file: on failure its message (62001, 62000) is shown and
  // the settings stay; on success the fonts are rebuilt.
  bool LoadSetup(const std::filesystem::path& path);
  // Writes the setup file (replacing it whole); 62002 on failure.
  bool SaveSetup(const std::filesystem::path& path);
  // Setup / Load Setup: the Open dialog, the load, the setup written to the
  // program's setup file at once, the views updated, 62057.
  bool OnLoadSetup();
  // Setup / Save Setup: the Save dialog (asking before replacing a file).
  bool OnSaveSetup();
  static FileDialogSpec SetupDialog(bool save);

  // After the Options or Label Sizes dialog stored its copies.
  void OnSettingsChanged() { BuildScaleFonts(); }

 private:
  void FirstStartValues();
  // Writes the program's own setup file; an unreadable one found at start
  // is first moved aside to UnreadSetupCopyPath().
  bool SaveProgramSetup();
  std::filesystem::path UnreadSetupCopyPath() const;

  std::filesystem::path startDir_;
  bool setupEditing_;
  DmDocumentUi& ui_;
  DmSetup setup_;
  linkprotocol::CZentaRs232Link link_;
  std::vector<CScaleFont> fonts_;
  std::filesystem::path receiveAvi_, sendAvi_;
  std::function<bool()> canLeave_;
  bool setupUnread_ = false;
  std::vector<uint8_t> startSetup_;  // the setup as started, while setupUnread_
};

}  // namespace datamanager
