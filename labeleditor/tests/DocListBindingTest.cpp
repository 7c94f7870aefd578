// The list window's commands on the label document itself: a label copied
// in one document and pasted into another through the list, a new label
// made through the list, a label deleted with its windows.
#include "labeleditor/DocListBinding.h"

#include <gtest/gtest.h>

#include "DocFixture.h"
#include "ListFixture.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/TransferTexts.h"

namespace labeleditor {
namespace {

using namespace testing;

// Stands in for the windows around the list: opening and closing label windows is logged in calls
// in order, and the clipboard is a vector that several instances can share.
struct FakeWindows : DocWindows {
  labelmodel::testing::FakeUi labelUi;
  // Not owned; null until the body of Side's constructor sets it, which is after binding and list
  // are built.
  std::vector<uint8_t>* clipboard = nullptr;
  std::vector<std::string> calls;
  labelmodel::LabelUi& LabelDialogs() override { return labelUi; }
  void OpenLabelWindow(int slot) override { calls.push_back("open " + std::to_string(slot)); }
  void CloseLabelWindows(int slot) override { calls.push_back("close " + std::to_string(slot)); }
  bool ViewUnitList(int) override { return false; }
  void OpenLogoList() override {}
  void UpdateAllViews() override {}
  void PutLabelClipboard(const std::vector<uint8_t>& block) override { *clipboard = block; }
  bool HasLabelClipboard() const override { return !clipboard->empty(); }
  // The optional has a value even when nothing was copied; it then holds an empty block, and
  // HasLabelClipboard tells the difference.
  std::optional<std::vector<uint8_t>> GetLabelClipboard() override { return *clipboard; }
  linkprotocol::CZentaLink* SerialLink() override { return nullptr; }
  netlink::CIdEnqLinkList* LinkList() override { return nullptr; }
  std::vector<netlink::CFtpFolder> FtpFolders() const override { return {}; }
};

// One complete editor: document, windows and list over a private folder. The member order matters,
// since each of host, doc, binding and list is built from members above it and destroyed before
// them.
struct Side {
  // Model 7 makes table 27 the label-format table, which the send test relies on.
  explicit Side(std::vector<uint8_t>& clip) : host(7, scratch.path) {
    windows.clipboard = &clip;
    EXPECT_TRUE(doc.OnNewDocument());
  }
  ScratchDir scratch;
  FakeDocHost host;
  RecordingDbUi dbUi;
  CZentaDbDoc doc{host, dbUi};
  FakeWindows windows;
  ScriptedUi ui;
  CDocListBinding binding{doc, windows, ui};
  MainListModel list{binding, ui};
};

TEST(DocListBindingTest, LabelCopiedInOneDocumentPastesIntoAnother) {
  std::vector<uint8_t> clipboard;
  Side a(clipboard), b(clipboard);
  a.host.Gen().m_MaxLabels = 10;
  b.host.Gen().m_MaxLabels = 10;
  a.list.Refresh();
  ASSERT_TRUE(a.list.Execute(cmd::kNewLabel));
  EXPECT_EQ(a.windows.calls, (std::vector<std::string>{"open 0"}));
  ASSERT_NE(a.doc.GetLabel(0), nullptr);
  // A mark that the new label in b can only have through the copied block.
  a.doc.GetLabel(0)->m_SubLabelNames[2] = "Deli";
  ASSERT_TRUE(a.list.Execute(cmd::kCopy));
  ASSERT_FALSE(clipboard.empty());

  b.list.Refresh();
  // b has no label to copy yet, while a's copy has filled the shared clipboard and so enabled
  // Paste.
  EXPECT_FALSE(b.list.IsEnabled(cmd::kCopy));
  ASSERT_TRUE(b.list.IsEnabled(cmd::kPaste));
  // The scripted answer is a label number, not a slot: 4 lands in slot 3, and the row shows it as
  // 04.
  b.ui.labelNumber = 4;
  ASSERT_TRUE(b.list.Execute(cmd::kPaste));
  const auto* pasted = b.doc.GetLabel(3);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_SubLabelNames[2], "Deli");
  EXPECT_EQ(pasted->m_PrintObjs.size(), a.doc.GetLabel(0)->m_PrintObjs.size());
  EXPECT_TRUE(b.doc.IsModified());
  ASSERT_EQ(b.list.Rows().size(), 1u);
  EXPECT_EQ(b.list.Rows()[0].cells[0], "04");

  // Cut: the label goes with its windows, the row with it.
  ASSERT_TRUE(b.list.Execute(cmd::kCut));
  EXPECT_EQ(b.doc.GetLabel(3), nullptr);
  // The log holds nothing but the close, so pasting opened no window, unlike New Label in a.
  EXPECT_EQ(b.windows.calls, (std::vector<std::string>{"close 3"}));
  EXPECT_TRUE(b.list.Rows().empty());
}

TEST(DocListBindingTest, SendingAllLabelsRewritesTheLabelFormatTable) {
  std::vector<uint8_t> clipboard;
  Side a(clipboard);
  a.host.Gen().m_MaxLabels = 10;
  ASSERT_TRUE(a.doc.CreateLabel(2, a.windows.labelUi));
  a.list.Refresh();
  // No serial link here: the send stops quietly after the rewrite.
  ASSERT_TRUE(a.list.Execute(cmd::kSendAllLabels));
  // Slot 2 is label number 3, and the records are keyed by number.
  EXPECT_NE(a.doc.Db().GetTable(27)->GetRecord(3), nullptr);
}

}  // namespace
}  // namespace labeleditor
