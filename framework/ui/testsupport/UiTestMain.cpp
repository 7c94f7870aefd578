// main() of every window test binary: one QApplication for the whole run,
// on the offscreen platform unless the caller chose another, with fonts that
// every machine of ours has, so renders and layouts are the same everywhere.
// Settings go to a temporary folder (never the user's), and message boxes
// and file dialogs answer by themselves unless a test scopes its own
// responder (testsupport/Responders.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "framework/ui/testsupport/Responders.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 9));
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  framework::ui::test::InstallDefaultResponders();
  return RUN_ALL_TESTS();
}
