/*
 * Drives the dialogs under test without a user: recorders stand in for the message box and file
 * dialog, catch each request and supply scripted answers, which the test then checks.
 */
#include "recorddb/ui/QtDbUi.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/ui/testsupport/Responders.h"

using namespace framework::ui;

TEST(QtDbUi, MessagesAndTheSaveAsDialogGoThroughTheProgramsWindows) {
  framework::StringTable table{{62046, "Write error"}};
  MessageBox::SetStringTable(&table);
  recorddb::ui::QtDbUi ui;
  {
    test::MessageRecorder messages;
    ui.ShowMessage(62030, "The file is read-only.\nCr\xE8me");
    // No text is given here, so "Write error" can only come from the table; the call above uses an
    // id the table lacks and must show its own text.
    ui.ShowMessage(62046, "");
    ui.ShowSystemError("Permission denied");
    ASSERT_EQ(messages.requests().size(), 3u);
    EXPECT_EQ(messages.requests()[0].text, QString::fromUtf8("The file is read-only.\nCrème"));
    EXPECT_EQ(messages.requests()[1].text, "Write error");
    EXPECT_EQ(messages.requests()[2].icon, MessageBox::Information);
  }
  MessageBox::SetStringTable(nullptr);

  QTemporaryDir dir;
  // The first answer names a file without an extension, and the second, nullopt, must come back as
  // no path.
  test::FileChooser files({FileDialog::Answer{dir.filePath("copy"), 1}, std::nullopt});
  auto path = ui.AskSaveAsPath("zdb", "DATA.ZDB", "Database files (*.zdb)|*.zdb||");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, std::filesystem::path(dir.filePath("copy.zdb").toStdString()));
  EXPECT_FALSE(ui.AskSaveAsPath("zdb", "DATA.ZDB", "Database files (*.zdb)|*.zdb||"));
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].fileName, "DATA.ZDB");
  EXPECT_EQ(files.requests()[0].mode, FileDialog::SaveAs);
  EXPECT_TRUE(files.requests()[0].overwritePrompt);
}
