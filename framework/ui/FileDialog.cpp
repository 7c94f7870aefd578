/*
 * Takes a file choice from the filter string to an accepted path. The string is parsed into
 * description and pattern pairs, which become Qt name filters for a modal QFileDialog; an
 * installed responder gets the whole request instead. Exec then completes the extension of the
 * answer, asks before a file is replaced, and shows the dialog again after a refusal. The path and
 * filter index are stored only when Exec returns true, so a cancelled run leaves the earlier
 * values.
 */
#include "framework/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "framework/ui/FocusReturn.h"
#include "framework/ui/MessageBox.h"

namespace framework::ui {

namespace {
FileDialog::Responder g_responder;
}

// "Text files (*.txt) |*.txt|All files (*.*) |*.*||" splits into six parts: two full pairs and the
// empty pair that ends the list. An unpaired last piece is ignored, since the loop needs i + 1 to
// exist.
std::vector<FileFilter> ParseFileFilter(const QString& filter) {
  std::vector<FileFilter> out;
  const QStringList parts = filter.split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    FileFilter f;
    f.description = parts[i].trimmed();
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      if (!t.isEmpty()) f.patterns << t;
    }
    if (f.description.isEmpty() && f.patterns.isEmpty()) break;  // the closing "||"
    if (f.patterns.isEmpty()) continue;
    out.push_back(std::move(f));
  }
  return out;
}

QStringList ToNameFilters(const std::vector<FileFilter>& filters) {
  QStringList out;
  for (const FileFilter& f : filters) {
    // Qt reads the patterns from the last parentheses of the text; give it
    // the real patterns there, whatever the description says.
    QString desc = f.description;
    // "Text files (*.txt)" is cut to "Text files" before the patterns are appended, so they do not
    // show twice. A description that starts with its parenthesis (open is 0) is kept whole, as
    // cutting it would leave nothing.
    const qsizetype open = desc.lastIndexOf('(');
    if (open > 0 && desc.endsWith(')')) desc = desc.left(open).trimmed();
    if (desc.isEmpty()) desc = f.patterns.join(' ');
    out << QStringLiteral("%1 (%2)").arg(desc, f.patterns.join(' '));
  }
  return out;
}

void FileDialog::SetResponder(Responder responder) { g_responder = std::move(responder); }

QString FileDialog::WithDefaultExt(const QString& name, const QString& defaultExt) {
  if (defaultExt.isEmpty() || name.isEmpty()) return name;
  const QFileInfo info(name);
  // Only the last path part is searched for a dot: with "txt", "a.b/report" becomes
  // "a.b/report.txt", while "report.old" stays as typed.
  if (!info.fileName().contains('.')) {
    QString ext = defaultExt.startsWith('.') ? defaultExt.mid(1) : defaultExt;
    return name + '.' + ext;
  }
  return name;
}

std::filesystem::path FileDialog::fsPath() const {
  const QByteArray bytes = QFile::encodeName(path_);
  return std::filesystem::path(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<FileDialog::Answer> FileDialog::RunDialog(QWidget* parent) const {
  if (g_responder) return g_responder(request_);
  const auto filters = ParseFileFilter(request_.filter);
  const QStringList names = ToNameFilters(filters);
  QFileDialog dialog(parent, request_.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // The overwrite question is ours, so that it uses the program's box.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setAcceptMode(request_.mode == SaveAs ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request_.mode == SaveAs ? QFileDialog::AnyFile
                                             : (request_.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // An index outside 1 to the number of filters falls back to the first one, which keeps
    // names[index - 1] in range.
    const int index = request_.filterIndex >= 1 && request_.filterIndex <= names.size() ? request_.filterIndex : 1;
    dialog.selectNameFilter(names[index - 1]);
  }
  if (!request_.defaultExt.isEmpty()) dialog.setDefaultSuffix(request_.defaultExt);
  if (!request_.fileName.isEmpty()) dialog.selectFile(request_.fileName);
  int ended = 0;
  {
    // The block ends the focus guard as soon as exec returns, so the focus is back before Exec can
    // open the overwrite question.
    FocusReturn focus(parent);
    ended = dialog.exec();
  }
  if (ended != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  Answer answer;
  answer.path = dialog.selectedFiles().front();
  // The index counts the filters that parsing kept; without any filter it is 1.
  const qsizetype chosen = names.indexOf(dialog.selectedNameFilter());
  answer.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : 1;
  return answer;
}

bool FileDialog::Exec(QWidget* parent) {
  for (;;) {
    std::optional<Answer> answer = RunDialog(parent);
    if (!answer || answer->path.isEmpty()) return false;
    QString chosen = WithDefaultExt(answer->path, request_.defaultExt);
    // The test must follow the extension step: "report" typed with default "txt" has to be checked
    // as "report.txt", the file that would be replaced.
    if (request_.mode == SaveAs && request_.overwritePrompt && QFileInfo::exists(chosen)) {
      const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(chosen);
      if (MessageBox::Show(text, MessageBox::YesNo, MessageBox::Warning, parent) != result::Yes) {
        if (g_responder) return false;  // a responder would give the same answer again
        // After a No the dialog reopens with the name and filter just chosen instead of the
        // caller's first ones.
        request_.fileName = chosen;
        request_.filterIndex = answer->filterIndex;
        continue;
      }
    }
    path_ = chosen;
    filterIndex_ = answer->filterIndex;
    return true;
  }
}

std::optional<std::filesystem::path> FileDialog::GetOpenPath(const QString& filter, const QString& defaultExt,
                                                             const QString& fileName, QWidget* parent) {
  Request r;
  r.mode = Open;
  r.filter = filter;
  r.defaultExt = defaultExt;
  r.fileName = fileName;
  FileDialog d(r);
  if (!d.Exec(parent)) return std::nullopt;
  return d.fsPath();
}

std::optional<std::filesystem::path> FileDialog::GetSavePath(const QString& filter, const QString& defaultExt,
                                                             const QString& fileName, QWidget* parent) {
  Request r;
  r.mode = SaveAs;
  r.filter = filter;
  r.defaultExt = defaultExt;
  r.fileName = fileName;
  FileDialog d(r);
  if (!d.Exec(parent)) return std::nullopt;
  return d.fsPath();
}

}  // namespace framework::ui
