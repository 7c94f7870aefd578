#pragma once
// The label editor's application: the program's names and string table,
// the recent-file list, the main frame with its setups, the command line
// (the setup switch and a database to open) and the first document.
#include <QStringList>
#include <filesystem>
#include <memory>

#include "framework/ui/Application.h"

namespace labeleditor::ui {

class CMainFrame;

class CQuilletApp : public framework::ui::Application {
  Q_OBJECT
 public:
  explicit CQuilletApp(QObject* parent = nullptr);
  ~CQuilletApp() override;

  // Makes the main frame in startDir (the setup files' folder), applies the
  // command line and makes the first document; false when there is none.
  bool InitInstance(const QStringList& args, const std::filesystem::path& startDir,
                    const std::filesystem::path& tempBase = {});
  CMainFrame* Frame() const { return frame_.get(); }
  bool OpenDocumentFile(const std::filesystem::path& path) override;

 private:
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace labeleditor::ui
