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

bool HoverMenu(QMenuBar& bar, const QStringList& path, const std::function<void()>& whileOpen) {
  QList<QMenu*> menus;
  QAction* target = Walk(bar, path, &menus);
  if (!target || menus.isEmpty()) return false;
  // The title in the bar opens its menu, as a click on it does; each
  // submenu on the way opens with the Right key on its item.
  QAction* title = Find(bar.actions(), path.front());
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(title).center());
  QApplication::processEvents();
  bool ok = menus.front()->isVisible();
  for (qsizetype i = 1; ok && i < menus.size(); ++i) {
    QMenu* outer = menus[i - 1];
    outer->setActiveAction(menus[i]->menuAction());
    QTest::keyClick(outer, Qt::Key_Right);
    QApplication::processEvents();
    ok = menus[i]->isVisible();
  }
  if (ok) {
    QMenu* menu = menus.back();
    QTest::mouseMove(menu, menu->actionGeometry(target).center());
    QApplication::processEvents();
    ok = menu->activeAction() == target;
    if (ok && whileOpen) whileOpen();
  }
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QApplication::processEvents();
  return ok;
}

}  // namespace framework::ui::test
