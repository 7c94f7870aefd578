// The typing limit of a line edit: what keys, pastes and the context menu's
// Paste may add, and that a longer text set by the program stays whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "framework/ui/EditLimit.h"

namespace framework::ui {
namespace {

// Each row runs the same steps: the program sets a text, keys are typed at its end or over a
// selection, then a paste may follow.
TEST(EditLimit, KeysAndPastesStopAtTheLimitAndTheAcceptedCharacters) {
  const struct {
    const char* start;  // set by the program
    int chars;
    const char* accepted;
    bool selectAll;
    const char* typed;
    const char* pasted;
    const char* result;
  } cases[] = {
      {"", 4, "", false, "123456", "", "1234"},
      {"", 4, "0123456789", false, "1a2b3", "", "123"},
      {"12", 4, "0123456789", false, "", "3x4y5", "1234"},
      {"12345", 4, "", false, "", "", "12345"},    // shown whole
      {"12345", 4, "", false, "6", "7", "12345"},  // nothing added to it
      {"12345", 4, "", true, "987654", "", "9876"},
      {"12A4", 4, "0123456789", false, "", "", "12A4"},
  };
  for (const auto& c : cases) {
    QLineEdit edit;
    // Set both before and after LimitTyping, since neither installing the limit nor a later
    // setText may shorten "12345" or drop the A from "12A4".
    edit.setText(QString::fromLatin1(c.start));
    LimitTyping(edit, c.chars, QString::fromLatin1(c.accepted));
    edit.setText(QString::fromLatin1(c.start));
    edit.show();
    edit.setFocus();
    edit.end(false);
    // Typing over a selection frees its room: the 9 replaces all of "12345", then 8, 7 and 6 fill
    // up to four characters.
    if (c.selectAll) edit.selectAll();
    QTest::keyClicks(&edit, c.typed);
    if (*c.pasted) {
      // Refused characters use up no room: pasting "3x4y5" after "12" drops x and y, adds 3 and 4,
      // and has no place for 5.
      QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
      QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(edit.text().toStdString(), c.result) << c.start << " + " << c.typed << " + " << c.pasted;
  }
}

TEST(EditLimit, BackspaceShortensALongTextAndTheLimitHoldsAgain) {
  QLineEdit edit;
  LimitTyping(edit, 4);
  edit.setText(QStringLiteral("12345"));
  edit.show();
  edit.setFocus();
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  // The first Backspace only brings the text down to the limit, "1234"; the second makes room for
  // one key.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  // The first 9 gives "1239", the second is refused.
  QTest::keyClicks(&edit, "99");
  EXPECT_EQ(edit.text(), QStringLiteral("1239"));
}

TEST(EditLimit, ContextMenuPasteIsFiltered) {
  QLineEdit edit;
  LimitTyping(edit, 3, QStringLiteral("0123456789"));
  edit.show();
  edit.setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("1x2y3z4"));
  bool pasted = false;
  // Runs inside the menu's own loop, once it is open.
  QTimer::singleShot(0, &edit, [&] {
    // The menu opens as a window of its own, so it is looked for among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(w);
      if (!menu || !menu->isVisible()) continue;
      // Only the start of the text is compared, as Qt may append the shortcut to it.
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QLatin1String("&Paste"))) {
          a->trigger();
          pasted = true;
        }
      // Closing ends the menu's loop and lets sendEvent below return.
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&edit, &event);
  // Tells a Paste entry that was never found from one that was filtered wrongly.
  EXPECT_TRUE(pasted);
  // The digits of "1x2y3z4" are 1234, and the limit of 3 drops the last.
  EXPECT_EQ(edit.text(), QStringLiteral("123"));
}

}  // namespace
}  // namespace framework::ui
