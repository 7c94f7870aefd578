/*
 * Runs the document through whole user tasks on real files in a temporary folder: starting,
 * opening damaged or older databases, sending, receiving, importing prices, compacting and saving
 * elsewhere. A test typically sets up the frame and the scripted answers, calls the document, and
 * checks both the notes of the user interface and the file. To see what reached the disk, several
 * close the document and open the same path with a second one. Older databases are built byte by
 * byte, and two import tests replace the database class by one whose writes fail or end the
 * process.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "DocFixture.h"
#include "datamanager/CsvFields.h"
#include "datamanager/DatabaseBackup.h"
#include "datamanager/MessageRec.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/TextLineFile.h"
#include "datamanager/ZentaDB.h"
#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/DbProfile.h"
#include "recorddb/ProductionTb.h"

using namespace doctest;
using datamanager::CDorrickZentaDoc;

namespace {

// Binary, so the bytes can be compared one for one. A file that cannot be opened gives an empty
// string.
std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct RawRecord {
  uint16_t type;
  uint32_t key;
  std::vector<uint8_t> data;
};

// A record file of an older version, written byte by byte.
void WriteOldFile(const fs::path& path, uint16_t version, const std::vector<RawRecord>& records) {
  auto profile = recorddb::DbProfile::For(framework::Program::DataManager);
  auto form = profile.FormOfVersion(version);
  framework::ByteWriter w;
  w.u16le(version);
  for (const auto& r : records) {
    recorddb::WriteRecordHeader(w, form,
                                {r.type, uint32_t(r.data.size()), uint32_t(r.data.size()), r.key});
    w.bytes(r.data);
  }
  ASSERT_FALSE(framework::WriteFileAtomic(path, w.data()));
}

// Lowest byte first: 1999 (0x7CF) with width 4 becomes CF 07 00 00. The width may be at most 4,
// and off + width must lie inside d.
void Put(std::vector<uint8_t>& d, size_t off, uint32_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) d[off + i] = uint8_t(v >> (8 * i));
}
void PutText(std::vector<uint8_t>& d, size_t off, const std::string& s) {
  std::copy(s.begin(), s.end(), d.begin() + long(off));
}

// The order of the members matters. frame takes its folder from dir, and doc is built on frame and
// ui, so it comes last and is destroyed first.
struct Doc {
  TempDir dir;
  TestFrame frame{dir.path};
  ScriptedUi ui;
  CDorrickZentaDoc doc{frame, ui};
  fs::path Path(const std::string& name) const { return dir.path / name; }
  // A new, open, current database at name.
  void OpenNew(const std::string& name) {
    ASSERT_TRUE(doc.Database().Create(Path(name)));
    ASSERT_TRUE(doc.OpenDatabase(Path(name)));
  }
};

}  // namespace

TEST(DocumentStartup, OpensTheLastDatabaseAfterItsBackup) {
  Doc d;
  d.OpenNew("SHOP.zdb");
  ASSERT_TRUE(AddPlu(d.doc, 7, 123));
  d.doc.OnCloseDocument();
  d.frame.settings.SetU8(datamanager::CScaleSettings::kBackupAtStart, 1);
  d.frame.lastPath = d.Path("SHOP.zdb").string();
  CDorrickZentaDoc second(d.frame, d.ui);
  // The backup name is made from the database name and the time, so the document gets the same
  // clock as the check below.
  second.SetNowForTest(std::time(nullptr));
  ASSERT_TRUE(second.OnNewDocument(d.dir.path));
  EXPECT_EQ(second.Title(), "SHOP.zdb");
  EXPECT_EQ(PriceOf(second, 7), 123u);
  EXPECT_TRUE(fs::exists(d.dir.path / "Backup" /
                         datamanager::BackupFileName("SHOP.zdb", std::time(nullptr))));
  EXPECT_EQ(std::count(d.ui.asked.begin(), d.ui.asked.end(), "wizard"), 0);
}

TEST(DocumentStartup, WithoutADatabaseTheWizardRunsOrUntitledOpens) {
  {
    // Last database deleted: UNTITLED.ZDB and the wizard; Cancel removes it.
    Doc d;
    d.frame.lastPath = d.Path("gone.zdb").string();
    d.ui.wizardFinishes = false;
    EXPECT_FALSE(d.doc.OnNewDocument(d.dir.path));
    EXPECT_EQ(std::count(d.ui.asked.begin(), d.ui.asked.end(), "wizard"), 1);
    EXPECT_FALSE(fs::exists(d.Path("UNTITLED.ZDB")));
  }
  {
    // "D": no wizard, an empty UNTITLED.ZDB is opened.
    Doc d;
    d.frame.setupEditing = true;
    ASSERT_TRUE(d.doc.OnNewDocument(d.dir.path));
    EXPECT_EQ(std::count(d.ui.asked.begin(), d.ui.asked.end(), "wizard"), 0);
    EXPECT_EQ(d.doc.Title(), "UNTITLED.ZDB");
    EXPECT_EQ(d.frame.lastPath, d.Path("UNTITLED.ZDB").string());
  }
  {
    // The wizard saves its database elsewhere: the store editor runs, 62044
    // is shown, UNTITLED.ZDB goes and the new database stays open.
    Doc d;
    // Does what a user would do in the wizard, first closing the UNTITLED.ZDB that is open,
    // because the document uses one database object for both files.
    d.ui.wizard = [&](CDorrickZentaDoc& doc) {
      ASSERT_TRUE(doc.Database().Close());
      ASSERT_TRUE(doc.Database().Create(d.Path("WIZ.zdb")));
      ASSERT_TRUE(doc.OpenDatabase(d.Path("WIZ.zdb")));
    };
    ASSERT_TRUE(d.doc.OnNewDocument(d.dir.path));
    EXPECT_EQ(d.ui.storeEdits, 1);
    EXPECT_NE(std::find(d.ui.shown.begin(), d.ui.shown.end(), 62044u), d.ui.shown.end());
    EXPECT_FALSE(fs::exists(d.Path("UNTITLED.ZDB")));
    EXPECT_EQ(d.doc.Title(), "WIZ.zdb");
    ASSERT_NE(d.doc.Table(23)->GetRecord(1), nullptr);
  }
}

// A cancelled wizard removes the UNTITLED.ZDB that the same start created, as the test before
// shows. Here the file was there already, with PLU 9 in it, so Cancel must keep it and a later
// start must open it with its contents.
TEST(DocumentStartup, AnUntitledDatabaseLeftFromBeforeIsNeverEmptied) {
  Doc d;
  {
    CDorrickZentaDoc earlier(d.frame, d.ui);
    ASSERT_TRUE(earlier.Database().Create(d.Path("UNTITLED.ZDB")));
    ASSERT_TRUE(earlier.OpenDatabase(d.Path("UNTITLED.ZDB")));
    ASSERT_TRUE(AddPlu(earlier, 9, 99));
    earlier.OnCloseDocument();
  }
  // Opening a database records its path, so it is cleared to make this look like a first start.
  d.frame.lastPath.clear();
  d.ui.wizardFinishes = false;
  EXPECT_FALSE(d.doc.OnNewDocument(d.dir.path));
  ASSERT_TRUE(fs::exists(d.Path("UNTITLED.ZDB")));
  d.frame.setupEditing = true;
  CDorrickZentaDoc later(d.frame, d.ui);
  ASSERT_TRUE(later.OnNewDocument(d.dir.path));
  EXPECT_EQ(PriceOf(later, 9), 99u);
}

// An "UNTITLED.ZDB" that cannot be opened is reported and kept; the start
// goes on as a first start on a fresh name.
TEST(DocumentStartup, AnUnreadableUntitledDatabaseIsReportedAndKept) {
  struct Case {
    bool setupEditing;
    bool ok;
  };
  // With setup editing the start skips the wizard and ends in an open UNTITLED1.ZDB. Without it
  // the wizard runs, its Cancel makes the start fail, and no UNTITLED1.ZDB is left behind.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    Doc d;
    std::ofstream(d.Path("UNTITLED.ZDB")) << "not a database";
    d.frame.setupEditing = c.setupEditing;
    d.ui.wizardFinishes = false;
    EXPECT_EQ(d.doc.OnNewDocument(d.dir.path), c.ok);
    ASSERT_FALSE(d.ui.shown.empty());
    EXPECT_EQ(d.ui.shown.front(), 62003u);
    EXPECT_EQ(Slurp(d.Path("UNTITLED.ZDB")), "not a database");
    EXPECT_EQ(std::count(d.ui.asked.begin(), d.ui.asked.end(), "wizard"), c.setupEditing ? 0 : 1);
    if (c.ok) {
      EXPECT_EQ(d.doc.Title(), "UNTITLED1.ZDB");
      EXPECT_TRUE(d.doc.Database().IsOpen());
    } else {
      EXPECT_FALSE(fs::exists(d.Path("UNTITLED1.ZDB")));
    }
  }
}

TEST(DocumentOpen, UnreadableFileOffersTheOpenDialogUntilCancel) {
  Doc d;
  std::ofstream(d.Path("junk.zdb")) << "this is no database";
  d.OpenNew("good.zdb");
  d.doc.OnCloseDocument();
  // One answer for the dialog that follows the unreadable file; the document then goes on with
  // good.zdb and the call as a whole succeeds.
  d.ui.openPaths = {d.Path("good.zdb")};
  d.frame.lastPath = "x";
  EXPECT_TRUE(d.doc.OpenDatabase(d.Path("junk.zdb")));
  EXPECT_EQ(d.doc.Title(), "good.zdb");
  d.ui.openPaths = {std::nullopt};
  EXPECT_FALSE(d.doc.OpenDatabase(d.Path("junk.zdb")));
  // A cancelled open clears the remembered path, the one that OnNewDocument would open next time.
  EXPECT_EQ(d.frame.lastPath, "");
  EXPECT_EQ(Slurp(d.Path("junk.zdb")), "this is no database");
}

// A database cut short (its last record lost) or with a damaged size field
// is reported with what could not be read; Cancel leaves the file as it is
// and opens nothing, OK saves what was read to a new file and goes on there.
TEST(DocumentOpen, ADatabaseNotReadWholeIsReportedAndNeverWrittenInto) {
  // Three PLUs are written. A cut of three bytes loses the last record, so one is reported. A
  // wrong size in the second record also hides where the third starts, so two are reported.
  struct Case {
    const char* name;
    bool cut;  // else the second record's size is damaged
    const char* report;
  };
  for (const Case c : {Case{"cut short", true, "1 record from offset"},
                       Case{"damaged size", false, "2 records from offset"}}) {
    SCOPED_TRACE(c.name);
    Doc d;
    d.OpenNew("shop.zdb");
    for (uint32_t plu : {1u, 2u, 3u}) ASSERT_TRUE(AddPlu(d.doc, plu, 100 * plu));
    d.doc.OnCloseDocument();
    std::string bytes = Slurp(d.Path("shop.zdb"));
    if (c.cut) {
      bytes.resize(bytes.size() - 3);
    } else {
      // Second record header: the allocated size (offset 2) passes the end.
      const size_t second = 2 + 12 + (uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8);
      // The first header starts at 2, after the version, so its allocated size is at 4, and the
      // second header follows 12 header bytes plus that size. Offset 3 in a header is the second
      // byte of the size: 0x7F there makes it at least 32512.
      bytes[second + 3] = '\x7f';
    }
    {
      std::ofstream(d.Path("shop.zdb"), std::ios::binary) << bytes;
    }
    d.frame.lastPath = d.Path("shop.zdb").string();
    d.ui.okCancel = {false};
    EXPECT_FALSE(d.doc.OpenDatabase(d.Path("shop.zdb")));
    ASSERT_FALSE(d.ui.texts.empty());
    EXPECT_NE(d.ui.texts.back().find(c.report), std::string::npos) << d.ui.texts.back();
    EXPECT_NE(d.ui.texts.back().find("shop.zdb"), std::string::npos);
    EXPECT_EQ(d.frame.lastPath, "");
    EXPECT_FALSE(d.doc.Database().IsOpen());
    EXPECT_EQ(Slurp(d.Path("shop.zdb")), bytes);

    // okCancel is empty again, so the same question is now answered with OK and the save dialog
    // gets this path.
    d.ui.savePaths = {d.Path("shop-saved.zdb")};
    ASSERT_TRUE(d.doc.OpenDatabase(d.Path("shop.zdb")));
    EXPECT_EQ(d.doc.Title(), "shop-saved.zdb");
    EXPECT_FALSE(d.doc.Database().Damage());
    EXPECT_EQ(PriceOf(d.doc, 1), 100u);
    ASSERT_TRUE(AddPlu(d.doc, 9, 900));
    d.doc.OnCloseDocument();
    EXPECT_EQ(Slurp(d.Path("shop.zdb")), bytes);
    ASSERT_TRUE(d.doc.OpenDatabase(d.Path("shop-saved.zdb")));
    EXPECT_EQ(PriceOf(d.doc, 9), 900u);
  }
}

TEST(DocumentVersions, OlderFilesAreSavedInTheNewFormatLeavingTheOldOne) {
  // 111 opens without a question; 110 asks and is saved under a new name.
  Doc d;
  d.OpenNew("new.zdb");
  EXPECT_TRUE(d.ui.asked.empty());
  std::vector<uint8_t> store(202, 0);
  PutText(store, 2, "OLD STORE");
  WriteOldFile(d.Path("v110.zdb"), 110, {{23, 1, store}});
  const std::string before = Slurp(d.Path("v110.zdb"));
  d.ui.savePaths = {d.Path("v110-new.zdb")};
  ASSERT_TRUE(d.doc.OpenDatabase(d.Path("v110.zdb")));
  EXPECT_EQ(d.ui.asked, (std::vector<std::string>{"okcancel:62050", "save"}));
  EXPECT_EQ(d.doc.Title(), "v110-new.zdb");
  EXPECT_EQ(d.doc.Database().GetVersion(), 111);
  EXPECT_EQ(Slurp(d.Path("v110.zdb")), before);
  auto* rec = dynamic_cast<datamanager::CStoreRec*>(d.doc.Table(23)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->GetName(), "OLD STORE");
  // Refusing the question fails the open.
  d.ui.okCancel = {false};
  EXPECT_FALSE(d.doc.OpenDatabase(d.Path("v110.zdb")));
}

TEST(DocumentVersions, Version322PlusMessagesAndNutritionAreConverted) {
  Doc d;
  // Starts as zeros, so a field not set below is 0 in the old record. The values mix ones that
  // carry over with ones past their limit, which become 0.
  std::vector<uint8_t> plu(1763, 0);
  Put(plu, 140, 40, 2);     // label width
  Put(plu, 64, 1999, 4);    // unit price
  Put(plu, 154, 15, 2);     // tare
  Put(plu, 104, 5, 4);      // extra message 5
  Put(plu, 112, 1000, 4);   // extra message 2: too large, dropped
  Put(plu, 190, 12, 2);     // department above 9: 0
  Put(plu, 192, 34, 2);     // group
  Put(plu, 84, 123456, 4);  // item above 99999: 0
  PutText(plu, 260,
          "\x1B"
          "C1"
          "\x1B"
          "D3"
          "PEARS\x1B"
          "C2"
          "RIPE");
  // No group and no nutrition record: the item number 77 passes through as it is.
  std::vector<uint8_t> plu2(1763, 0);
  Put(plu2, 84, 77, 4);
  std::vector<uint8_t> msg(1328, 0);
  Put(msg, 0, 58, 2);
  PutText(msg, 64,
          "\x1B"
          "C0"
          "KEEP COOL");
  // Bytes 4 to 223 hold their own index, so a shifted copy would show. They end up from offset 36
  // of the new record: old byte 4 at 36 and old byte 223 at 36 + 219 = 255.
  std::vector<uint8_t> nut(512, 0);
  for (size_t i = 4; i < 224; ++i) nut[i] = uint8_t(i);
  // Messages 5 and 150 have the same content, so the number alone decides that 150 is dropped.
  WriteOldFile(d.Path("old.zdb"), 322,
               {{2, 101, plu}, {2, 102, plu2}, {4, 5, msg}, {4, 150, msg}, {9, 101, nut}});
  const std::string before = Slurp(d.Path("old.zdb"));
  d.ui.savePaths = {d.Path("converted.zdb")};
  ASSERT_TRUE(d.doc.OpenDatabase(d.Path("old.zdb")));
  EXPECT_EQ(Slurp(d.Path("old.zdb")), before);
  EXPECT_TRUE(d.doc.Database().IsWriteThrough());

  auto* p = dynamic_cast<datamanager::CPluRec*>(d.doc.Table(21)->GetRecord(101));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetLabelWidth(), 40);
  EXPECT_EQ(p->GetUnitPrice(), 1999u);
  EXPECT_EQ(p->Get(datamanager::CPluRec::kTare, 2), 15u);
  EXPECT_EQ(p->Get(datamanager::CPluRec::kExtraMessage, 2), 5u);
  EXPECT_EQ(p->Get(datamanager::CPluRec::kExtraMessage2, 2), 0u);
  // The group counts 100000 each: 34 gives 3400000. Department 12 and item 123456 are past their
  // limits and add nothing.
  EXPECT_EQ(p->Get(datamanager::CPluRec::kItemCode, 4), 34u * 100000u);
  // Font '1' double size: index 1 + 7 = 8 -> code 9; font '2' -> code 3.
  const std::string expectDesc = "\x0D\x09PEARS\x0D\x03RIPE";
  // Built from a char pointer, so the comparison stops at the first zero byte of the description.
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(p->Data().data()) + datamanager::CPluRec::kDesc),
      expectDesc);
  // Nutrition data had the PLU number as its key in the old file. Now it has a number of its own,
  // here 1, and the PLU refers to it; PLU 102 had none and gets 0.
  EXPECT_EQ(p->Get(datamanager::CPluRec::kNutrition, 2), 1u);
  auto* p2 = dynamic_cast<datamanager::CPluRec*>(d.doc.Table(21)->GetRecord(102));
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->Get(datamanager::CPluRec::kItemCode, 4), 77u);
  EXPECT_EQ(p2->Get(datamanager::CPluRec::kNutrition, 2), 0u);

  auto* n = dynamic_cast<datamanager::CNutritionDataRec*>(d.doc.Table(24)->GetRecord(1));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetText(datamanager::CNutritionDataRec::kName, 32), "Nutrition 1");
  EXPECT_EQ(n->Data()[36], 4);
  EXPECT_EQ(n->Data()[36 + 219], 223);

  ASSERT_NE(d.doc.Table(22)->GetRecord(5), nullptr);
  EXPECT_EQ(d.doc.Table(22)->GetRecord(150), nullptr);  // above 99 without NZ mode
  auto* m = dynamic_cast<datamanager::CMessageRec*>(d.doc.Table(22)->GetRecord(5));
  EXPECT_EQ(m->GetLabelWidth(), 58);
  EXPECT_EQ(std::string(m->GetText()), "\x0D\x01KEEP COOL");
  EXPECT_EQ(d.doc.Table(2)->GetRecordCount(), 0u);
  EXPECT_EQ(d.doc.Table(4)->GetRecordCount(), 0u);
  EXPECT_EQ(d.doc.Table(9)->GetRecordCount(), 0u);

  // The converted file is current: a change goes straight to it.
  ASSERT_TRUE(AddPlu(d.doc, 300, 5));
  d.doc.OnCloseDocument();
  CDorrickZentaDoc again(d.frame, d.ui);
  ASSERT_TRUE(again.OpenDatabase(d.Path("converted.zdb")));
  EXPECT_EQ(PriceOf(again, 300), 5u);
  EXPECT_EQ(PriceOf(again, 101), 1999u);
}

TEST(DocumentVersions, LegacyTextConversionStaysInsideItsSource) {
  Doc d;
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"AB", "AB"},
      {"\x1B"
       "C3"
       "X",
       "\x0D\x04X"},
      {"\x1B"
       "CZ"
       "X",
       "\x0D\x03X"},   // unknown font: 3 at once
      {"X\x1B", "X"},  // escape at the end
      {"X\x1B"
       "C",
       "X"},  // cut escape
  };
  for (const auto& c : cases)
    EXPECT_EQ(d.doc.ConvertLegacyText(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size()),
              c.out);
  // A terminator inside the source ends it even when an escape would skip it.
  const uint8_t withNul[] = {'A', 0x1B, 0, 'C', '1'};
  EXPECT_EQ(d.doc.ConvertLegacyText(withNul, sizeof withNul), "A");
  // The character set changes the mapping: font '1' in double size gave code 9 in the conversion
  // above and gives 11 here.
  d.frame.settings.SetCharSet(3);
  EXPECT_EQ(d.doc.MapLegacyFont('1', true), 11);  // Thai: 3 + 7 -> code 11
  d.frame.settings.SetCharSet(1);
  EXPECT_EQ(d.doc.MapLegacyFont('3', true), 1);  // index 0, no double size
}

TEST(DocumentSend, SendListsFollowTheOptions) {
  Doc d;
  d.OpenNew("s.zdb");
  auto list = [&](uint16_t kind) {
    d.doc.BuildSendList(kind);
    return d.doc.GetSendList();
  };
  // Kind 0 asks for the full list; with the options off it is these six tables, in sending order.
  EXPECT_EQ(list(0), (std::vector<int>{23, 21, 22, 25, 26, 27}));
  d.frame.settings.SetUseStorageInstructions(true);
  d.frame.settings.SetUseNutrition(true);
  d.frame.settings.SetU16(datamanager::CScaleSettings::kLabelData2, 1);
  // The three options together add 48 after 22, 24 after 25, and 46 and 47 at the end.
  EXPECT_EQ(list(0), (std::vector<int>{23, 21, 22, 48, 25, 24, 26, 27, 46, 47}));
  d.frame.settings.SetScaleType(10);  // NZ nutrition mode
  // In this mode 50 and 51 take the place of 24.
  EXPECT_EQ(list(0), (std::vector<int>{23, 21, 22, 48, 25, 50, 51, 26, 27, 46, 47}));
  // A single kind brings the tables that belong to it, so PLUs (21) come with 50 and 51 and
  // configuration (26) with 46 and 47, while 25 stands alone.
  EXPECT_EQ(list(21), (std::vector<int>{21, 50, 51}));
  EXPECT_EQ(list(26), (std::vector<int>{26, 46, 47}));
  EXPECT_EQ(list(25), (std::vector<int>{25}));
}

TEST(DocumentSend, RecordsComeInListOrderThenTheEnd) {
  Doc d;
  d.OpenNew("s.zdb");
  ASSERT_TRUE(AddPlu(d.doc, 2, 10));
  ASSERT_TRUE(AddPlu(d.doc, 1, 20));
  d.doc.BuildSendList(21);
  std::vector<int> indices;
  std::vector<uint8_t> buf(2048);
  // Two records and the end mark need three calls; the limit of five keeps a missing end mark from
  // looping forever.
  for (int i = 0; i < 5; ++i) {
    // length goes in as the size of the buffer and comes back as the size of the record, so it is
    // set anew each time.
    int index = -1, length = 2048;
    ASSERT_TRUE(d.doc.GetNextRecordToSend(index, buf.data(), length));
    indices.push_back(index);
    if (index == 14) break;
    EXPECT_GT(length, 0);
  }
  EXPECT_EQ(indices, (std::vector<int>{0, 0, 14}));
}

TEST(DocumentReceive, ReceivedRecordsAreCountedAndBadOnesDropped) {
  Doc d;
  d.OpenNew("r.zdb");
  const uint8_t block[] = {0x12, 0xAA, 0xBB};
  d.doc.PutReceivedRecord(8, block, sizeof block);  // label print data counts as configuration
  d.doc.PutReceivedRecord(5, block, sizeof block);
  std::vector<uint8_t> tooBig(300, 1);
  d.doc.PutReceivedRecord(5, tooBig.data(), int(tooBig.size()));  // above 160: dropped
  d.doc.PutReceivedRecord(14, block, sizeof block);               // not a kind
  d.doc.PutReceivedRecord(0, block, 0);                           // empty PLU
  // The calls with 8 and 5 both land in 26 and nothing in 46. The oversized block, the unknown
  // kind and the empty record do not enter the list, which holds two.
  EXPECT_EQ(d.doc.ReceivedCounts()[26], 2u);
  EXPECT_EQ(d.doc.ReceivedCounts()[46], 0u);
  EXPECT_EQ(d.doc.ReceivedListSize(), 2u);
  auto sum = d.doc.GetReceivedSummary();
  EXPECT_EQ(sum.lines[5].controlId, 1047);
  EXPECT_EQ(sum.lines[5].text, "2 records");
}

TEST(DocumentReceive, ProductionNumbersFollowTheExistingOnesAndOverflowIsVoided) {
  Doc d;
  d.OpenNew("p.zdb");
  auto* prod = dynamic_cast<recorddb::CProductionTb*>(d.doc.Table(28));
  ASSERT_NE(prod, nullptr);
  d.frame.settings.SetU16(datamanager::CScaleSettings::kProductionDays, 30);
  d.doc.SetNowForTest(std::time(nullptr));
  // Two existing sales of today.
  const uint8_t sale[14] = {0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00,
                            0x00, 0x10, 0x00, 0x00, 0x00, 0x25, 0x00};
  for (int i = 0; i < 2; ++i) {
    auto rec = prod->UnpackRecord(sale);
    ASSERT_TRUE(rec);
    // AddRecord takes a reference to a pointer to the base class, so the record is moved into one;
    // its key is read before that call can take it over.
    std::unique_ptr<recorddb::CObjDBRecord> r = std::move(rec);
    const uint32_t key = r->m_Key;
    ASSERT_TRUE(prod->AddRecord(key, recorddb::CProductionRec::kDataSize, r));
  }
  // Starts the numbering again, so the received sales get the numbers 1 and 2 that are already in
  // the table. The merge has to move them up by two, to 3 and 4.
  prod->m_NextRecordNo = 1;
  d.doc.PutReceivedRecord(7, sale, sizeof sale);
  d.doc.PutReceivedRecord(7, sale, sizeof sale);
  // A record whose moved number would pass 0xFFFFFFFF is voided.
  prod->m_NextRecordNo = 0xFFFFFFFEu;
  // Gets 0xFFFFFFFE. Moved up by the two existing records it would be 0x100000000, which does not
  // fit in 32 bits.
  d.doc.PutReceivedRecord(7, sale, sizeof sale);
  ASSERT_EQ(d.doc.ReceivedListSize(), 3u);
  // "Use database PLU, msg etc." still adds every sale, after the existing ones.
  d.doc.MergeIntoCurrent(false);
  EXPECT_EQ(prod->GetRecordCount(), 4u);
  for (uint32_t k = 1; k <= 4; ++k) EXPECT_NE(prod->GetRecord(k), nullptr) << k;
  EXPECT_TRUE(d.doc.OnUpdateClearProductionTotals());
  d.doc.ClearReceivedList();
  d.doc.OnClearProductionTotals();
  EXPECT_EQ(prod->GetRecordCount(), 0u);
}

TEST(DocumentPriceImport, CountsAndMessages) {
  Doc d;
  d.OpenNew("i.zdb");
  d.frame.priceDef = std::make_unique<datamanager::CLabProp>();
  d.frame.priceDef->m_FieldId = 1010;
  d.frame.priceDef->m_Decimals = 2;
  for (uint32_t n : {101u, 102u, 103u, 104u}) ASSERT_TRUE(AddPlu(d.doc, n, 1));
  const fs::path list = d.Path("prices.csv");
  std::ofstream(list, std::ios::binary) << "PLU,Price\r\n"
                                           "; a comment\r\n"
                                           "\r\n"
                                           "101,\"2.5\"\r\n"
                                           "102,2\n"
                                           "103\t1.25\n"
                                           "104,2.50,X\n"
                                           "999,1.00\n"
                                           "104,abc\n";
  // Three of the nine lines change a price. Of the other six, two count as errors.
  EXPECT_EQ(d.doc.ImportPrices(list, true), 0u);
  EXPECT_EQ(PriceOf(d.doc, 101), 250u);
  // Without a decimal point the number is taken as it stands, in the smallest unit, whereas 2.5
  // becomes 250.
  EXPECT_EQ(PriceOf(d.doc, 102), 2u);
  EXPECT_EQ(PriceOf(d.doc, 103), 125u);
  EXPECT_EQ(PriceOf(d.doc, 104), 1u);
  EXPECT_EQ(d.doc.ImportedCount(), 3);
  EXPECT_EQ(d.doc.ImportErrorCount(), 2);
  ASSERT_FALSE(d.ui.texts.empty());
  EXPECT_EQ(d.ui.texts.back(),
            "Price import complete. 3 prices imported. 2 records had format errors or were for "
            "non-existent PLUs");

  // A line over 4096 bytes after good ones: those stay changed, 62067.
  std::ofstream(list, std::ios::binary) << "101,9.99\n" << std::string(5000, '1') << "\n102,9.99\n";
  // Reading stops at the long line: 101 before it is changed to 999, 102 after it keeps 2.
  EXPECT_EQ(d.doc.ImportPrices(list, true), 62067u);
  EXPECT_EQ(PriceOf(d.doc, 101), 999u);
  EXPECT_EQ(PriceOf(d.doc, 102), 2u);
  EXPECT_EQ(d.ui.shown.back(), 62067u);
  EXPECT_EQ(d.doc.ImportPrices(d.Path("none.csv"), true), 62037u);
  // The change is in the file at once.
  d.doc.OnCloseDocument();
  CDorrickZentaDoc again(d.frame, d.ui);
  ASSERT_TRUE(again.OpenDatabase(d.Path("i.zdb")));
  EXPECT_EQ(PriceOf(again, 101), 999u);
}

// The changed prices reach the database file before the import reports
// success; when that write fails the failure (62063) is what is shown and
// returned, never the count.
TEST(DocumentPriceImport, ReportsOnlyWhatReachedTheFile) {
  struct FailingDb : datamanager::CZentaDB {
    using CZentaDB::CZentaDB;
    bool fail = false;
    int writes = 0;
    std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
      if (fail) return std::make_error_code(std::errc::no_space_on_device);
      ++writes;
      return CZentaDB::WriteFileBytes(pos, bytes);
    }
  };
  // Notes how many writes had reached the file when each message was shown.
  struct WatchingUi : ScriptedUi {
    FailingDb* db = nullptr;
    std::vector<int> writesWhenShown;
    void ShowMessage(uint32_t id, const std::string& text) override {
      // Noted before the base class stores the message, so each entry has the same position as its
      // message in shown, as long as both are cleared together.
      writesWhenShown.push_back(db ? db->writes : -1);
      ScriptedUi::ShowMessage(id, text);
    }
  };
  TempDir dir;
  TestFrame frame{dir.path};
  WatchingUi ui;
  // The factory lets the document build and own this class. ui.db is a borrowed pointer, taken
  // before ownership moves on, and is used while doc lives.
  CDorrickZentaDoc doc(frame, ui, [&](datamanager::DmFrame& f, recorddb::DbUi* u) {
    auto made = std::make_unique<FailingDb>(f, u);
    ui.db = made.get();
    return std::unique_ptr<recorddb::CObjDB>(std::move(made));
  });
  const fs::path zdb = dir.path / "p.zdb";
  ASSERT_TRUE(doc.Database().Create(zdb));
  ASSERT_TRUE(doc.OpenDatabase(zdb));
  frame.priceDef = std::make_unique<datamanager::CLabProp>();
  frame.priceDef->m_FieldId = 1010;
  frame.priceDef->m_Decimals = 2;
  ASSERT_TRUE(AddPlu(doc, 101, 1));
  ASSERT_TRUE(AddPlu(doc, 102, 1));
  const fs::path list = dir.path / "prices.csv";

  std::ofstream(list, std::ios::binary) << "101,4.50\n102,5.00\n";
  const int before = ui.db->writes;
  ui.shown.clear();
  ui.writesWhenShown.clear();
  EXPECT_EQ(doc.ImportPrices(list, true), 0u);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.texts.back(), "Price import complete. 2 prices imported.");
  // Writes had happened when the message appeared, and the next check finds none after it, so the
  // report follows the last write.
  EXPECT_GT(ui.writesWhenShown[0], before);
  EXPECT_EQ(ui.writesWhenShown[0], ui.db->writes);

  std::ofstream(list, std::ios::binary) << "101,2.50\n102,3.00\n";
  ui.shown.clear();
  ui.texts.clear();
  ui.db->fail = true;
  EXPECT_EQ(doc.ImportPrices(list, true), recorddb::kMsgWriteError);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], recorddb::kMsgWriteError);
  // Writing works again for the close, so the prices found afterwards, 450 and 500 from the first
  // import, show that the refused one was not kept in memory and saved late.
  ui.db->fail = false;
  doc.OnCloseDocument();
  CDorrickZentaDoc again(frame, ui);
  ASSERT_TRUE(again.OpenDatabase(zdb));
  EXPECT_EQ(PriceOf(again, 101), 450u);
  EXPECT_EQ(PriceOf(again, 102), 500u);
}

// An import the program does not live to finish is in the database whole or
// not at all when it is opened next: the price list changes every other PLU
// of 40 (each rewrite in a place of its own) and the program ends before its
// first, third or last write to the database file.
TEST(DocumentPriceImport, AnImportCutShortIsAppliedWholeOnTheNextOpen) {
  // left counts down to the write that must not happen. 0 means off; with 3, two writes go through
  // and the process ends at the third. _exit runs no destructors, so the document gets no chance
  // to close or tidy up.
  struct DyingDb : datamanager::CZentaDB {
    using CZentaDB::CZentaDB;
    int left = 0;
    std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
      if (left > 0 && --left == 0) ::_exit(0);
      return CZentaDB::WriteFileBytes(pos, bytes);
    }
  };
  TempDir dir;
  TestFrame frame{dir.path};
  frame.priceDef = std::make_unique<datamanager::CLabProp>();
  frame.priceDef->m_FieldId = 1010;
  frame.priceDef->m_Decimals = 2;
  ScriptedUi ui;
  const fs::path pristine = dir.path / "p.zdb", zdb = dir.path / "w.zdb";
  {
    CDorrickZentaDoc doc(frame, ui);
    ASSERT_TRUE(doc.Database().Create(pristine));
    ASSERT_TRUE(doc.OpenDatabase(pristine));
    for (uint32_t n = 1; n <= 40; ++n) ASSERT_TRUE(AddPlu(doc, n, 100));
    doc.OnCloseDocument();
  }
  const fs::path list = dir.path / "prices.csv";
  {
    // Odd PLUs 1 to 39, twenty lines. The block closes the stream before a child process reads the
    // list.
    std::ofstream out(list, std::ios::binary);
    for (uint32_t n = 1; n <= 40; n += 2) out << n << ",7.77\n";
  }
  for (int stopAt : {1, 3, 20}) {
    fs::copy_file(pristine, zdb, fs::copy_options::overwrite_existing);
    // The process that dies has to be a child, so that the test can go on and open what it left.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DyingDb* db = nullptr;
      CDorrickZentaDoc doc(frame, ui, [&](datamanager::DmFrame& f, recorddb::DbUi* u) {
        auto made = std::make_unique<DyingDb>(f, u);
        db = made.get();
        return std::unique_ptr<recorddb::CObjDB>(std::move(made));
      });
      // Code 3 tells the parent that the open failed; the child leaves through _exit so it never
      // runs the rest of the tests.
      if (!doc.OpenDatabase(zdb)) ::_exit(3);
      // Armed after the open, so that writes made while opening are not counted.
      db->left = stopAt;
      doc.ImportPrices(list, false);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    CDorrickZentaDoc again(frame, ui);
    ASSERT_TRUE(again.OpenDatabase(zdb));
    // Even when the process ends before its first write to the database file, the odd PLUs have
    // the new price. The import must therefore be on disk in another form by then, and opening the
    // database must finish it.
    for (uint32_t n = 1; n <= 40; ++n)
      EXPECT_EQ(PriceOf(again, n), n % 2 ? 777u : 100u) << "PLU " << n << ", ended at " << stopAt;
    again.OnCloseDocument();
  }
}

TEST(DocumentLife, CompactsOnCloseOnlyWithMoreThanTenFreeAreas) {
  // Both sides of the limit: ten free areas are left alone, eleven are compacted.
  for (int freed : {10, 11}) {
    Doc d;
    d.OpenNew("c.zdb");
    for (uint32_t n = 1; n <= 30; ++n) ASSERT_TRUE(AddPlu(d.doc, n, n));
    // Deleting every other PLU leaves separate free areas.
    for (int i = 0; i < freed; ++i) ASSERT_TRUE(d.doc.Table(21)->DeleteKey(uint32_t(2 * i + 1)));
    const auto sizeBefore = fs::file_size(d.Path("c.zdb"));
    EXPECT_EQ(d.doc.IsCompactionDue(), freed > 10);
    d.doc.OnCloseDocument();
    const auto sizeAfter = fs::file_size(d.Path("c.zdb"));
    if (freed > 10)
      EXPECT_LT(sizeAfter, sizeBefore);
    else
      EXPECT_EQ(sizeAfter, sizeBefore);
    CDorrickZentaDoc again(d.frame, d.ui);
    ASSERT_TRUE(again.OpenDatabase(d.Path("c.zdb")));
    EXPECT_EQ(again.Table(21)->GetRecordCount(), size_t(30 - freed));
    EXPECT_EQ(PriceOf(again, 30), 30u);
  }
}

TEST(DocumentLife, NewDatabaseAimedAtTheOpenOneKeepsIt) {
  Doc d;
  d.OpenNew("keep.zdb");
  ASSERT_TRUE(AddPlu(d.doc, 5, 55));
  // The save dialog returns the file that is open at the moment; creating it anew would empty it.
  d.ui.savePaths = {d.Path("keep.zdb")};
  d.doc.OnNewDatabase();
  EXPECT_EQ(PriceOf(d.doc, 5), 55u);
  // A new database elsewhere opens empty; a refused keyboard page does nothing.
  d.ui.savePaths = {d.Path("other.zdb")};
  d.doc.OnNewDatabase();
  EXPECT_EQ(d.doc.Title(), "other.zdb");
  EXPECT_EQ(d.doc.Table(21)->GetRecordCount(), 0u);
  d.frame.canLeave = false;
  // The refused call never asks for a path, so this answer is still queued when the command is
  // repeated below.
  d.ui.openPaths = {d.Path("keep.zdb")};
  d.doc.OnChangeDatabase();
  EXPECT_EQ(d.doc.Title(), "other.zdb");
  d.frame.canLeave = true;
  d.doc.OnChangeDatabase();
  EXPECT_EQ(d.doc.Title(), "keep.zdb");
  EXPECT_EQ(PriceOf(d.doc, 5), 55u);
}

TEST(DocumentCommands, StoreRomSwitchesAndClearProduction) {
  Doc d;
  d.OpenNew("k.zdb");
  d.doc.OnEditStoreName();
  auto* store = dynamic_cast<datamanager::CStoreRec*>(d.doc.Table(23)->GetRecord(1));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetName(), "CORNER SHOP");
  d.doc.OnRomSwitches();
  EXPECT_EQ(d.ui.shown.back(), 62039u);
  const uint8_t block[] = {0x01, 0x02};
  d.doc.PutReceivedRecord(5, block, sizeof block);
  d.doc.MergeReceived(true);
  d.doc.ClearReceivedList();
  d.doc.OnRomSwitches();
  auto* cfg = dynamic_cast<recorddb::CConfigRec*>(d.doc.Table(26)->GetRecord(1));
  ASSERT_NE(cfg, nullptr);
  // The received block starts at offset 2 of the record. Its first byte 0x01 was inverted by the
  // scripted editor, giving 0xFE.
  EXPECT_EQ(cfg->Data()[2], 0xFE);
  EXPECT_FALSE(d.doc.OnUpdateClearProductionTotals());
}

TEST(DocumentLife, SaveAsAJetFileAndOpenItAgain) {
  Doc d;
  d.OpenNew("shop.zdb");
  ASSERT_TRUE(AddPlu(d.doc, 12, 345));
  // The .mdb ending is what selects a Jet file; after saving, the document goes on in that file.
  d.ui.savePaths = {d.Path("shop.mdb")};
  d.doc.OnFileSaveAs();
  EXPECT_EQ(d.doc.Title(), "shop.mdb");
  EXPECT_TRUE(d.doc.Database().IsJet());
  // A change now goes to the Jet file.
  ASSERT_TRUE(AddPlu(d.doc, 13, 7));
  d.doc.OnCloseDocument();
  CDorrickZentaDoc again(d.frame, d.ui);
  ASSERT_TRUE(again.OpenDatabase(d.Path("shop.mdb")));
  EXPECT_TRUE(again.Database().IsJet());
  EXPECT_EQ(again.Database().GetVersion(), 111);
  EXPECT_EQ(PriceOf(again, 12), 345u);
  EXPECT_EQ(PriceOf(again, 13), 7u);
}
