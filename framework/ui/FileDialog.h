#pragma once
// Open and Save As dialogs that take the programs' filter strings
// ("Text files (*.txt) |*.txt|All files (*.*) |*.*||": description and
// patterns in pairs, ';' between patterns), add the default extension to a
// name typed without one, ask before replacing an existing file (Save As),
// and report which filter was chosen as a 1-based index, as the loaders
// expect. Tests install a responder in place of the modal dialog; the
// default extension and the overwrite question still apply to its answer.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace framework::ui {

struct FileFilter {
  QString description;   // "Text files (*.txt)"
  QStringList patterns;  // {"*.txt"}
};

// Parses a filter string; pieces without a pattern are dropped.
std::vector<FileFilter> ParseFileFilter(const QString& filter);
// The same filters as Qt name filters ("Text files (*.txt)").
QStringList ToNameFilters(const std::vector<FileFilter>& filters);

class FileDialog {
 public:
  enum Mode { Open, SaveAs };

  struct Request {
    Mode mode = Open;
    QString title;
    QString fileName;         // initial name or path
    QString defaultExt;       // without the dot: "txt"
    QString filter;           // the program's filter string
    int filterIndex = 1;      // initial filter, 1-based
    bool overwritePrompt = true;
    bool mustExist = true;    // Open: the file must exist
    bool hideReadOnly = true;
  };
  struct Answer {
    QString path;
    int filterIndex = 1;
  };
  // Returns nullopt for Cancel.
  using Responder = std::function<std::optional<Answer>(const Request&)>;

  explicit FileDialog(Request request) : request_(std::move(request)) {}

  // Shows the dialog; true when a file was chosen (and, for Save As over an
  // existing file, the user agreed to replace it).
  bool Exec(QWidget* parent = nullptr);
  const QString& path() const { return path_; }
  std::filesystem::path fsPath() const;
  int filterIndex() const { return filterIndex_; }

  // Shortcuts for the usual calls; nullopt when cancelled.
  static std::optional<std::filesystem::path> GetOpenPath(const QString& filter, const QString& defaultExt = {},
                                                          const QString& fileName = {}, QWidget* parent = nullptr);
  static std::optional<std::filesystem::path> GetSavePath(const QString& filter, const QString& defaultExt = {},
                                                          const QString& fileName = {}, QWidget* parent = nullptr);

  static void SetResponder(Responder responder);

  // name with ".ext" added when its last part has no extension.
  static QString WithDefaultExt(const QString& name, const QString& defaultExt);

 private:
  std::optional<Answer> RunDialog(QWidget* parent) const;

  Request request_;
  QString path_;
  int filterIndex_ = 1;
};

}  // namespace framework::ui
