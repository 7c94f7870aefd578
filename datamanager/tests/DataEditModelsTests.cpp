// The PLU list, Change Price, PLU page, numbered pages and Edit PLU models
// on an in-memory database.
#include <gtest/gtest.h>

#include <deque>

#include "datamanager/ChangePriceModel.h"
#include "datamanager/DmMessages.h"
#include "datamanager/EditPluModel.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NumberedPageModel.h"
#include "datamanager/NutritionTbs.h"
#include "datamanager/PluListModel.h"
#include "datamanager/PluPageModel.h"
#include "datamanager/ZentaDB.h"

using namespace datamanager;

namespace {

// Stands in for the dialogs: it logs the id and text of whatever a model shows and answers its
// questions from a queue. Setting answers to {false} refuses just the next question; after that
// the queue is empty and the answer is yes again.
struct Ui : DmEditUi {
  std::vector<uint32_t> shown;
  std::vector<std::string> texts;
  std::deque<bool> answers;  // empty: yes / OK
  void Message(uint32_t id, const std::string& t) override {
    shown.push_back(id);
    texts.push_back(t);
  }
  bool Answer(uint32_t id, const std::string& t) {
    shown.push_back(id);
    texts.push_back(t);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  bool YesNo(uint32_t id, const std::string& t) override { return Answer(id, t); }
  bool OkCancel(uint32_t id, const std::string& t) override { return Answer(id, t); }
};

// An in-memory database with its settings and scripted dialogs. The settings come before db
// because db is constructed from them and keeps a reference, which lets a test change them
// afterwards.
struct Db {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  Ui ui;
  // The cast holds because CreateTable builds a CPluDefTb for id 21.
  CPluDefTb& Plus() { return *static_cast<CPluDefTb*>(db.GetTable(21)); }
  recorddb::CObjDBTable& Table(uint16_t id) { return *db.GetTable(id); }

  // Stores a PLU whose description is one line, opened by the bytes 0x0D 0x03. The name is made
  // from the description, so SetDesc has to come before MakeName. A failed ASSERT leaves this
  // helper but not the calling test.
  void AddPlu(uint32_t no, std::string name, uint32_t price = 100) {
    auto rec = std::make_unique<CPluRec>();
    rec->SetPluNo(no);
    rec->SetDesc("\x0d\x03" + name);
    rec->MakeName({});
    rec->SetUnitPrice(price);
    // Taken before the move, after which rec is null.
    uint32_t size = rec->GetUsedSize();
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(Plus().AddRecord(no, size, base));
  }
  void AddNumbered(uint16_t table, uint32_t no, uint32_t size) {
    ASSERT_NE(Table(table).GetOrAddRecord(no, size), nullptr);
  }
  CPluRec* Plu(uint32_t no) { return static_cast<CPluRec*>(Plus().GetRecord(no)); }
};

// Keeps the last number and name the list pushed out, so a test can read what a search put on
// screen.
struct ListHost : PluListHost {
  std::string number, name;
  void ShowNumber(const std::string& n) override { number = n; }
  void ShowName(const std::string& n) override { name = n; }
};

}  // namespace

// A number search selects the first PLU not below the number typed: 150 among 100, 200 and 300
// gives row 1, and 999, beyond them all, gives the last row.
TEST(PluListModel, ScrollRangeNumberSearchAndKeys) {
  Db d;
  for (uint32_t n : {100u, 200u, 300u}) d.AddPlu(n, "P" + std::to_string(n));
  ListHost host;
  PluListModel list(&d.Plus(), 999999, 2, &host);
  list.Refresh();
  EXPECT_EQ(list.ScrollMax(), 0u);
  EXPECT_EQ(list.SelectedRow(), 0u);
  list.FindByNumber("150");
  EXPECT_EQ(list.SelectedRow(), 1u);
  EXPECT_EQ(host.name, "P200");
  list.FindByNumber("999");
  EXPECT_EQ(list.SelectedRow(), 2u);
  // Above the highest PLU number (and a number that does not fit 32 bits):
  // the last valid text comes back.
  list.FindByNumber("1000000");
  EXPECT_EQ(host.number, "999");
  list.FindByNumber("99999999999999999999");
  EXPECT_EQ(host.number, "999");
  // The number is padded to the digits of the highest PLU number given to the model: six for
  // 999999 here, five for 99999 in the second list.
  EXPECT_EQ(list.RowText(0).number, "000100");
  EXPECT_EQ(list.RowText(0).price, "1.00");

  Db big;
  for (uint32_t n = 1; n <= 40; ++n) big.AddPlu(n, "N" + std::to_string(n));
  PluListModel l2(&big.Plus(), 99999, 2, &host);
  l2.Refresh();
  // 40 rows with a largest scroll position of 25 mean 15 visible rows. Page down then moves by 14,
  // which keeps one row of the old page in view.
  EXPECT_EQ(l2.ScrollMax(), 25u);
  EXPECT_EQ(l2.RowText(0).number, "00001");
  l2.OnKeyDown(kKeyPageDown);
  EXPECT_EQ(l2.SelectedRow(), 14u);
  l2.SelectRow(38);
  l2.OnKeyDown(kKeyDown, 3);
  // Three steps down from row 38 would reach 41; the selection stops at 39, the last row.
  EXPECT_EQ(l2.SelectedRow(), 39u);
  EXPECT_EQ(l2.ScrollPos(), 25u);
  // The number search puts the match on the 8th row.
  l2.FindByNumber("20");
  EXPECT_EQ(l2.SelectedRow(), 19u);
  // PLU 20 is row 19, and seven rows above it put the top at 12.
  EXPECT_EQ(l2.ScrollPos(), 12u);
  l2.FindByNumber("3");
  // PLU 3 is row 2, with fewer than seven rows above it, so the position stops at 0 instead of
  // going below.
  EXPECT_EQ(l2.ScrollPos(), 0u);
  EXPECT_TRUE(l2.HitVisibleRow(4));
  EXPECT_EQ(l2.SelectedRow(), 4u);
  l2.OnScroll(kSbBottom);
  EXPECT_EQ(l2.ScrollPos(), 25u);
}

// A filter ignores case and matches from the start of the name with an open end: "ab" finds ABC
// and AB but not XAB. A question mark takes one character and a star any run, so "*&" finds B&B
// although a B follows the sign.
TEST(PluListModel, NameFilterAndHistory) {
  Db d;
  const char* names[] = {"ABC", "AB", "XAB", "AXC", "B&B"};
  for (uint32_t i = 0; i < 5; ++i) d.AddPlu(i + 1, names[i]);
  PluListModel list(&d.Plus(), 999999, 2);
  list.Refresh();
  struct Case {
    const char* text;
    std::vector<uint32_t> keys;
  } cases[] = {{"ab", {1, 2}}, {"A?C", {1, 4}}, {"*C", {1, 4}}, {"*&", {5}}, {"Q", {}}};
  for (const auto& c : cases) {
    list.FilterByName(c.text);
    EXPECT_TRUE(list.Filtered());
    EXPECT_EQ(list.Matches(), c.keys) << c.text;
    EXPECT_EQ(list.RowCount(), c.keys.size());
  }
  // The last case, "Q", matched nothing, so there is no row to select.
  EXPECT_EQ(list.SelectedRow(), PluListModel::kNone);
  list.FilterByName("*&");
  // Rows count within the matches while a filter is on, so row 0 is PLU 5 here.
  EXPECT_EQ(list.RowText(0).name, "B&B");
  list.FilterByName("");
  EXPECT_FALSE(list.Filtered());
  EXPECT_EQ(list.RowCount(), 5u);

  // Sixteen entries go into a history that holds 15, newest first, so T0 drops out. Adding T15
  // again must neither duplicate it nor push out T1.
  for (int i = 0; i < 16; ++i) list.AddSearchHistory("T" + std::to_string(i));
  list.AddSearchHistory("T15");  // already held
  ASSERT_EQ(list.History().size(), 15u);
  EXPECT_EQ(list.History().front(), "T15");
  EXPECT_EQ(list.History().back(), "T1");
}

// The prices start at 500, 700 and 900 and are shown with two decimals. Next stores a changed
// price before it moves on, so a text that is refused also keeps the model on its PLU.
TEST(ChangePriceModel, StepsAndStoresChangedPrices) {
  Db d;
  for (uint32_t n : {5u, 7u, 9u}) d.AddPlu(n, "P", 100 * n);
  CLabProp price;
  price.m_FieldId = 1010;
  price.m_Min = 0;
  price.m_Max = 99999;
  int updates = 0;
  ChangePriceModel m(d.Plus(), d.ui, &price, 2, 6, 0);
  m.onViewsUpdate = [&] { ++updates; };
  EXPECT_EQ(m.PluNumber(), 5u);  // opening with 0 shows the first PLU
  EXPECT_FALSE(m.PrevEnabled());
  EXPECT_TRUE(m.NextEnabled());
  EXPECT_EQ(m.PriceText(), "5.00");
  m.SetPriceText("1.5");
  ASSERT_TRUE(m.Next());
  EXPECT_EQ(d.Plu(5)->GetUnitPrice(), 150u);
  EXPECT_EQ(m.PluNumber(), 7u);
  m.SetPriceText("1,50");
  EXPECT_FALSE(m.Next());
  EXPECT_EQ(d.ui.shown.back(), kMsgInvalidNumber);
  // The refused text is replaced by the stored price, so the user does not go on from "1,50".
  EXPECT_EQ(m.PriceText(), "7.00");
  EXPECT_EQ(m.PluNumber(), 7u);
  // Outside field 1010's range: refused before anything reaches the record.
  m.SetPriceText("1000.00");
  EXPECT_FALSE(m.OnOK());
  EXPECT_EQ(d.ui.shown.back(), kMsgValueOutOfRange);
  // 1000.00 is 100000 in stored units, one above the field's maximum of 99999.
  EXPECT_EQ(d.Plu(7)->GetUnitPrice(), 700u);
  m.SetPriceText("2");
  EXPECT_TRUE(m.Next());
  EXPECT_EQ(m.PluNumber(), 9u);
  EXPECT_TRUE(m.Next());  // the highest: stays
  EXPECT_EQ(m.PluNumber(), 9u);
  // There is no PLU 8, and a choice without a record is refused rather than moved to a neighbour.
  EXPECT_FALSE(m.SelectChosen(8));
  EXPECT_TRUE(m.SelectChosen(5));
  EXPECT_EQ(m.PriceText(), "1.50");
  // A lower bound, so additional view updates do not break the test.
  EXPECT_GE(updates, 3);

  Db empty;
  ChangePriceModel e(empty.Plus(), empty.ui, nullptr, 2, 6, 0);
  EXPECT_FALSE(e.HasPlu());
  EXPECT_FALSE(e.OnOK());
  EXPECT_EQ(empty.ui.shown.back(), kMsgDatabaseError);
}

// ProposeAdd searches upwards from the selected PLU: from 3 it passes 4 and 5, which are taken,
// and offers 6.
TEST(PluPageModel, AddProposalDeleteAndDeleteRange) {
  Db d;
  for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u}) d.AddPlu(n, "P");
  PluPageModel page(d.db, d.ui);
  EXPECT_EQ(page.ProposeAdd(3u), 6u);
  EXPECT_EQ(page.ProposeAdd(7u), 8u);
  d.settings.settings.SetMaxPluNumber(7);
  // Number 6 is still free, but the search does not turn back below the selected PLU, so with a
  // maximum of 7 nothing is left to offer. The page was built before the maximum changed and still
  // follows it.
  EXPECT_EQ(page.ProposeAdd(7u), std::nullopt);
  EXPECT_EQ(d.ui.shown.back(), kMsgMaxPlus);
  d.settings.settings.SetMaxPluNumber(999999);

  // Deleting a PLU takes its ingredients and NZ panel, in any mode.
  d.AddNumbered(50, 5, 1272);
  d.AddNumbered(51, 5, 768);
  EXPECT_TRUE(page.Delete(5));
  EXPECT_FALSE(d.Table(50).KeyExists(5));
  EXPECT_FALSE(d.Table(51).KeyExists(5));
  // A queued No must leave the PLU in place; the earlier delete went through on the default yes.
  d.ui.answers = {false};
  EXPECT_FALSE(page.Delete(4));
  EXPECT_TRUE(d.Plus().KeyExists(4));

  Db r;
  for (uint32_t n : {3u, 5u, 9u}) r.AddPlu(n, "P");
  r.AddNumbered(50, 4, 1272);
  r.AddNumbered(51, 6, 768);
  r.AddNumbered(51, 8, 768);
  PluPageModel rp(r.db, r.ui);
  // The range applies to the numbers in each table, not just to PLUs that exist: ingredients 4 and
  // panel 6 go although there is no PLU 4 or 6, while panel 8 lies outside and stays.
  rp.DeleteRange(4, 7);
  EXPECT_EQ(r.Plus().GetRecordCount(), 2u);
  EXPECT_FALSE(r.Plus().KeyExists(5));
  EXPECT_FALSE(r.Table(50).KeyExists(4));
  EXPECT_FALSE(r.Table(51).KeyExists(6));
  EXPECT_TRUE(r.Table(51).KeyExists(8));
  // A reversed range and one that holds no PLU both leave the records alone.
  rp.DeleteRange(7, 4);
  rp.DeleteRange(10, 20);
  EXPECT_EQ(r.Plus().GetRecordCount(), 2u);
  rp.DeleteRange(8, 20);
  EXPECT_FALSE(r.Plus().KeyExists(9));
  EXPECT_TRUE(r.Plus().KeyExists(3));
}

// The clipboard block is a two-byte length, low byte first, followed by the used part of the
// record. Reading it back checks that length against the bytes that really follow.
TEST(PluPageModel, ClipboardBlockCopyAndPaste) {
  Db d;
  d.AddPlu(12, "APPLES", 250);
  d.AddPlu(20, "PEARS WITH A MUCH LONGER DESCRIPTION TEXT", 300);
  PluPageModel page(d.db, d.ui);
  std::vector<uint8_t> block = page.CopyBlock(12);
  size_t n = d.Plu(12)->GetUsedSize();
  ASSERT_EQ(block.size(), n + 2);
  EXPECT_EQ(block[0] | (block[1] << 8), int(n));
  auto b = ReadPluBlock(block);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->number, 12u);

  // Over an existing PLU with a longer text: nothing of the old one stays.
  ASSERT_TRUE(page.PastePlu(20, *b));
  EXPECT_EQ(d.Plu(20)->GetName(), "APPLES");
  // The literal is split because the A of APPLES is a hex digit and would otherwise be read as
  // part of the \x03 escape.
  EXPECT_EQ(d.Plu(20)->GetDesc(), "\x0d\x03" "APPLES");
  // The pasted record takes the number of its target, not the 12 it was copied from.
  EXPECT_EQ(d.Plu(20)->GetPluNo(), 20u);
  ASSERT_TRUE(page.PastePlu(30, *b));
  EXPECT_EQ(d.Plu(30)->GetUnitPrice(), 250u);

  // Blocks from elsewhere are checked.
  std::vector<uint8_t> shortBlock(block.begin(), block.end() - 1);
  EXPECT_FALSE(ReadPluBlock(shortBlock));
  // The length bytes, 0xB0 and 0x04, agree with the 1200 bytes that follow, so this block has to
  // be refused for something other than a length mismatch.
  std::vector<uint8_t> huge(2 + 1200, 0);
  huge[0] = uint8_t(1200 & 0xFF);
  huge[1] = uint8_t(1200 >> 8);
  EXPECT_FALSE(ReadPluBlock(huge));
  // Here too the length agrees, but two bytes are too few for a record.
  EXPECT_FALSE(ReadPluBlock(std::vector<uint8_t>{2, 0, 1, 2}));
  EXPECT_FALSE(ReadPluBlock(std::vector<uint8_t>{}));

  // PLU 12 exists and 13 is free, so the search goes up from the selected number.
  EXPECT_EQ(page.PasteTarget(PluPageModel::PasteAction::AssignUnused, 12u, 0), 13u);
  EXPECT_EQ(page.PasteTarget(PluPageModel::PasteAction::OverwriteSelected, 20u, 0), 20u);
  EXPECT_EQ(page.PasteTarget(PluPageModel::PasteAction::None, 20u, 0), std::nullopt);

  PastePluModel dlg(12, false, 999999, d.ui);
  EXPECT_EQ(dlg.StaticText(), "The PLU in the clipboard is No. 12");
  EXPECT_FALSE(dlg.OverwriteSelectedEnabled());
  dlg.NumberText() = "0";
  EXPECT_FALSE(dlg.OnOverwriteNumber());
  EXPECT_EQ(d.ui.shown.back(), kMsgValueOutOfRange);
  // A refused number puts the clipboard's own number back into the text.
  EXPECT_EQ(dlg.NumberText(), "12");
  dlg.NumberText() = "77";
  EXPECT_TRUE(dlg.OnOverwriteNumber());
  EXPECT_EQ(dlg.Number(), 77u);
}

// Unlike the PLU page, this page proposes the lowest free number: with 1, 2 and 4 stored it offers
// 3.
TEST(NumberedPageModel, MessagesAddDeleteAndRange) {
  Db d;
  d.settings.settings.SetU16(CScaleSettings::kScaleType, 0);
  auto& msgs = static_cast<CMessageTb&>(d.Table(22));
  for (uint32_t n : {1u, 2u, 4u}) ASSERT_TRUE(msgs.StoreEdited(n, "M" + std::to_string(n), "\x0d\x03X", 60));
  NumberedPageModel page(msgs, NumberedKind::ExtraMessages, d.ui);
  page.FillList(0);
  ASSERT_EQ(page.Lines().size(), 3u);
  EXPECT_EQ(page.Selected(), 0);
  EXPECT_EQ(page.ProposeAdd(), 3u);
  EXPECT_EQ(page.DefaultName(3), "Message No. 3");
  page.Select(2);
  EXPECT_TRUE(page.Delete());  // the last line: the new last one is selected
  EXPECT_EQ(page.Selected(), 1);
  page.Select(0);
  // After the first line is deleted the selection stays on a line, so a second delete works
  // without selecting again; with the list empty it becomes -1.
  EXPECT_TRUE(page.Delete());
  EXPECT_TRUE(page.Delete());
  EXPECT_EQ(page.Selected(), -1);

  for (uint32_t n : {3u, 5u, 9u}) ASSERT_TRUE(msgs.StoreEdited(n, "M", "\x0d\x03X", 60));
  page.FillList(0);
  // Of 3, 5 and 9 this removes 5. The range 10 to 20 then finds nothing, and 8 to 20 takes 9.
  page.DeleteRange(4, 7);
  EXPECT_EQ(page.Lines().size(), 2u);
  page.DeleteRange(10, 20);
  EXPECT_EQ(page.Lines().size(), 2u);
  page.DeleteRange(8, 20);
  EXPECT_EQ(page.Lines().size(), 1u);

  // Edit Extra Message: range and overwrite checks.
  EditExMsgModel dlg(msgs, 3, false, false, d.ui);
  dlg.numberText = "0";
  EXPECT_FALSE(dlg.OnOK());
  dlg.numberText = "70000";
  EXPECT_FALSE(dlg.OnOK());
  ASSERT_TRUE(msgs.StoreEdited(6, "M", "\x0d\x03X", 60));
  dlg.numberText = "6";
  // Number 6 now exists, so OnOK asks before overwriting, and No keeps the dialog open.
  d.ui.answers = {false};
  EXPECT_FALSE(dlg.OnOK());
  dlg.numberText = "7";
  EXPECT_TRUE(dlg.OnOK());
  EXPECT_EQ(dlg.Number(), 7u);
  EXPECT_EQ(dlg.TitleText(), "Message No. 7");

  SelectRangeModel range(NumberedKind::ExtraMessages, 0, 5, 99, d.ui);
  EXPECT_EQ(range.Prompt(), "Select messages to delete.");
  // The range starts at 0, which is refused; so is 1 to 0. The upper limit itself, 99, is allowed.
  EXPECT_FALSE(range.Exchange());
  range.fromText = "1";
  range.toText = "0";
  EXPECT_FALSE(range.Exchange());
  range.toText = "99";
  EXPECT_TRUE(range.Exchange());
  EXPECT_EQ(range.To(), 99u);
}

// OnOK checks the entries and Store writes them, so the test calls them in that order. The name is
// corrected before the calories are spoiled, so the second refusal can come from the calories
// alone.
TEST(NumberedPageModel, NutritionRecordsAndNzPanel) {
  Db d;
  auto& table = d.Table(24);
  NumberedPageModel page(table, NumberedKind::Nutrition, d.ui);
  NutritionEditModel dlg(nullptr, 1, false);
  EXPECT_EQ(dlg.units[0], 1);  // grams
  EXPECT_EQ(dlg.units[2], 0);  // cholesterol in milligrams
  EXPECT_EQ(dlg.units[3], 0);  // sodium in milligrams
  EXPECT_EQ(dlg.units[13], 1);
  dlg.name = "";
  EXPECT_FALSE(dlg.OnOK(d.ui));
  EXPECT_EQ(d.ui.texts.back(), "You must specify a name!");
  dlg.name = "Bread";
  dlg.calories = "10000";
  EXPECT_FALSE(dlg.OnOK(d.ui));
  dlg.calories = "250";
  dlg.amounts[0] = "12.5";
  // Differs from the default of 1, so reading 0 back proves that the unit was stored and not
  // merely preset.
  dlg.units[0] = 0;
  ASSERT_TRUE(dlg.OnOK(d.ui));
  ASSERT_TRUE(dlg.Store(table));
  d.AddNumbered(24, 3, 768);
  page.FillList(3);
  EXPECT_EQ(page.Selected(), 1);
  // Record 3 is selected, yet the gap at 2 is offered: the search does not start from the
  // selection.
  EXPECT_EQ(page.ProposeAdd(), 2u);
  auto* rec = static_cast<CNutritionDataRec*>(table.GetRecord(1));
  NutritionEditModel back(rec, 1, false);
  EXPECT_EQ(back.name, "Bread");
  EXPECT_EQ(back.calories, "250");
  EXPECT_EQ(back.amounts[0], "12.5");
  EXPECT_EQ(back.units[0], 0);

  NzPanelModel nz;
  nz.servingSize = "100";
  nz.perServe[12] = "1500";
  nz.unitServe[12] = 1;
  ASSERT_TRUE(nz.Store(d.Table(51), 42));
  NzPanelModel again;
  again.LoadFromRecord(*static_cast<CNzNutritionRec*>(d.Table(51).GetRecord(42)));
  EXPECT_EQ(again.servingSize, "100");
  EXPECT_EQ(again.perServe[12], "1500");
}

namespace {

// Builds a field definition that is displayed. The limits are in stored units, so with two
// decimals a maximum of 999999 stands for 9999.99.
std::unique_ptr<CLabProp> Def(uint16_t id, uint32_t min, uint32_t max, uint16_t width,
                              uint16_t decimals = 0) {
  auto p = std::make_unique<CLabProp>();
  p->m_FieldId = id;
  p->m_Name = std::string(PluFieldName(id));
  p->m_Min = min;
  p->m_Max = max;
  p->m_DisplayWidth = width;
  p->m_Decimals = decimals;
  p->m_Display = 1;
  return p;
}

// A database plus seven field definitions, six numeric and one with a list of values. Db is the
// base, so its settings exist by the time this constructor changes them.
struct EditFixture : Db {
  PluFieldMap fields;
  DescEnv env;
  EditFixture() {
    fields.SetAt(1010, Def(1010, 0, 999999, 6, 2));
    fields.SetAt(1012, Def(1012, 0, 99999, 5, 3));
    fields.SetAt(1015, Def(1015, 0, 9999, 4, 3));
    fields.SetAt(1026, Def(1026, 0, 2359, 4, 2));
    fields.SetAt(1023, Def(1023, 0, 9999, 4));
    // The minimum lies above the maximum, which the model takes as no limit; 77 is accepted later
    // although it exceeds 5.
    fields.SetAt(1013, Def(1013, 10, 5, 4));  // no range
    auto sm = Def(1007, 0, 2, 1);
    for (uint16_t v = 0; v < 3; ++v) {
      auto pv = std::make_unique<labelmodel::CPropValue>();
      pv->m_Value = v;
      pv->m_Meaning = v == 0 ? "Weight" : v == 1 ? "Fixed Price" : "By Count";
      sm->m_Values.SetAt(v, std::move(pv));
    }
    // The values are filled in first, because the move hands the definition to the map and leaves
    // sm null.
    fields.SetAt(1007, std::move(sm));
    // In stored units, so with three decimals tares go in steps of 0.005.
    settings.settings.SetU16(CScaleSettings::kTareIncrement, 5);
    env.fonts = BuildDescFonts(0, 0, false);
  }
};

}  // namespace

TEST(EditPluModel, GridAndValueChecks) {
  EditFixture f;
  f.AddPlu(10, "TEN", 500);
  EditPluModel m(f.db, f.fields, f.settings.settings, f.ui, f.env);
  m.LoadPlu(10);
  // 7 fields: 3 rows, column-major.
  ASSERT_EQ(m.Grid().size(), 7u);
  EXPECT_EQ(m.GridRows(), 3);
  // Field 1007 was added last yet heads the grid, and 1023 stands at index 5: the cells follow the
  // field ids, not the order of insertion.
  EXPECT_EQ(m.Grid()[0].def->m_FieldId, 1007);
  EXPECT_TRUE(m.Grid()[0].combo);
  EXPECT_EQ(m.Grid()[0].controlId, 1900);
  EXPECT_EQ(m.Grid()[3].column, 1);
  EXPECT_EQ(m.Grid()[6].column, 2);
  const auto& msgCell = m.Grid()[5];
  EXPECT_EQ(msgCell.def->m_FieldId, 1023);
  EXPECT_EQ(msgCell.browseId, 117);
  EXPECT_EQ(m.Grid()[6].separator, ':');
  EXPECT_EQ(m.FieldText(*m.Field(1010)), "5.00");

  std::string shown;
  // An empty shown or a message of 0 means that the value is not checked, not that nothing
  // appeared. The time 12:60 would be 1260, inside the field's 0 to 2359, so the minutes need a
  // check of their own. A tare of 0.012 is 12 units and is rounded to 10 but still accepted, while
  // 100.000 is refused and the text becomes the maximum, 99.999.
  struct Case {
    uint16_t id;
    const char* text;
    bool ok;
    const char* shown;
    uint32_t message;
  } cases[] = {
      {1026, "24:00", false, "", kMsgInvalidTime},
      {1026, "12:60", false, "", kMsgInvalidTime},
      {1026, "23:59", true, "", 0},
      {1026, "0", true, "", 0},
      {1015, "0.012", true, "0.010", kMsgWeightRounded},
      {1013, "77", true, "77", 0},
      {1010, "12x", false, "5.00", kMsgInvalidNumber},
      {1010, "99999999999", false, "5.00", kMsgInvalidNumber},
      {1012, "100", true, "0.100", 0},  // digits without a separator are the raw value
      {1012, "100.000", false, "99.999", kMsgValueOutOfRange},
  };
  for (const auto& c : cases) {
    // Cleared so that front() below is the first message of this case and not one left by an
    // earlier case.
    f.ui.shown.clear();
    bool ok = m.StoreNumEdit(*m.Field(c.id), c.text, shown);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (*c.shown) {
      EXPECT_EQ(shown, c.shown) << c.text;
    }
    if (c.message) {
      ASSERT_FALSE(f.ui.shown.empty()) << c.text;
      EXPECT_EQ(f.ui.shown.front(), c.message) << c.text;
    }
  }
  EXPECT_TRUE(m.IsModified());
}

// With an increment of 0 there is no rounding, so 0.013 is kept; the fixture's increment of 5
// would change it.
TEST(EditPluModel, IncrementOfZeroAndSalesModeQuestions) {
  EditFixture f;
  f.settings.settings.SetU16(CScaleSettings::kTareIncrement, 0);
  f.AddPlu(10, "TEN");
  EditPluModel m(f.db, f.fields, f.settings.settings, f.ui, f.env);
  m.LoadPlu(10);
  int combo = -1;
  m.onSalesModeChanged = [&](int i) { combo = i; };
  std::string shown;
  EXPECT_TRUE(m.StoreNumEdit(*m.Field(1015), "0.013", shown));
  EXPECT_EQ(shown, "0.013");
  // Sales mode 0 (Weight) with a tare: no question; a fixed weight asks.
  EXPECT_TRUE(m.StoreNumEdit(*m.Field(1012), "1", shown));
  EXPECT_EQ(f.ui.shown.back(), kMsgFixedWeightSalesMode);
  // The default yes switches the sales mode to 1, and the callback reports the new combo index so
  // the view can follow.
  EXPECT_EQ(combo, 1);
  EXPECT_EQ(m.FieldValue(1007), 1u);
  f.ui.answers = {false};
  // The No concerns the sales mode alone: the tare is still stored, so the call returns true while
  // the mode stays at 1.
  EXPECT_TRUE(m.StoreNumEdit(*m.Field(1015), "0.020", shown));
  EXPECT_EQ(f.ui.shown.back(), kMsgTareSalesMode);
  EXPECT_EQ(m.FieldValue(1007), 1u);
  EXPECT_TRUE(m.StoreCombo(*m.Field(1007), 2));
  EXPECT_EQ(m.FieldValue(1007), 2u);
}

TEST(EditPluModel, NumberCheckSaveAndMoves) {
  EditFixture f;
  for (uint32_t n : {10u, 20u, 30u}) f.AddPlu(n, "P" + std::to_string(n));
  EditPluModel m(f.db, f.fields, f.settings.settings, f.ui, f.env);
  m.LoadPlu(20);
  EXPECT_TRUE(m.PrevEnabled());
  EXPECT_TRUE(m.NextEnabled());
  EXPECT_FALSE(m.CheckPluNumber("0"));
  EXPECT_EQ(f.ui.shown.back(), kMsgPluNumberRange);
  EXPECT_FALSE(m.CheckPluNumber("1000000"));
  f.ui.answers = {false};
  // Number 30 belongs to another PLU, so the check asks before overwriting; No fails the check and
  // leaves the model on 20.
  EXPECT_FALSE(m.CheckPluNumber("30"));
  EXPECT_EQ(f.ui.shown.back(), kMsgPluOverwrite);
  EXPECT_EQ(m.PluNumber(), 20u);

  // The PLUs were stored with label width 0: the editor takes the label
  // size's width, so the text survives the save. Type a second line, save,
  // and find the bytes in the record.
  EXPECT_EQ(m.Editor().LabelWidth(), 60);
  // The caret goes to the end of the line first, so that Enter opens an empty second line instead
  // of splitting P20.
  m.Editor().SetCaret(0, m.Editor().Line(0).Length());
  m.Editor().OnKeyDown(kKeyEnter);
  m.Editor().TypeBytes("FRESH");
  ASSERT_TRUE(m.OnOK("20"));
  // The new line gets the same two opening bytes as the first. The name comes from the first line
  // and so stays P20. The literal is split because F is a hex digit.
  EXPECT_EQ(f.Plu(20)->GetDesc(), "\x0d\x03P20\x0d\x03" "FRESH");
  EXPECT_EQ(f.Plu(20)->GetName(), "P20");

  // Next asks to save a change; No keeps the record as it was.
  std::string shown;
  m.StoreNumEdit(*m.Field(1010), "9.99", shown);
  f.ui.answers = {false};
  ASSERT_TRUE(m.Next("20"));
  EXPECT_EQ(m.PluNumber(), 30u);
  EXPECT_EQ(f.Plu(20)->GetUnitPrice(), 100u);
  EXPECT_FALSE(m.NextEnabled());
  // At the highest PLU this model's Next fails, whereas the one in ChangePriceModel succeeds and
  // stays.
  EXPECT_FALSE(m.Next("30"));
  ASSERT_TRUE(m.Prev("30"));
  EXPECT_EQ(m.PluNumber(), 20u);

  // New PLU: the first free number; a new record is stored only on save.
  auto start = m.NewPluStart("20");
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, 21u);
  ASSERT_TRUE(m.LoadChosen(21));
  EXPECT_TRUE(m.IsNewPlu());
  EXPECT_FALSE(f.Plus().KeyExists(21));
  // The refused number leaves the new PLU 21 loaded, as the save that follows shows.
  EXPECT_FALSE(m.LoadChosen(0));
  EXPECT_EQ(f.ui.shown.back(), kMsgMaxPlus);
  m.Editor().TypeBytes("NEW ONE");
  ASSERT_TRUE(m.OnOK("21"));
  EXPECT_EQ(f.Plu(21)->GetName(), "NEW ONE");

  // Changing the number to an unused one stores under it; the old stays.
  ASSERT_TRUE(m.OnOK("25"));
  EXPECT_TRUE(f.Plus().KeyExists(21));
  EXPECT_TRUE(f.Plus().KeyExists(25));
}

// Range 0 covers PLUs 1 to 100, so PLU 5 gets the limits set for size 0. The length limit is in
// tenths of a millimetre: 50 is 5.0 mm, and the 6.00 mm description exceeds it.
TEST(EditPluModel, DescriptionLength) {
  EditFixture f;
  f.settings.settings.SetRange(0, 1, 100);
  f.settings.settings.SetSizeWidth(0, 60);
  f.settings.settings.SetSizeDescLength(0, 50);  // 5.0 mm
  // Two lines in a 20-dot font: 40 dots = 6.00 mm.
  auto rec = std::make_unique<CPluRec>();
  rec->SetPluNo(5);
  // Built by hand because AddPlu opens its line with 0x03, while this test needs 0x08 on both
  // lines. The literals are split because A and B are hex digits.
  rec->SetDesc("\x0d\x08" "A\x0d\x08" "B");
  uint32_t size = rec->GetUsedSize();
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(f.Plus().AddRecord(5, size, base));
  EditPluModel m(f.db, f.fields, f.settings.settings, f.ui, f.env);
  m.LoadPlu(5);
  EXPECT_EQ(m.DescLengthText(), "Description Length = 6.00mm");
  EXPECT_EQ(m.MaxDescLengthText(), "5.0mm");
  f.ui.answers = {false};
  EXPECT_FALSE(m.CheckDescLength());
  EXPECT_EQ(f.ui.shown.back(), kMsgDescTooLong);
  EXPECT_NE(f.ui.texts.back().find("Description length = 6.00mm"), std::string::npos);
  // The queue is empty again, so the same question is answered yes and the long description is let
  // through.
  EXPECT_TRUE(m.CheckDescLength());
}
