// The programs' filter strings, the real file dialog's filter index, the
// default extension and the question before replacing a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/ui/FileDialog.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace framework::ui;

TEST(FileDialog, ParsesTheProgramsFilterStrings) {
  // Descriptions and patterns alternate between bars, a double bar ends the list, and semicolons
  // separate the patterns of one entry.
  auto f = ParseFileFilter("Text files (*.txt) |*.txt|Label files|*.lab;*.LBL|All files (*.*) |*.*||");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1].description, "Label files");
  EXPECT_EQ(f[1].patterns, (QStringList{"*.lab", "*.LBL"}));
  // A description that already names its pattern only loses its trailing blank; "Label files" has
  // its patterns appended in brackets.
  EXPECT_EQ(ToNameFilters(f), (QStringList{"Text files (*.txt)", "Label files (*.lab *.LBL)", "All files (*.*)"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  // A description without a pattern makes no entry.
  EXPECT_EQ(ParseFileFilter("odd|").size(), 0u);
  // The dot in the folder "a.b" does not count as an extension, so one is added here; the next
  // name keeps its own.
  EXPECT_EQ(FileDialog::WithDefaultExt("/a.b/name", "txt"), "/a.b/name.txt");
  EXPECT_EQ(FileDialog::WithDefaultExt("/a/name.csv", "txt"), "/a/name.csv");
}

TEST(FileDialog, RealDialogReturnsTheChosenFilterIndexAndAddsTheExtension) {
  QTemporaryDir dir;
  FileDialog::SetResponder({});  // the real dialog this time
  FileDialog::Request r;
  r.mode = FileDialog::SaveAs;
  r.filter = "Text files (*.txt) |*.txt|Price files (*.prc) |*.prc|All files (*.*) |*.*||";
  r.defaultExt = "txt";
  r.fileName = dir.filePath("prices");
  FileDialog d(r);
  bool seen = false;
  // Exec blocks in the dialog's own loop, so the user's part is queued beforehand and runs inside
  // it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // A failed ASSERT leaves only the lambda, so the flag tells the test body that this point was
    // reached.
    seen = true;
    test::SaveScreenshot(*dialog, "framework_FileDialog");
    dialog->selectNameFilter("Price files (*.prc)");
    dialog->selectFile(dir.filePath("prices"));
    // QFileDialog makes accept protected; through QDialog it is public.
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(d.Exec());
  // The responder is shared by all file dialogs, so the tests' usual ones are put back.
  test::InstallDefaultResponders();
  EXPECT_TRUE(seen);
  // The index counts from 1, and the price filter is second in the list.
  EXPECT_EQ(d.filterIndex(), 2);
  // Stops at the dot, so the check holds whichever extension was added.
  EXPECT_TRUE(d.path().startsWith(dir.filePath("prices.")));
}

TEST(FileDialog, AsksBeforeReplacingAnExistingFile) {
  QTemporaryDir dir;
  // An empty file will do, since the question is about the name being taken.
  QFile existing(dir.filePath("old.txt"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  FileDialog::Request r;
  r.mode = FileDialog::SaveAs;
  r.defaultExt = "txt";
  r.filter = "Text files (*.txt) |*.txt||";
  {
    // The answer is "old" without its extension, yet the question comes: the default extension is
    // added before looking for an existing file.
    test::FileChooser files({FileDialog::Answer{dir.filePath("old"), 1}});
    test::MessageRecorder messages({result::No});
    FileDialog d(r);
    // No refuses the name, and Exec reports it like a cancelled dialog.
    EXPECT_FALSE(d.Exec());
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_TRUE(messages.requests()[0].text.contains("already exists"));
  }
  {
    test::FileChooser files({FileDialog::Answer{dir.filePath("old"), 1}});
    test::MessageRecorder messages({result::Yes});
    FileDialog d(r);
    EXPECT_TRUE(d.Exec());
    // After Yes the path carries the added extension.
    EXPECT_EQ(d.path(), dir.filePath("old.txt"));
  }
  {
    test::FileChooser files({FileDialog::Answer{dir.filePath("new"), 1}});
    // No answer is scripted, as no box should appear.
    test::MessageRecorder messages;
    FileDialog d(r);
    EXPECT_TRUE(d.Exec());
    EXPECT_TRUE(messages.requests().empty()) << "a new name is not asked about";
  }
}
