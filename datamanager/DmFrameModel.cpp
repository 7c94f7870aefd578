/*
 * Keeps the setup in setup_ and link_ and moves it between memory and setup files. Start loads the
 * file in the start folder or falls back to built-in values; Close writes the setup back.
 * LoadSetup and SaveSetup do the file work and show the error, for these two and for the Setup
 * commands alike. setupUnread_ connects the steps: while it is set, the file on disk is one whose
 * contents were not taken, so SaveProgramSetup moves it aside before writing.
 */
#include "datamanager/DmFrameModel.h"

#include "datamanager/DmMessages.h"
#include "datamanager/StartSetup.h"
#include "framework/Files.h"
#include "linkprotocol/CommsLog.h"

namespace datamanager {

namespace fs = std::filesystem;

DmFrameModel::DmFrameModel(fs::path startDir, bool setupEditing, DmDocumentUi& ui)
    : startDir_(std::move(startDir)),
      setupEditing_(setupEditing),
      ui_(ui),
      link_(framework::Program::DataManager) {
  link_.SetRemapSettings(this);
  BuildScaleFonts();
}

void DmFrameModel::Start() {
  std::error_code ec;
  setupUnread_ = false;
  if (!fs::exists(SetupPath(), ec)) {
    FirstStartValues();
  } else if (!LoadSetup(SetupPath())) {
    // The file stays as it is: nothing of it was taken, and close does not
    // write over it unless the user changes the setup and agrees.
    setupUnread_ = true;
    FirstStartValues();
  }
  // Taken after the first-start values are in, so that Close, comparing bytes, sees only later
  // changes as changes.
  if (setupUnread_) startSetup_ = CDmSetupFile::Write(setup_, link_);
  // The log named without a folder lies beside the setup file.
  if (!link_.m_strLogFile.empty()) {
    fs::path log = framework::PathFromStored(link_.m_strLogFile);
    if (log.is_relative()) log = startDir_ / log;
    linkprotocol::CommsLog::Clear(log.string());
  }
  receiveAvi_.clear();
  sendAvi_.clear();
  if (fs::is_regular_file(startDir_ / kReceiveAnimation, ec)) receiveAvi_ = startDir_ / kReceiveAnimation;
  if (fs::is_regular_file(startDir_ / kSendAnimation, ec)) sendAvi_ = startDir_ / kSendAnimation;
  // FirstStartValues can change the settings without rebuilding the fonts, so they are built again
  // here.
  BuildScaleFonts();
}

// The order matters: the PLU fields are derived from the settings, so those are repaired and given
// their start values first. A map that already holds definitions is kept.
void DmFrameModel::FirstStartValues() {
  CScaleSettings& s = setup_.settings;
  CDmSetupFile::RepairSettings(s);
  ApplyStartSettings(s);
  if (setup_.pluFields.empty()) setup_.pluFields = StartPluFields(s);
  if (setup_.productionFields.empty()) setup_.productionFields = StartProductionFields();
}

fs::path DmFrameModel::UnreadSetupCopyPath() const {
  fs::path aside = SetupPath();
  aside += ".unreadable";
  std::error_code ec;
  // Tries ".unreadable", then ".unreadable1", ".unreadable2" and so on until a name is free.
  // exists() is false for a link whose target is gone, hence the separate symlink test.
  for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n) {
    aside = SetupPath();
    aside += ".unreadable" + std::to_string(n);
  }
  return aside;
}

bool DmFrameModel::SaveProgramSetup() {
  if (setupUnread_) {
    // The unreadable file is kept beside the new one, under its own name.
    std::error_code ec;
    const fs::path aside = UnreadSetupCopyPath();
    fs::rename(SetupPath(), aside, ec);
    // A failed rename stops the save only while the file is still there; if it has vanished, there
    // is nothing left to keep.
    if (ec && fs::exists(SetupPath())) {
      ui_.ShowMessage(kMsgSetupSaveError, DmStrings().Get(kMsgSetupSaveError));
      return false;
    }
    setupUnread_ = false;
  }
  return SaveSetup(SetupPath());
}

void DmFrameModel::Close() {
  if (setupUnread_) {
    // Unchanged since the start: the unreadable file is left alone.
    if (CDmSetupFile::Write(setup_, link_) == startSetup_) return;
    const std::string question = DmStrings().Format(
        kMsgReplaceUnreadSetup, {SetupPath().string(), UnreadSetupCopyPath().filename().string()});
    if (!ui_.AskOkCancel(kMsgReplaceUnreadSetup, question)) return;
  }
  SaveProgramSetup();
}

std::vector<uint8_t> DmFrameModel::ScaleFontCodes() const {
  std::vector<uint8_t> codes;
  for (const CScaleFont& f : fonts_) codes.push_back(f.code);
  return codes;
}

const CLabProp* DmFrameModel::FindPluField(uint16_t fieldId) const {
  const CLabProp* found = nullptr;
  // The first match in ForEach order wins; a later definition with the same id does not replace
  // it. Without a match the result is nullptr.
  setup_.pluFields.ForEach([&](uint16_t, const CLabProp& def) {
    if (!found && def.m_FieldId == fieldId) found = &def;
  });
  return found;
}

bool DmFrameModel::LoadSetup(const fs::path& path) {
  const uint32_t result = CDmSetupFile::Load(path, setup_, link_);
  if (result != 0) {
    ui_.ShowMessage(result, DmStrings().Get(result));
    return false;
  }
  CDmSetupFile::RepairSettings(setup_.settings);
  BuildScaleFonts();
  return true;
}

bool DmFrameModel::SaveSetup(const fs::path& path) {
  const uint32_t result = CDmSetupFile::Save(path, setup_, link_);
  if (result != 0) {
    ui_.ShowMessage(result, DmStrings().Get(result));
    return false;
  }
  return true;
}

FileDialogSpec DmFrameModel::SetupDialog(bool save) {
  FileDialogSpec spec;
  spec.defaultExt = "set";
  spec.fileName = "*.set";
  spec.filter = kSetupFilter;
  spec.mustExist = !save;
  spec.overwritePrompt = save;
  return spec;
}

bool DmFrameModel::OnLoadSetup() {
  auto path = ui_.AskOpenPath(SetupDialog(false));
  if (!path || !LoadSetup(*path)) return false;
  // If this save fails, its message is shown, but the loaded setup stays in use and the command
  // still counts as done.
  SaveProgramSetup();
  ui_.UpdateAllViews(0);
  ui_.ShowMessage(kMsgNewSetupLoaded, DmStrings().Get(kMsgNewSetupLoaded));
  return true;
}

bool DmFrameModel::OnSaveSetup() {
  auto path = ui_.AskSavePath(SetupDialog(true));
  return path && SaveSetup(*path);
}

}  // namespace datamanager
