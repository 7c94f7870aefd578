#pragma once
// The data manager's application: the program's names and string table,
// the setup-editing flag taken from the command line ("D" or "d") and the
// main frame, which opens or creates the first database when it starts.
#include <QStringList>
#include <filesystem>
#include <memory>

#include "framework/ui/Application.h"

namespace datamanager::ui {

class CMainFrame;

class CBrimvaleApp : public framework::ui::Application {
  Q_OBJECT
 public:
  explicit CBrimvaleApp(QObject* parent = nullptr);
  ~CBrimvaleApp() override;

  // Reads the command line, makes the main frame in startDir (the setup
  // file's folder) and starts it; false when no database could be opened.
  bool InitInstance(const QStringList& args, const std::filesystem::path& startDir);
  // Whether the setup-editing commands are allowed.
  bool SetupEditing() const { return setupEditing_; }
  CMainFrame* Frame() const { return frame_.get(); }

 private:
  bool setupEditing_ = false;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace datamanager::ui
