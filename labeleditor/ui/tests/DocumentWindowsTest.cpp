// The label document seen through its windows: closing a document with its
// editing, logo and list windows in every order, records that do not decode
// arriving while a label's window is open, new labels numbered into another
// slot, saving and opening files that fail, and the setup files written when
// a setup dialog is confirmed.
#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/Files.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labeleditor/ui/LabelMainFrame.h"
#include "labeleditor/ui/LogoChildWnd.h"
#include "labeleditor/ui/MyChildWnd.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "labeleditor/ui/tests/QuilletTestSupport.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LogoTb.h"
#include "netlink/HalvexLink.h"

namespace labeleditor::ui {
namespace {

namespace fs = std::filesystem;
using framework::ui::FileDialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::TriggerMenu;
using labeleditor::testing::ScratchDir;
using test::DialogScript;
namespace result = framework::ui::result;
namespace fx = labelmodel::testing;

struct StartFolder {
  explicit StartFolder(uint16_t model = 6) {
    fs::create_directories(dir.path / "temp");
    test::WriteBytes(dir.path / "labfmt.def", test::ScalesSetupFile(model));
  }
  ScratchDir dir;
  fs::path temp() const { return dir.path / "temp"; }
};

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

template <class T>
T* ChildOf(CMainFrame& frame) {
  for (auto* c : frame.children())
    if (auto* w = dynamic_cast<T*>(c)) return w;
  return nullptr;
}

// A label with a logo field in slot 0 and a logo record, saved as shop.zdb;
// the document stays open on it.
CZentaLabelDoc* ShopDocument(CMainFrame& frame, const StartFolder& start) {
  CZentaLabelDoc* doc = frame.NewDocument();
  if (doc == nullptr) return nullptr;
  auto& m = doc->Model();
  fx::FakeUi fakeUi;
  if (!m.CreateLabel(0, fakeUi)) return nullptr;
  std::vector<uint8_t> dots(64 / 8 * 32, 0x5A);
  labelmodel::CDib dib;
  dib.CreateFromScaleImage(64, 32, true, dots);
  dynamic_cast<labelmodel::CLogoTb*>(m.Db().GetTable(32))->StoreBitmap(1, dib.Bytes());
  m.LoadLogoValues();
  m.GetLabel(0)->InsertPrintObj({40, 40, 200, 120}, fx::kUnitLogo, fx::kPidLogo, &m, fakeUi);
  if (!doc->DoSave(start.dir.path / "shop.zdb")) return nullptr;
  return doc;
}

// Closing a document ends its windows before the labels, maps and database
// they point at, in every order a user reaches (under ASan a use after free
// fails the test).
TEST(DocumentWindows, FileCloseEndsEveryWindowOfTheDocumentFirst) {
  enum class Before { LogoOpenedAndClosed, EditAndLogoOpen, Receive, EditClosed };
  for (Before step : {Before::LogoOpenedAndClosed, Before::EditAndLogoOpen, Before::Receive, Before::EditClosed}) {
    SCOPED_TRACE(static_cast<int>(step));
    StartFolder start;
    MessageRecorder messages({result::No, result::No, result::No});
    CMainFrame frame(start.dir.path, start.temp());
    frame.resize(1000, 760);
    frame.show();
    frame.Start();
    CZentaLabelDoc* doc = ShopDocument(frame, start);
    ASSERT_NE(doc, nullptr);
    CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
    ASSERT_NE(edit, nullptr);
    Settle();
    CLogoChildWnd* logo = frame.OpenLogoWindow(*doc);
    ASSERT_NE(logo, nullptr);
    Settle();
    if (step != Before::EditAndLogoOpen) {
      logo->close();
      Settle();
    }
    if (step == Before::Receive) {
      // What a receive into the current database does: merge, reload, update.
      std::vector<std::unique_ptr<recorddb::CObjDBRecord>> received;
      auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
      rec->m_TableType = doc->Model().GetLabelFormatTable();
      rec->m_Key = 1;
      rec->m_UsedSize = labelmodel::CLabelFormatRec::kDataSize;
      received.push_back(std::move(rec));
      doc->Model().Db().MergeRecords(received, true);
      doc->Model().LoadFromDatabase();
      doc->UpdateAllViews();
      Settle();
    }
    if (step == Before::EditClosed) {
      edit->close();
      Settle();
    }
    auto* list = ChildOf<CMyChildWnd>(frame);
    ASSERT_NE(list, nullptr);
    frame.mdiArea()->setActiveSubWindow(list);
    auto* items = list->findChild<QAbstractItemView*>();
    ASSERT_NE(items, nullptr);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    Settle();
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Save"}));
    Settle();
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Close"}));
    Settle();
    EXPECT_TRUE(frame.children().empty());
    EXPECT_TRUE(frame.Documents().empty());
    frame.close();
    Settle();
  }
}

}  // namespace
}  // namespace labeleditor::ui
