// The main frame's rules without windows: the tab set, the page switch over
// a scripted host, the report pages' checks, the menu pruning, the setup
// commands, the install wizard's pages, the comms page buttons and the
// scale printer font lists.
#include <fstream>

#include "DocFixture.h"
#include "datamanager/DescFonts.h"
#include "datamanager/DmFrameModel.h"
#include "datamanager/DmMessages.h"
#include "datamanager/DmMenus.h"
#include "datamanager/DmPages.h"
#include "datamanager/InstallWizardModel.h"
#include "datamanager/LabelSizesModel.h"
#include "datamanager/OptionsModel.h"
#include "datamanager/PluFields.h"
#include "datamanager/StartSetup.h"
#include "datamanager/ReceivedOptionsModel.h"
#include "recorddb/ProductionTb.h"

using namespace doctest;
using namespace datamanager;

namespace {

// Builds settings from the four options that decide tabs, menus and buttons. Whatever is not set
// here keeps the value of a default-constructed CScaleSettings, so a case depends on its arguments
// alone.
CScaleSettings With(bool storage, bool nutrition, bool production, bool cumulative,
                    uint16_t scaleType = 0) {
  CScaleSettings s;
  s.SetUseStorageInstructions(storage);
  s.SetUseNutrition(nutrition);
  s.SetU16(CScaleSettings::kUseProduction, production);
  s.SetU16(CScaleSettings::kUseCumulative, cumulative);
  s.SetScaleType(scaleType);
  return s;
}

}  // namespace

// Each of four pages hangs on one option: 3 on storage, 4 on nutrition, 9 on production and 10 on
// cumulative. The other six are in each list. The order matters too, since whole vectors are
// compared.
TEST(DmPages, TabSetFollowsTheOptions) {
  struct Case {
    CScaleSettings s;
    std::vector<int> tabs;
  };
  const Case cases[] = {
      {With(false, false, false, false), {1, 2, 5, 6, 7, 8}},
      {With(true, true, true, true), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      // NZ nutrition mode has no nutrition tab.
      {With(false, true, false, true, CScaleSettings::kNewZealand), {1, 2, 5, 6, 7, 8, 10}},
      {With(true, false, true, false), {1, 2, 3, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(TabPages(c.s), c.tabs);
  for (const PageInfo& p : PageTable()) EXPECT_EQ(PageOfCommand(p.command), p.page);
  // A command that belongs to no page gives 0, which SwitchPage refuses as a page number.
  EXPECT_EQ(PageOfCommand(32777), 0);
}

TEST(DmPages, SetupEditingSwitch) {
  // The switch is a whole argument: D in either case, with at most one leading dash or slash, at
  // any position in the list. So "DD" and "--D" do not count, and neither does a database name.
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false},           {{"D"}, true},       {{"d"}, true},  {{"/D"}, true},
      {{"-d"}, true},        {{"DD"}, false},     {{"x", "D"}, true},
      {{"--D"}, false},      {{"SHOP.zdb"}, false},
  };
  for (const auto& [args, on] : cases) EXPECT_EQ(HasSetupEditingSwitch(args), on) << args.size();
}

namespace {

// Stands in for the frame and writes the calls that act on it into one log, so a test can check
// their order as well as their presence. HasView answers from the views set without logging. The
// onCreate hook runs inside CreateView, in the middle of a switch, which is where a nested request
// can be made.
struct FakeHost : PageHost {
  std::vector<std::string> log;
  std::set<int> views;
  bool canLeave = true;
  int pressed = 0;
  std::function<void(int)> onCreate;

  bool CanLeaveKeyboardPage() override {
    log.push_back("leave?");
    return canLeave;
  }
  bool HasView(int page) const override { return views.count(page) != 0; }
  void CreateView(int page) override {
    log.push_back("create " + std::to_string(page));
    views.insert(page);
    if (onCreate) onCreate(page);
  }
  void ShowBar(PageBar bar) override {
    log.push_back(bar == PageBar::Keyboard ? "bar kbd" : bar == PageBar::Report ? "bar rep" : "bar -");
  }
  void ShowView(int o, int n) override {
    log.push_back("show " + std::to_string(o) + ">" + std::to_string(n));
  }
  void PressTab(int page) override {
    pressed = page;
    log.push_back("press " + std::to_string(page));
  }
  void RefreshReport(int page) override { log.push_back("refresh " + std::to_string(page)); }
};

}  // namespace

// Page 1 is put in the set first because the switcher starts there. A real switch asks for leave,
// sets the bar, creates the view if it is missing, shows it and then presses the tab; page 7, a
// report, is also refreshed at the end. The second visit to 5 has no "create", and asking for the
// current page just presses its tab again. Numbers outside 1 to 10 are refused.
TEST(DmPages, SwitchMakesEachViewOnceAndKeepsIt) {
  FakeHost host;
  host.views.insert(1);
  PageSwitcher sw(host);
  EXPECT_TRUE(sw.SwitchPage(5));
  EXPECT_TRUE(sw.SwitchPage(7));
  EXPECT_TRUE(sw.SwitchPage(5));
  EXPECT_TRUE(sw.SwitchPage(5));
  const std::vector<std::string> want = {
      "leave?", "bar kbd", "create 5", "show 1>5", "press 5",                   //
      "leave?", "bar rep", "create 7", "show 5>7", "press 7", "refresh 7",      //
      "leave?", "bar kbd", "show 7>5", "press 5",                               //
      "press 5"};
  EXPECT_EQ(host.log, want);
  EXPECT_EQ(sw.Current(), 5);
  EXPECT_FALSE(sw.SwitchPage(0));
  EXPECT_FALSE(sw.SwitchPage(11));
}

// On refusal the tab of the page that stays is pressed again, so the tab row and the visible view
// agree. The log holds nothing else: no bar or view may change before leave is granted.
// Switching() must be false afterwards, or the flag would block the later switch to page 2.
TEST(DmPages, RefusedKeyboardLeaveKeepsThePageAndItsTab) {
  FakeHost host;
  host.views = {1, 5};
  PageSwitcher sw(host);
  ASSERT_TRUE(sw.SwitchPage(5));
  host.log.clear();
  host.canLeave = false;
  EXPECT_FALSE(sw.SwitchPage(2));
  EXPECT_EQ(sw.Current(), 5);
  EXPECT_EQ(host.pressed, 5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"leave?", "press 5"}));
  EXPECT_FALSE(sw.Switching());
  host.canLeave = true;
  EXPECT_TRUE(sw.SwitchPage(2));
  EXPECT_EQ(host.pressed, 2);
}

TEST(DmPages, ASwitchAskedDuringASwitchIsIgnored) {
  FakeHost host;
  host.views.insert(1);
  PageSwitcher sw(host);
  // Starts as true so that the check for false also proves the hook ran and the nested call was
  // made.
  bool inner = true;
  host.onCreate = [&](int) { inner = sw.SwitchPage(6); };
  EXPECT_TRUE(sw.SwitchPage(2));
  EXPECT_FALSE(inner);
  EXPECT_EQ(sw.Current(), 2);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "create 6"), 0);
}

// The result is a message number, with 0 meaning that the page may open. The last argument says
// whether the page's view already exists, and it decides if old production is purged before the
// count is taken.
TEST(DmPages, ReportPagesNeedData) {
  TempDir dir;
  TestFrame frame(dir.path);
  ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  ASSERT_TRUE(doc.Database().Create(dir.path / "r.zdb"));
  ASSERT_TRUE(doc.OpenDatabase(dir.path / "r.zdb"));
  EXPECT_EQ(ReportPageRefusal(doc, kPagePluList, false), 62038u);
  EXPECT_EQ(ReportPageRefusal(doc, kPageExMsgList, false), 62038u);
  EXPECT_EQ(ReportPageRefusal(doc, kPageProduction, false), 62058u);
  EXPECT_EQ(ReportPageRefusal(doc, kPageCumulative, false), 62058u);
  EXPECT_EQ(ReportPageRefusal(doc, kPageComms, false), 0u);
  ASSERT_TRUE(AddPlu(doc, 3, 100));
  EXPECT_EQ(ReportPageRefusal(doc, kPagePluList, false), 0u);
  // Production older than the keep-days is purged before the report's view
  // first exists, and only then.
  frame.settings.SetU16(CScaleSettings::kProductionDays, 30);
  // OLE dates count in days, so subtracting daysAgo moves the sale back by that many days. The
  // record is moved into a base-class pointer because AddRecord is handed an lvalue of that type.
  // The ASSERT inside leaves this lambda, not the test.
  auto addSale = [&](uint32_t key, double daysAgo) {
    auto rec = std::make_unique<recorddb::CProductionRec>();
    auto date = recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::now());
    date.date -= daysAgo;
    rec->SetDate(date);
    rec->Set(recorddb::CProductionRec::kPluNo, 3);
    rec->Set(recorddb::CProductionRec::kQuantity, 1);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(doc.Table(28)->AddRecord(key, recorddb::CProductionRec::kDataSize, base));
  };
  addSale(1, 100);
  // With the view present, the 100-day-old sale survives the 30-day limit and the page opens. The
  // next call, for a view not yet made, purges that sale, finds the table empty and refuses.
  EXPECT_EQ(ReportPageRefusal(doc, kPageProduction, true), 0u);
  EXPECT_EQ(ReportPageRefusal(doc, kPageProduction, false), 62058u);
  EXPECT_EQ(doc.Table(28)->GetRecordCount(), 0u);
  // Of sales 100 days and 1 day old, the purge removes the first. The remaining one is enough for
  // the page to open, so the purge has to come before the test for data.
  addSale(2, 100);
  addSale(3, 1);
  EXPECT_EQ(ReportPageRefusal(doc, kPageProduction, false), 0u);
  EXPECT_EQ(doc.Table(28)->GetRecordCount(), 1u);
  EXPECT_FALSE(DmStrings().Get(62058).empty());
}

// A listed id has to be found, or be missing, anywhere in the bar. The second and third cases swap
// two pairs of commands: 32809 and 32810 show with the first scale type, 32826 and 32827 with New
// Zealand. 32824 is missing when production is on without cumulative and present the other way
// round.
TEST(DmMenus, PruningFollowsOptionsAndSwitch) {
  struct Case {
    CScaleSettings s;
    bool setupEditing;
    std::vector<uint32_t> present, absent;
  };
  const Case cases[] = {
      {With(false, false, false, false), false,
       {1000, 32776, 32777, 32811},
       {32809, 32810, 32826, 32827, 32822, 32820, 32816, 32818, 32817, 32824, 32785, 32802,
        32819}},
      {With(true, true, true, false), true,
       {32809, 32810, 32822, 32820, 32816, 32818, 32817, 32785, 32802, 32819},
       {32826, 32827, 32824}},
      // Production off but cumulative on keeps Production Report Fields.
      {With(false, true, false, true, CScaleSettings::kNewZealand), true,
       {32826, 32827, 32817, 32824},
       {32809, 32810, 32816, 32818}},
  };
  for (const auto& c : cases) {
    const DmMenuBar bar = MenuBarFor(c.s, c.setupEditing);
    for (uint32_t id : c.present) EXPECT_TRUE(MenuHasCommand(bar, id)) << id;
    for (uint32_t id : c.absent) EXPECT_FALSE(MenuHasCommand(bar, id)) << id;
  }
}

TEST(DmMenus, SeparatorPassLeavesNoLeadingDoubledOrTrailingSeparator) {
  // Held in a std::function because the lambda has to call itself for nested popups. A separator
  // fails as the first entry, as the last one, or straight after another. The test for i above 0
  // keeps items[i - 1] from reading before the start, since EXPECT_NE does not stop the loop.
  std::function<void(const std::vector<DmMenuItem>&)> check = [&](const auto& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].IsSeparator()) {
        check(items[i].items);
        continue;
      }
      EXPECT_NE(i, 0u);
      EXPECT_NE(i + 1, items.size());
      if (i > 0) {
        EXPECT_FALSE(items[i - 1].IsSeparator());
      }
    }
  };
  // Two switch states and two sets of options give four bars, from the most pruned to the fullest,
  // and each popup is walked to its full depth.
  for (bool d : {false, true})
    for (const auto& s : {With(false, false, false, false), With(true, true, true, true)}) {
      const DmMenuBar bar = MenuBarFor(s, d);
      for (const auto& popup : bar) check(popup.items);
    }
  // Without "D" the two field commands go and one separator is left between
  // Comms Setup and Label Sizes.
  const DmMenuBar bar = MenuBarFor(With(false, false, false, false), false);
  // The popup is reached by position, so adding or moving a top-level menu before it means
  // changing this index.
  const auto& setup = bar[6].items;
  ASSERT_GE(setup.size(), 4u);
  EXPECT_EQ(setup[1].id, 32781u);
  EXPECT_TRUE(setup[2].IsSeparator());
  EXPECT_EQ(setup[3].id, 32811u);
  // A table of its own: everything between separators removed.
  DmMenuBar t = {DmMenuItem::Popup(
      "&X", {DmMenuItem::Separator(), DmMenuItem::Command(1, "a"), DmMenuItem::Separator(),
             DmMenuItem::Command(2, "b"), DmMenuItem::Separator(), DmMenuItem::Command(3, "c"),
             DmMenuItem::Separator()})};
  // The second argument lists the ids to remove. Without 2 and 3, the seven entries are separator,
  // a and three separators; dropping the leading one and the trailing run leaves a by itself.
  PruneMenu(t, {2, 3});
  ASSERT_EQ(t[0].items.size(), 1u);
  EXPECT_EQ(t[0].items[0].id, 1u);
}

namespace {

// Plays a program that can be restarted. The folder and the scripted ui outlive each frame, so a
// setup file written by one run is read by the next, while shown and asked messages pile up until
// a test clears them. The frame refers to ui and is declared after it, so it is destroyed first.
struct FrameFixture {
  TempDir dir;
  ScriptedUi ui;
  std::unique_ptr<DmFrameModel> frame;
  FrameFixture() { Make(); }
  // Acts as a restart without a Close: a test that wants the setup written must call Close before
  // it.
  void Make() {
    frame = std::make_unique<DmFrameModel>(dir.path, false, ui);
    frame->Start();
  }
};

}  // namespace

TEST(DmFrameSetup, FirstStartHasUsableSettingsAndCloseWritesTheSetupBesideTheStartFolder) {
  FrameFixture f;
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_GE(f.frame->Settings().GetMaxPluNumber(), 999u);
  EXPECT_EQ(f.frame->Settings().GetSizeDescLength(0), 132);
  // Standard Label Sizes can be confirmed as it opens: every range is valid.
  LabelSizesModel sizes(f.frame->Settings());
  EXPECT_TRUE(sizes.OnOK(f.frame->Settings()).accepted);
  f.frame->Settings().SetMaxPluNumber(4321);
  f.frame->LastDatabasePath() = "/x/SHOP.zdb";
  f.frame->Rs232().m_strPort = "COM3";
  f.frame->Close();
  ASSERT_TRUE(fs::exists(f.dir.path / "ZentaSetup.def"));
  // The new frame can know these values from the setup file alone, so they prove both the writing
  // at Close and the reading at Start.
  f.Make();
  EXPECT_EQ(f.frame->Settings().GetMaxPluNumber(), 4321u);
  EXPECT_EQ(f.frame->LastDatabasePath(), "/x/SHOP.zdb");
  EXPECT_EQ(f.frame->Rs232().m_strPort, "COM3");
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(f.frame->BackupFolder(), f.dir.path / "Backup");
}

TEST(DmFrameSetup, LoadAndSaveSetupCommands) {
  FrameFixture f;
  f.frame->Settings().SetMaxPluNumber(777);
  f.frame->Settings().SetCharSet(3);
  const fs::path saved = f.dir.path / "shop.set";
  f.ui.savePaths = {saved};
  ASSERT_TRUE(f.frame->OnSaveSetup());
  ASSERT_TRUE(fs::exists(saved));
  // Save Setup writes the file the user chose and leaves the program's own setup unwritten.
  EXPECT_FALSE(fs::exists(f.frame->SetupPath()));

  // Load: the settings and fonts change, the program's setup file is
  // written at once, the views are told, 62057 is shown.
  f.frame->Settings().SetMaxPluNumber(5);
  f.frame->Settings().SetCharSet(0);
  // The font list is not rebuilt by SetCharSet. Building it here for character set 0 makes sure
  // that the three Thai fonts found later come from OnLoadSetup and are not left over.
  f.frame->BuildScaleFonts();
  f.ui.openPaths = {saved};
  ASSERT_TRUE(f.frame->OnLoadSetup());
  EXPECT_EQ(f.frame->Settings().GetMaxPluNumber(), 777u);
  EXPECT_EQ(f.frame->Fonts().size(), 3u);  // Thai
  EXPECT_TRUE(fs::exists(f.frame->SetupPath()));
  EXPECT_EQ(f.ui.shown.back(), 62057u);

  // A bad version or an unreadable file: its message, nothing changes and
  // the setup file is not rewritten.
  const fs::path bad = f.dir.path / "bad.set";
  // The length is given because the zero byte would end an ordinary C string: two version bytes
  // and four letters make 6. The junk file has an accepted version but stops right after it, so it
  // fails with a different message.
  std::ofstream(bad, std::ios::binary) << std::string("\x63\x00rest", 6);
  const fs::path junk = f.dir.path / "junk.set";
  std::ofstream(junk, std::ios::binary) << std::string("\x78\x00", 2);
  // With the file gone, its mere existence after a failed load would show that it had been
  // rewritten.
  fs::remove(f.frame->SetupPath());
  for (auto [path, id] : {std::pair{bad, 62000u}, std::pair{junk, 62001u}}) {
    f.ui.shown.clear();
    f.ui.openPaths = {path};
    EXPECT_FALSE(f.frame->OnLoadSetup());
    EXPECT_EQ(f.ui.shown, (std::vector<uint32_t>{id}));
    EXPECT_EQ(f.frame->Settings().GetMaxPluNumber(), 777u);
    EXPECT_FALSE(fs::exists(f.frame->SetupPath()));
  }
  // Cancelled dialogs do nothing.
  f.ui.shown.clear();
  // The scripted paths have been used up by now, and the ui answers as if the dialog had been
  // cancelled.
  EXPECT_FALSE(f.frame->OnLoadSetup());
  EXPECT_FALSE(f.frame->OnSaveSetup());
  EXPECT_TRUE(f.ui.shown.empty());
  // A setup that cannot be written: 62002.
  f.ui.savePaths = {f.dir.path / "no" / "such" / "dir.set"};
  EXPECT_FALSE(f.frame->OnSaveSetup());
  EXPECT_EQ(f.ui.shown, (std::vector<uint32_t>{62002u}));
}

TEST(DmFrameSetup, DamagedSetupFileAtStartIsReportedAndTheStartGoesOn) {
  FrameFixture f;
  // The file holds just the two version bytes, so the version passes and the settings themselves
  // are missing.
  std::ofstream(f.frame->SetupPath(), std::ios::binary) << std::string("\x78\x00", 2);
  f.Make();
  EXPECT_EQ(f.ui.shown, (std::vector<uint32_t>{62001u}));
  EXPECT_GE(f.frame->Settings().GetMaxPluNumber(), 999u);
  // It starts from the first start's values: Standard Label Sizes can be
  // confirmed as it opens, and the PLU fields are there to edit.
  LabelSizesModel sizes(f.frame->Settings());
  EXPECT_TRUE(sizes.OnOK(f.frame->Settings()).accepted);
  EXPECT_NE(f.frame->FindPluField(1010), nullptr);
}

namespace {

// Binary mode keeps line-end translation from hiding a changed byte. A file that cannot be opened
// gives an empty string, not an error, so a comparison with known content still fails.
std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// A setup file that could not be read is never replaced by the defaults: an
// unchanged setup leaves it alone at close; a changed one asks, and on OK is
// written with the unreadable file kept beside it.
TEST(DmFrameSetup, UnreadableSetupFileIsKeptUnlessTheUserReplacesIt) {
  // A good setup with one byte spoiled in the field map.
  FrameFixture f;
  f.frame->Settings().SetMaxPluNumber(4321);
  f.frame->Rs232().m_strPort = "COM3";
  f.frame->Close();
  std::string bytes = FileBytes(f.frame->SetupPath());
  ASSERT_GT(bytes.size(), 13800u);
  // The count comes after two version bytes and the fixed-size settings body, hence the sum. If
  // either part changed size, this line would spoil some other field.
  bytes[2 + CScaleSettings::kBodySize] = char(0x7F);  // the map's count
  bytes.resize(bytes.size() - 5);
  std::ofstream(f.frame->SetupPath(), std::ios::binary | std::ios::trunc) << bytes;
  const fs::path aside = f.frame->SetupPath().string() + ".unreadable";

  // Started and closed with nothing changed: the file is as it was.
  f.Make();
  EXPECT_EQ(f.ui.shown, (std::vector<uint32_t>{62001u}));
  EXPECT_TRUE(f.frame->SetupUnread());
  f.frame->Close();
  EXPECT_TRUE(f.ui.asked.empty());
  EXPECT_TRUE(FileBytes(f.frame->SetupPath()) == bytes);

  // Changed, and the user refuses: still as it was.
  f.Make();
  // Changing one value is what makes Close ask; the run before it changed nothing and asked
  // nothing.
  f.frame->Rs232().m_strPort = "COM2";
  f.ui.okCancel = {false};
  f.frame->Close();
  EXPECT_EQ(f.ui.asked, (std::vector<std::string>{"okcancel:62100"}));
  EXPECT_TRUE(FileBytes(f.frame->SetupPath()) == bytes);
  EXPECT_FALSE(fs::exists(aside));

  // Changed, and the user agrees: the new setup is written and the
  // unreadable one kept beside it, byte for byte.
  f.ui.asked.clear();
  f.Make();
  f.frame->Rs232().m_strPort = "COM2";
  // No answer is scripted this time and the ui then agrees, as the replaced file shows. The first
  // run's refusal was used up by its single question.
  f.frame->Close();
  EXPECT_EQ(f.ui.asked, (std::vector<std::string>{"okcancel:62100"}));
  EXPECT_TRUE(FileBytes(aside) == bytes);
  // Starting on the spoiled file has added 62001 again, so the list is emptied before checking
  // that the new file loads quietly.
  f.ui.shown.clear();
  f.Make();
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_FALSE(f.frame->SetupUnread());
  EXPECT_EQ(f.frame->Rs232().m_strPort, "COM2");

  // Load Setup replaces an unreadable file at once: it too is kept aside.
  std::ofstream(f.frame->SetupPath(), std::ios::binary | std::ios::trunc) << bytes;
  const fs::path good = f.dir.path / "good.set";
  // Saved while the frame still holds the good setup; the restart on the next line then meets the
  // spoiled file.
  f.frame->SaveSetup(good);
  f.Make();
  f.ui.openPaths = {good};
  ASSERT_TRUE(f.frame->OnLoadSetup());
  // The plain ".unreadable" name is taken by the copy from the earlier run, so this one gets a 1
  // at the end and the first copy is not overwritten.
  EXPECT_TRUE(FileBytes(f.frame->SetupPath().string() + ".unreadable1") == bytes);
  f.ui.shown.clear();
  f.Make();
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_FALSE(f.frame->SetupUnread());
}

// A first start gives settings a user can work with: legible reports, every
// production record kept, white keys with black text and the PLU fields of
// the scale type; values a setup file stores, zeros included, are kept.
TEST(DmFrameSetup, FirstStartValuesAndStoredZerosKept) {
  FrameFixture f;
  const CScaleSettings& s = f.frame->Settings();
  EXPECT_EQ(s.GetReportFontSize(), 9);
  EXPECT_EQ(s.GetProductionDays(), 365);
  for (int n : {1, 67, 133}) {
    auto block = s.GetDefaultKeyBlock(n);
    const auto expected = OptionsModel::MissingKeyBlock();
    // Sizes are compared first because std::equal with three iterators reads as many expected
    // bytes as the block has, whatever the length of the other range.
    ASSERT_EQ(block.size(), expected.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), expected.begin())) << n;
  }
  struct Want {
    uint16_t id;
    uint32_t max;
    uint16_t decimals;
  };
  for (Want w : {Want{1007, 9, 0}, Want{1010, 999999, 2}, Want{1012, 99999, 3}, Want{1015, 9999, 3},
                 Want{1021, 99999999, 0}, Want{1023, 99, 0}}) {
    const CLabProp* def = f.frame->FindPluField(w.id);
    // Stops the test when the field is missing, since the checks below read through the pointer.
    ASSERT_NE(def, nullptr) << w.id;
    EXPECT_EQ(def->m_Name, PluFieldName(w.id));
    EXPECT_EQ(def->m_Display, 1);
    EXPECT_EQ(def->m_Max, w.max) << w.id;
    EXPECT_EQ(def->m_Decimals, w.decimals) << w.id;
  }
  EXPECT_EQ(f.frame->FindPluField(1031), nullptr);  // no POS code in this layout
  const CLabProp* keys = f.frame->FindPluField(1057);
  ASSERT_NE(keys, nullptr);
  std::string name;
  EXPECT_TRUE(GetValueName(*keys, 1, name));
  EXPECT_EQ(name, "PLU");
  EXPECT_EQ(f.frame->ProductionFields().size(), 3u);

  // Stored zeros stay zeros; a report font size of 0 is read as 9 points.
  f.frame->Settings().SetU16(CScaleSettings::kProductionDays, 0);
  f.frame->Settings().SetU16(CScaleSettings::kReportFontSize, 0);
  // An emptied field map is a stored value like the zeros: the start fields may come in when there
  // is no usable setup file, but not in place of an empty map that was saved.
  f.frame->PluFields().RemoveAll();
  f.frame->Close();
  f.Make();
  EXPECT_EQ(f.frame->Settings().GetProductionDays(), 0);
  EXPECT_EQ(f.frame->Settings().GetReportFontSize(), 0);
  // The setting itself stays 0. The replacement by 9 happens in this function at the time of use,
  // so nothing changes what the file stores.
  EXPECT_EQ(ReportFontSize(f.frame->Settings()), 9);
  EXPECT_TRUE(f.frame->PluFields().empty());
}

// Each scale type's layout gives the fields it carries.
TEST(DmFrameSetup, StartFieldsFollowTheScaleTypesLayout) {
  struct Case {
    uint16_t type;
    bool nutrition;
    std::vector<uint16_t> has, hasNot;
    uint16_t id;
    uint32_t max;
  };
  const Case cases[] = {
      {CScaleSettings::kInternational, false, {1055}, {1035, 1031, 1059}, 1010, 999999},
      {CScaleSettings::kUsaMexico, true, {1035, 1055}, {1031}, 1035, 999},
      {CScaleSettings::kThailand, false, {1031}, {1029}, 1023, 9999},
      {CScaleSettings::kIntlPosCode, false, {1031, 1029}, {}, 1031, 999999999},
      {CScaleSettings::kTurkey, false, {}, {1055, 1035}, 1010, 99999999},
      {CScaleSettings::kSweden, false, {1059, 1058}, {1055}, 1058, 999999},
      {CScaleSettings::kTaiwan, false, {1060, 1009}, {1059}, 1060, 99},
      {CScaleSettings::kNewZealand, true, {1059, 1062}, {1035}, 1062, 999},
  };
  for (const Case& c : cases) {
    // Adds the scale type to any failure message, because the field ids alone do not tell which
    // case broke.
    SCOPED_TRACE(c.type);
    CScaleSettings s;
    s.SetScaleType(c.type);
    s.SetUseNutrition(c.nutrition);
    const PluFieldMap fields = StartPluFields(s);
    for (uint16_t id : c.has) EXPECT_NE(FindPluField(fields, id), nullptr) << id;
    for (uint16_t id : c.hasNot) EXPECT_EQ(FindPluField(fields, id), nullptr) << id;
    ASSERT_NE(FindPluField(fields, c.id), nullptr);
    EXPECT_EQ(FindPluField(fields, c.id)->m_Max, c.max);
  }
}

TEST(DmFrameSetup, AnimationsAreFoundOnlyWhenPresent) {
  FrameFixture f;
  EXPECT_TRUE(f.frame->ReceiveAnimation().empty());
  EXPECT_TRUE(f.frame->SendAnimation().empty());
  // One letter of content is enough, as the file is looked for but not opened as a video here. The
  // receive animation stays empty, so one file does not stand in for the other.
  std::ofstream(f.dir.path / "comscle1.avi") << "x";
  f.Make();
  EXPECT_TRUE(f.frame->ReceiveAnimation().empty());
  EXPECT_EQ(f.frame->SendAnimation(), f.dir.path / "comscle1.avi");
}

TEST(CInstallWiz, PagesButtonsPortAndTheReceiveOnPageFour) {
  linkprotocol::CZentaRs232Link link(framework::Program::DataManager);
  link.m_strPort = "COM7";
  bool receiveOk = false;
  int receives = 0;
  std::vector<uint32_t> shown;
  // The receive and the message display are passed in as callbacks, so the wizard runs without a
  // scale or a window. Both capture by reference, which lets the test change the result of the
  // receive between two tries.
  InstallWizardModel w(
      link, [&] { ++receives; return receiveOk; }, [&](uint32_t id) { shown.push_back(id); });
  EXPECT_EQ(w.Buttons(), InstallWizardModel::kNext);
  EXPECT_FALSE(w.Back());
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(w.Buttons(), InstallWizardModel::kBack | InstallWizardModel::kNext);
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(w.Page(), 3);
  EXPECT_EQ(w.PortIndex(), 0);
  // COM7 is replaced by the first choice even though the user has picked nothing. Index and name
  // differ by one: index 0 is COM1 and index 2 is COM3.
  EXPECT_EQ(link.m_strPort, "COM1");  // forced as soon as the page shows
  w.ChoosePort(2);
  EXPECT_EQ(link.m_strPort, "COM3");
  ASSERT_TRUE(w.Back());
  // Coming back to the page keeps the chosen COM3, so the forcing to COM1 must not repeat for a
  // port that was picked here.
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(w.PortIndex(), 2);
  EXPECT_EQ(link.m_strPort, "COM3");
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(w.Page(), 4);
  // Reaching page 4 does not start the receive; pressing Next on it does. That is why the count
  // goes from 0 to 2 over one failed and one successful try.
  EXPECT_EQ(receives, 0);
  // A failed receive stays on page 4 with 62043; the next try may succeed.
  EXPECT_FALSE(w.Next());
  EXPECT_EQ(w.Page(), 4);
  EXPECT_EQ(shown, (std::vector<uint32_t>{62043u}));
  EXPECT_FALSE(DmStrings().Get(62043).empty());
  receiveOk = true;
  EXPECT_TRUE(w.Next());
  EXPECT_EQ(receives, 2);
  EXPECT_EQ(w.Page(), 5);
  EXPECT_EQ(w.Buttons(), InstallWizardModel::kFinish);
  // After a successful receive there is no way back, and Finish is the one button left.
  EXPECT_FALSE(w.Back());
  EXPECT_TRUE(w.Finish());
}

// The storage button moves according to the nutrition option, not to whether the nutrition button
// is visible. With storage alone it moves; in the last case New Zealand hides the nutrition
// button, yet the option is on and storage stays in its own place.
TEST(CZentaCommsView, ButtonsFollowTheOptions) {
  struct Case {
    CScaleSettings s;
    bool nutrition, storage, storageMoved;
  };
  const Case cases[] = {
      {With(false, false, false, false), false, false, false},
      {With(true, false, false, false), false, true, true},
      {With(true, true, false, false), true, true, false},
      {With(false, true, false, false, CScaleSettings::kNewZealand), false, false, false},
      {With(true, true, false, false, CScaleSettings::kNewZealand), false, true, false},
  };
  for (const auto& c : cases) {
    const CommsPageButtons b = CommsButtonsFor(c.s);
    EXPECT_EQ(b.nutritionShown, c.nutrition);
    EXPECT_EQ(b.storageShown, c.storage);
    EXPECT_EQ(b.storageInNutritionPlace, c.storageMoved);
  }
}

TEST(ScaleFonts, ListsByCharacterSetAndMode) {
  struct Row {
    const char* name;
    int code, w, h, w23, h23;
    bool italic, centred, caps;
  };
  // The size check leaves the lambda on a mismatch, so the loop cannot index past the shorter
  // list. The calling test goes on to the next list.
  auto check = [](const std::vector<CScaleFont>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const auto& g = got[i];
      const auto& r = want[i];
      EXPECT_EQ(g.name, r.name) << i;
      EXPECT_EQ(g.code, r.code) << r.name;
      EXPECT_EQ(g.width, r.w) << r.name;
      EXPECT_EQ(g.height, r.h) << r.name;
      EXPECT_EQ(g.width23, r.w23) << r.name;
      EXPECT_EQ(g.height23, r.h23) << r.name;
      EXPECT_EQ(g.italic, r.italic) << r.name;
      EXPECT_EQ(g.centred, r.centred) << r.name;
      EXPECT_EQ(g.capsOnly, r.caps) << r.name;
    }
  };
  // height23 is two thirds of the height, rounded down: 16 gives 10 and 32 gives 21. In this
  // character set width23 stays equal to the width.
  check(BuildDescFonts(1, 0, false), {{"Small-Narrow", 5, 5, 16, 5, 10, false, true, false},
                                      {"Small", 6, 9, 16, 9, 10, false, true, true},
                                      {"Medium", 14, 9, 32, 9, 21, false, true, true},
                                      {"Large", 15, 17, 32, 17, 21, false, true, true}});
  EXPECT_EQ(BuildDescFonts(2, 10, true).size(), 4u);
  // Here the width shrinks as well: 11 becomes 7 and 17 becomes 11, rounded down like the heights,
  // where 80 becomes 53.
  check(BuildDescFonts(3, 0, false), {{"20x08 (3)", 231, 11, 20, 7, 13, false, true, false},
                                      {"40x16 (4)", 227, 17, 40, 11, 26, false, true, false},
                                      {"80x16 (6)", 232, 17, 80, 11, 53, false, true, false}});
  const auto standard = BuildDescFonts(0, 0, false);
  ASSERT_EQ(standard.size(), 14u);
  const int codes[14] = {3, 8, 13, 0xF0, 0xF1, 0xF2, 0xF3, 18, 19, 20, 0xF4, 0xF5, 0xF6, 0xF7};
  const int widths[7] = {9, 12, 17, 23, 33, 43, 63}, heights[7] = {14, 20, 30, 40, 60, 80, 120};
  // Seven sizes come upright first and then in italics, so i % 7 picks the size and i >= 7 the
  // style. Entry 8 is the second size in italics with code 19. The smallest size is neither
  // centred nor limited to capitals.
  for (size_t i = 0; i < 14; ++i) {
    const auto& f = standard[i];
    EXPECT_EQ(f.code, codes[i]);
    EXPECT_EQ(f.width, widths[i % 7]);
    EXPECT_EQ(f.height, heights[i % 7]);
    EXPECT_EQ(f.italic, i >= 7);
    EXPECT_EQ(f.centred, i % 7 != 0);
    EXPECT_EQ(f.capsOnly, i % 7 != 0);
    EXPECT_EQ(f.name.substr(f.name.size() - 4), " (" + std::to_string(i % 7 + 1) + ")");
  }
  EXPECT_EQ(standard[0].name, "14x07 (1)");
  EXPECT_EQ(standard[13].name, "120x60-Italic (7)");
  for (const auto& f : BuildDescFonts(4, CScaleSettings::kUkraine, false)) EXPECT_FALSE(f.capsOnly);
  // This mode puts one smaller size in front, so the pattern repeats every 8 entries and italics
  // start at 8. Two sizes, not one, are then free of centring and capitals. The italic form of the
  // smallest is a dot wider, 8 against 7.
  const auto nz = BuildDescFonts(0, 10, true);
  ASSERT_EQ(nz.size(), 16u);
  EXPECT_EQ(nz[0].name, "10x06 (1)");
  EXPECT_EQ(nz[0].code, 1);
  EXPECT_EQ(nz[0].width, 7);
  EXPECT_EQ(nz[0].height, 10);
  EXPECT_EQ(nz[8].name, "10x06-Italic (1)");
  EXPECT_EQ(nz[8].code, 27);
  EXPECT_EQ(nz[8].width, 8);
  EXPECT_EQ(nz[15].name, "120x60-Italic (8)");
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(nz[i].centred, i % 8 >= 2) << i;
    EXPECT_EQ(nz[i].capsOnly, i % 8 >= 2) << i;
    EXPECT_EQ(nz[i].italic, i >= 8) << i;
  }
  // The frame's list follows the settings and the document's legacy
  // conversion reads its codes.
  TempDir dir;
  ScriptedUi ui;
  DmFrameModel frame(dir.path, false, ui);
  frame.Settings().SetCharSet(3);
  frame.BuildScaleFonts();
  EXPECT_EQ(frame.ScaleFontCodes(), (std::vector<uint8_t>{231, 227, 232}));
  EXPECT_NE(frame.FindScaleFont(227), nullptr);
  // Code 3 belongs to the first standard font, so a null result shows that the Thai list replaced
  // the old one and was not added to it.
  EXPECT_EQ(frame.FindScaleFont(3), nullptr);
  // The document's legacy conversion maps onto the frame's real list.
  CDorrickZentaDoc doc(frame, ui);
  frame.Settings().SetCharSet(0);
  frame.BuildScaleFonts();
  // '1' gives the code at index 1 of the standard list, which is 8. The italic flag moves seven
  // entries on to index 8, code 19, and 'A' gives index 3, code 0xF0.
  EXPECT_EQ(doc.MapLegacyFont('1', false), 8);
  EXPECT_EQ(doc.MapLegacyFont('1', true), 19);
  EXPECT_EQ(doc.MapLegacyFont('A', false), 0xF0);
  frame.Settings().SetCharSet(1);
  frame.BuildScaleFonts();
  // The same document now answers from the rebuilt list, whose codes are 5, 6, 14 and 15. The
  // digit is no plain index in this set: '0' gives 6 and '3' gives 5.
  EXPECT_EQ(doc.MapLegacyFont('0', false), 6);
  EXPECT_EQ(doc.MapLegacyFont('3', false), 5);
}

TEST(ReceivedOptions, ReplaceChoiceIsEnabledOnlyForTheCurrentDatabase) {
  ReceivedOptionsModel m(ReceivedChoice{});
  EXPECT_EQ(m.Load(), 2);
  EXPECT_EQ(m.Replace(), 1);
  EXPECT_TRUE(m.ReplaceEnabled());
  for (int load : {0, 1}) {
    m.SetLoad(load);
    EXPECT_FALSE(m.ReplaceEnabled()) << load;
  }
  // Set while the choice is disabled, the value is still kept: it shows up as useScaleRecords
  // being false once load is back at 2.
  m.SetReplace(0);
  // The loop above left load at 1, and that is the value an out-of-range number must not disturb.
  m.SetLoad(7);  // out of range: kept
  EXPECT_EQ(m.Load(), 1);
  m.SetLoad(2);
  EXPECT_TRUE(m.ReplaceEnabled());
  EXPECT_FALSE(m.Choice().useScaleRecords);
  EXPECT_EQ(m.Choice().load, ReceivedLoad::CurrentDatabase);
}
