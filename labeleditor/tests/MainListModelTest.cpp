// The list window's model: rows of the three modes, the title filter, the
// enable rules, free numbers, logo checks, deletes with fillers and the
// questions that go with them; the logo report's geometry.
#include "labeleditor/MainListModel.h"

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/LogoReport.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/GenSetup.h"

namespace labeleditor {
namespace {

using namespace testing;
using namespace cmd;

// Reduces the rows to their texts so that a test can compare the whole table, including its order,
// in one step.
std::vector<std::vector<std::string>> Cells(const MainListModel& m) {
  std::vector<std::vector<std::string>> out;
  for (const auto& r : m.Rows()) out.push_back(r.cells);
  return out;
}

// Slots count from 0 and list numbers from 1, so slot 2 appears as 03 and slot 9 as 10. Sizes are
// held in tenths of a millimetre: 505 by 1203 is shown as 50.5 x 120.3 mm.
TEST(MainListModelTest, RowsOfEachMode) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  doc.ctx.Gen().m_FirstLabelNo = 3;
  doc.MakeLabel(1, "Below first");  // number 2: not listed
  doc.MakeLabel(2, "Meat", 505, 1203);
  // A label without print objects is still a label and must get its row.
  doc.MakeLabel(9, "Cheese", 400, 300).m_PrintObjs.clear();
  doc.AddLogo(4);
  // Added in the order 12, 3 to show that the rows are sorted by number and not by time of entry.
  doc.AddTitle(12, "Best before");
  doc.AddTitle(3, "Packed");
  MainListModel m(doc, ui);
  // Labels are the starting mode, and their rows are fetched by this call. For the other modes
  // SetTab fills the rows by itself.
  m.Refresh();
  EXPECT_EQ(Cells(m),
            (std::vector<std::vector<std::string>>{{"03", "Meat", "00", "50.5 x 120.3 mm"},
                                                   {"10", "Cheese", "00", "40.0 x 30.0 mm"}}));
  EXPECT_EQ(m.SelectedRow(), 0);
  EXPECT_EQ(m.StatusText(), "Double click on a label to edit");

  ASSERT_TRUE(m.SetTab(1));
  ASSERT_EQ(m.Rows().size(), 1u);
  EXPECT_EQ(m.Rows()[0].cells[0], "04");
  EXPECT_EQ(m.Rows()[0].cells[3], doc.Logo(4)->GetSizeText());
  EXPECT_EQ(m.Columns().size(), 4u);
  EXPECT_TRUE(m.Columns()[3].rightAligned);
  EXPECT_NE(m.StatusText().find("1 logos, total size = "), std::string::npos);
  EXPECT_NE(m.StatusText().find("(Max. = 100.0 KB)"), std::string::npos);

  ASSERT_TRUE(m.SetTab(2));
  EXPECT_EQ(Cells(m),
            (std::vector<std::vector<std::string>>{{"03", "Packed"}, {"12", "Best before"}}));
  // Choosing the mode already in use reports that nothing changed.
  EXPECT_FALSE(m.SetTab(2));
}

// The six titles sit on both sides of the limits 100/101 and 150/151. Models 10 and 15 start with
// a filter that shows only 151 and 200, so 150 is just outside. Model 7 has no filter bar and
// lists all six.
TEST(MainListModelTest, TitleFilterOnlyForModels10And15) {
  for (uint16_t model : {10, 15, 7}) {
    ScriptedUi ui;
    TestDoc doc(model, ui);
    for (uint32_t n : {5, 100, 101, 150, 151, 200}) doc.AddTitle(n, "T" + std::to_string(n));
    MainListModel m(doc, ui);
    m.SetTab(2);
    std::vector<uint32_t> shown;
    for (auto& r : m.Rows()) shown.push_back(r.number);
    if (model == 7) {
      EXPECT_EQ(shown.size(), 6u);
      EXPECT_FALSE(m.ShowsFilterBar());
      continue;
    }
    EXPECT_TRUE(m.ShowsFilterBar()) << model;
    EXPECT_EQ(shown, (std::vector<uint32_t>{151, 200})) << model;
    ASSERT_TRUE(m.Execute(kFilterAllTitles));
    EXPECT_TRUE(m.IsChecked(kFilterAllTitles));
    EXPECT_EQ(m.Rows().size(), 6u);
    m.SetTitleFilter(1);
    EXPECT_EQ(m.Rows().size(), 2u);
  }
}

// The model remembers the selected number and looks up its row again on each refresh, so a row
// index held by a caller can go stale.
TEST(MainListModelTest, SelectionFollowsTheNumberAcrossRefresh) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  for (uint32_t n : {2, 4, 6}) doc.AddTitle(n, "x");
  MainListModel m(doc, ui);
  m.SetTab(2);
  // Select takes a row: row 2 of 2, 4, 6 is number 6. Adding title 1 moves it to row 3, and the
  // selection has to move along.
  m.Select(2);
  doc.AddTitle(1, "y");
  m.Refresh();
  EXPECT_EQ(m.SelectedNumber(), 6u);
  // Deletes in the titles' table directly, behind the model's back. With the selected number gone,
  // Refresh falls back to the first row.
  doc.db.GetTable(36)->DeleteKey(6);
  m.Refresh();
  EXPECT_EQ(m.SelectedRow(), 0);
}

TEST(MainListModelTest, EnableRules) {
  ScriptedUi ui;
  TestDoc doc(6, ui);
  MainListModel m(doc, ui);
  m.Refresh();
  // Empty database in labels mode.
  struct Case {
    uint32_t id;
    bool enabled;
  };
  // Naming the type of the first element is enough for the compiler to deduce the list; the braces
  // after it take the same type.
  for (Case c : {Case{kNewLabel, true},
                 {kEditLabel, false},
                 {kCopy, false},
                 {kPaste, false},
                 {kSendAllLabels, false},
                 {kSendAllData, false},
                 {kReceive, true},
                 {kReceiveSerial, true},
                 {kSendSerial, false},
                 {kNewLogo, false},
                 {kImportTitles, false},
                 {kSendToolbar, false}})
    EXPECT_EQ(m.IsEnabled(c.id), c.enabled) << c.id;

  doc.MakeLabel(0, "A");
  // The label just made fills the only place allowed, so New Label goes grey while the commands
  // that need a label become available.
  doc.ctx.Gen().m_MaxLabels = 1;
  m.Refresh();
  for (Case c : {Case{kNewLabel, false},
                 {kEditLabel, true},
                 {kCopy, true},
                 {kSendAllLabels, true},
                 {kSendAllData, true},
                 {kSendSerial, true},
                 {kSendToolbar, true}})
    EXPECT_EQ(m.IsEnabled(c.id), c.enabled) << c.id;

  // Titles: new only while a number is free up to 49 (model 6).
  m.SetTab(2);
  EXPECT_TRUE(m.IsEnabled(kImportTitles));
  EXPECT_TRUE(m.IsEnabled(kNewTitle));
  // Fills all numbers this model may use, 1 to 49. FreeTitleNumber then returns 0, which is not a
  // title number and means that none is free.
  for (uint32_t n = 1; n <= 49; ++n) doc.AddTitle(n, "t");
  m.Refresh();
  EXPECT_FALSE(m.IsEnabled(kNewTitle));
  EXPECT_EQ(m.FreeTitleNumber(), 0u);
  EXPECT_FALSE(m.IsEnabled(kPaste));
  // Paste depends on the clipboard text and not on a free number, since a text can also go onto an
  // existing title. It is therefore enabled although all 49 numbers are taken.
  ui.text = "clip";
  EXPECT_TRUE(m.IsEnabled(kPaste));

  // A command that is not enabled does nothing.
  m.SetTab(1);
  EXPECT_FALSE(m.Execute(kEditLogoName));
}

TEST(MainListModelTest, FreeLogoNumbers) {
  {  // Models 9, 11, 13 never give 100.
    // With 1 to 99, 101 and 102 taken, 100 is the only gap. It has to be skipped, which makes 103
    // the answer.
    ScriptedUi ui;
    TestDoc doc(9, ui);
    for (uint32_t n = 1; n <= 99; ++n) doc.AddLogo(n, 8, 8);
    doc.AddLogo(101, 8, 8);
    doc.AddLogo(102, 8, 8);
    MainListModel m(doc, ui);
    EXPECT_EQ(m.FreeLogoNumber(), 103u);
  }
  {  // A gap is taken first.
    ScriptedUi ui;
    TestDoc doc(10, ui);
    for (uint32_t n : {1, 2, 4}) doc.AddLogo(n, 8, 8);
    MainListModel m(doc, ui);
    EXPECT_EQ(m.FreeLogoNumber(), 3u);
  }
}

// For this model a deleted logo keeps its place as a named filler, so the list still has three
// rows. The filler counts as free: the next new logo takes its number before a higher one.
TEST(MainListModelTest, DeletedLogoLeavesAFillerThatNewLogoReuses) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  for (uint32_t n : {1, 2, 3}) doc.AddLogo(n);
  MainListModel m(doc, ui);
  m.SetTab(1);
  // Row 1 is logo 2, the middle one, so there are logos on both sides of the gap.
  m.Select(1);
  ASSERT_TRUE(m.Execute(kDelete));
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kMsgDeleteSelected}));
  ASSERT_NE(doc.Logo(2), nullptr);
  EXPECT_EQ(doc.Logo(2)->GetName(), "Not Used (Filler)");
  ASSERT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(m.Rows()[1].cells[1], "Not Used (Filler)");
  EXPECT_EQ(m.FreeLogoNumber(), 2u);
  EXPECT_EQ(doc.logoMaps, 1);

  // New Logo takes number 2 back from a bitmap file.
  TempDir dir;
  const auto file = dir.path / "logo.bmp";
  // The size differs from a default logo so that the dimensions checked at the end can be
  // recognised as coming from this file.
  ASSERT_TRUE(MonoBitmap(96, 40).Write(file));
  ui.files = {file};
  ui.logoName = "Fresh";
  ASSERT_TRUE(m.Execute(kNewLogo));
  EXPECT_EQ(ui.proposedLogos, (std::vector<uint32_t>{2}));
  ASSERT_NE(doc.Logo(2), nullptr);
  EXPECT_EQ(doc.Logo(2)->GetName(), "Fresh");
  EXPECT_EQ(doc.Logo(2)->GetDimensions(), (std::pair<int32_t, int32_t>{96, 40}));
  // Model 7 does not ask to send.
  EXPECT_EQ(ui.asked.size(), 1u);
}

// Model and scale type together decide what a delete does. Model 6 leaves a filler and the others
// remove the logo. Model 9 also asks about the scales, while model 10 with scale type 101 only
// tells the user that the logo stays there.
TEST(MainListModelTest, DeletedLogoOnNetworkModels) {
  struct Case {
    uint16_t model, scaleType;
    bool filler;
    std::vector<uint32_t> asked, shown;
  } cases[] = {
      {9, 100, false, {kMsgDeleteSelected, kMsgDeleteOnScales}, {}},
      {10, 101, false, {kMsgDeleteSelected}, {kMsgLogoStaysInScale}},
      {10, 100, false, {kMsgDeleteSelected}, {}},
      {6, 100, true, {kMsgDeleteSelected}, {}},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    TestDoc doc(c.model, ui);
    doc.ctx.Gen().m_ScaleType = c.scaleType;
    doc.AddLogo(5);
    MainListModel m(doc, ui);
    m.SetTab(1);
    // Answers are used in the order of the questions. In the cases with a single question the
    // second answer is left over and has no effect.
    ui.answers = {true, false};  // delete: OK; on the scales: Cancel
    ASSERT_TRUE(m.Execute(kDelete));
    EXPECT_EQ(doc.Logo(5) != nullptr, c.filler) << c.model;
    EXPECT_EQ(ui.asked, c.asked) << c.model;
    EXPECT_EQ(ui.shown, c.shown) << c.model;
    // One delete marks the document as modified once, also when a filler takes the logo's place.
    EXPECT_EQ(doc.modified, 1);
  }
}

// Pairs of sizes around each limit: 440 wide passes and 448 does not, 666 high passes and 667 does
// not. Each pair keeps the other side small, so only the tested side can decide.
TEST(MainListModelTest, LogoBitmapChecks) {
  struct Case {
    labelmodel::CDib dib;
    uint32_t result;
  } cases[] = {
      {MonoBitmap(440, 100), 0},
      {MonoBitmap(448, 100), kMsgLogoTooLarge},
      {MonoBitmap(64, 667), kMsgLogoTooLarge},
      {MonoBitmap(64, 666), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MainListModel::CheckLogoBitmap(c.dib), c.result);
  // At 16 by 4 this bitmap is well inside the size limits, so its 16-colour palette is the only
  // possible reason for refusing it.
  labelmodel::CDib four;
  std::vector<uint8_t> idx(16 * 4, 3);
  std::vector<labelmodel::RgbQuad> pal(16);
  ASSERT_TRUE(four.CreateIndexed(16, 4, 4, pal, idx));
  EXPECT_EQ(MainListModel::CheckLogoBitmap(four), kMsgNotMonochrome);
}

TEST(MainListModelTest, CopyAndPasteLogoAndTitle) {
  ScriptedUi ui;
  TestDoc doc(10, ui);
  doc.AddLogo(1, 64, 48);
  doc.AddTitle(7, "Use by");
  MainListModel m(doc, ui);
  m.SetTab(1);
  ASSERT_TRUE(m.Execute(kCopy));
  ASSERT_TRUE(ui.bitmap.has_value());
  ui.answers = {false};  // do not send
  // The copy goes to logo 2, the first free number, and does not replace the selected logo 1.
  ASSERT_TRUE(m.Execute(kPaste));
  ASSERT_NE(doc.Logo(2), nullptr);
  labelmodel::CDib a, b;
  ASSERT_TRUE(a.ReadData(doc.Logo(1)->GetImage()));
  ASSERT_TRUE(b.ReadData(doc.Logo(2)->GetImage()));
  // Compares pixels rather than stored bytes, so the copy may be encoded differently as long as it
  // looks the same.
  EXPECT_EQ(a.ToArgb32(), b.ToArgb32());
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kMsgSendUpdated}));

  m.SetTab(2);
  // Title 7 is below 151 and would be hidden by the filter model 10 starts with, leaving nothing
  // to copy.
  m.SetTitleFilter(2);
  ASSERT_TRUE(m.Execute(kCopy));
  EXPECT_EQ(ui.text, "Use by");
  // Pasting onto the selected title updates it without asking.
  ui.titleEdit = TitleEdit{"Use by: changed", 7, 4};
  ui.answers = {false};
  ASSERT_TRUE(m.Execute(kPaste));
  EXPECT_EQ(doc.Title(7), "Use by: changed");
  EXPECT_EQ(ui.titleShown.back().number, 7u);

  // A text of several lines offers its first line, cut to 46 characters;
  // nothing is offered for a text that starts with a line end.
  ui.titleEdit.reset();
  ui.text = std::string(50, 'L') + "\r\nsecond line";
  ui.answers = {false};
  ASSERT_TRUE(m.Execute(kPaste));
  EXPECT_EQ(ui.titleShown.back().text, std::string(46, 'L'));
  // The count is taken before pasting a text that starts with a line end. Execute still returns
  // true, so an unchanged count is what shows that no dialog came up.
  const size_t offered = ui.titleShown.size();
  ui.text = "\nlater";
  ASSERT_TRUE(m.Execute(kPaste));
  EXPECT_EQ(ui.titleShown.size(), offered);
}

// Editing title 1 and giving it number 2 would destroy another title, so the write waits for the
// answer. Cancel must leave title 2 as it was.
TEST(MainListModelTest, EditTitleOntoAnotherNumberAsksBeforeOverwriting) {
  ScriptedUi ui;
  TestDoc doc(10, ui);
  doc.AddTitle(1, "One");
  doc.AddTitle(2, "Two");
  MainListModel m(doc, ui);
  m.SetTab(2);
  m.SetTitleFilter(2);
  // Sixty characters against a limit of 46: the stored text below is the cut one, so the limit
  // also holds for text typed into the dialog.
  ui.titleEdit = TitleEdit{std::string(60, 'x'), 2, 3};
  ui.answers = {false};  // 62074: Cancel
  m.EditTitle(1);
  EXPECT_EQ(doc.Title(2), "Two");
  ui.answers = {true, false};  // 62074: OK; 62080: No
  m.EditTitle(1);
  EXPECT_EQ(doc.Title(2), std::string(46, 'x'));
  // The list covers both attempts. The cancelled one adds only the first question, as there is
  // nothing to send when nothing was written.
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kMsgTitleExists, kMsgTitleExists, kMsgSendUpdated}));

  // New Title proposes the first free number and asks to send on every model.
  ui.asked.clear();
  ui.titleEdit.reset();
  ui.answers = {false};
  ASSERT_TRUE(m.Execute(kNewTitle));
  EXPECT_EQ(ui.titleShown.back().number, 3u);
  EXPECT_EQ(ui.titleShown.back().attribute, 3u);
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kMsgSendUpdated}));
}

TEST(MainListModelTest, PasteLabelOntoAnOccupiedNumberReplacesExactlyThatLabel) {
  ScriptedUi ui;
  TestDoc source(7, ui), target(7, ui);
  std::vector<uint8_t> clipboard;
  // Both documents point at the same local buffer, which is how a copy in one list window can be
  // pasted in another. The buffer has to outlive the last paste.
  source.labelClipboard = target.labelClipboard = &clipboard;
  source.MakeLabel(0, "Source", 600, 400);
  target.MakeLabel(0, "Keep");
  target.MakeLabel(1, "Old");
  MainListModel from(source, ui), to(target, ui);
  from.Refresh();
  ASSERT_TRUE(from.Execute(kCopy));
  ASSERT_FALSE(clipboard.empty());
  to.Refresh();
  // Numbers 1 and 2 are taken, so 3 is proposed. The user then chooses 2 instead, which is what
  // leads to the overwrite question.
  EXPECT_EQ(to.ProposedLabelNumber(true), 3u);

  ui.labelNumber = 2;
  ui.answers = {false};  // 61229: Cancel
  ASSERT_TRUE(to.Execute(kPaste));
  EXPECT_EQ(target.LabelAt(1)->m_Name, "Old");
  ui.answers = {true};
  ASSERT_TRUE(to.Execute(kPaste));
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kStrOverwriteLabelSlot, kStrOverwriteLabelSlot}));
  // The old label is deleted before the new one is pasted. The list holds both attempts, so it
  // also proves that the cancelled paste touched nothing.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"delete 2", "paste 2"}));
  EXPECT_EQ(target.LabelAt(0)->m_Name, "Keep");
  EXPECT_EQ(target.LabelAt(1)->m_Width, 600);
  EXPECT_EQ(to.SelectedNumber(), 2u);
}

// Models 7 and 13 delete after a single question. Model 10 asks a second one about the scales, for
// labels as well as titles.
TEST(MainListModelTest, DeletesAskToDeleteOnScalesExceptSerialAndFtpModels) {
  for (uint16_t model : {7, 13, 10}) {
    ScriptedUi ui;
    TestDoc doc(model, ui);
    doc.MakeLabel(0, "A");
    doc.AddTitle(4, "T");
    MainListModel m(doc, ui);
    m.Refresh();
    // Four answers for two deletes: each uses one for the delete here and one for the scales.
    if (model == 10) ui.answers = {true, false, true, false};  // delete here, not on the scales
    ASSERT_TRUE(m.Execute(kDelete));
    EXPECT_EQ(doc.LabelAt(0), nullptr);
    m.SetTab(2);
    m.SetTitleFilter(2);
    ASSERT_TRUE(m.Execute(kDelete));
    // The fixture returns this text for a number without a title, so it means that the title is
    // gone.
    EXPECT_EQ(doc.Title(4), "<none>");
    std::vector<uint32_t> expected{kMsgDeleteSelected};
    if (model == 10) expected.push_back(kMsgDeleteOnScales);
    expected.push_back(kMsgDeleteSelected);
    if (model == 10) expected.push_back(kMsgDeleteOnScales);
    EXPECT_EQ(ui.asked, expected) << model;
  }
}

// Slots 0 and 1 are used and three labels are allowed, so number 3 is both the first free and the
// last possible one. The new label is opened at once, then listed and selected.
TEST(MainListModelTest, NewLabelProposesTheFirstFreeSlot) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  doc.ctx.Gen().m_MaxLabels = 3;
  doc.MakeLabel(0, "A");
  doc.MakeLabel(1, "B");
  MainListModel m(doc, ui);
  m.Refresh();
  ASSERT_TRUE(m.Execute(kNewLabel));
  EXPECT_EQ(ui.proposedLabels, (std::vector<uint32_t>{3}));
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"open 3"}));
  EXPECT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(m.SelectedNumber(), 3u);
}

// Commands that need a selected logo are listed but grey in an empty list. Paste is treated
// differently: without a bitmap on the clipboard it is left out, giving six items, and with one
// there are seven.
TEST(MainListModelTest, ContextMenuGraysAndRemoves) {
  ScriptedUi ui;
  TestDoc doc(9, ui);
  MainListModel m(doc, ui);
  m.SetTab(1);
  auto ids = [](const std::vector<ContextItem>& items) {
    std::vector<std::pair<uint32_t, bool>> out;
    for (auto& i : items) out.emplace_back(i.id, i.enabled);
    return out;
  };
  EXPECT_EQ(ids(m.ContextMenu()), (std::vector<std::pair<uint32_t, bool>>{{kCut, false},
                                                                          {kCopy, false},
                                                                          {kNewLogo, true},
                                                                          {kEditLogoName, false},
                                                                          {kDelete, false},
                                                                          {kSaveLogoBmp, false}}));
  ui.bitmap = MonoBitmap(8, 8);
  EXPECT_EQ(m.ContextMenu().size(), 7u);
}

// A row is the logo's height plus 10, but at least 100: 90 gives 100 and 120 gives 130. The scroll
// height adds a header of 100, so heights 60 and 120 make 100 + 100 + 130 = 330, and the width is
// the widest logo plus 10, 900 giving 910.
TEST(LogoReportTest, Geometry) {
  EXPECT_EQ(LogoReport::RowHeight(60), 100);
  EXPECT_EQ(LogoReport::RowHeight(90), 100);
  EXPECT_EQ(LogoReport::RowHeight(120), 130);
  EXPECT_EQ(LogoReport::ScrollSize({}), (std::pair<int, int>{810, 100}));
  EXPECT_EQ(LogoReport::ScrollSize({{900, 60}, {100, 120}}), (std::pair<int, int>{910, 330}));

  labelmodel::CGenSetup gen;
  gen.m_ModelCode = 13;
  gen.m_Head12Dot = 1;
  EXPECT_EQ(LogoReport::PageSize(gen), (std::pair<int, int>{2409, 3493}));
  gen.m_ModelCode = 7;
  EXPECT_EQ(LogoReport::PageSize(gen), (std::pair<int, int>{1481, 1933}));

  // Header 100, page 400: rows of 100, 150, 200, 500 (alone), 100.
  EXPECT_EQ(LogoReport::Paginate({100, 150, 200, 500, 100}, 400),
            (std::vector<uint16_t>{0, 2, 3, 4, 5}));
  // Without logos there is still one page, from row 0 to row 0, so that the header is printed.
  EXPECT_EQ(LogoReport::Paginate({}, 400), (std::vector<uint16_t>{0, 0}));

  // A fixed 8 units for each character makes the widths easy to check: 15 letters and three dots
  // take 144 of 150, and a further letter would need 152.
  auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 8; };
  EXPECT_EQ(LogoReport::FitName("", 150, measure), " ");
  EXPECT_EQ(LogoReport::FitName("Short", 150, measure), "Short");
  const std::string cut = LogoReport::FitName(std::string(40, 'N'), 150, measure);
  EXPECT_EQ(cut, std::string(15, 'N') + "...");
}

// Being within 1 and max is not enough for every model: 200 is refused for 13 and accepted for 10.
// The message follows the rule in force, so 1000 is reported differently for models 13 and 7, and
// model 9 with a maximum of 99 gets the plain range message.
TEST(LogoReportTest, LogoNumberChecks) {
  struct Case {
    uint32_t number, max;
    uint16_t model;
    uint32_t result;
  } cases[] = {{200, 999, 13, kMsgLogoRangeNot100},
               {1000, 999, 13, kMsgLogoRangeNot100},
               {1000, 999, 7, kMsgLogoRange},
               {100, 99, 9, kMsgLogoRange},
               {200, 999, 10, 0},
               {199, 999, 9, 0},
               {0, 999, 10, kMsgLogoRange}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckLogoNumber(c.number, 1, c.max, c.model), c.result) << c.number << "/" << c.model;
}

}  // namespace
}  // namespace labeleditor
