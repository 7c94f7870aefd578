/*
 * Starts the data manager's main window. InitInstance looks for the setup-editing switch in the
 * arguments, passes it to the frame together with the start folder, and places the window only
 * once the frame has started.
 */
#include "datamanager/ui/BrimvaleApp.h"

#include "datamanager/DmMessages.h"
#include "datamanager/DmPages.h"
#include "datamanager/ui/DmMainFrame.h"

namespace datamanager::ui {

CBrimvaleApp::CBrimvaleApp(QObject* parent)
    : Application(framework::Program::DataManager, datamanager::DmStrings(), parent) {}

// Defined here because the header only declares CMainFrame, and deleting it through unique_ptr
// needs the full type.
CBrimvaleApp::~CBrimvaleApp() = default;

bool CBrimvaleApp::InitInstance(const QStringList& args, const std::filesystem::path& startDir) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  setupEditing_ = datamanager::HasSetupEditingSwitch(list);
  CMainFrame::Options options;
  options.startDir = startDir;
  options.currentDir = startDir;
  options.setupEditing = setupEditing_;
  frame_ = std::make_unique<CMainFrame>(options);
  frame_->SetApplicationTarget(this);
  if (!frame_->Start()) return false;
  frame_->ApplySavedPlacement();
  return true;
}

}  // namespace datamanager::ui
