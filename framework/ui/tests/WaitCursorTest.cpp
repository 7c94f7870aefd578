/*
 * Checks that a WaitCursor sets the application's override cursor while it lives and leaves none
 * once destroyed.
 */
#include "framework/ui/WaitCursor.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(WaitCursor, RestoresTheCursorOnEveryExit) {
  {
    framework::ui::WaitCursor wait;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
