// Data exchange both ways, the framework's messages, focus on the failing
// control and the dialog staying open; message boxes by string id.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "framework/ui/Dialog.h"
#include "framework/ui/Text.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace framework::ui;

namespace {

// Starting values that pass every check of SampleDialog. The choices differ from what a fresh
// control shows (mode, kind and unit are not the first entry), so a control that was not loaded is
// noticed.
struct Values {
  std::string name = "Apple";
  int code = 12;
  unsigned plu = 5;
  bool bcd = true;
  int mode = 1;
  int kind = 2;
  QString unit = "mm";
  int hidden = 77;
};

// Has a control for each kind of exchange under test. The one DoDataExchange serves both
// directions, filling the controls when the dialog opens and writing to the caller's Values on OK,
// so that Values must outlive the dialog.
class SampleDialog : public Dialog {
 public:
  explicit SampleDialog(Values& v) : v_(v) {
    setWindowTitle("Sample");
    auto* form = new QFormLayout;
    auto add = [&](int id, const QString& label, QWidget* w) {
      // The id is how DoDataExchange and ControlAs find the control, so the numbers here and there
      // must agree.
      SetId(*w, id);
      form->addRow(label, w);
    };
    add(1004, "Name", new QLineEdit);
    add(1016, "Code", new QLineEdit);
    add(1014, "PLU", new QLineEdit);
    add(1067, "", new QCheckBox("BCD format?"));
    // Both buttons end up with the dialog as parent, so Qt makes them exclusive: checking one
    // clears the other.
    auto* r1 = new QRadioButton("Normal");
    auto* r2 = new QRadioButton("Reverse");
    add(1060, "Rotate", r1);
    add(1061, "", r2);
    auto* kind = new QComboBox;
    kind->addItems({"Text", "Barcode", "Logo"});
    add(1008, "Type", kind);
    auto* unit = new QComboBox;
    unit->addItems({"Dots", "mm"});
    add(1056, "Units", unit);
    auto* hidden = new QLineEdit;
    add(1054, "", hidden);
    // Hidden explicitly, so showing the dialog does not bring it up with the rest.
    hidden->setVisible(false);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(MakeOkCancel());
  }
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(1004, v_.name, 8);
    dx.Int(1016, v_.code, 0, 255);
    dx.UInt(1014, v_.plu, 1, 9999);
    dx.Check(1067, v_.bcd);
    // The value is the position in this list, not an id: mode 1 checks 1061.
    dx.Radio({1060, 1061}, v_.mode);
    dx.ComboIndex(1008, v_.kind);
    dx.ComboText(1056, v_.unit);
    dx.Int(1054, v_.hidden);
  }

 private:
  Values& v_;
};

QLineEdit* Edit(Dialog& d, int id) { return d.ControlAs<QLineEdit>(id); }

}  // namespace

TEST(Dialog, LoadsEveryControlIncludingHiddenOnesAndSavesOnOk) {
  Values v;
  SampleDialog d(v);
  int result = 0;
  // The responder plays the user inside Exec: it checks what was loaded, edits the controls and
  // presses OK. The checks after Exec then see what was saved.
  Dialog::SetResponder([&](Dialog& dlg) {
    EXPECT_EQ(Edit(dlg, 1004)->text(), "Apple");
    // Loading also turns the limit of 8 passed to Text into the edit's own maximum length.
    EXPECT_EQ(Edit(dlg, 1004)->maxLength(), 8);
    EXPECT_EQ(Edit(dlg, 1054)->text(), "77");
    EXPECT_TRUE(dlg.ControlAs<QRadioButton>(1061)->isChecked());
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1008)->currentIndex(), 2);
    EXPECT_EQ(dlg.ControlAs<QComboBox>(1056)->currentText(), "mm");
    test::SaveScreenshot(dlg, "framework_Dialog");
    Edit(dlg, 1004)->setText(QString::fromUtf8("Crème"));
    // Blanks around a number are accepted; this saves as 200.
    Edit(dlg, 1016)->setText(" 200 ");
    Edit(dlg, 1054)->setText("78");
    dlg.ControlAs<QRadioButton>(1060)->setChecked(true);
    dlg.ControlAs<QComboBox>(1008)->setCurrentIndex(0);
    dlg.ControlAs<QComboBox>(1056)->setCurrentIndex(0);
    dlg.ControlAs<QCheckBox>(1067)->setChecked(false);
    QTest::mouseClick(dlg.ControlAs<QPushButton>(result::Ok), Qt::LeftButton);
  });
  result = d.Exec();
  Dialog::SetResponder({});
  EXPECT_EQ(result, result::Ok);
  // In the Western page è is the single byte E8, where UTF-8 would take two, so the name has five
  // bytes.
  EXPECT_EQ(v.name, "Cr\xE8me") << "bytes in the display code page";
  EXPECT_EQ(v.code, 200);
  EXPECT_EQ(v.hidden, 78) << "hidden controls are exchanged too";
  EXPECT_EQ(v.mode, 0);
  EXPECT_EQ(v.kind, 0);
  EXPECT_EQ(v.unit, "Dots");
  EXPECT_FALSE(v.bcd);
}

TEST(Dialog, FailedCheckShowsTheFrameworkTextFocusesTheControlAndStaysOpen) {
  struct Case {
    int id;
    QString text;
    QString message;
  };
  // A number can fail in two ways, as text of the wrong form or as a value out of range, each with
  // its own message. For the PLU, "-1" already fails as not positive, while "0" gets as far as the
  // range 1 to 9999. "NineChars" is one character over its limit of 8.
  const std::vector<Case> cases = {
      {1016, "256", "Please enter an integer between 0 and 255."},
      {1016, "12a", "Please enter an integer."},
      {1014, "-1", "Please enter a positive integer."},
      {1014, "0", "Please enter an integer between 1 and 9999."},
      {1004, "NineChars", "Please enter no more than 8 characters."},
  };
  QWidget host;
  host.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Values v;
    const Values before = v;
    SampleDialog d(v);
    // The dialog lives on the stack and is destroyed at the end of its round, before host, so host
    // never deletes it as a child.
    d.setParent(&host, Qt::Dialog);
    test::MessageRecorder messages;
    Dialog::SetResponder([&](Dialog& dlg) {
      auto* edit = Edit(dlg, c.id);
      // Qt's setText cuts to the maximum length, so under the loaded limit of 8 "NineChars" would
      // lose its last letter and pass.
      edit->setMaxLength(32767);  // typed past the limit (pasted text)
      edit->setText(c.text);
      Edit(dlg, 1054)->setText("1");
      QTest::mouseClick(dlg.ControlAs<QPushButton>(result::Ok), Qt::LeftButton);
      EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
      EXPECT_EQ(dlg.focusWidget(), edit);
      // Comparing the whole list also proves that only one message appeared.
      EXPECT_EQ(messages.texts(), QStringList{c.message});
      // The failed OK left the dialog open, so Esc has to end it; that is the Cancel Exec returns.
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(d.Exec(), result::Cancel);
    // The responder refers to this round's locals and must be gone before they are.
    Dialog::SetResponder({});
    // Each case spoils one of these three fields and leaves the other two unedited, so all must
    // still match.
    EXPECT_EQ(v.name, before.name);
    EXPECT_EQ(v.code, before.code);
    EXPECT_EQ(v.plu, before.plu);
  }
}

TEST(Dialog, ByteLimitCountsTheCodePageBytes) {
  // Three characters, six bytes in GB: a 4-byte field refuses it.
  SetDisplayCodePage(framework::CodePage(framework::CodePage::Gb));
  // DataExchange also works on a plain QDialog without running it; its second argument, true,
  // selects saving from control to value.
  QDialog d;
  auto* edit = new QLineEdit(&d);
  Dialog::SetId(*edit, 1033);
  edit->setText(QString::fromUtf8("中文字"));
  test::MessageRecorder messages;
  std::string value = "old";
  DataExchange save(d, true);
  save.Text(1033, value, 4);
  EXPECT_TRUE(save.failed());
  // A refused text leaves the old value untouched.
  EXPECT_EQ(value, "old");
  // A new exchange starts without the first one's failure. The same text fills six bytes exactly
  // and passes, so the limit is inclusive.
  DataExchange save6(d, true);
  save6.Text(1033, value, 6);
  EXPECT_FALSE(save6.failed());
  EXPECT_EQ(ToQt(value), QString::fromUtf8("中文字"));
  // The page is shared by the whole program; later tests expect Western bytes again.
  SetDisplayCodePage(framework::CodePage(framework::CodePage::Western));
}

TEST(MessageBox, ShowsTheProgramsTextByIdFormatted) {
  framework::StringTable table{{62018, "Outside the range.\n(Min = %ld, Max = %ld)"}};
  MessageBox::SetStringTable(&table);
  // One answer is scripted: the first box takes Yes, and the second, with none left, returns Ok.
  test::MessageRecorder messages({result::Yes});
  EXPECT_EQ(MessageBox::ShowId(62018, MessageBox::YesNo, MessageBox::Question, {1, 9999}), result::Yes);
  EXPECT_EQ(MessageBox::ShowId(62999), result::Ok);
  ASSERT_EQ(messages.requests().size(), 2u);
  EXPECT_EQ(messages.requests()[0].text, "Outside the range.\n(Min = 1, Max = 9999)");
  EXPECT_EQ(messages.requests()[0].id, 62018u);
  EXPECT_EQ(messages.requests()[1].text, "62999") << "a missing text shows its number";
  // The table is a local, so the pointer to it is withdrawn before it goes out of scope.
  MessageBox::SetStringTable(nullptr);
}
