/*
 * Checks the keyboard editor from the bottom up: sheet geometry, the key model with its joins,
 * selection, dragging, clipboard and saving, then text layout and painting. Cells are numbered row
 * * 13 + column for the five-row grid, 0 to 64, with the extra key as cell 65 (row 5, column 0).
 * Records are numbered from 1: the upper level of a cell is cell + 1, the lower level cell + 67,
 * and record 133 is the default key. Model edits stay in memory until they are saved to table 25;
 * the painting tests send their output to a sink that records it.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "datamanager/KbdDraw.h"
#include "datamanager/KbdModel.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/KeyText.h"
#include "datamanager/LabProp.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ObjDBTable.h"

using namespace datamanager;

namespace {

// Gives each of the 133 keys a default block whose background colour equals its number, so a test
// can tell from the colour which key a look came from; 133 means the default key's look. The
// blocks start at byte 12 of the record, hence the subtraction in the offsets. Settings must be
// declared before db, which is built from it, and the blocks must be set before LoadKeys reads
// them. Table 25 starts empty.
struct KbdFixture {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  ZentaKbdModel model;
  KbdFixture() {
    for (int n = 1; n <= 133; ++n) {
      std::array<uint8_t, 96> block{};
      block[0] = 1;                     // UseDefault
      block[CKeyDataRec::kFontSize - 12] = 10;
      block[CKeyDataRec::kBkgColor - 12] = uint8_t(n);  // a colour per key
      settings.settings.SetDefaultKeyBlock(n, block);
    }
    model.LoadKeys(Table(), settings.settings);
  }
  recorddb::CObjDBTable* Table() { return db.GetTable(25); }
  // Sets the link on the upper record alone, without the checks of CanJoin, so tests can also
  // build joins that leave the grid. Kind 1 joins to the right, 2 to the key below, 0 is single.
  void Join(int cell, uint16_t kind) { SetLinkKey(*model.Upper(cell), kind); }
};

}  // namespace

// Coordinates are in twips with y falling down the sheet, so bottoms are smaller than tops. A key
// face is its pitch less half the gap of 56: 1077 - 28 = 1049 wide and 963 - 28 = 935 high.
// Columns from 9 on use the narrower width of 1020.
TEST(KbdGeometry, SheetInTwipsAndKeyRects) {
  KbdGeometry g;
  EXPECT_EQ(g.sheet, (TwipRect{0, 0, 16327, -7483}));
  EXPECT_EQ(g.keyArea, (TwipRect{737, -1247, 14513, -6066}));
  EXPECT_EQ(g.extraKey, (TwipRect{14740, -1247, 15703, -2211}));
  EXPECT_EQ(g.outline[3], (TwipPoint{15080, -3514}));
  EXPECT_EQ(g.outline[5], (TwipPoint{14229, -6349}));
  EXPECT_EQ(g.gap, 56);
  EXPECT_EQ(g.rowPitch, 963);
  EXPECT_EQ(g.leftColumnWidth, 1077);
  EXPECT_EQ(g.rightColumnWidth, 1020);
  // A right join doubles the key's own column width, also from column 8 into the narrower column
  // 9. Joins that would leave the grid, at column 12 or row 4, keep the single size, and the extra
  // key ignores its join.
  struct Case {
    int row, col, join;
    TwipRect rect;
  } cases[] = {
      {0, 0, 0, {737, -1247, 737 + 1049, -1247 - 935}},
      {0, 9, 0, {737 + 9694, -1247, 737 + 9694 + 992, -2182}},
      {0, 8, 1, {737 + 8 * 1077, -1247, 737 + 8 * 1077 + 2 * 1077 - 28, -2182}},
      {1, 2, 2, {737 + 2154, -2210, 737 + 2154 + 1049, -2210 - 2 * 963 + 28}},
      {0, 12, 1, {737 + 9694 + 3 * 1020, -1247, 737 + 9694 + 4 * 1020 - 28, -2182}},
      {4, 3, 2, {737 + 3 * 1077, -1247 - 4 * 963, 737 + 4 * 1077 - 28, -1247 - 5 * 963 + 28}},
      {5, 0, 1, {14740, -1247, 15703, -2211}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.GetKeyRect(c.row, c.col, c.join), c.rect) << c.row << "," << c.col;
}

// Hits go by column pitch and not by the drawn face: 1076 lies in the gap after a face 1049 wide
// and still belongs to column 0. A miss still yields a row and column, held to the nearest cell of
// the grid: y = -7066 works out as row 6 and comes back as 4.
TEST(KbdGeometry, HitTestEdges) {
  KbdGeometry g;
  const int L = g.keyArea.left;
  struct Case {
    int x, y;
    bool hit;
    int row, col;
  } cases[] = {
      {L + 1077, -1300, true, 0, 1}, {L + 1076, -1300, true, 0, 0},
      {L + 9694, -1300, true, 0, 9}, {L + 9693, -1300, true, 0, 9},
      {L, -1247, true, 0, 0},        {L, -1246, false, 0, 0},
      {L - 1, -1300, false, 0, 0},   {15000, -1500, true, 5, 0},
      {L, -6066 - 1000, false, 4, 0}, {14513 + 100, -3000, false, 1, 12},
  };
  for (const auto& c : cases) {
    // Start at -1 so that outputs left unset on a miss fail the comparison.
    int row = -1, col = -1;
    EXPECT_EQ(g.HitTest({c.x, c.y}, row, col), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
  }
  // Turning for a portrait page.
  EXPECT_EQ(g.TurnPoint({0, 0}), (TwipPoint{0, -16327}));
  // The turned rectangle is put back in order, with its top still the higher edge, although the
  // sheet's top left corner lands at the bottom left.
  EXPECT_EQ(g.TurnRect(g.sheet), (TwipRect{0, 0, 7483, -16327}));
}

TEST(KbdGeometry, ScreenMappingAtZoom) {
  KbdGeometry g;
  // 96 dpi at 60 percent is 57.6, cut to 57 before the sizes are worked out. The total width is
  // therefore 16327 * 57 / 1440 = 646, where the uncut value would give 653.
  KbdMapping m{96, 96, 60};
  EXPECT_EQ(m.ViewportX(), 57u);
  ScrollSizes s = KbdScrollSizes(g, m);
  EXPECT_EQ(s.totalX, 16327 * 57 / 1440);
  EXPECT_EQ(s.totalY, 7483 * 57 / 1440);
  EXPECT_EQ(s.pageX, s.totalX / 5);
  EXPECT_EQ(s.lineY, s.totalY / 20);
}

// With no stored records the keys come from the settings' default blocks. Saving writes both
// levels and the default key, 66 + 66 + 1 = 133 records, and clears the modified flag.
TEST(KbdModel, LoadFromEmptyTableUsesDefaultKeysheetAndSaveWritesAll) {
  KbdFixture f;
  EXPECT_EQ(f.model.DefaultKey()->Data()[CKeyDataRec::kBkgColor], 133);
  EXPECT_EQ(f.model.Upper(5)->GetKeyNo(), 6);
  EXPECT_EQ(f.model.Upper(5)->Data()[CKeyDataRec::kBkgColor], 6);
  EXPECT_EQ(f.model.Lower(5)->GetKeyNo(), 72);
  f.model.SetModified();
  f.model.SaveKeys(*f.Table());
  EXPECT_FALSE(f.model.IsModified());
  EXPECT_EQ(f.Table()->GetRecordCount(), 133u);
  // A stored record is taken whole on the next load.
  auto* rec = dynamic_cast<CKeyDataRec*>(f.Table()->GetRecord(10));
  // Record 10 is the upper level of cell 9, as record numbers start at 1.
  rec->SetType(2);
  rec->SetKeyData(77);
  f.model.LoadKeys(f.Table(), f.settings.settings);
  EXPECT_EQ(f.model.Upper(9)->GetKeyData(), 77u);
}

TEST(KbdModel, UpdateKeepsUnsavedEditsUnlessADatabaseChanged) {
  KbdFixture f;
  f.model.Upper(3)->SetKeyData(42);
  f.model.SetModified();
  f.model.SetSelected(7);
  // An update with 0 keeps the edits but puts the selection back to cell 0.
  f.model.OnUpdate(0, f.Table(), f.settings.settings);
  EXPECT_EQ(f.model.Upper(3)->GetKeyData(), 42u);
  EXPECT_EQ(f.model.Selected(), 0);
  // A nonzero value reloads the keys. The edit was never saved and the table is still empty, so
  // the key data returns to the default block's 0.
  f.model.OnUpdate(1, f.Table(), f.settings.settings);
  EXPECT_EQ(f.model.Upper(3)->GetKeyData(), 0u);
  EXPECT_FALSE(f.model.IsModified());
}

TEST(KbdModel, JoinRules) {
  KbdFixture f;
  // A key in column 12 has no right neighbour and one in row 4 has none below; kind 0 is allowed
  // anywhere in the grid.
  EXPECT_FALSE(f.model.CanJoin(0, 12, 1));
  EXPECT_FALSE(f.model.CanJoin(4, 0, 2));
  EXPECT_TRUE(f.model.CanJoin(0, 11, 1));
  EXPECT_TRUE(f.model.CanJoin(4, 12, 0));
  EXPECT_FALSE(f.model.CanJoin(5, 0, 1));  // the extra key joins nothing
  f.Join(2, 1);
  EXPECT_FALSE(f.model.CanJoin(0, 1, 1));  // its right neighbour is joined
  int cell = -1;
  EXPECT_TRUE(f.model.FindJoinOwner(0, 3, cell));
  EXPECT_EQ(cell, 2);
  // Cell 20 is row 1, column 7, so its join covers cell 33 at row 2, column 7. When no join covers
  // the position, FindJoinOwner returns false but still sets the cell to the position's own
  // number, here 2 * 13 + 8 = 34.
  f.Join(20, 2);
  EXPECT_TRUE(f.model.FindJoinOwner(2, 7, cell));
  EXPECT_EQ(cell, 20);
  EXPECT_FALSE(f.model.FindJoinOwner(2, 8, cell));
  EXPECT_EQ(cell, 34);
  // A join out of the grid (from a stored record) has no partner.
  f.Join(12, 1);
  EXPECT_EQ(f.model.GetJoinPartner(*f.model.Upper(12)), nullptr);
  f.Join(60, 2);
  EXPECT_EQ(f.model.GetJoinPartner(*f.model.Upper(60)), nullptr);
  // Row 5 has a single column; 5 * 13 + 1 = 66 would run past the last cell of a level.
  EXPECT_EQ(f.model.GetKey(1, 5, 1), nullptr);  // not the lower level's first key
  // Copying to the partner: both levels of the partner do what the key does.
  f.model.Upper(20)->SetType(1);
  f.model.Upper(20)->SetKeyData(500);
  f.model.Lower(20)->SetType(2);
  f.model.Lower(20)->SetKeyData(9);
  // Type and data are copied per level, while the partner's look is reset, so a later split leaves
  // a plain key with the same function.
  f.model.CopyDataToJoinPartner(*f.model.Upper(20));
  EXPECT_EQ(f.model.Upper(33)->GetKeyData(), 500u);
  EXPECT_EQ(f.model.Lower(33)->GetType(), 2);
  EXPECT_EQ(f.model.Lower(33)->GetKeyData(), 9u);
  EXPECT_EQ(f.model.Upper(33)->Data()[CKeyDataRec::kBkgColor], 133);  // reset to the default look
}

TEST(KbdModel, KeyboardNavigation) {
  KbdFixture f;
  // Tab runs through the cells in number order and wraps between 65 and 0. Arrows, Home and End
  // stay within the row or column, except that the extra key sits to the right of row 0 only: 12
  // goes right to 65 and back, while 25, the end of row 1, stays put.
  struct Case {
    int from, key;
    bool shift;
    int to;
  } plain[] = {
      {0, kVkTab, false, 1},    {64, kVkTab, false, 65},  {65, kVkTab, false, 0},
      {65, kVkTab, true, 64},   {0, kVkTab, true, 65},    {65, kVkLeft, false, 12},
      {65, kVkUp, false, 65},   {65, kVkDown, false, 65}, {65, kVkHome, false, 65},
      {65, kVkEnd, false, 65},  {12, kVkRight, false, 65}, {25, kVkRight, false, 25},
      {14, kVkEnd, false, 25},  {20, kVkHome, false, 13}, {13, kVkLeft, false, 13},
      {5, kVkUp, false, 5},     {57, kVkDown, false, 57}, {14, kVkDown, false, 27},
  };
  for (const auto& c : plain) {
    f.model.SetSelected(c.from);
    EXPECT_EQ(f.model.MoveSelection(c.key, c.shift), KbdAction::None);
    EXPECT_EQ(f.model.Selected(), c.to) << c.from << " key " << c.key;
  }
  f.model.SetSelected(65);
  // Enter and Delete are returned as actions for the caller to carry out.
  EXPECT_EQ(f.model.MoveSelection(kVkEnter, false), KbdAction::EditKey);
  EXPECT_EQ(f.model.MoveSelection(kVkDelete, false), KbdAction::DeleteKey);

  // Joined keys.
  f.Join(0, 2);  // covers cell 13
  f.model.SetSelected(12);
  f.model.MoveSelection(kVkTab, false);
  EXPECT_EQ(f.model.Selected(), 0);  // 13 is covered by cell 0
  // The key now covers cell 12 as well, so moving right steps over both columns and reaches the
  // extra key.
  f.Join(11, 1);
  f.model.SetSelected(11);
  f.model.MoveSelection(kVkRight, false);
  EXPECT_EQ(f.model.Selected(), 65);
  f.model.SetSelected(11);
  f.model.MoveSelection(kVkTab, false);
  EXPECT_EQ(f.model.Selected(), 0);  // 11 + 2 = 13, covered by cell 0
  // Cell 40 covers 53 in the last row, so a step down past both rows would leave the grid.
  f.Join(40, 2);  // row 3 joined below
  f.model.SetSelected(40);
  f.model.MoveSelection(kVkDown, false);
  EXPECT_EQ(f.model.Selected(), 40);
  // A right-joined key in the last cells: the Tab goes round to cell 0.
  f.Join(64, 1);
  f.model.SetSelected(64);
  f.model.MoveSelection(kVkTab, false);
  EXPECT_EQ(f.model.Selected(), 0);
}

TEST(KbdModel, DragMovesOrCopiesAndFixesJoins) {
  KbdFixture f;
  KbdGeometry g;
  // Centre of the single-size face, so it also points into a cell that a join covers.
  auto centre = [&](int cell) {
    TwipRect r = g.GetKeyRect(cell / 13, cell % 13, 0);
    return TwipPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  CKeyDataRec& src = *f.model.Upper(1);
  src.SetType(1);
  src.SetKeyData(123);
  src.Data()[CKeyDataRec::kUseDefault] = 0;
  src.SetKeyText("HAM");
  f.model.Lower(1)->SetType(2);
  f.model.Lower(1)->SetKeyData(5);
  ASSERT_TRUE(f.model.PressAt(centre(1)));
  EXPECT_EQ(f.model.DragCursor(centre(4), true), kCursorCopy);
  EXPECT_EQ(f.model.DragCursor(centre(4), false), kCursorMove);
  EXPECT_EQ(f.model.DragCursor({100, -100}, false), kCursorNoDrop);
  // The second argument chooses copy over move. The contents of both levels travel, but the target
  // keeps its own key number, 5 for cell 4, and becomes the selection.
  EXPECT_TRUE(f.model.ReleaseAt(centre(4), true));  // copy
  EXPECT_EQ(f.model.Selected(), 4);
  EXPECT_EQ(f.model.Upper(4)->GetKeyData(), 123u);
  EXPECT_EQ(f.model.Upper(4)->GetKeyText(), "HAM");
  EXPECT_EQ(f.model.Upper(4)->GetKeyNo(), 5);
  EXPECT_EQ(f.model.Lower(4)->GetKeyData(), 5u);
  EXPECT_EQ(f.model.Upper(1)->GetKeyData(), 123u);
  EXPECT_TRUE(f.model.IsModified());

  // A move resets the source to the default look.
  ASSERT_TRUE(f.model.PressAt(centre(4)));
  EXPECT_TRUE(f.model.ReleaseAt(centre(30), false));
  EXPECT_EQ(f.model.Upper(30)->GetKeyText(), "HAM");
  EXPECT_EQ(f.model.Upper(4)->GetType(), 0);
  EXPECT_EQ(f.model.Upper(4)->Data()[CKeyDataRec::kUseDefault], 1);
  EXPECT_EQ(f.model.Upper(4)->Data()[CKeyDataRec::kBkgColor], 133);

  // Dropping on a covered cell targets the key that covers it.
  f.Join(7, 2);  // covers 20
  f.model.SetSelected(30);
  ASSERT_TRUE(f.model.PressAt(centre(30)));
  EXPECT_TRUE(f.model.ReleaseAt(centre(20), true));
  EXPECT_EQ(f.model.Selected(), 7);
  EXPECT_EQ(f.model.Upper(7)->GetKeyData(), 123u);
  EXPECT_EQ(GetLinkKey(*f.model.Upper(7)), 0);  // the dropped key was single

  // A right-joined key moved into column 12 loses its join.
  SetLinkKey(*f.model.Upper(30), 1);
  ASSERT_TRUE(f.model.PressAt(centre(30)));
  EXPECT_TRUE(f.model.ReleaseAt(centre(38), false));
  EXPECT_EQ(GetLinkKey(*f.model.Upper(38)), 0);
  // A joined key moved where it can stay joined gives its partner its data.
  SetLinkKey(*f.model.Upper(38), 2);
  ASSERT_TRUE(f.model.PressAt(centre(38)));
  EXPECT_TRUE(f.model.ReleaseAt(centre(2), false));
  EXPECT_EQ(GetLinkKey(*f.model.Upper(2)), 2);
  EXPECT_EQ(f.model.Upper(15)->GetKeyData(), 123u);
  // Releasing on the cell itself changes nothing.
  f.model.SetModified(false);
  // The press on 15 resolves to its owner, cell 2, so source and target are the same key.
  ASSERT_TRUE(f.model.PressAt(centre(15)));  // covered by 2
  EXPECT_FALSE(f.model.ReleaseAt(centre(2), false));
  EXPECT_FALSE(f.model.IsModified());
}

// The block is two whole records end to end, 128 bytes of the upper level followed by 128 of the
// lower. Byte 4 of a record holds its key number, so the lower one is at 128 + 4 = 132 and reads 3
// + 67 = 70.
TEST(KbdModel, ClipboardBlockAndPaste) {
  KbdFixture f;
  f.model.SetSelected(3);
  f.model.Upper(3)->SetType(17);
  f.model.Upper(3)->SetKeyData(1999);
  f.model.Lower(3)->SetKeyText("LOW");
  auto block = f.model.CopyBlock();
  ASSERT_TRUE(block);
  EXPECT_TRUE(std::equal(block->begin(), block->begin() + 128, f.model.Upper(3)->Data().begin()));
  EXPECT_TRUE(std::equal(block->begin() + 128, block->end(), f.model.Lower(3)->Data().begin()));
  EXPECT_EQ((*block)[4], 4);    // Key_No of the upper record
  EXPECT_EQ((*block)[132], 70);  // Key_No of the lower record

  // A paste takes the contents from the block but not its identity: this field comes from the
  // default key, and the key numbers from the selected cell, 66 and 132 for the extra key. The 9
  // is set after copying, so the block cannot supply it.
  SetLe(f.model.DefaultKey()->Data(), 0, 4, 9);  // Keyboard_No
  f.model.SetSelected(65);
  // One byte too few or too many: Paste demands the exact length and refuses before changing the
  // model.
  std::vector<uint8_t> shortBlock(block->begin(), block->end() - 1);
  std::vector<uint8_t> longBlock(block->begin(), block->end());
  longBlock.push_back(0);
  EXPECT_FALSE(f.model.Paste(shortBlock));
  EXPECT_FALSE(f.model.Paste(longBlock));
  EXPECT_FALSE(f.model.IsModified());
  EXPECT_TRUE(f.model.Paste(*block));
  EXPECT_EQ(f.model.Upper(65)->GetKeyNo(), 66);
  EXPECT_EQ(f.model.Lower(65)->GetKeyNo(), 132);
  EXPECT_EQ(f.model.Upper(65)->GetKeyData(), 1999u);
  EXPECT_EQ(GetLe(f.model.Upper(65)->Data(), 0, 4), 9u);
  EXPECT_EQ(f.model.Lower(65)->GetKeyText(), "LOW");
  EXPECT_TRUE(f.model.IsModified());
  // A pasted join in the extra key is dropped, and touches no other key.
  auto joined = *block;
  joined[CKeyDataRec::kLinkKey] = 1;
  // Lower(0) is the record that cell 65 + 1 would reach if the two levels were indexed as one run.
  std::vector<uint8_t> before(f.model.Lower(0)->Data().begin(), f.model.Lower(0)->Data().end());
  EXPECT_TRUE(f.model.Paste(joined));
  EXPECT_EQ(GetLinkKey(*f.model.Upper(65)), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), f.model.Lower(0)->Data().begin()));
}

TEST(KbdModel, EditDeleteDefaultAndSaveQuestion) {
  KbdFixture f;
  f.model.SetSelected(14);
  // BeginEdit hands out copies; the model changes when ApplyEdit puts them back.
  auto e = f.model.BeginEdit();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->upper.GetType(), 1);  // type 0 is offered as a PLU key
  EXPECT_EQ(e->previewWidth, 1049 - 2);
  EXPECT_EQ(e->previewHeight, 935 - 1);
  EXPECT_EQ(e->upper.Data()[CKeyDataRec::kBkgColor], 133);  // UseDefault: the default look
  e->upper.SetType(8);  // a type without data
  e->upper.SetKeyData(55);
  e->upper.SetKeyText("TARE");
  // Applying drops the value 55, since type 8 carries no data, and clears UseDefault so that the
  // key keeps its own text and look.
  f.model.ApplyEdit(e->upper, e->lower, 0);
  EXPECT_EQ(f.model.Upper(14)->GetKeyData(), 0u);
  EXPECT_EQ(f.model.Upper(14)->Data()[CKeyDataRec::kUseDefault], 0);
  EXPECT_EQ(f.model.Upper(14)->GetKeyText(), "TARE");
  EXPECT_TRUE(f.model.IsModified());

  EXPECT_TRUE(f.model.DeleteSelected());
  EXPECT_EQ(f.model.Upper(14)->Data()[CKeyDataRec::kUseDefault], 1);
  EXPECT_EQ(f.model.Upper(14)->GetType(), 0);
  EXPECT_EQ(f.model.Lower(14)->Data()[CKeyDataRec::kUseDefault], 1);

  auto d = f.model.BeginSetDefault();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->previewWidth, 1077 - 28);
  EXPECT_EQ(d->previewHeight, 963 - 28);
  SetBkgColor(d->upper, 0x00FF00);
  f.model.ApplyDefault(d->upper);
  // Row 1, column 1 is cell 14, which was just deleted and so follows the default key, including
  // this new colour.
  EXPECT_EQ(GetBkgColor(*f.model.GetEffectiveKey(1, 1, 1)), 0x00FF00u);

  // The save question.
  int asked = 0;
  // The result says whether the caller may go on. Cancel gives false; No gives true but leaves the
  // edits and the modified flag alone; Yes saves first. Without unsaved changes the callback is
  // not run, so asked stays at 3.
  EXPECT_FALSE(f.model.QuerySave([&] { ++asked; return KbdSaveAnswer::Cancel; }, f.Table()));
  EXPECT_TRUE(f.model.QuerySave([&] { ++asked; return KbdSaveAnswer::No; }, f.Table()));
  EXPECT_TRUE(f.model.IsModified());
  EXPECT_EQ(f.Table()->GetRecordCount(), 0u);
  EXPECT_TRUE(f.model.QuerySave([&] { ++asked; return KbdSaveAnswer::Yes; }, f.Table()));
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(f.model.IsModified());
  EXPECT_EQ(f.Table()->GetRecordCount(), 133u);
  EXPECT_TRUE(f.model.QuerySave([&] { ++asked; return KbdSaveAnswer::Cancel; }, f.Table()));
  EXPECT_EQ(asked, 3);

  // Clear Changes goes back to the table.
  f.model.Upper(0)->SetKeyData(4);
  f.model.SetModified();
  f.model.ClearChanges(f.Table(), f.settings.settings);
  EXPECT_EQ(f.model.Upper(0)->GetKeyData(), 0u);
  EXPECT_FALSE(f.model.IsModified());
}

// --- word wrap and lines -----------------------------------------------------

namespace {
// Every byte 100 twips wide, lines 200 high.
TwipSize FixedMeasure(std::string_view s) {
  return {int32_t(s.size()) * 100, 200};
}
}  // namespace

// A line may be exactly as wide as the limit: "BEEF, " is 6 * 100 = 600 and fits. At 400 the comma
// and space become a line of their own. A word too long for a line is cut by characters, and one
// character wider than the limit is still placed, so wrapping gets on. A leading line break gives
// an empty first line, while empty text gives no lines.
TEST(KeyText, WrapKeyText) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"BEEF, PORK", 600, {"BEEF, ", "PORK"}},
      {"BEEF, PORK", 400, {"BEEF", ", ", "PORK"}},
      {"HAM\r\nEGGS", 1000, {"HAM", "EGGS"}},
      {"ABCDEFGH", 300, {"ABC", "DEF", "GH"}},
      {"W", 50, {"W"}},
      {"\r\nX", 500, {"", "X"}},
      {"", 500, {}},
      {"AB CD", 500, {"AB CD"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapKeyText(FixedMeasure, c.width, c.text, {}), c.lines) << c.text;
  // A double-byte character is never split.
  framework::CodePage gb(framework::CodePage::Gb);
  // Each character takes two bytes, 200 twips, so a width of 250 holds one of them.
  auto lines = WrapKeyText(FixedMeasure, 250, "\xC4\xE3\xBA\xC3", gb);
  EXPECT_EQ(lines, (std::vector<std::string>{"\xC4\xE3", "\xBA\xC3"}));
}

TEST(KeyText, LinesPlacedAndCut) {
  std::vector<std::string> three = {"AA", "B", "CCC"};
  // 3 lines of 200 in a rectangle of 500: the third is not drawn.
  auto placed = DrawTextLines(FixedMeasure, {0, 0, 1000, -500}, 600, 0, three);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0], (PlacedLine{{0, 0}, "AA"}));
  EXPECT_EQ(placed[1], (PlacedLine{{0, -200}, "B"}));
  // Centred block and justification.
  placed = DrawTextLines(FixedMeasure, {0, 0, 1000, -1000}, 400, 1, {"AA", ""});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].at, (TwipPoint{400, -300}));
  EXPECT_EQ(placed[1].at, (TwipPoint{500, -500}));
  placed = DrawTextLines(FixedMeasure, {0, 0, 1000, -1000}, 200, 2, {"AAA"});
  EXPECT_EQ(placed[0].at, (TwipPoint{700, -400}));
  // Turned: lines advance along x and run up from the bottom.
  placed = DrawTextLinesTurned(FixedMeasure, {0, 1000, 500, 0}, 400, 0, three);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].at, (TwipPoint{50, 0}));
  EXPECT_EQ(placed[1].at, (TwipPoint{250, 0}));
  placed = DrawTextLinesTurned(FixedMeasure, {0, 1000, 500, 0}, 200, 2, {"AA"});
  EXPECT_EQ(placed[0].at, (TwipPoint{150, 800}));
  // The preview's downward lines.
  placed = DrawPreviewLines(FixedMeasure, {0, 0, 1000, 500}, 600, 0, three);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].at, (TwipPoint{0, 200}));
}

// --- drawing -------------------------------------------------------------------

namespace {
// Plain and rounded fills go into one list in drawing order, so a test can look up a key's face
// without knowing which shape was used. Text colours, lines and frames are dropped.
struct RecordingSink : TwipSink {
  struct Fill {
    TwipRect r;
    Colour c;
  };
  std::vector<Fill> fills;
  std::vector<std::pair<TwipPoint, std::string>> texts;
  std::vector<SinkFont> fonts;
  int polygons = 0, chords = 0;
  void SetFont(const SinkFont& f) override { fonts.push_back(f); }
  void SetTextColour(Colour) override {}
  TwipSize TextExtent(std::string_view s) override { return FixedMeasure(s); }
  // The view is copied to a string because its characters may be gone after the call.
  void Text(TwipPoint p, std::string_view s) override { texts.emplace_back(p, std::string(s)); }
  void Line(TwipPoint, TwipPoint) override {}
  void Frame(const TwipRect&) override {}
  void FillRect(const TwipRect& r, Colour c) override { fills.push_back({r, c}); }
  void FillRoundRect(const TwipRect& r, int32_t, Colour c) override { fills.push_back({r, c}); }
  void FillPolygon(std::span<const TwipPoint>, Colour) override { ++polygons; }
  void FillChord(const TwipRect&, double, double, Colour) override { ++chords; }
  bool HasText(const std::string& s) const {
    for (const auto& t : texts)
      if (t.second == s) return true;
    return false;
  }
};
}  // namespace

TEST(KbdDraw, PresetsViewShowsLegendAndValue) {
  KbdFixture f;
  CLabProp def;
  def.m_FieldId = 1057;
  // The position in m_Values is the key type, and the legend is that entry's text with its spaces
  // turned into line breaks.
  def.m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("PLU Key", 1));
  def.m_Values.SetAt(17, std::make_unique<labelmodel::CPropValue>("Unit Price Key", 17));
  f.model.LoadTypeLegends(&def);
  EXPECT_EQ(f.model.TypeLegend(17), "Unit\nPrice\nKey");
  f.model.Upper(0)->SetType(17);
  f.model.Upper(0)->SetKeyData(1999);
  f.model.Upper(1)->SetType(1);
  f.model.Upper(1)->SetKeyData(0);
  f.model.SetSelected(40);
  RecordingSink sink;
  KbdDrawOptions opt;
  opt.paintArea = f.model.Geometry().sheet;
  KbdPainter(f.model, sink, opt).Draw();
  EXPECT_EQ(sink.polygons, 1);
  EXPECT_EQ(sink.chords, 3);
  EXPECT_TRUE(sink.HasText("19.99"));
  EXPECT_TRUE(sink.HasText("0"));
  // At 100 twips a byte the whole legend is 1400 wide. "Price Key" takes 900 and fits, so the
  // pieces are joined again as far as the key allows.
  EXPECT_TRUE(sink.HasText("Unit"));  // wider than the key: split at its break
  EXPECT_TRUE(sink.HasText("Price Key"));
  // Faces: a scale key white, a cell without a code grey, the selection highlighted.
  auto faceColour = [&](int cell) {
    TwipRect r = f.model.Geometry().GetKeyRect(cell / 13, cell % 13, 0);
    for (const auto& fill : sink.fills)
      if (fill.r.left == r.left + 1 && fill.r.top == r.top - 1) return fill.c;
    return Colour(0xFFFFFFFF);
  };
  EXPECT_EQ(faceColour(0), kWhite);
  EXPECT_EQ(faceColour(10), kLightGrey);
  EXPECT_EQ(faceColour(40), opt.highlight);
}

TEST(KbdDraw, TemplateUsesDefaultLookAndTurnsOnPortraitPages) {
  KbdFixture f;
  f.model.DefaultKey()->SetKeyText("DEF");
  f.model.DefaultKey()->SetFaceName("Arial");
  CKeyDataRec& own = *f.model.Upper(2);
  own.Data()[CKeyDataRec::kUseDefault] = 0;
  own.SetKeyText("OWN");
  SetBkgColor(own, 0x0000FF);
  f.model.SetViewMode(ZentaKbdModel::kTemplate);
  RecordingSink screen;
  KbdDrawOptions opt;
  opt.paintArea = f.model.Geometry().sheet;
  KbdPainter(f.model, screen, opt).Draw();
  EXPECT_TRUE(screen.HasText("OWN"));
  EXPECT_TRUE(screen.HasText("DEF"));
  EXPECT_EQ(screen.fonts.back().face, "Arial");
  // The fixture's font size of 10 points is 200 twips.
  EXPECT_EQ(screen.fonts.back().height, 200);

  // Printing on a portrait page: turned faces and escaped text.
  f.model.SetViewMode(ZentaKbdModel::kUpperPresets);  // printing shows the template anyway
  RecordingSink paper;
  opt.printing = true;
  opt.turned = true;
  KbdPainter(f.model, paper, opt).Draw();
  EXPECT_TRUE(paper.HasText("OWN"));
  EXPECT_EQ(paper.fonts.back().escapement, 900) << "up the page, as the turned lines run";
  KbdGeometry g;
  TwipRect key = g.GetKeyRect(0, 2, 0);
  // The face is inset on the left, top and right but not at the bottom, and must be inset before
  // turning, because turning changes which side is which.
  TwipRect turned = g.TurnRect({key.left + 1, key.top - 1, key.right - 1, key.bottom});
  bool found = false;
  for (const auto& fill : paper.fills) found |= fill.r == turned && fill.c == 0x0000FFu;
  EXPECT_TRUE(found);
  opt.printerBypass = true;
  RecordingSink bypass;
  KbdPainter(f.model, bypass, opt).Draw();
  // Printing and turning are still set, so the bypass alone changes the angle. Escapement counts
  // tenths of a degree: 2700 is 270 degrees, the opposite direction to 900.
  EXPECT_EQ(bypass.fonts.back().escapement, 2700);
}
