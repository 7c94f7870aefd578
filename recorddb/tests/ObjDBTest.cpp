// The binary record file of both programs: layouts, versions, write-through
// with best-fit reuse, whole-file writes and the database operations.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <tuple>

#include "ObjDBTestFixture.h"

namespace recorddb {
namespace {

using framework::Program;
using testing::FileBuilder;
using testing::ReadFile;
using testing::Seq;
using testing::TempDir;
using testing::TestDb;
using testing::WriteFile;

struct Form {
  Program program;
  uint16_t version;
  HeaderForm form;
};

class ObjDBFile : public ::testing::TestWithParam<Form> {
 protected:
  Program program() const { return GetParam().program; }
  FileBuilder Builder() const { return FileBuilder(GetParam().version, GetParam().form); }
  size_t hs() const { return HeaderSize(GetParam().form); }
  TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(BothPrograms, ObjDBFile,
                         ::testing::Values(Form{Program::LabelEditor, 211, HeaderForm::Wide16},
                                           Form{Program::DataManager, 111, HeaderForm::Classic12}),
                         [](const auto& info) {
                           return std::string(info.param.program == Program::LabelEditor
                                                  ? "LabelEditor"
                                                  : "DataManager");
                         });

TEST_P(ObjDBFile, TwoByteFileOpensEmpty) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  EXPECT_EQ(ReadFile(path), Builder().bytes());
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(db.GetVersion(), GetParam().version);
  KeyCursor c;
  EXPECT_EQ(db.GetTable(3)->GetNextRecord(c), nullptr);
  EXPECT_FALSE(db.Open(path));  // already open
}

// Every write-through step leaves exactly the bytes the format says: appends,
// a delete as a free header, best-fit reuse with zero slack, an in-place
// shrink that keeps the stale bytes, and a move of a grown record.
TEST_P(ObjDBFile, WriteThroughIsByteExact) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 7, 5, 1));
  ASSERT_TRUE(db.Put(3, 2, 3, 9));
  ASSERT_TRUE(db.Put(5, 1, 0, 0));
  EXPECT_EQ(ReadFile(path),
            Builder().Rec(3, 7, 5, 5, 1).Rec(3, 2, 3, 3, 9).Rec(5, 1, 0, 0).bytes());

  ASSERT_TRUE(db.GetTable(3)->DeleteKey(7));
  auto freed =
      Builder().Header(0, 5, 0, 0).Raw(Seq(1, 5)).Rec(3, 2, 3, 3, 9).Rec(5, 1, 0, 0).bytes();
  EXPECT_EQ(ReadFile(path), freed);
  EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 1u);

  ASSERT_TRUE(db.Put(3, 8, 4, 20));  // fits the freed area of 5
  EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 0u);
  EXPECT_EQ(ReadFile(path),
            Builder().Rec(3, 8, 4, 5, 20).Rec(3, 2, 3, 3, 9).Rec(5, 1, 0, 0).bytes());

  auto* r8 = db.Rec(3, 8);
  r8->Fill(40, 2);
  ASSERT_TRUE(db.GetTable(3)->UpdateRecord(r8, 2));
  auto shrunk = Builder()
                    .Header(3, 5, 2, 8)
                    .Raw({40, 41, 22, 23, 0})
                    .Rec(3, 2, 3, 3, 9)
                    .Rec(5, 1, 0, 0)
                    .bytes();
  EXPECT_EQ(ReadFile(path), shrunk);

  auto* r2 = db.Rec(3, 2);
  r2->Fill(60, 6);
  ASSERT_TRUE(db.GetTable(3)->UpdateRecord(r2, 6));
  auto moved = Builder()
                   .Header(3, 5, 2, 8)
                   .Raw({40, 41, 22, 23, 0})
                   .Header(0, 3, 0, 0)
                   .Raw(Seq(9, 3))
                   .Rec(5, 1, 0, 0)
                   .Rec(3, 2, 6, 6, 60, 1)  // one step on in write order
                   .bytes();
  EXPECT_EQ(ReadFile(path), moved);

  // What was written reads back the same.
  TestDb again(program());
  EXPECT_FALSE(again.Open(path));  // held exclusively by db
  db.Close();
  ASSERT_TRUE(again.Open(path)) << again.GetErrorText();
  EXPECT_EQ(again.Rec(3, 8)->Bytes(), (std::vector<uint8_t>{40, 41}));
  EXPECT_EQ(again.Rec(3, 2)->Bytes(), Seq(60, 6));
  EXPECT_EQ(again.Rec(3, 8)->m_AllocSize, 5u);
  EXPECT_EQ(again.FreeSpaceTable().GetRecordCount(), 1u);
}

TEST_P(ObjDBFile, BestFitTakesSmallestThenLowestKey) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 1, 8, 1));
  ASSERT_TRUE(db.Put(3, 2, 6, 2));
  ASSERT_TRUE(db.Put(3, 3, 6, 3));
  ASSERT_TRUE(db.Put(3, 4, 9, 4));
  const uint32_t pos2 = db.Rec(3, 2)->m_FilePos;
  const uint32_t pos3 = db.Rec(3, 3)->m_FilePos;
  const uint32_t pos1 = db.Rec(3, 1)->m_FilePos;
  for (uint32_t k : {1u, 3u, 2u})
    ASSERT_TRUE(db.GetTable(3)->DeleteKey(k));  // free keys 0:8 1:6 2:6
  const auto sizeBefore = ReadFile(path).size();

  ASSERT_TRUE(db.Put(3, 10, 5, 10));
  EXPECT_EQ(db.Rec(3, 10)->m_FilePos, pos3);  // 6-byte areas win over 8; free key 1 before 2
  EXPECT_EQ(db.Rec(3, 10)->m_AllocSize, 6u);
  EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 2u);
  uint32_t k = 1;
  EXPECT_EQ(db.FreeSpaceTable().GetRecordAt(1, k)->m_FilePos, pos2);  // re-keyed one lower
  EXPECT_EQ(k, 1u);
  ASSERT_TRUE(db.Put(3, 11, 7, 11));
  EXPECT_EQ(db.Rec(3, 11)->m_FilePos, pos1);
  EXPECT_EQ(ReadFile(path).size(), sizeBefore);
  ASSERT_TRUE(db.Put(3, 12, 20, 12));  // nothing fits: appended
  EXPECT_EQ(db.Rec(3, 12)->m_FilePos, sizeBefore);
}

TEST_P(ObjDBFile, ReadsEveryVersionOfItsProgramOnly) {
  const bool le = program() == Program::LabelEditor;
  const DbProfile prof = DbProfile::For(program());
  struct V {
    uint16_t version;
    HeaderForm form;
  };
  const V readable[] = {{110, HeaderForm::Classic12}, {111, HeaderForm::Classic12},
                        {201, HeaderForm::Classic12}, {211, HeaderForm::Wide16},
                        {100, HeaderForm::Short10},   {205, HeaderForm::Short10},
                        {321, HeaderForm::Classic12}, {322, HeaderForm::Classic12}};
  for (const V& v : readable) {
    const bool expectOpen =
        le ? (v.version <= 201 && v.version >= 110) || v.version == 211 : v.version != 211;
    auto path = dir / ("v" + std::to_string(v.version) + ".zdb");
    WriteFile(path, FileBuilder(v.version, v.form).Rec(3, 4, 3, 5, 7).bytes());
    TestDb db(program());
    ASSERT_EQ(db.Open(path), expectOpen) << v.version;
    if (expectOpen) {
      ASSERT_NE(db.Rec(3, 4), nullptr) << v.version;
      EXPECT_EQ(db.Rec(3, 4)->Bytes(), Seq(7, 3));
    } else {
      EXPECT_EQ(db.GetErrorText(), prof.notDatabaseText);
    }
  }
  for (std::vector<uint8_t> junk :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{0xD3}, Seq(1, 40)}) {
    auto path = dir / "junk.zdb";
    WriteFile(path, junk);
    TestDb db(program());
    EXPECT_FALSE(db.Open(path));
    EXPECT_EQ(db.GetErrorText(), prof.notDatabaseText);
    EXPECT_FALSE(db.IsOpen());
  }
}

// Skipped records: a type above the highest, used above allocated, a second
// record under a key. The area is passed over and the records behind it are
// still read.
TEST_P(ObjDBFile, SkipsBadRecordsAndReadsOn) {
  auto path = dir / "a.zdb";
  auto bytes = Builder()
                   .Rec(3, 9, 1, 1, 1)
                   .Rec(70, 1, 2, 2)
                   .Header(3, 2, 4, 2)
                   .Raw({1, 2})
                   .Rec(3, 3, 3, 3, 5)
                   .Rec(3, 3, 2, 2, 90)
                   .bytes();
  WriteFile(path, bytes);
  TestDb db(program());
  ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
  EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 2u);
  EXPECT_EQ(db.Rec(3, 3)->Bytes(), Seq(5, 3));  // of two records under one key the first wins
  // The header at odds with itself is a record that could not be read: the
  // file is reported and kept as it is (the second copy is not freed).
  ASSERT_TRUE(db.Damage());
  EXPECT_EQ(db.Damage()->offset, Builder().Rec(3, 9, 1, 1, 1).Rec(70, 1, 2, 2).size());
  EXPECT_EQ(db.Damage()->records, 1u);
  EXPECT_EQ(ReadFile(path), bytes);
}

// Two copies of one record (a move cut short between writing the new copy
// and freeing the old): the later copy by write order wins, the first in the
// file on a tie, and the other's header is made free in the file at once, so
// deleting the record and reopening brings nothing back.
TEST_P(ObjDBFile, TwoCopiesOfARecordAreSettledOnOpen) {
  struct Case {
    uint16_t firstSeq, secondSeq;
    bool secondWins;
  };
  const Case cases[] = {{5, 6, true}, {6, 5, false}, {0xFFFF, 0, true}, {7, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstSeq) + " then " + std::to_string(c.secondSeq));
    auto path = dir / "a.zdb";
    auto b = Builder().Rec(3, 1, 4, 4, 10);
    const size_t firstPos = b.size();
    b.Rec(3, 3, 2, 2, 20, c.firstSeq).Rec(3, 2, 3, 3, 30);
    const size_t secondPos = b.size();
    b.Rec(3, 3, 5, 5, 40, c.secondSeq);
    WriteFile(path, b.bytes());
    {
      TestDb db(program());
      ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
      EXPECT_EQ(db.Rec(3, 3)->Bytes(), c.secondWins ? Seq(40, 5) : Seq(20, 2));
      const auto bytes = ReadFile(path);
      const size_t lost = c.secondWins ? firstPos : secondPos;
      const size_t kept = c.secondWins ? secondPos : firstPos;
      EXPECT_EQ(bytes[lost] | bytes[lost + 1] << 8, 0) << "the other copy is free space";
      EXPECT_EQ(bytes[kept] | bytes[kept + 1] << 8, 3);
      EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 1u);
      ASSERT_TRUE(db.GetTable(3)->DeleteKey(3));
    }
    TestDb db(program());
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(db.Rec(3, 3), nullptr);
    EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 2u);
  }
}

// A record that grows moves one step on in write order; a whole-file write
// starts every record afresh.
TEST_P(ObjDBFile, MovedRecordIsWrittenOneStepOn) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 1, 2, 1));
  auto* r = db.Rec(3, 1);
  const uint32_t firstPos = r->m_FilePos;
  r->Fill(7, 10);
  ASSERT_TRUE(db.GetTable(3)->UpdateRecord(r, 10));
  ASSERT_NE(r->m_FilePos, firstPos);
  const auto bytes = ReadFile(path);
  framework::ByteReader in(std::span<const uint8_t>(bytes).subspan(r->m_FilePos, hs()));
  EXPECT_EQ(ReadRecordHeader(in, GetParam().form).seq, 1);
  EXPECT_EQ(r->m_Seq, 1);
  ASSERT_TRUE(db.WriteAll(path));
  EXPECT_EQ(db.Rec(3, 1)->m_Seq, 0);
  EXPECT_EQ(ReadFile(path), Builder().Rec(3, 1, 10, 10, 7).bytes());
}

// The open removes temporaries that killed whole-file writes of this database
// left, and nothing else: not another file's, not a link, not a folder, not
// one a live writer holds.
TEST_P(ObjDBFile, OpenRemovesItsOwnStaleTemporariesOnly) {
  auto path = dir / "shop.zdb";
  WriteFile(path, Builder().Rec(3, 1, 2, 2).bytes());
  auto make = [&](const std::string& name) {
    WriteFile(dir / name, {1, 2, 3});
    return dir / name;
  };
  const auto stale1 = make(".shop.zdb.a1B2c3");
  const auto stale2 = make(".shop.zdb.ZZZZZZ");
  const auto other = make(".other.zdb.a1B2c3");
  const auto longer = make(".shop.zdb.a1B2c3d");
  const auto shorter = make(".shop.zdb.a1B2c");
  const auto odd = make(".shop.zdb.a1B-c3");
  const auto linkTarget = make("kept.bin");
  std::filesystem::create_symlink(linkTarget, dir / ".shop.zdb.Link01");
  std::filesystem::create_directory(dir / ".shop.zdb.Dir001");
  const auto held = make(".shop.zdb.Held01");
  framework::ExclusiveFile holder;
  ASSERT_FALSE(holder.Open(held, O_RDONLY));

  TestDb db(program());
  ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
  EXPECT_FALSE(std::filesystem::exists(stale1));
  EXPECT_FALSE(std::filesystem::exists(stale2));
  for (const auto& p : {other, longer, shorter, odd, linkTarget, held})
    EXPECT_TRUE(std::filesystem::exists(p)) << p;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".shop.zdb.Link01"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".shop.zdb.Dir001"));
  EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 1u);
}

TEST_P(ObjDBFile, SaveAsReplacesAnExistingFileAndContinuesThere) {
  auto path = dir / "a.zdb";
  auto target = dir / "b.zdb";
  WriteFile(target, Seq(0, 100));
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 5, 4, 1));
  ASSERT_TRUE(db.Put(3, 6, 4, 2));
  ASSERT_TRUE(db.GetTable(3)->DeleteKey(6));
  ASSERT_TRUE(db.Put(4, 1, 2, 3));
  const auto original = ReadFile(path);
  ASSERT_TRUE(db.SaveAs(target));
  EXPECT_EQ(db.GetPath(), target);
  EXPECT_EQ(ReadFile(path), original);
  EXPECT_EQ(ReadFile(target), Builder().Rec(3, 5, 4, 4, 1).Rec(4, 1, 2, 2, 3).bytes());
  EXPECT_EQ(db.FreeSpaceTable().GetRecordCount(), 0u);
  ASSERT_TRUE(db.Put(3, 9, 1, 9));  // write-through now goes to the new file
  EXPECT_EQ(ReadFile(target),
            Builder().Rec(3, 5, 4, 4, 1).Rec(4, 1, 2, 2, 3).Rec(3, 9, 1, 1, 9).bytes());
  EXPECT_FALSE(std::filesystem::exists("WORKFILE.TMP"));
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_TRUE(e.path() == path || e.path() == target) << e.path();
}

TEST_P(ObjDBFile, ReloadAndMergeRecords) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 1, 2, 1));
  ASSERT_TRUE(db.Put(3, 2, 2, 2));

  auto make = [&](uint16_t type, uint32_t key, uint8_t seed) {
    auto r = std::make_unique<testing::BlockRecord>(10);
    r->Fill(seed, 3);
    r->m_TableType = type;
    r->m_Key = key;
    r->m_UsedSize = 3;
    return std::unique_ptr<CObjDBRecord>(std::move(r));
  };
  std::vector<std::unique_ptr<CObjDBRecord>> in;
  in.push_back(make(3, 5, 50));                      // new key: taken
  in.push_back(make(3, 1, 60));                      // key in use: left without replace
  in.push_back(make(testing::kNoClassType, 1, 70));  // no table: left
  ASSERT_TRUE(db.MergeRecords(in, false));
  EXPECT_EQ(in[0], nullptr);
  EXPECT_NE(in[1], nullptr);
  EXPECT_NE(in[2], nullptr);
  EXPECT_EQ(db.Rec(3, 1)->Bytes(), Seq(1, 2));
  ASSERT_TRUE(db.MergeRecords(in, true));
  EXPECT_EQ(in[1], nullptr);
  EXPECT_NE(in[2], nullptr);
  EXPECT_EQ(db.Rec(3, 1)->Bytes(), Seq(60, 3));

  ASSERT_TRUE(db.Reload(path));
  EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 3u);
  EXPECT_EQ(db.Rec(3, 1)->Bytes(), Seq(60, 3));
  EXPECT_EQ(db.Rec(3, 5)->Bytes(), Seq(50, 3));
}

// With write-through off (the label editor's document), a received record
// that replaces one of the same class keeps its own length: a short record
// replaced by a long one is saved whole, a long one by a short one without
// the old tail.
TEST_P(ObjDBFile, MergeWithoutWriteThroughKeepsTheReceivedLength) {
  auto path = dir / "a.zdb";
  TestDb db(program());
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 1, 2, 1));
  ASSERT_TRUE(db.Put(3, 2, 8, 2));
  db.SetWriteThrough(false);
  std::vector<std::unique_ptr<CObjDBRecord>> in;
  for (auto [key, n, seed] : {std::tuple{1u, 7u, 40}, std::tuple{2u, 3u, 50}}) {
    auto r = std::make_unique<testing::BlockRecord>(2000);
    r->Fill(static_cast<uint8_t>(seed), n);
    r->m_TableType = 3;
    r->m_Key = key;
    r->m_AllocSize = r->m_UsedSize = n;
    in.push_back(std::move(r));
  }
  ASSERT_TRUE(db.MergeRecords(in, true));
  EXPECT_EQ(in[0], nullptr);
  EXPECT_EQ(in[1], nullptr);
  EXPECT_EQ(db.Rec(3, 1)->Bytes(), Seq(40, 7));
  EXPECT_EQ(db.Rec(3, 2)->Bytes(), Seq(50, 3));
  ASSERT_TRUE(db.SaveAs(dir / "b.zdb"));
  db.Close();
  TestDb back(program());
  ASSERT_TRUE(back.Open(dir / "b.zdb"));
  EXPECT_EQ(back.Rec(3, 1)->Bytes(), Seq(40, 7));
  EXPECT_EQ(back.Rec(3, 2)->Bytes(), Seq(50, 3));
}

// A database another instance holds open is never replaced by a whole-file
// write: Create, WriteAll and Save As onto it are refused with a message that
// says why, the file keeps its name and the other instance's later writes
// still reach it. The database's own file is rewritten as before.
TEST_P(ObjDBFile, WholeFileWritesNeverReplaceAFileAnotherInstanceHolds) {
  auto mine = dir / "a.zdb";
  auto theirs = dir / "b.zdb";
  TestDb other(program());
  ASSERT_TRUE(other.Create(theirs));
  ASSERT_TRUE(other.Open(theirs));
  ASSERT_TRUE(other.Put(3, 1, 2, 1));
  TestDb db(program());
  ASSERT_TRUE(db.Create(mine));
  ASSERT_TRUE(db.Open(mine));
  ASSERT_TRUE(db.Put(3, 7, 4, 7));

  EXPECT_FALSE(db.SaveAs(theirs));
  EXPECT_NE(db.GetErrorText().find("open in another program"), std::string::npos);
  EXPECT_FALSE(db.WriteAll(theirs));
  TestDb third(program());
  EXPECT_FALSE(third.Create(theirs));
  EXPECT_NE(third.GetErrorText().find("open in another program"), std::string::npos);
  // Still on its own file, which it may rewrite whole (compaction).
  EXPECT_EQ(db.GetPath(), mine);
  ASSERT_TRUE(db.SaveAs(mine));
  ASSERT_TRUE(db.Put(3, 8, 1, 8));

  ASSERT_TRUE(other.Put(3, 2, 2, 2));
  other.Close();
  TestDb back(program());
  ASSERT_TRUE(back.Open(theirs));
  EXPECT_EQ(back.GetTable(3)->GetRecordCount(), 2u);
  EXPECT_EQ(back.Rec(3, 2)->Bytes(), Seq(2, 2));
  back.Close();
  // Once the other instance let go, the same Save As goes through.
  ASSERT_TRUE(db.SaveAs(theirs));
  db.Close();
  ASSERT_TRUE(back.Open(theirs));
  EXPECT_NE(back.Rec(3, 7), nullptr);
  EXPECT_NE(back.Rec(3, 8), nullptr);
}

TEST_P(ObjDBFile, EnsureWritableFileOffersACopyOfAReadOnlyFile) {
  testing::ScriptedUi ui;
  TestDb db(program(), &ui);
  auto ro = dir / "ro.zdb";
  std::filesystem::path p = dir / "missing.zdb";
  EXPECT_FALSE(db.EnsureWritableFile(p, "zdb", "x", "*.zdb"));
  ASSERT_TRUE(db.Create(ro));
  p = ro;
  EXPECT_TRUE(db.EnsureWritableFile(p, "zdb", "x", "*.zdb"));
  EXPECT_EQ(ui.asked, 0);

  ::chmod(ro.c_str(), 0444);
  ui.answers = {dir / "no-such-dir" / "c.zdb", dir / "copy.zdb"};
  EXPECT_TRUE(db.EnsureWritableFile(p, "zdb", "x", "*.zdb"));
  const DbProfile prof = DbProfile::For(program());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, prof.readOnlyMessageId);
  EXPECT_EQ(ui.messages[0].second, prof.readOnlyText);
  EXPECT_EQ(ui.systemErrors.size(), 1u);  // the failed copy, then the dialog again
  EXPECT_EQ(ui.asked, 2);
  EXPECT_EQ(p, dir / "copy.zdb");
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(ReadFile(p), ReadFile(ro));

  p = ro;
  EXPECT_FALSE(db.EnsureWritableFile(p, "zdb", "x", "*.zdb"));  // cancelled
  EXPECT_EQ(p, ro);
}

// The label editor rewrites an older file as an exact 211 file at once:
// allocated = used, no free space, tables and keys in order.
TEST(ObjDBUpgrade, LabelEditorRewritesVersion111As211) {
  TempDir dir;
  auto path = dir / "old.zdb";
  auto old = FileBuilder(111, HeaderForm::Classic12)
                 .Rec(3, 5, 4, 10, 1)
                 .Header(0, 6, 0, 3)
                 .Raw(Seq(99, 6))
                 .Rec(4, 1, 2, 2, 7)
                 .Rec(3, 2, 3, 3, 20)
                 .bytes();
  WriteFile(path, old);

  TestDb dm(Program::DataManager);
  ASSERT_TRUE(dm.Open(path));
  EXPECT_EQ(dm.FreeSpaceTable().GetRecordCount(), 1u);
  dm.Close();
  EXPECT_EQ(ReadFile(path), old);  // the data manager keeps it as it is

  TestDb le(Program::LabelEditor);
  ASSERT_TRUE(le.Open(path)) << le.GetErrorText();
  EXPECT_EQ(le.GetVersion(), 211);
  EXPECT_EQ(le.FreeSpaceTable().GetRecordCount(), 0u);
  auto expected = FileBuilder(211, HeaderForm::Wide16)
                      .Rec(3, 2, 3, 3, 20)
                      .Rec(3, 5, 4, 4, 1)
                      .Rec(4, 1, 2, 2, 7)
                      .bytes();
  EXPECT_EQ(ReadFile(path), expected);
  // The database goes on with the new file.
  ASSERT_TRUE(le.Put(4, 2, 1, 30));
  EXPECT_EQ(ReadFile(path).size(), expected.size() + 17);
  EXPECT_EQ(le.Rec(3, 5)->m_FilePos, 2u + 16 + 3);
}

// A data manager file of 10-byte headers stays in that form while it is
// written through, so it still reads afterwards.
TEST(ObjDBUpgrade, DataManagerWritesThroughInTheOpenFilesForm) {
  TempDir dir;
  auto path = dir / "v100.zdb";
  auto old = FileBuilder(100, HeaderForm::Short10).Rec(3, 1, 2, 2, 1).bytes();
  WriteFile(path, old);
  TestDb db(Program::DataManager);
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Put(3, 2, 3, 5));
  ASSERT_TRUE(db.GetTable(3)->DeleteKey(1));
  EXPECT_EQ(ReadFile(path), FileBuilder(100, HeaderForm::Short10)
                                .Header(0, 2, 0, 0)
                                .Raw(Seq(1, 2))
                                .Rec(3, 2, 3, 3, 5)
                                .bytes());
  ASSERT_TRUE(db.Reload(path));
  EXPECT_EQ(db.Rec(3, 2)->Bytes(), Seq(5, 3));
  // A whole-file write gives the program's own version.
  ASSERT_TRUE(db.WriteAll(path));
  EXPECT_EQ(ReadFile(path), FileBuilder(111, HeaderForm::Classic12).Rec(3, 2, 3, 3, 5).bytes());
  ASSERT_TRUE(db.Put(3, 3, 1, 1));
  ASSERT_TRUE(db.Reload(path));
  EXPECT_EQ(db.GetTable(3)->GetRecordCount(), 2u);
}

}  // namespace
}  // namespace recorddb
