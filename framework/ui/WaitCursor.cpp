/*
 * Pushes and pops Qt's stack of override cursors, so nested scopes each undo their own push.
 */
#include "framework/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace framework::ui {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace framework::ui
