/*
 * Exercises a keyed record table: walks from both ends, free-key search, lookups, key changes, the
 * record limit, recordset copies and the Jet row hooks. Most tests take a table from
 * TestDb::GetTable and load it with Put, which creates a BlockRecord, fills it from a seed and
 * passes it to AddRecord. None of them opens a file. The Jet test instead builds a CObjDB with
 * fake row hooks and its own BlockTable, then compares the logged hook calls with the table's
 * state.
 */
#include <gtest/gtest.h>

#include <map>

#include "ObjDBTestFixture.h"

namespace recorddb {
namespace {

using framework::Program;
using testing::TestDb;

std::vector<uint32_t> WalkForward(CObjDBTable& t) {
  std::vector<uint32_t> seen;
  KeyCursor c;
  while (CObjDBRecord* r = t.GetNextRecord(c)) {
    seen.push_back(r->m_Key);
    if (seen.size() > 100) break;  // a wrapping walk would never end
  }
  return seen;
}

std::vector<uint32_t> WalkBackward(CObjDBTable& t) {
  std::vector<uint32_t> seen;
  // Starts on the highest possible key, which the walk itself must return when a record has it.
  KeyCursor c(0xFFFFFFFFu);
  while (CObjDBRecord* r = t.GetPrevRecord(c)) {
    seen.push_back(r->m_Key);
    if (seen.size() > 100) break;
  }
  return seen;
}

TEST(ObjDBTable, WalksEndAtBothEndsOfTheKeyRange) {
  TestDb db(Program::LabelEditor);
  CObjDBTable* t = db.GetTable(3);
  // 0 and 0xFFFFFFFF are the keys where stepping the cursor by one would overflow.
  for (uint32_t k : {0u, 5u, 6u, 0xFFFFFFFFu}) ASSERT_TRUE(db.Put(3, k, 4, 1));
  EXPECT_EQ(WalkForward(*t), (std::vector<uint32_t>{0, 5, 6, 0xFFFFFFFFu}));
  EXPECT_EQ(WalkBackward(*t), (std::vector<uint32_t>{0xFFFFFFFFu, 6, 5, 0}));

  // Backward from a key below every record gives nothing.
  t->DeleteKey(0);
  // The lowest key left is 5, so the search from 3 must set done rather than wrap round to
  // 0xFFFFFFFF.
  KeyCursor low(3);
  EXPECT_EQ(t->FindPrevRecord(low), nullptr);
  EXPECT_TRUE(low.done);
}

TEST(ObjDBTable, ForwardWalkSurvivesDeletesBehindTheCursor) {
  TestDb db(Program::DataManager);
  CObjDBTable* t = db.GetTable(3);
  for (uint32_t k = 1; k <= 20; ++k) ASSERT_TRUE(db.Put(3, k * 3, 8, static_cast<uint8_t>(k)));
  std::vector<uint32_t> seen;
  KeyCursor c;
  while (CObjDBRecord* r = t->GetNextRecord(c)) {
    seen.push_back(r->m_Key);
    // The record just returned is deleted before the next step, so the cursor has to go on by key,
    // not from the record.
    ASSERT_TRUE(t->DeleteRecord(r));
  }
  ASSERT_EQ(seen.size(), 20u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], (i + 1) * 3);
  EXPECT_EQ(t->GetRecordCount(), 0u);
  EXPECT_EQ(t->GetHighestKey(), 60u);  // deleting never lowers it
}

TEST(ObjDBTable, GetFreeKeyWithinRange) {
  // The search covers 1 to 99 and updates the key in place. A free start (95) comes back as it is;
  // with 95 to 99 used it wraps to 1, passes 1 to 10 and gives 11.
  struct Case {
    std::vector<std::pair<uint32_t, uint32_t>> used;  // inclusive runs
    uint32_t start;
    bool ok;
    uint32_t result;
  } cases[] = {
      {{{1, 99}}, 1, false, 0},
      {{{1, 10}}, 95, true, 95},
      {{{1, 10}, {95, 99}}, 95, true, 11},
      {{{1, 10}}, 5, true, 11},
  };
  for (const auto& c : cases) {
    TestDb db(Program::LabelEditor);
    CObjDBTable* t = db.GetTable(3);
    for (auto [a, b] : c.used)
      for (uint32_t k = a; k <= b; ++k) ASSERT_TRUE(db.Put(3, k, 0, 0));
    uint32_t key = c.start;
    EXPECT_EQ(t->GetFreeKey(key, 1, 99), c.ok) << c.start;
    if (c.ok) {
      EXPECT_EQ(key, c.result) << c.start;
    }
  }
}

TEST(ObjDBTable, AddChangeKeyAndLookups) {
  TestDb db(Program::DataManager);
  CObjDBTable* t = db.GetTable(4);
  ASSERT_TRUE(db.Put(4, 10, 5, 1));
  ASSERT_TRUE(db.Put(4, 20, 5, 2));
  EXPECT_FALSE(db.Put(4, 10, 5, 3));  // key taken
  EXPECT_EQ(db.Rec(4, 10)->Bytes(), testing::Seq(1, 5));

  CObjDBRecord* r10 = t->GetRecord(10);
  EXPECT_FALSE(t->ChangeKey(r10, 20));  // onto a key in use: refused, nothing lost
  EXPECT_EQ(t->GetRecord(10), r10);
  EXPECT_EQ(db.Rec(4, 20)->Bytes(), testing::Seq(2, 5));
  EXPECT_TRUE(t->ChangeKey(r10, 30));
  EXPECT_EQ(t->GetRecord(10), nullptr);
  EXPECT_EQ(t->GetRecord(30), r10);
  EXPECT_EQ(r10->m_Key, 30u);
  // KeyExists answers with the key itself when found and 0 when not.
  EXPECT_EQ(t->KeyExists(30), 30u);
  EXPECT_EQ(t->KeyExists(10), 0u);

  // The key is in and out: 21 has no record, so it moves up to 30.
  uint32_t key = 21;
  CObjDBRecord* at = t->GetRecordAtOrAfter(key);
  EXPECT_EQ(at, r10);
  EXPECT_EQ(key, 30u);
  key = 31;
  EXPECT_EQ(t->GetRecordAtOrAfter(key), nullptr);

  CObjDBRecord* got = t->GetOrAddRecord(40, 7);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->m_UsedSize, 7u);
  // An existing record is returned whatever size is asked for.
  EXPECT_EQ(t->GetOrAddRecord(40, 3), got);
  EXPECT_EQ(t->GetOrAddRecord(41, 5000), nullptr);  // above the class's capacity

  uint32_t k0 = 0;
  // Positions count from 0 in key order. The table now holds 20, 30 and 40, so position 3 is past
  // the end and the refused 41 left nothing behind.
  EXPECT_EQ(t->GetRecordAt(0, k0), t->GetRecord(20));
  EXPECT_EQ(k0, 20u);
  EXPECT_EQ(t->GetRecordAt(3, k0), nullptr);
}

TEST(ObjDBTable, RefusesTheRecordPast65535) {
  TestDb db(Program::LabelEditor);
  CObjDBTable* t = db.GetTable(2);
  for (uint32_t k = 0; k < 65535; ++k) ASSERT_TRUE(db.Put(2, k, 0, 0));
  // Key 70000 is valid for this table, so only the count can cause the refusal. The caller still
  // owns the record afterwards.
  auto extra = t->NewRecord(70000, 0);
  EXPECT_FALSE(t->AddRecord(70000, 0, extra));
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(t->GetRecordCount(), 65535u);
}

TEST(ObjDBTable, FieldsAndRecordsetCopies) {
  TestDb db(Program::LabelEditor);
  CObjDBTable* t = db.GetTable(5);
  t->AddField("Plu_No", CObjDBField::Long, 4, 0);
  t->AddField("Name", CObjDBField::Text, 6, 4, 1001);
  ASSERT_NE(t->FindField("Name"), nullptr);
  EXPECT_EQ(t->FindField("Name")->m_Offset, 4);
  EXPECT_EQ(t->FindField("Name")->m_Ordinal, -1);
  EXPECT_EQ(t->FindField("name"), nullptr);

  // GetValue uses at(), which throws for a field that was not stored earlier.
  struct Row : JetRow {
    std::map<std::string, std::vector<uint8_t>> values;
    void SetValue(const CObjDBField& f, std::span<const uint8_t> b) override {
      values[f.m_Name] = {b.begin(), b.end()};
    }
    std::vector<uint8_t> GetValue(const CObjDBField& f) const override {
      return values.at(f.m_Name);
    }
  } row;
  testing::BlockRecord rec(10);
  // Bytes run 1 to 10; Name is 6 bytes at offset 4, hence 5 to 10.
  rec.Fill(1, 10);
  t->WriteToRecordset(rec, row);
  EXPECT_EQ(row.values["Name"], testing::Seq(5, 6));
  row.values["Name"] = {'L', 'O', 'N', 'G', 'E', 'R', 'X'};
  ASSERT_TRUE(t->ReadFromRecordset(rec, row));
  // Text is cut to leave its terminating NUL inside the field.
  EXPECT_EQ(std::vector<uint8_t>(rec.GetData() + 4, rec.GetData() + 10),
            (std::vector<uint8_t>{'L', 'O', 'N', 'G', 'E', 0}));
}

}  // namespace
}  // namespace recorddb

namespace recorddb {
namespace {

// In the Jet form the row operation comes first; when it fails the table is
// left as it was.
TEST(ObjDBTableJet, RowOperationsComeFirst) {
  struct FakeJet : JetHooks {
    bool ok = true;
    std::vector<std::string> calls;
    bool AddRow(CObjDBTable&, const CObjDBRecord& r) override { return Log("add", r); }
    bool DeleteRow(CObjDBTable&, const CObjDBRecord& r) override { return Log("delete", r); }
    bool EditRow(CObjDBTable&, const CObjDBRecord& r) override { return Log("edit", r); }
    bool ReadRow(CObjDBTable&, CObjDBRecord& r) override { return Log("read", r); }
    // Logs before returning ok, so refused calls appear too, with the key the record had at that
    // moment.
    bool Log(const char* what, const CObjDBRecord& r) {
      calls.push_back(std::string(what) + " " + std::to_string(r.m_Key));
      return ok;
    }
  } jet;
  CObjDB db(DbProfile::For(framework::Program::DataManager), nullptr, &jet);
  db.SetMode(DbMode::Jet);
  testing::BlockTable t(3, &db, 16, 0, 0xFFFFFFFFu);

  auto rec = t.CreateRecord(4);
  jet.ok = false;
  EXPECT_FALSE(t.AddRecord(1, 4, rec));
  EXPECT_NE(rec, nullptr);
  EXPECT_EQ(t.GetRecordCount(), 0u);
  jet.ok = true;
  ASSERT_TRUE(t.AddRecord(1, 4, rec));
  CObjDBRecord* r = t.GetRecord(1);  // no read-through unless asked for
  db.SetReadThrough(true);
  EXPECT_EQ(t.GetRecord(1), r);

  jet.ok = false;
  EXPECT_FALSE(t.UpdateRecord(r, 8));
  EXPECT_EQ(r->m_UsedSize, 4u);
  EXPECT_FALSE(t.DeleteRecord(r));
  // Fails at its first step, deleting the old row, so no add is logged.
  EXPECT_FALSE(t.ChangeKey(r, 2));
  // The read hook fails here as well, yet the record in memory is still returned.
  EXPECT_EQ(t.GetRecord(1), r);
  jet.ok = true;
  EXPECT_TRUE(t.UpdateRecord(r, 8));
  EXPECT_EQ(r->m_UsedSize, 8u);
  EXPECT_EQ(r->m_AllocSize, 8u);
  EXPECT_TRUE(t.ChangeKey(r, 2));
  EXPECT_TRUE(t.DeleteRecord(r));
  // A successful ChangeKey shows as "delete 1", "add 2". The two "read 1" entries come from the
  // GetRecord calls made after read-through was turned on.
  EXPECT_EQ(jet.calls,
            (std::vector<std::string>{"add 1", "add 1", "read 1", "edit 1", "delete 1", "delete 1",
                                      "read 1", "edit 1", "delete 1", "add 2", "delete 2"}));
}

}  // namespace
}  // namespace recorddb
