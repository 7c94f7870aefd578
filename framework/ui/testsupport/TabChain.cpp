#include "framework/ui/testsupport/TabChain.h"

#include <QWidget>

namespace framework::ui::test {

namespace {
// The nearest widget from w up to (not including) the window with a name.
QString NameOf(QWidget* w, QWidget& window) {
  for (; w && w != &window; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
  return {};
}
}  // namespace

QStringList TabChain(QWidget& window) {
  QStringList names;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (w->window() != &window || !w->isVisibleTo(&window) || !w->isEnabled()) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    QString name = NameOf(w, window);
    // An unnamed control that takes Tab shows as its class.
    if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
    if (names.contains(name)) continue;
    names << name;
  }
  return names;
}

}  // namespace framework::ui::test
