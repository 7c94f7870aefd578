#pragma once
// The recent-file list: up to 4 paths (newest first) kept in QSettings under
// "Recent File List" as File1..File4. The menu item of id::FileMruFirst is
// the place holder: UpdateMenu replaces it with "&1 name" .. "&4 name"
// (ids FileMruFirst..+3), or a disabled "Recent File" when the list is empty.
// Values read back are checked: empty or duplicate entries are dropped.
#include <QString>
#include <QStringList>
#include <cstdint>

class QMenu;

namespace framework::ui {
class CommandRouter;
}

namespace framework::ui {

class RecentFileList {
 public:
  explicit RecentFileList(int size = 4, QString section = QStringLiteral("Recent File List"));

  void Load();
  void Save() const;

  // Puts path first (removing an older entry of it) and saves.
  void Add(const QString& path);
  void Remove(int index);
  const QStringList& entries() const { return entries_; }
  int size() const { return size_; }
  // The path of menu id FileMruFirst + index, or empty.
  QString PathOf(uint32_t commandId) const;

  void UpdateMenu(QMenu& menu, CommandRouter& router) const;

 private:
  int size_;
  QString section_;
  QStringList entries_;
};

}  // namespace framework::ui
