#include "framework/ui/testsupport/MenuPath.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace framework::ui::test {

namespace {

// The text as the menu shows it: a '&' marks the next letter, "&&" is a '&'.
QString Plain(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && ++i >= text.size()) break;
    out += text[i];
  }
  return out;
}

QAction* Find(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (!a->isSeparator() && Plain(a->text()) == text) return a;
  return nullptr;
}

// The item and the menus that lead to it, outermost first.
QAction* Walk(QMenuBar& bar, const QStringList& path, QList<QMenu*>* menus) {
  QList<QAction*> actions = bar.actions();
  QAction* found = nullptr;
  for (const QString& step : path) {
    found = Find(actions, step);
    if (!found) return nullptr;
    if (&step != &path.back()) {
      QMenu* sub = found->menu();
      if (!sub) return nullptr;
      if (menus) menus->push_back(sub);
      actions = sub->actions();
    }
  }
  return found;
}

}  // namespace

QAction* MenuItem(QMenuBar& bar, const QStringList& path) { return Walk(bar, path, nullptr); }

bool TriggerMenu(QMenuBar& bar, const QStringList& path) {
  QList<QMenu*> menus;
  QAction* a = Walk(bar, path, &menus);
  if (!a) return false;
  // The menus update their items when they open (update-UI).
  for (QMenu* m : menus) emit m->aboutToShow();
  if (!a->isEnabled()) return false;
  a->trigger();
  return true;
}

bool HoverMenu(QMenuBar& bar, const QStringList& path) {
  QList<QMenu*> menus;
  QAction* a = Walk(bar, path, &menus);
  if (!a || menus.isEmpty()) return false;
  QMenu* menu = menus.back();
  emit menu->aboutToShow();
  menu->popup(bar.mapToGlobal(QPoint(0, bar.height())));
  QApplication::processEvents();
  const QRect r = menu->actionGeometry(a);
  if (r.isEmpty()) return false;
  QTest::mouseMove(menu, r.center());
  QApplication::processEvents();
  const bool hovered = menu->activeAction() == a;
  menu->hide();
  return hovered;
}

}  // namespace framework::ui::test
