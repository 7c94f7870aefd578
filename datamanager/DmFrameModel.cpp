#include "datamanager/DmFrameModel.h"

#include "datamanager/DmMessages.h"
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
  if (fs::exists(SetupPath(), ec))
    LoadSetup(SetupPath());
  else
    FirstStartValues();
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
  BuildScaleFonts();
}

void DmFrameModel::FirstStartValues() {
  CScaleSettings& s = setup_.settings;
  CDmSetupFile::RepairSettings(s);
  // Every label size covers every PLU until the user narrows it, so that
  // Standard Label Sizes can be confirmed as it opens.
  for (int i = 0; i < CScaleSettings::kLabelSizes; ++i)
    if (s.GetRangeFirst(i) == 0 && s.GetRangeLast(i) == 0) s.SetRange(i, 1, s.GetMaxPluNumber());
}

void DmFrameModel::Close() { SaveSetup(SetupPath()); }

std::vector<uint8_t> DmFrameModel::ScaleFontCodes() const {
  std::vector<uint8_t> codes;
  for (const DescFont& f : fonts_) codes.push_back(f.code);
  return codes;
}

const CLabProp* DmFrameModel::FindPluField(uint16_t fieldId) const {
  const CLabProp* found = nullptr;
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
  SaveSetup(SetupPath());
  ui_.UpdateAllViews(0);
  ui_.ShowMessage(kMsgNewSetupLoaded, DmStrings().Get(kMsgNewSetupLoaded));
  return true;
}

bool DmFrameModel::OnSaveSetup() {
  auto path = ui_.AskSavePath(SetupDialog(true));
  return path && SaveSetup(*path);
}

}  // namespace datamanager
