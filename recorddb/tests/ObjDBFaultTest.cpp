// Damaged and lying files, failing writes, and records the program cannot
// place: what must hold for each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "ObjDBTestFixture.h"
#include "recorddb/DbFileError.h"

namespace recorddb {
namespace {

using framework::Program;
using testing::FileBuilder;
using testing::ReadFile;
using testing::ScriptedUi;
using testing::Seq;
using testing::TempDir;
using testing::TestDb;
using testing::WriteFile;

// A database whose file writes fail from the n-th write on.
class FailingDb : public TestDb {
 public:
  using TestDb::TestDb;
  int failFrom = 1 << 30;
  int writes = 0;

 protected:
  std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
    if (++writes >= failFrom) return std::make_error_code(std::errc::no_space_on_device);
    return TestDb::WriteFileBytes(pos, bytes);
  }
};

struct Lying {
  const char* name;
  Program program;
  std::vector<uint8_t> file;
  size_t recordsAfterOpen;
  // Where the damage starts and how many records it took; 0 records: the
  // file is whole.
  uint64_t damageAt;
  uint32_t damagedRecords;
};

// Tries a write-through; false when it was refused (a label editor build
// throws the refusal, the data manager's reports it).
bool TryPut(TestDb& db, uint32_t key) {
  try {
    return db.Put(3, key, 6, static_cast<uint8_t>(key));
  } catch (const DbFileError&) {
    return false;
  }
}

// Areas that claim bytes past the end of the file (up to a 32-bit size that
// would wrap the scan position) end the scan. A record cut off there is
// reported and the file is written no more: its header is never "repaired"
// over bytes that were not understood. Free space cut short (an append cut
// short by a kill: a new area gets its type last) loses nothing, and the next
// append goes where it began.
TEST(ObjDBFault, AreasPastTheEndAreReportedAndNeverWrittenOver) {
  const size_t wide = 2 + 16 + 4, classic = 2 + 12 + 4;
  const Lying cases[] = {
      {"wide-complete", Program::LabelEditor,
       FileBuilder(211, HeaderForm::Wide16)
           .Rec(3, 1, 4, 4, 1)
           .Header(3, 0xFFFFFFF0u, 2, 2)
           .Raw({8, 9})
           .bytes(),
       1, wide, 1},
      {"wide-incomplete", Program::LabelEditor,
       FileBuilder(211, HeaderForm::Wide16)
           .Rec(3, 1, 4, 4, 1)
           .Header(3, 0xFFFFFFFFu, 100, 2)
           .Raw({8, 9})
           .bytes(),
       1, wide, 1},
      {"wide-free", Program::LabelEditor,
       FileBuilder(211, HeaderForm::Wide16)
           .Rec(3, 1, 4, 4, 1)
           .Header(0, 0xFFFFFFF8u, 0, 0)
           .Raw({8, 9})
           .bytes(),
       1, 0, 0},
      {"classic", Program::DataManager,
       FileBuilder(111, HeaderForm::Classic12)
           .Rec(3, 1, 4, 4, 1)
           .Header(3, 0xFFFF, 0xFFFF, 2)
           .Raw({8})
           .bytes(),
       1, classic, 1},
      {"torn-header", Program::DataManager,
       FileBuilder(111, HeaderForm::Classic12).Rec(3, 1, 4, 4, 1).Raw({3, 0, 7, 0, 1}).bytes(), 1,
       classic, 1},
      {"torn-free-header", Program::DataManager,
       FileBuilder(111, HeaderForm::Classic12).Rec(3, 1, 4, 4, 1).Raw({0, 0, 7, 0, 1}).bytes(), 1,
       0, 0},
      // Free space whose size was damaged, with records behind it.
      {"free-hiding-records", Program::DataManager,
       FileBuilder(111, HeaderForm::Classic12)
           .Rec(3, 1, 4, 4, 1)
           .Header(0, 0xFFF0, 0, 0)
           .Rec(3, 2, 3, 3, 2)
           .Rec(3, 3, 3, 3, 3)
           .bytes(),
       1, classic, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto path = dir / "a.zdb";
    WriteFile(path, c.file);
    {
      TestDb db(c.program);
      ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
      EXPECT_EQ(db.GetTable(3)->GetRecordCount(), c.recordsAfterOpen);
      EXPECT_EQ(db.Rec(3, 1)->Bytes(), Seq(1, 4));
      if (c.damagedRecords) {
        ASSERT_TRUE(db.Damage());
        EXPECT_EQ(db.Damage()->offset, c.damageAt);
        EXPECT_EQ(db.Damage()->records, c.damagedRecords);
        EXPECT_EQ(db.Damage()->bytesToEnd, c.file.size() - c.damageAt);
        EXPECT_FALSE(TryPut(db, 50));
        bool deleted = true;
        try {
          deleted = db.GetTable(3)->DeleteKey(1);
        } catch (const DbFileError&) {
          deleted = false;
        }
        EXPECT_FALSE(deleted);
        db.Close();
        EXPECT_EQ(ReadFile(path), c.file);
        continue;
      }
      EXPECT_FALSE(db.Damage());
      ASSERT_TRUE(db.Put(3, 50, 6, 50));
      ASSERT_TRUE(db.Put(3, 51, 3, 51));
    }
    TestDb db(c.program);
    ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
    EXPECT_FALSE(db.Damage());
    ASSERT_NE(db.Rec(3, 50), nullptr);
    EXPECT_EQ(db.Rec(3, 50)->Bytes(), Seq(50, 6));
    ASSERT_NE(db.Rec(3, 51), nullptr);
    EXPECT_EQ(db.GetTable(3)->GetRecordCount(), c.recordsAfterOpen + 2);
  }
}

// One damaged size field in the middle of a database: the records behind it
// are counted and reported, nothing is written into the file (a write fails
// as a write-through failure does), and a Save As keeps what was read in a
// new file, on which the database goes on as usual.
TEST(ObjDBFault, DamagedSizeInTheMiddleIsReportedAndTheFileKept) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    const bool dm = p == Program::DataManager;
    FileBuilder b = dm ? FileBuilder(111, HeaderForm::Classic12) : FileBuilder(211, HeaderForm::Wide16);
    size_t tenth = 0;
    for (uint32_t k = 1; k <= 44; ++k) {
      if (k == 10) tenth = b.size();
      b.Rec(3, k, 20 + k, 20 + k, static_cast<uint8_t>(k));
    }
    std::vector<uint8_t> file = b.bytes();
    file[tenth + (dm ? 3 : 7)] = 0x7F;  // the 10th record's allocated size now passes the end
    TempDir dir;
    const auto path = dir / "shop.zdb";
    WriteFile(path, file);
    ScriptedUi ui;
    TestDb db(p, &ui);
    ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
    EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 9u);
    ASSERT_TRUE(db.Damage());
    EXPECT_EQ(db.Damage()->offset, tenth);
    EXPECT_EQ(db.Damage()->records, 35u);
    const std::string text = db.DamageText();
    EXPECT_NE(text.find("35 records from offset " + std::to_string(tenth)), std::string::npos)
        << text;
    EXPECT_NE(text.find(path.string()), std::string::npos);

    EXPECT_FALSE(TryPut(db, 60));
    EXPECT_EQ(ui.messages.size(), dm ? 1u : 0u);  // 62063 in the data manager
    EXPECT_EQ(ReadFile(path), file);

    const auto saved = dir / "shop-saved.zdb";
    ASSERT_TRUE(db.SaveAs(saved)) << db.GetErrorText();
    EXPECT_FALSE(db.Damage());
    EXPECT_TRUE(TryPut(db, 60));
    db.Close();
    EXPECT_EQ(ReadFile(path), file);
    TestDb again(p);
    ASSERT_TRUE(again.Open(saved));
    EXPECT_FALSE(again.Damage());
    EXPECT_EQ(again.GetTable(3)->GetRecordCount(), 10u);
  }
}

// Whatever the headers claim, the load allocates in proportion to the file.
TEST(ObjDBFault, LoadMemoryFollowsTheFileNotTheHeaders) {
  TempDir dir;
  auto path = dir / "a.zdb";
  // Used sizes far beyond the bytes present: nothing is allocated for them.
  FileBuilder lying(211, HeaderForm::Wide16);
  lying.Header(3, 0x7FFFFFFF, 0x7FFFFFF0, 1).Raw(Seq(0, 20));
  WriteFile(path, lying.bytes());
  {
    TestDb db(Program::LabelEditor);
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 0u);
    EXPECT_TRUE(db.RetainedRecords().empty());
  }
  // Many empty records of a class with a block of a few KB (short messages,
  // empty label formats) are an ordinary database and open.
  FileBuilder empties(211, HeaderForm::Wide16);
  for (uint32_t k = 0; k < 5000; ++k) empties.Rec(3, k, 0, 0);
  WriteFile(path, empties.bytes());
  {
    TestDb db(Program::LabelEditor, nullptr, 3472);
    ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
    EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 5000u);
  }
  // Empty records of a class with a huge block: the open stops with the
  // usual message before the blocks outgrow the file many times over.
  FileBuilder many(211, HeaderForm::Wide16);
  for (uint32_t k = 0; k < 200; ++k) many.Rec(3, k, 0, 0);
  WriteFile(path, many.bytes());
  TestDb big(Program::LabelEditor, nullptr, 1 << 20);
  EXPECT_FALSE(big.Open(path));
  EXPECT_EQ(big.GetErrorText(), DbProfile::For(Program::LabelEditor).notDatabaseText);
  EXPECT_FALSE(big.IsOpen());
  EXPECT_EQ(big.GetTable(3)->GetRecordCount(), 0u);
}

// Records the program cannot place (no class for the type, a type above the
// highest, a key outside the range, more data than the class holds) are kept
// aside and written back unchanged by every whole-file write.
TEST(ObjDBFault, SkippedRecordsSurviveWholeFileWrites) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    TempDir dir;
    auto path = dir / "a.zdb";
    auto file = FileBuilder(111, HeaderForm::Classic12)
                    .Rec(testing::kNoClassType, 4, 3, 5, 10)
                    .Rec(60, 5, 2, 2, 20)  // above 52, below 62: no table in either
                    .Rec(testing::kRangedType, 500, 4, 4, 30)  // key outside 1..99
                    .Rec(testing::kRangedType, 5, 4, 4, 40)
                    .Rec(3, 6, 30, 30, 50)  // more than the 20-byte block
                    .bytes();
    WriteFile(path, file);
    auto out = dir / "out.zdb";
    std::vector<RetainedRecord> kept;
    {
      TestDb db(p, nullptr, 20);
      ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
      EXPECT_EQ(db.GetTable(testing::kRangedType)->GetRecordCount(), 1u);
      ASSERT_EQ(db.RetainedRecords().size(), 4u);
      kept = db.RetainedRecords();
      ASSERT_TRUE(db.SaveAs(out));
      ASSERT_TRUE(db.Put(3, 7, 1, 1));
      ASSERT_TRUE(db.WriteAll(out));
    }
    TestDb db(p, nullptr, 20);
    ASSERT_TRUE(db.Open(out));
    ASSERT_EQ(db.RetainedRecords().size(), 4u);
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(db.RetainedRecords()[i].header.tableType, kept[i].header.tableType);
      EXPECT_EQ(db.RetainedRecords()[i].header.key, kept[i].header.key);
      EXPECT_EQ(db.RetainedRecords()[i].data, kept[i].data);
    }
    EXPECT_NE(db.Rec(3, 7), nullptr);
  }
}

// A record added while write-through was off has no place in the file; it
// must never become free space over the version word.
TEST(ObjDBFault, UnwrittenRecordNeverFreesOffsetZero) {
  TempDir dir;
  auto path = dir / "a.zdb";
  TestDb db(Program::LabelEditor);
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  db.SetWriteThrough(false);
  ASSERT_TRUE(db.Put(3, 1, 4, 1));
  ASSERT_TRUE(db.Put(3, 2, 4, 2));
  db.SetWriteThrough(true);
  ASSERT_TRUE(db.GetTable(3)->DeleteKey(1));
  EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 0u);
  auto* r2 = db.Rec(3, 2);
  r2->Fill(9, 4);
  ASSERT_TRUE(db.GetTable(3)->UpdateRecord(r2, 4));  // goes to the end, not to offset 0
  ASSERT_TRUE(db.Put(3, 3, 2, 3));
  EXPECT_EQ(ReadFile(path),
            FileBuilder(211, HeaderForm::Wide16).Rec(3, 2, 4, 4, 9).Rec(3, 3, 2, 2, 3).bytes());
}

// Data manager: a failed write-through shows 62063 and reports failure, and
// the table is left as it was. Label editor: the error reaches the caller,
// with the table likewise unchanged.
TEST(ObjDBFault, WriteThroughFailureIsNeverSuccess) {
  TempDir dir;
  auto path = dir / "a.zdb";
  ScriptedUi ui;
  FailingDb dm(Program::DataManager, &ui);
  ASSERT_TRUE(dm.Create(path));
  ASSERT_TRUE(dm.Open(path));
  ASSERT_TRUE(dm.Put(3, 1, 4, 1));
  ASSERT_TRUE(dm.Put(3, 2, 4, 2));
  const auto before = ReadFile(path);
  dm.failFrom = dm.writes + 1;
  CObjDBTable* t = dm.GetTable(3);

  EXPECT_FALSE(dm.Put(3, 3, 4, 3));
  EXPECT_EQ(t->GetRecord(3), nullptr);
  EXPECT_FALSE(t->DeleteKey(1));
  EXPECT_NE(t->GetRecord(1), nullptr);
  EXPECT_FALSE(t->ChangeKey(t->GetRecord(1), 9));
  EXPECT_NE(t->GetRecord(1), nullptr);
  EXPECT_EQ(t->GetRecord(9), nullptr);
  EXPECT_FALSE(t->UpdateRecord(t->GetRecord(2), 4));
  EXPECT_EQ(dm.FreeSpaceTable().GetRecordCount(), 0u);
  ASSERT_EQ(ui.messages.size(), 4u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.first, kMsgWriteError);
    EXPECT_EQ(m.second, DbProfile::For(Program::DataManager).writeErrorText);
  }
  EXPECT_EQ(ReadFile(path), before);

  // A grown record whose new copy cannot be written keeps its old place.
  auto* r2 = dm.Rec(3, 2);
  const uint32_t pos = r2->m_FilePos;
  EXPECT_FALSE(t->UpdateRecord(r2, 10));
  EXPECT_EQ(r2->m_FilePos, pos);
  EXPECT_EQ(dm.FreeSpaceTable().GetRecordCount(), 0u);

  auto lePath = dir / "b.zdb";
  FailingDb le(Program::LabelEditor, &ui);
  ASSERT_TRUE(le.Create(lePath));
  ASSERT_TRUE(le.Open(lePath));
  ASSERT_TRUE(le.Put(3, 1, 4, 1));
  le.failFrom = le.writes + 1;
  EXPECT_THROW(le.Put(3, 2, 4, 2), DbFileError);
  EXPECT_EQ(le.GetTable(3)->GetRecord(2), nullptr);
  EXPECT_THROW(le.GetTable(3)->DeleteKey(1), DbFileError);
  EXPECT_NE(le.GetTable(3)->GetRecord(1), nullptr);
  EXPECT_EQ(ui.messages.size(), 5u);
}

// After a failed update the change stays in memory while the file holds the
// old copy (for a larger record, in an area smaller than the record). Moving
// the record to another key afterwards writes it as it is in memory: never a
// header that claims more than its area (the next open would skip the
// record), never the new key over the old data.
TEST(ObjDBFault, ChangeKeyAfterAFailedUpdateWritesTheRecordInMemory) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    for (uint32_t size : {10u, 4u, 3u}) {  // grown, same size, shrunk
      SCOPED_TRACE(std::string(p == Program::DataManager ? "data manager " : "label editor ") +
                   std::to_string(size));
      TempDir dir;
      auto path = dir / "a.zdb";
      FailingDb db(p);
      ASSERT_TRUE(db.Create(path));
      ASSERT_TRUE(db.Open(path));
      ASSERT_TRUE(db.Put(3, 1, 4, 1));
      ASSERT_TRUE(db.Put(3, 2, 4, 2));
      CObjDBTable* t = db.GetTable(3);
      auto* r = db.Rec(3, 1);
      r->Fill(7, size);
      db.failFrom = db.writes + 1;
      if (p == Program::DataManager)
        EXPECT_FALSE(t->UpdateRecord(r, size));
      else
        EXPECT_THROW(t->UpdateRecord(r, size), DbFileError);
      db.failFrom = 1 << 30;
      ASSERT_TRUE(t->ChangeKey(r, 5));
      const std::vector<uint8_t> inMemory = r->Bytes();
      db.Close();

      TestDb back(p);
      ASSERT_TRUE(back.Open(path));
      ASSERT_NE(back.Rec(3, 5), nullptr);
      EXPECT_EQ(back.Rec(3, 5)->Bytes(), inMemory);
      EXPECT_EQ(back.Rec(3, 1), nullptr);
      ASSERT_NE(back.Rec(3, 2), nullptr);
      EXPECT_EQ(back.Rec(3, 2)->Bytes(), Seq(2, 4));
      EXPECT_EQ(back.GetTable(3)->GetRecordCount(), 2u);
    }
  }
}

// A failed update in place keeps the new used size with the new bytes, as
// the moved-record path does: a Save As afterwards stores what memory holds,
// not the new bytes cut (or padded with stale ones) at the old length.
TEST(ObjDBFault, FailedUpdateInPlaceKeepsTheNewSizeForSaveAs) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    for (uint32_t size : {3u, 4u, 10u}) {
      SCOPED_TRACE(std::string(p == Program::DataManager ? "data manager " : "label editor ") +
                   std::to_string(size));
      TempDir dir;
      auto path = dir / "a.zdb";
      FailingDb db(p);
      ASSERT_TRUE(db.Create(path));
      ASSERT_TRUE(db.Open(path));
      ASSERT_TRUE(db.Put(3, 1, 4, 1));
      auto* r = db.Rec(3, 1);
      r->Fill(7, size);
      db.failFrom = db.writes + 1;
      if (p == Program::DataManager)
        EXPECT_FALSE(db.GetTable(3)->UpdateRecord(r, size));
      else
        EXPECT_THROW(db.GetTable(3)->UpdateRecord(r, size), DbFileError);
      EXPECT_EQ(r->m_UsedSize, size);
      db.failFrom = 1 << 30;
      ASSERT_TRUE(db.SaveAs(dir / "b.zdb"));
      db.Close();
      TestDb back(p);
      ASSERT_TRUE(back.Open(dir / "b.zdb"));
      ASSERT_NE(back.Rec(3, 1), nullptr);
      EXPECT_EQ(back.Rec(3, 1)->Bytes(), Seq(7, size));
    }
  }
}

// A record that grows is written to its new place first and its old area
// freed after. When only the freeing fails, the old copy, earlier in the
// file, would win the next open over every later change of the record that
// was reported done; it is freed before the next write instead.
TEST(ObjDBFault, OldCopyOfAMovedRecordIsFreedBeforeTheNextWrite) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    SCOPED_TRACE(p == Program::DataManager ? "data manager" : "label editor");
    TempDir dir;
    auto path = dir / "a.zdb";
    FailingDb db(p);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Put(3, 1, 4, 1));
    ASSERT_TRUE(db.Put(3, 2, 4, 2));
    CObjDBTable* t = db.GetTable(3);
    auto* r = db.Rec(3, 1);
    r->Fill(7, 10);
    db.failFrom = db.writes + 2;  // the new copy is written, the old area's header is not
    if (p == Program::DataManager)
      EXPECT_FALSE(t->UpdateRecord(r, 10));
    else
      EXPECT_THROW(t->UpdateRecord(r, 10), DbFileError);
    db.failFrom = 1 << 30;
    // The first write after is an append: the old area is freed before it
    // and must not be taken for the area the append reuses.
    ASSERT_TRUE(db.Put(3, 7, 5, 7));
    ASSERT_TRUE(db.Put(3, 8, 20, 8));
    r->Fill(9, 10);
    ASSERT_TRUE(t->UpdateRecord(r, 10));
    db.Close();

    TestDb back(p);
    ASSERT_TRUE(back.Open(path));
    ASSERT_NE(back.Rec(3, 1), nullptr);
    EXPECT_EQ(back.Rec(3, 1)->Bytes(), Seq(9, 10));
    ASSERT_NE(back.Rec(3, 7), nullptr);
    EXPECT_EQ(back.Rec(3, 7)->Bytes(), Seq(7, 5));
    ASSERT_NE(back.Rec(3, 8), nullptr);
    EXPECT_EQ(back.Rec(3, 8)->Bytes(), Seq(8, 20));
    EXPECT_EQ(back.FreeSpaceTable().GetRecordCount(), 1u);
  }
}

// While the open file keeps failing, writing the whole database elsewhere
// (a Save As away from a failing disk) still works and holds every change.
TEST(ObjDBFault, SaveAsAwayFromAFailingFile) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    SCOPED_TRACE(p == Program::DataManager ? "data manager" : "label editor");
    TempDir dir;
    auto path = dir / "a.zdb";
    auto target = dir / "b.zdb";
    FailingDb db(p);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Put(3, 1, 4, 1));
    ASSERT_TRUE(db.Put(3, 2, 4, 2));
    auto* r = db.Rec(3, 1);
    r->Fill(7, 10);
    db.failFrom = db.writes + 2;
    if (p == Program::DataManager)
      EXPECT_FALSE(db.GetTable(3)->UpdateRecord(r, 10));
    else
      EXPECT_THROW(db.GetTable(3)->UpdateRecord(r, 10), DbFileError);
    EXPECT_TRUE(db.SaveAs(target));
    db.Close();

    TestDb back(p);
    ASSERT_TRUE(back.Open(target));
    ASSERT_NE(back.Rec(3, 1), nullptr);
    EXPECT_EQ(back.Rec(3, 1)->Bytes(), Seq(7, 10));
    ASSERT_NE(back.Rec(3, 2), nullptr);
  }
}

// Whole-file writes go through a temporary file: a failure leaves the old
// file as it was, and a failed upgrade fails the open.
TEST(ObjDBFault, FailedWholeFileWritesLeaveTheOldFile) {
  TempDir dir;
  auto path = dir / "a.zdb";
  auto target = dir / "b.zdb";
  TestDb db(Program::LabelEditor, nullptr, 8);
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 1, 4, 1));
  WriteFile(target, Seq(1, 9));
  const auto before = ReadFile(path);
  db.SetWriteThrough(false);
  db.Rec(3, 1)->m_UsedSize = 50;  // larger than its block: cannot be written
  EXPECT_FALSE(db.WriteAll(path));
  EXPECT_FALSE(db.SaveAs(target));
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(ReadFile(target), Seq(1, 9));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
  db.Close();

  // The upgrade of an older file cannot be written (file size limit).
  auto old = dir / "old.zdb";
  FileBuilder big(111, HeaderForm::Classic12);
  for (uint32_t k = 0; k < 40; ++k) big.Rec(3, k, 200, 200, static_cast<uint8_t>(k));
  WriteFile(old, big.bytes());
  const auto oldBytes = ReadFile(old);
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto prevHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  TestDb le(Program::LabelEditor, nullptr, 400);
  const bool opened = le.Open(old);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, prevHandler);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(le.IsOpen());
  EXPECT_FALSE(le.GetErrorText().empty());
  EXPECT_EQ(ReadFile(old), oldBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 3);
}

}  // namespace
}  // namespace recorddb
