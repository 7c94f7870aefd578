#pragma once
// The application object of either program, made in main() after the
// QApplication: names the application and organisation after the program
// ("Quillet", "Brimvale") so that QSettings is the program's key, ignores
// SIGPIPE (a closed socket must be an error return, not the end of the
// program), holds the program's string table for message boxes, keeps the
// recent-file list (4 entries) and is the last command target of the chain:
// it handles the recent-file commands through OpenDocumentFile.
#include <QObject>
#include <QString>
#include <filesystem>

#include "framework/Program.h"
#include "framework/StringTable.h"
#include "framework/ui/CommandTarget.h"
#include "framework/ui/RecentFileList.h"

namespace framework::ui {

class CommandRouter;

class Application : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  // strings must outlive the application object.
  Application(framework::Program program, const framework::StringTable& strings, QObject* parent = nullptr);
  ~Application() override;

  // The process-wide part of the set-up (names, SIGPIPE); the constructor
  // calls it, tests may call it alone.
  static void Prepare(framework::Program program);
  static Application* instance();

  framework::Program program() const { return program_; }
  QString name() const;
  const framework::StringTable& strings() const { return strings_; }
  RecentFileList& recentFiles() { return recent_; }

  // Lets the router's menus show the recent files.
  void AttachRouter(CommandRouter& router);

  // Opens a file chosen from the recent-file list; the program overrides
  // this. Returns false when it could not be opened: the entry is removed.
  virtual bool OpenDocumentFile(const std::filesystem::path& path);

 private:
  framework::Program program_;
  const framework::StringTable& strings_;
  RecentFileList recent_;
};

}  // namespace framework::ui
