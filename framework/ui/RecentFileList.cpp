/*
 * Keeps a short list of paths in memory, mirrors it to the settings and shows it in a menu. Adding
 * or removing an entry saves at once, while loading is left to the caller, as the constructor does
 * not do it. A menu id is the first id plus the index in the list, so after a change the menu has
 * to be updated again before its ids match the entries.
 */
#include "framework/ui/RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"

namespace framework::ui {

RecentFileList::RecentFileList(int size, QString section) : size_(size), section_(std::move(section)) {}

// Compares absolute, cleaned paths, so "a/../b.txt" equals "b.txt". Case counts, and symbolic
// links are not resolved.
static bool SamePath(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void RecentFileList::Load() {
  entries_.clear();
  QSettings settings;
  settings.beginGroup(section_);
  for (int i = 1; i <= size_; ++i) {
    const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
    // Gaps close up: with File1 and File3 stored, the entries get index 0 and 1.
    if (path.isEmpty()) continue;
    bool dup = false;
    for (const QString& e : entries_) dup = dup || SamePath(e, path);
    if (!dup) entries_ << path;
  }
}

void RecentFileList::Save() const {
  QSettings settings;
  settings.beginGroup(section_);
  for (int i = 1; i <= size_; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    // Keys past the end are removed, or a shortened list would get its old entries back at the
    // next Load.
    if (i <= entries_.size())
      settings.setValue(key, entries_[i - 1]);
    else
      settings.remove(key);
  }
}

void RecentFileList::Add(const QString& path) {
  if (path.isEmpty()) return;
  const QString full = QFileInfo(path).absoluteFilePath();
  // Runs backward so that a removal does not shift entries still to be checked.
  for (qsizetype i = entries_.size() - 1; i >= 0; --i)
    if (SamePath(entries_[i], full)) entries_.removeAt(i);
  entries_.prepend(full);
  while (entries_.size() > size_) entries_.removeLast();
  Save();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= entries_.size()) return;
  entries_.removeAt(index);
  Save();
}

QString RecentFileList::PathOf(uint32_t commandId) const {
  // Ids are unsigned, so a smaller one would wrap round in the subtraction.
  if (commandId < id::FileMruFirst) return {};
  const auto index = static_cast<qsizetype>(commandId - id::FileMruFirst);
  return index < entries_.size() ? entries_[index] : QString();
}

void RecentFileList::UpdateMenu(QMenu& menu, CommandRouter& router) const {
  QAction* first = nullptr;
  for (QAction* a : menu.actions()) {
    const uint32_t cmd = CommandRouter::IdOf(*a);
    if (cmd == id::FileMruFirst) first = a;
  }
  if (first == nullptr) return;
  // Drop the items of the previous showing, keep the place holder.
  for (QAction* a : menu.actions()) {
    const uint32_t cmd = CommandRouter::IdOf(*a);
    if (cmd > id::FileMruFirst && cmd <= id::FileMruLast) {
      // The loop runs over a copy of the action list, so removing from the menu does not disturb
      // it. Deletion waits for the event loop, in case the action is still handling its own
      // trigger.
      menu.removeAction(a);
      a->deleteLater();
    }
  }
  if (entries_.isEmpty()) {
    // The place holder stays in the menu even for an empty list, because the next call finds its
    // position by it.
    first->setText(QStringLiteral("Recent File"));
    first->setProperty("mruEmpty", true);
    return;
  }
  first->setProperty("mruEmpty", false);
  auto label = [](int i, const QString& path) {
    QString name = QDir::toNativeSeparators(path);
    // A single & would mark a shortcut letter: "R&D.txt" as the first entry becomes "&1 R&&D.txt".
    name.replace('&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(i + 1).arg(name);
  };
  first->setText(label(0, entries_[0]));
  // Insert the others right after the first, in order.
  const QList<QAction*> all = menu.actions();
  const qsizetype at = all.indexOf(first);
  // Each new action goes before this same one and so after the one inserted last, which keeps the
  // order. Null appends at the end of the menu.
  QAction* before = at + 1 < all.size() ? all[at + 1] : nullptr;
  for (qsizetype i = 1; i < entries_.size(); ++i) {
    QAction* a = router.NewAction(id::FileMruFirst + static_cast<uint32_t>(i), label(static_cast<int>(i), entries_[i]), &menu);
    menu.insertAction(before, a);
  }
}

}  // namespace framework::ui
