/*
 * Starts the label editor: the constructor installs the string table and title for message boxes,
 * then InitInstance builds the frame, applies the command line and obtains a first document. The
 * frame is shown only once a document exists.
 */
#include "labeleditor/ui/QuilletApp.h"

#include "framework/ui/MessageBox.h"
#include "labeleditor/AppCommandLineInfo.h"
#include "labeleditor/ui/LabelMainFrame.h"
#include "labeleditor/ui/ProgramStrings.h"
#include "labeleditor/ui/ZentaLabelDoc.h"

namespace labeleditor::ui {

CQuilletApp::CQuilletApp(QObject* parent)
    : Application(framework::Program::LabelEditor, ProgramStrings(), parent) {
  framework::ui::MessageBox::SetStringTable(&ProgramStrings());
  framework::ui::MessageBox::SetTitle(QStringLiteral("Quillet"));
  recentFiles().Load();
}

// Defined here because unique_ptr must see the complete CMainFrame to delete it, and the header
// only declares that class.
CQuilletApp::~CQuilletApp() = default;

bool CQuilletApp::InitInstance(const QStringList& args, const std::filesystem::path& startDir,
                               const std::filesystem::path& tempBase) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  const CAppCommandLineInfo cl = CAppCommandLineInfo::Parse(list);

  frame_ = std::make_unique<CMainFrame>(startDir, tempBase);
  frame_->SetApplicationTarget(this);
  frame_->Settings().SetSetupEditMode(cl.setupFlag);
  frame_->Start();
  frame_->RestoreWindowPlacement();
  CZentaLabelDoc* doc = cl.fileToOpen.empty() ? frame_->NewDocument() : frame_->OpenDocument(cl.fileToOpen);
  // A named database that cannot be opened is replaced by a new document.
  if (doc == nullptr && !cl.fileToOpen.empty()) doc = frame_->NewDocument();
  if (doc == nullptr) return false;
  frame_->show();
  return true;
}

bool CQuilletApp::OpenDocumentFile(const std::filesystem::path& path) {
  return frame_ != nullptr && frame_->OpenDocument(path) != nullptr;
}

}  // namespace labeleditor::ui
