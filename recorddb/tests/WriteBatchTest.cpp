#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ObjDBTestFixture.h"

using namespace recorddb;
using namespace recorddb::testing;

namespace {
// A database whose every file write is counted.
class CountingDb : public TestDb {
 public:
  using TestDb::TestDb;
  int writes = 0;
  std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
    ++writes;
    return CObjDB::WriteFileBytes(pos, bytes);
  }
};
}  // namespace

TEST(WriteBatch, CollectsInPlaceRewritesAndKeepsEveryOrderingOnTheFile) {
  TempDir dir;
  const auto path = dir / "b.zdb";
  {
    CountingDb db(framework::Program::DataManager);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    for (uint32_t k = 1; k <= 50; ++k) ASSERT_TRUE(db.Put(1, k, 100, uint8_t(k)));
    CObjDBTable* t = db.GetTable(1);
    const int before = db.writes;
    db.BeginWriteBatch();
    // Every record changed (one of them twice), in an order unlike the file's.
    for (uint32_t k = 50; k >= 1; --k) {
      BlockRecord* r = db.Rec(1, k);
      r->GetData()[0] = uint8_t(200 + k % 50);
      ASSERT_TRUE(t->UpdateRecord(r, 100));
    }
    db.Rec(1, 7)->GetData()[1] = 0xEE;
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 7), 100));
    EXPECT_EQ(db.writes, before);  // nothing written yet
    // A delete inside the batch writes what is collected first, then frees.
    ASSERT_TRUE(t->DeleteKey(10));
    // A record that grows moves: its new copy and the freed old area follow
    // the collected rewrites.
    db.Rec(1, 20)->GetData()[0] = 0x42;
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 20), 100));
    db.Rec(1, 30)->Fill(9, 300);
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 30), 300));
    EXPECT_TRUE(db.EndWriteBatch());
    // The records lie back to back, so the first flush is one write.
    EXPECT_LT(db.writes - before, 10);
  }
  TestDb back(framework::Program::DataManager);
  ASSERT_TRUE(back.Open(path));
  for (uint32_t k = 1; k <= 50; ++k) {
    if (k == 10) {
      EXPECT_EQ(back.Rec(1, k), nullptr);
      continue;
    }
    BlockRecord* r = back.Rec(1, k);
    ASSERT_NE(r, nullptr) << k;
    if (k == 20)
      EXPECT_EQ(r->GetData()[0], 0x42);
    else if (k == 30)
      EXPECT_EQ(r->m_UsedSize, 300u);
    else
      EXPECT_EQ(r->GetData()[0], uint8_t(200 + k % 50)) << k;
  }
  EXPECT_EQ(back.Rec(1, 7)->GetData()[1], 0xEE);
}

TEST(WriteBatch, CloseWritesWhatABatchLeftOpen) {
  TempDir dir;
  const auto path = dir / "c.zdb";
  {
    TestDb db(framework::Program::DataManager);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Put(1, 1, 10, 0));
    db.BeginWriteBatch();
    db.Rec(1, 1)->GetData()[0] = 0x77;
    ASSERT_TRUE(db.GetTable(1)->UpdateRecord(db.Rec(1, 1), 10));
  }
  TestDb back(framework::Program::DataManager);
  ASSERT_TRUE(back.Open(path));
  EXPECT_EQ(back.Rec(1, 1)->GetData()[0], 0x77);
}

namespace {

// Ends the process, as a kill would, just before its n-th write to the data
// file (0: never).
class DyingDb : public TestDb {
 public:
  DyingDb(int stopAt) : TestDb(framework::Program::DataManager), left_(stopAt) {}
  std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
    if (left_ > 0 && --left_ == 0) ::_exit(0);
    return CObjDB::WriteFileBytes(pos, bytes);
  }

 private:
  int left_;
};

constexpr uint32_t kBatchRecords = 40;
constexpr uint8_t kNewByte = 0xA0;

// 40 records of 100 bytes; the batch rewrites the odd keys, so every one of
// its 20 rewrites lands in a place of its own.
void MakeBatchFile(const std::filesystem::path& path) {
  TestDb db(framework::Program::DataManager);
  ASSERT_TRUE(db.Create(path));
  ASSERT_TRUE(db.Open(path));
  for (uint32_t k = 1; k <= kBatchRecords; ++k) ASSERT_TRUE(db.Put(1, k, 100, uint8_t(k)));
}

// Runs the batch in a child that ends before its stopAt-th file write.
void RunBatchInChild(const std::filesystem::path& path, int stopAt) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DyingDb db(stopAt);
    if (!db.Open(path)) ::_exit(3);
    db.BeginWriteBatch();
    for (uint32_t k = 1; k <= kBatchRecords; k += 2) {
      BlockRecord* r = db.Rec(1, k);
      r->GetData()[0] = kNewByte;
      if (!db.GetTable(1)->UpdateRecord(r, 100)) ::_exit(4);
    }
    ::_exit(db.EndWriteBatch() ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

// How many of the batch's records hold the new byte after an open; every
// record must be there with its other bytes as written.
int RewrittenAfterOpen(const std::filesystem::path& path) {
  TestDb db(framework::Program::DataManager);
  EXPECT_TRUE(db.Open(path));
  int changed = 0;
  for (uint32_t k = 1; k <= kBatchRecords; ++k) {
    BlockRecord* r = db.Rec(1, k);
    EXPECT_NE(r, nullptr) << k;
    if (!r) continue;
    if (k % 2 && r->GetData()[0] == kNewByte)
      ++changed;
    else
      EXPECT_EQ(r->GetData()[0], uint8_t(k)) << k;
    EXPECT_EQ(r->GetData()[1], uint8_t(k + 1)) << k;
  }
  return changed;
}

}  // namespace

// A program ended at any write of a batch leaves the batch in the file whole
// or not at all: the next open finishes it from the journal.
TEST(WriteBatch, EndedAtAnyWriteTheNextOpenFindsTheWholeBatch) {
  TempDir dir;
  const auto pristine = dir / "p.zdb";
  const auto work = dir / "w.zdb";
  MakeBatchFile(pristine);
  for (int stopAt = 1; stopAt <= 21; ++stopAt) {
    std::filesystem::copy_file(pristine, work, std::filesystem::copy_options::overwrite_existing);
    RunBatchInChild(work, stopAt);
    EXPECT_EQ(RewrittenAfterOpen(work), int(kBatchRecords / 2)) << "ended at write " << stopAt;
    EXPECT_FALSE(std::filesystem::exists(dir / ".w.zdb-journal")) << stopAt;
  }
}

// A journal that is not whole, or that belongs to a file replaced since, is
// dropped on open and the file is read as it is.
TEST(WriteBatch, AJournalNotWholeOrNotOfThisFileIsDropped) {
  TempDir dir;
  const auto pristine = dir / "p.zdb";
  const auto work = dir / "w.zdb";
  const auto journal = dir / ".w.zdb-journal";
  MakeBatchFile(pristine);
  enum Damage { Cut, Flipped, FileReplaced };
  for (Damage d : {Cut, Flipped, FileReplaced}) {
    std::filesystem::copy_file(pristine, work, std::filesystem::copy_options::overwrite_existing);
    RunBatchInChild(work, 1);  // the journal is whole, the file untouched
    ASSERT_TRUE(std::filesystem::exists(journal));
    const auto size = std::filesystem::file_size(journal);
    switch (d) {
      case Cut: std::filesystem::resize_file(journal, size - 1); break;
      case Flipped: {
        std::fstream f(journal, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(std::streamoff(size / 2));
        const char c = char(f.get());
        f.seekp(std::streamoff(size / 2));
        f.put(char(c ^ 0xFF));
        break;
      }
      case FileReplaced: {
        // Another database put in its place (one record more).
        TestDb other(framework::Program::DataManager);
        std::filesystem::copy_file(pristine, dir / "o.zdb",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(other.Open(dir / "o.zdb"));
        ASSERT_TRUE(other.Put(2, 1, 10, 0));
        other.Close();
        std::filesystem::rename(dir / "o.zdb", work);
        break;
      }
    }
    EXPECT_EQ(RewrittenAfterOpen(work), 0) << d;
    EXPECT_FALSE(std::filesystem::exists(journal)) << d;
  }
}
