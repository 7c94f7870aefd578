// The Jet form end to end: tables of every field kind saved into an SQLite
// file and read back, the load rules, row-first changes and the saves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ByteWriter.h"
#include "framework/testsupport/TempDir.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/JetForm.h"
#include "recorddb/JetRecordset.h"
#include "recorddb/LabelNutritionTb.h"
#include "recorddb/LabelTableSettings.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ProductionTb.h"
#include "recorddb/SqliteConnection.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {
namespace {

namespace fs = std::filesystem;
using framework::Program;

class BlockRecord : public CObjDBRecord {
 public:
  explicit BlockRecord(uint32_t capacity) : data_(capacity, 0) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(data_.size()); }

 private:
  std::vector<uint8_t> data_;
};

struct FieldSpec {
  const char* name;
  int16_t type;
  int16_t size;
  int16_t offset;
};

// A table like the scale tables: fixed capacity, a key range, its fields.
class KindTable : public CObjDBTable {
 public:
  KindTable(uint16_t type, CObjDB* owner, std::string name, uint32_t capacity,
            std::vector<FieldSpec> fields, uint32_t lo = 1, uint32_t hi = 0xFFFFFFFF)
      : CObjDBTable(type, owner, std::move(name)),
        capacity_(capacity),
        fields_(std::move(fields)),
        lo_(lo),
        hi_(hi) {}
  bool IsValidKey(uint32_t key) const override { return key >= lo_ && key <= hi_; }
  // A capacity of 0 makes records as large as asked for (as logos are).
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t size) override {
    if (capacity_ == 0) return size <= 65531 ? std::make_unique<BlockRecord>(size) : nullptr;
    if (size > capacity_) return nullptr;
    return std::make_unique<BlockRecord>(capacity_);
  }
  void DefineFields() override {
    for (const FieldSpec& f : fields_) AddField(f.name, f.type, f.size, f.offset);
  }

 private:
  uint32_t capacity_;
  std::vector<FieldSpec> fields_;
  uint32_t lo_, hi_;
};

using F = CObjDBField;

// The field lists of the tables of both programs.
std::unique_ptr<CObjDBTable> MakeKindTable(uint16_t type, CObjDB* db) {
  switch (type) {
    case 21:  // PLUs
      return std::make_unique<KindTable>(type, db, "ZentaPlus", 100,
                                         std::vector<FieldSpec>{{"Plu_No", F::Long, 4, -1},
                                                                {"Plu_No1", F::Long, 4, 0},
                                                                {"SalesMode", F::Byte, 1, 36},
                                                                {"UnitPrice", F::Long, 4, 40},
                                                                {"PackQuant", F::Integer, 2, 48},
                                                                {"Tare", F::Integer, 2, 50},
                                                                {"PosCode", F::Text, 14, 66},
                                                                {"UnitQuantity", F::Byte, 1, 81},
                                                                {"ExMsg3", F::Integer, 2, 98}});
    case 22:  // extra messages: a text kept as a long binary
      return std::make_unique<KindTable>(type, db, "ExtraMsg", 1068,
                                         std::vector<FieldSpec>{{"Message_No", F::Long, 4, -1},
                                                                {"Name", F::Text, 40, 2},
                                                                {"LabelWidth", F::Integer, 2, 0},
                                                                {"Desc", F::LongBinary, 1002, 64}},
                                         1, 99);
    case 26:  // configuration: a binary block with its size
      return std::make_unique<KindTable>(type, db, "ZentaConfig", 162,
                                         std::vector<FieldSpec>{{"Config_No", F::Long, 4, -1},
                                                                {"DataSize", F::Integer, 2, 0},
                                                                {"Data", F::LongBinary, 160, 2}});
    case 28:  // production: dates
      return std::make_unique<KindTable>(type, db, "ZentaProduction", 20,
                                         std::vector<FieldSpec>{{"Prod_No", F::Long, 4, -1},
                                                                {"Received", F::Date, 12, 0},
                                                                {"Count", F::Long, 4, 12},
                                                                {"Flag", F::Byte, 1, 16}});
    case 32:  // logos
      return std::make_unique<KindTable>(
          type, db, "Logo", 0,
          std::vector<FieldSpec>{{"Logo_No", F::Long, 4, -1},
                                 {"DataLength", F::Long, 4, 0},
                                 {"BmpData", F::LongBinary, 32000, 44}});
    case 36:  // field titles
      return std::make_unique<KindTable>(
          type, db, "FieldTitle", 130,
          std::vector<FieldSpec>{{"Title_No", F::Long, 4, -1}, {"Title", F::Text, 128, 2}}, 1, 200);
    case 40:  // a table of no Jet form
      return std::make_unique<KindTable>(type, db, "", 8, std::vector<FieldSpec>{});
    default:
      return nullptr;
  }
}

class KindDb : public CObjDB {
 public:
  KindDb(Program p, JetHooks* jet) : CObjDB(DbProfile::For(p), nullptr, jet) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    return MakeKindTable(type, this);
  }
};

using framework::test::TempDir;

void Put(CObjDBRecord& r, size_t off, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), r.GetData() + off);
}
void PutText(CObjDBRecord& r, size_t off, const std::string& s) {
  std::memcpy(r.GetData() + off, s.data(), s.size());
}
void PutDate(CObjDBRecord& r, size_t off, double date, int32_t status) {
  framework::ByteWriter w;
  w.f64le(date);
  w.i32le(status);
  std::memcpy(r.GetData() + off, w.data().data(), w.size());
}

std::vector<uint8_t> DataOf(const CObjDBRecord& r) {
  return {r.GetData(), r.GetData() + r.GetDataSize()};
}

// Adds a record of the table's capacity, filled by fill.
template <class Fill>
CObjDBRecord* Add(CObjDB& db, uint16_t type, uint32_t key, Fill fill) {
  CObjDBTable* t = db.GetTable(type);
  auto probe = t->CreateRecord(0);
  uint32_t cap = probe->GetDataSize();
  if (cap == 0) cap = 44 + 32000;  // a logo record as large as its fields
  auto rec = t->NewRecord(key, cap);
  fill(*rec);
  CObjDBRecord* raw = rec.get();
  return t->AddRecord(key, cap, rec) ? raw : nullptr;
}

// Everything the tables of both programs hold, with the awkward values.
void FillEveryKind(CObjDB& db) {
  ASSERT_TRUE(Add(db, 21, 7, [](CObjDBRecord& r) {
    Put(r, 0, {7, 0, 0, 0});
    Put(r, 36, {0xFF});                    // byte at its top
    Put(r, 40, {0x10, 0x27, 0x00, 0x80});  // negative long
    Put(r, 48, {0xFE, 0xFF});              // negative integer
    Put(r, 50, {0x34, 0x12});
    PutText(r, 66, "4006381333931");  // 13 of 14 bytes
    Put(r, 81, {3});
    Put(r, 98, {0xFF, 0x7F});
  }));
  ASSERT_TRUE(Add(db, 21, 0xFFFFFFF0u, [](CObjDBRecord&) {}));  // empty text, high key
  ASSERT_TRUE(Add(db, 22, 5, [](CObjDBRecord& r) {
    Put(r, 0, {60, 0});
    PutText(r, 2, "Best before");
    PutText(r, 64, "Keep refrigerated\r\x01line two");
  }));
  ASSERT_TRUE(Add(db, 26, 1, [](CObjDBRecord& r) {
    Put(r, 0, {160, 0});
    for (int i = 0; i < 160; ++i) r.GetData()[2 + i] = static_cast<uint8_t>(0x80 + i);
  }));
  ASSERT_TRUE(Add(db, 28, 1, [](CObjDBRecord& r) { PutDate(r, 0, 45278.75, 0); }));
  ASSERT_TRUE(Add(db, 28, 2, [](CObjDBRecord& r) { PutDate(r, 0, 0.0, 2); }));
  ASSERT_TRUE(Add(db, 28, 3, [](CObjDBRecord& r) {
    PutDate(r, 0, 1.5, 1);
    Put(r, 12, {1, 2, 3, 4});
    Put(r, 16, {9});
  }));
  ASSERT_TRUE(Add(db, 28, 4, [](CObjDBRecord& r) { PutDate(r, 0, 45000.0, 0); }));  // whole day
  ASSERT_TRUE(Add(db, 32, 3, [](CObjDBRecord& r) {
    Put(r, 0, {0x00, 0x7D, 0, 0});
    for (int i = 0; i < 32000; ++i) r.GetData()[44 + i] = static_cast<uint8_t>(i * 7 + 1);
  }));
  ASSERT_TRUE(Add(db, 36, 200, [](CObjDBRecord& r) { PutText(r, 2, std::string(127, 'T')); }));
  ASSERT_TRUE(Add(db, 40, 1, [](CObjDBRecord& r) { Put(r, 0, {1}); }));
}

struct Snapshot {
  std::vector<std::tuple<uint16_t, uint32_t, std::vector<uint8_t>>> records;
};

Snapshot Take(CObjDB& db, std::initializer_list<uint16_t> types) {
  Snapshot s;
  for (uint16_t t : types) {
    CObjDBTable* table = db.GetTable(t);
    for (size_t i = 0; i < table->GetRecordCount(); ++i) {
      uint32_t key = 0;
      CObjDBRecord* r = table->GetRecordAt(i, key);
      s.records.emplace_back(t, key, DataOf(*r));
    }
  }
  return s;
}

const std::initializer_list<uint16_t> kJetTypes = {21, 22, 26, 28, 32, 36};

int64_t QueryInt(const fs::path& file, const std::string& sql) {
  SqliteConnection c;
  c.Open(file, SqliteConnection::Mode::OpenExisting);
  SqliteStatement s(c, sql);
  return s.Step() ? s.Int(0) : -1;
}

void ExecOn(const fs::path& file, const std::string& sql) {
  SqliteConnection c;
  c.Open(file, SqliteConnection::Mode::OpenExisting);
  c.Exec(sql);
}

class JetFormTest : public ::testing::TestWithParam<Program> {
 protected:
  // A binary database holding every kind, saved as path in the Jet form.
  void SaveEveryKind(const fs::path& path) {
    KindDb db(GetParam(), &jet_);
    fs::path bin = dir_ / "every.zdb";
    ASSERT_TRUE(db.Create(bin));
    ASSERT_TRUE(db.Open(bin));
    FillEveryKind(db);
    saved_ = Take(db, kJetTypes);
    ASSERT_TRUE(db.SaveAs(path)) << jet_.LastError();
    EXPECT_TRUE(db.IsJet());
    EXPECT_EQ(jet_.Path(), path);
    // Saved whole: the records in memory are still all there.
    EXPECT_EQ(Take(db, kJetTypes).records, saved_.records);
  }
  uint16_t Version() const { return GetParam() == Program::LabelEditor ? 211 : 111; }

  TempDir dir_;
  JetForm jet_;
  Snapshot saved_;
};

TEST_P(JetFormTest, EveryKindReadsBackEqual) {
  fs::path mdb = dir_ / "store.MDB";
  SaveEveryKind(mdb);
  ASSERT_FALSE(jet_.IsOpen());  // closed with its database
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus"), 2);

  JetForm jet;
  KindDb db(GetParam(), &jet);
  db.SetExtensionCheck(true);
  ASSERT_TRUE(db.Open(mdb)) << jet.LastError();
  EXPECT_EQ(jet.Version(), Version());

  Snapshot back = Take(db, kJetTypes);
  // Only the text block loses a byte: the extra message's long binary ends
  // in a NUL, which it already had. Every other byte comes back.
  EXPECT_EQ(back.records, saved_.records);
  // The binary block keeps its last byte; the record of the table of no Jet
  // form comes back from the file's record bytes.
  EXPECT_EQ(db.GetTable(26)->GetRecord(1)->GetData()[161], static_cast<uint8_t>(0x80 + 159));
  ASSERT_EQ(db.GetTable(40)->GetRecordCount(), 1u);
  EXPECT_EQ(db.GetTable(40)->GetRecord(1)->GetData()[0], 1);
  EXPECT_EQ(db.GetTable(21)->GetRecord(7)->m_UsedSize, 100u);
  // An empty text is stored as one blank.
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus WHERE PosCode = ' '"), 1);
  EXPECT_EQ(QueryInt(mdb, "SELECT Version FROM Version"), Version());

  // The binary form's reader refuses the file.
  KindDb plain(GetParam(), nullptr);
  EXPECT_FALSE(plain.Open(mdb));
}

TEST_P(JetFormTest, TextBlockEndsInNulButBinaryBlockKeepsEveryByte) {
  fs::path mdb = dir_ / "blocks.mdb";
  KindDb db(GetParam(), &jet_);
  fs::path bin = dir_ / "b.zdb";
  ASSERT_TRUE(db.Create(bin));
  ASSERT_TRUE(db.Open(bin));
  Add(db, 22, 9, [](CObjDBRecord& r) { std::memset(r.GetData() + 64, 'x', 1002); });
  Add(db, 26, 1, [](CObjDBRecord& r) { std::memset(r.GetData() + 2, 0xAB, 160); });
  ASSERT_TRUE(db.SaveAs(mdb));
  db.Close();

  JetForm jet;
  KindDb back(GetParam(), &jet);
  ASSERT_TRUE(jet.OpenDao(back, mdb, true)) << jet.LastError();
  const uint8_t* desc = back.GetTable(22)->GetRecord(9)->GetData() + 64;
  EXPECT_EQ(desc[1000], 'x');
  EXPECT_EQ(desc[1001], 0);
  const uint8_t* block = back.GetTable(26)->GetRecord(1)->GetData() + 2;
  EXPECT_EQ(block[159], 0xAB);
}

TEST_P(JetFormTest, VersionTableWithoutRowGivesTheProgramsVersion) {
  fs::path mdb = dir_ / "norow.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb)) << jet_.LastError();
  EXPECT_EQ(QueryInt(mdb, "SELECT Version FROM Version"), Version());
  ExecOn(mdb, "UPDATE Version SET Version = 5");
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true));
  EXPECT_EQ(jet_.Version(), 5);
  ASSERT_TRUE(jet_.CloseDao(db));
  ExecOn(mdb, "DELETE FROM Version");
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true));
  EXPECT_EQ(jet_.Version(), Version());
}

TEST_P(JetFormTest, LoadDeletesRowsOfIndexedKeysAndDropsRefusedKeys) {
  fs::path mdb = dir_ / "load.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  ExecOn(
      mdb,
      "INSERT INTO ExtraMsg (Message_No, Name, LabelWidth, Desc) VALUES (4, 'file', 1, x'41');"
      "INSERT INTO ExtraMsg (Message_No, Name, LabelWidth, Desc) VALUES (5, 'file', 2, x'42');"
      "INSERT INTO ExtraMsg (Message_No, Name, LabelWidth, Desc) VALUES (500, 'out', 3, x'43');");
  // Key 5 is in memory before the load.
  Add(db, 22, 5, [](CObjDBRecord& r) { PutText(r, 2, "memory"); });
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true)) << jet_.LastError();
  CObjDBTable* t = db.GetTable(22);
  EXPECT_EQ(t->GetRecordCount(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(t->GetRecord(5)->GetData() + 2), "memory");
  EXPECT_STREQ(reinterpret_cast<const char*>(t->GetRecord(4)->GetData() + 2), "file");
  EXPECT_EQ(t->GetRecord(4)->GetData()[0], 1);
  jet_.CloseDao(db);
  // The row of the indexed key is gone from the file; the refused one stays.
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ExtraMsg WHERE Message_No = 5"), 0);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ExtraMsg WHERE Message_No = 500"), 1);
}

// A file made elsewhere: columns in another order, one more, one missing,
// values too long or of the wrong kind. What maps is read, cut to its field.
TEST_P(JetFormTest, ForeignLayoutMapsColumnsByName) {
  fs::path mdb = dir_ / "foreign.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  ExecOn(mdb,
         "DROP TABLE ExtraMsg;"
         "CREATE TABLE ExtraMsg (Note TEXT, Desc BLOB, Name TEXT, Message_No INTEGER);"
         "INSERT INTO ExtraMsg VALUES ('keep', x'4142', '" +
             std::string(300, 'N') +
             "', 3);"
             "INSERT INTO ExtraMsg VALUES ('keep', 12, 34, 4);"
             "INSERT INTO ExtraMsg VALUES ('keep', NULL, NULL, 'five');");
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true)) << jet_.LastError();
  CObjDBTable* t = db.GetTable(22);
  EXPECT_EQ(t->GetRecordCount(), 2u);  // a key that is not a number is no row of ours
  const uint8_t* three = t->GetRecord(3)->GetData();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(three + 2)), std::string(39, 'N'));
  EXPECT_EQ(three[41], 0);
  EXPECT_EQ(three[42], 0);  // the next byte belongs to nobody and stays clear
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(three + 64)), "AB");
  const uint8_t* four = t->GetRecord(4)->GetData();
  EXPECT_STREQ(reinterpret_cast<const char*>(four + 2), "34");  // the column made it a text
  EXPECT_EQ(four[64], 0);                                       // a number is no long binary
  // An edit writes the mapped columns and leaves the foreign one alone.
  PutText(*t->GetRecord(3), 2, "Edited");
  t->GetRecord(3)->GetData()[8] = 0;
  ASSERT_TRUE(t->UpdateRecord(t->GetRecord(3), 1068));
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ExtraMsg WHERE Name = 'Edited' AND Note = 'keep'"),
            1);
  EXPECT_EQ(QueryInt(mdb, "SELECT length(Name) FROM ExtraMsg WHERE Message_No = 3"), 6);
}

TEST_P(JetFormTest, RowFirstChangesLeaveMemoryAloneWhenTheRowFails) {
  fs::path mdb = dir_ / "rows.mdb";
  SaveEveryKind(mdb);
  // saved in Jet mode; the same database continues on the file
  JetForm jet;
  KindDb db(GetParam(), &jet);
  db.SetExtensionCheck(true);
  ASSERT_TRUE(db.Open(mdb)) << jet.LastError();
  CObjDBTable* t = db.GetTable(36);
  CObjDBRecord* title = t->GetRecord(200);
  ASSERT_NE(title, nullptr);

  // Row first: add, update and delete go to the file and then to memory.
  ASSERT_TRUE(Add(db, 36, 12, [](CObjDBRecord& r) { PutText(r, 2, "Packed on"); }));
  PutText(*title, 2, "Sell by");
  title->GetData()[9] = 0;
  ASSERT_TRUE(t->UpdateRecord(title, 130));
  ASSERT_TRUE(db.GetTable(28)->DeleteKey(2));
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM FieldTitle"), 2);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaProduction WHERE Prod_No = 2"), 0);
  EXPECT_EQ(QueryInt(mdb, "SELECT length(Title) FROM FieldTitle WHERE Title_No = 200"), 7);

  // The file refuses every change: nothing reaches memory.
  jet.Connection().Exec("PRAGMA query_only = 1");
  size_t before = t->GetRecordCount();
  EXPECT_FALSE(Add(db, 36, 13, [](CObjDBRecord&) {}));
  EXPECT_EQ(t->GetRecordCount(), before);
  EXPECT_EQ(t->KeyExists(13), 0u);
  title->m_UsedSize = 130;
  EXPECT_FALSE(t->UpdateRecord(title, 60));
  EXPECT_EQ(title->m_UsedSize, 130u);
  EXPECT_FALSE(t->DeleteKey(12));
  EXPECT_NE(t->GetRecord(12), nullptr);
  EXPECT_FALSE(t->ChangeKey(title, 150));
  EXPECT_EQ(t->GetRecord(200), title);
  EXPECT_FALSE(jet.LastError().empty());
  jet.Connection().Exec("PRAGMA query_only = 0");

  // A record whose row is missing cannot be updated either.
  ExecOn(mdb, "DELETE FROM FieldTitle WHERE Title_No = 12");
  EXPECT_FALSE(t->UpdateRecord(t->GetRecord(12), 130));
  EXPECT_NE(t->GetRecord(12), nullptr);

  // With write-through off the changes stay in memory, as in the binary form.
  db.SetWriteThrough(false);
  ASSERT_TRUE(Add(db, 36, 14, [](CObjDBRecord& r) { PutText(r, 2, "Memory only"); }));
  ASSERT_TRUE(t->DeleteKey(12));
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM FieldTitle WHERE Title_No IN (12, 14)"), 0);
  db.SetWriteThrough(true);

  // Read-through re-reads a record from its row.
  ExecOn(mdb, "UPDATE FieldTitle SET Title = 'From file' WHERE Title_No = 200");
  db.SetReadThrough(true);
  EXPECT_STREQ(reinterpret_cast<const char*>(t->GetRecord(200)->GetData() + 2), "From file");
}

// Records in memory that have no row yet are appended in key order; the row
// the file refuses (its key is taken) fails the whole write, but the rows
// after it are still written.
TEST_P(JetFormTest, WriteAllToRecordsetWritesTheRowsAfterAFailingOne) {
  fs::path mdb = dir_ / "all.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true)) << jet_.LastError();
  db.SetWriteThrough(false);
  for (uint32_t key : {30u, 10u, 20u})
    ASSERT_TRUE(Add(db, 36, key, [&](CObjDBRecord& r) { PutText(r, 2, std::to_string(key)); }));
  db.SetWriteThrough(true);
  jet_.Connection().Exec("INSERT INTO FieldTitle (Title_No, Title) VALUES (20, 'file')");

  CObjDBTable* t = db.GetTable(36);
  std::vector<uint32_t> written;
  EXPECT_FALSE(t->WriteAllToRecordset(
      nullptr, [&](const CObjDBRecord& r) { written.push_back(r.m_Key); }));
  EXPECT_EQ(written, (std::vector<uint32_t>{10, 30}));
  EXPECT_FALSE(t->m_pRecordset->lastError().empty());
  std::map<int64_t, std::string> rows;
  SqliteStatement q(jet_.Connection(), "SELECT Title_No, Title FROM FieldTitle");
  while (q.Step()) {
    std::span<const uint8_t> title = q.Bytes(1);
    rows[q.Int(0)] = std::string(title.begin(), title.end());
  }
  EXPECT_EQ(rows, (std::map<int64_t, std::string>{{10, "10"}, {20, "file"}, {30, "30"}}));

  // A table of no Jet form has nothing to write to.
  EXPECT_TRUE(db.GetTable(40)->WriteAllToRecordset());
}

TEST_P(JetFormTest, SeekRecordsetKeepsAMatchingCurrentRowAndLooksUpAnyOther) {
  fs::path mdb = dir_ / "seek.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true)) << jet_.LastError();
  ASSERT_TRUE(Add(db, 36, 10, [](CObjDBRecord&) {}));
  ASSERT_TRUE(Add(db, 36, 20, [](CObjDBRecord&) {}));
  CObjDBTable* t = db.GetTable(36);
  JetRecordset* rs = t->m_pRecordset;
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(rs->CurrentKey(), 20u);  // the row just added

  struct Case {
    uint32_t key;
    bool found;
    std::optional<uint32_t> current;
  };
  const Case cases[] = {
      {20, true, 20},            // the current row is the record's: kept
      {10, true, 10},            // another row: looked up
      {99, false, std::nullopt}  // no row: no current row either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::unique_ptr<CObjDBRecord> rec = t->NewRecord(c.key, 130);
    EXPECT_EQ(t->SeekRecordset(*rec), c.found);
    EXPECT_EQ(rs->CurrentKey(), c.current);
    if (!c.found) {
      EXPECT_NE(rs->lastError().find("99"), std::string::npos);
    }
  }

  // The row operations seek first: a deleted row is no current row.
  ASSERT_TRUE(t->UpdateRecord(t->GetRecord(10), 130));
  EXPECT_EQ(rs->CurrentKey(), 10u);
  std::unique_ptr<CObjDBRecord> ten = t->NewRecord(10, 130);
  ASSERT_TRUE(t->DeleteKey(10));
  EXPECT_EQ(rs->CurrentKey(), std::nullopt);
  EXPECT_FALSE(t->SeekRecordset(*ten));
  // Without write-through there is nothing to seek.
  db.SetWriteThrough(false);
  EXPECT_TRUE(t->SeekRecordset(*ten));
}

TEST_P(JetFormTest, SaveAsBackToTheBinaryFormReloadsTheSameRecords) {
  fs::path mdb = dir_ / "round.mdb";
  SaveEveryKind(mdb);
  JetForm jet;
  KindDb db(GetParam(), &jet);
  db.SetExtensionCheck(true);
  ASSERT_TRUE(db.Open(mdb));
  // In the Jet form only the extension "PLD" leads back to the binary form.
  fs::path bin = dir_ / "round.pld";
  ASSERT_TRUE(db.SaveAs(bin));
  EXPECT_FALSE(db.IsJet());
  EXPECT_FALSE(jet.IsOpen());
  EXPECT_EQ(Take(db, kJetTypes).records, saved_.records);
  db.Close();

  KindDb again(GetParam(), nullptr);
  ASSERT_TRUE(again.Open(bin));
  EXPECT_EQ(Take(again, kJetTypes).records, saved_.records);
}

// A database with a table the reading program has no class for (30).
class WiderDb : public KindDb {
 public:
  using KindDb::KindDb;
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    if (type == 30) return std::make_unique<KindTable>(type, this, "", 16, std::vector<FieldSpec>{});
    return KindDb::CreateTable(type);
  }
};

std::vector<uint8_t> FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(JetFormTest, TheJetFormKeepsEveryByteOfTheBinaryForm) {
  fs::path source = dir_ / "wide.zdb";
  {
    WiderDb w(GetParam(), nullptr);
    ASSERT_TRUE(w.Create(source));
    ASSERT_TRUE(w.Open(source));
    FillEveryKind(w);
    // Bytes no column covers (4..35, 37..39, 44..47, 52..65, 80, 82..89), in
    // a record shorter than its class's block.
    CObjDBTable* plus = w.GetTable(21);
    auto rec = plus->NewRecord(9, 90);
    for (uint32_t i = 0; i < 90; ++i) rec->GetData()[i] = static_cast<uint8_t>(i * 13 + 5);
    rec->GetData()[79] = 0;  // the text's NUL, which its column keeps as the field's end
    ASSERT_TRUE(plus->AddRecord(9, 90, rec));
    // Two records of the table of no Jet form, and one of a table the
    // programs do not know.
    ASSERT_TRUE(Add(w, 40, 2, [](CObjDBRecord& r) { Put(r, 0, {1, 2, 3, 4, 5, 6, 7, 8}); }));
    auto raw = w.GetTable(30)->NewRecord(5, 16);
    for (uint32_t i = 0; i < 16; ++i) raw->GetData()[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_TRUE(w.GetTable(30)->AddRecord(5, 16, raw));
    w.Close();
  }
  // The binary form of what the program holds.
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(db.Open(source));
  ASSERT_EQ(db.RetainedRecords().size(), 1u);
  fs::path binary = dir_ / "binary.zdb";
  ASSERT_TRUE(db.SaveAs(binary));
  fs::path mdb = dir_ / "jet.mdb";
  ASSERT_TRUE(db.SaveAs(mdb)) << jet_.LastError();
  db.Close();

  // Opened from the Jet form and written in the binary form again: the same bytes.
  JetForm jet;
  KindDb back(GetParam(), &jet);
  back.SetExtensionCheck(true);
  ASSERT_TRUE(back.Open(mdb)) << jet.LastError();
  EXPECT_EQ(back.RetainedRecords().size(), 1u);
  EXPECT_EQ(back.GetTable(21)->Index().Lookup(9)->m_UsedSize, 90u);
  fs::path again = dir_ / "again.pld";
  ASSERT_TRUE(back.SaveAs(again));
  back.Close();
  const std::vector<uint8_t> a = FileBytes(again), b = FileBytes(binary);
  EXPECT_EQ(a.size(), b.size());
  const size_t n = std::min(a.size(), b.size());
  size_t first = 0;
  while (first < n && a[first] == b[first]) ++first;
  EXPECT_EQ(first, b.size()) << "the first byte that differs";
}

TEST_P(JetFormTest, RowChangesInTheJetFormKeepTheUncoveredBytes) {
  fs::path mdb = dir_ / "live.mdb";
  SaveEveryKind(mdb);
  {
    JetForm jet;
    KindDb db(GetParam(), &jet);
    db.SetExtensionCheck(true);
    ASSERT_TRUE(db.Open(mdb));
    ASSERT_TRUE(Add(db, 21, 12, [](CObjDBRecord& r) {
      Put(r, 0, {12, 0, 0, 0});
      Put(r, 10, {0x5A, 0xA5});  // no column holds offsets 4..35
    }));
    ASSERT_TRUE(db.GetTable(28)->DeleteKey(2));
  }
  JetForm jet;
  KindDb db(GetParam(), &jet);
  db.SetExtensionCheck(true);
  ASSERT_TRUE(db.Open(mdb));
  const CObjDBRecord* r = db.GetTable(21)->Index().Lookup(12);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetData()[10], 0x5A);
  EXPECT_EQ(r->GetData()[11], 0xA5);
  EXPECT_EQ(db.GetTable(28)->Index().Lookup(2), nullptr);
}

// The label editor saves, and the data manager compacts, by saving under
// the name of the file that is open.
TEST_P(JetFormTest, SaveAsOntoTheOpenFileWritesItAnewAndCarriesOn) {
  fs::path mdb = dir_ / "own.mdb";
  SaveEveryKind(mdb);
  JetForm jet;
  KindDb db(GetParam(), &jet);
  db.SetExtensionCheck(true);
  ASSERT_TRUE(db.Open(mdb));
  db.SetWriteThrough(false);
  ASSERT_TRUE(Add(db, 36, 77, [](CObjDBRecord& r) { PutText(r, 2, "Saved later"); }));
  ASSERT_TRUE(db.GetTable(21)->DeleteKey(7));
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM FieldTitle WHERE Title_No = 77"), 0);
  ASSERT_TRUE(db.SaveAs(mdb)) << jet.LastError();
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM FieldTitle WHERE Title_No = 77"), 1);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus WHERE Plu_No = 7"), 0);
  // Still open on the new file, rows first again.
  ASSERT_TRUE(jet.IsOpen());
  db.SetWriteThrough(true);
  ASSERT_TRUE(Add(db, 36, 78, [](CObjDBRecord&) {}));
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM FieldTitle"), 3);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir_.path)) (void)e, ++files;
  EXPECT_EQ(files, 2u);  // every.zdb and own.mdb: no work file left
}

TEST_P(JetFormTest, SaveAsReplacesAtomicallyAndAFailedSaveLeavesTheTarget) {
  fs::path mdb = dir_ / "target.mdb";
  { std::ofstream(mdb) << "old contents"; }
  SaveEveryKind(mdb);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus"), 2);

  // A table whose name the program could never have made stops the save
  // before anything is replaced, and no work file stays behind.
  struct BadNameDb : KindDb {
    using KindDb::KindDb;
    std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
      if (type == 50)
        return std::make_unique<KindTable>(type, this, "Bad\"Name", 8,
                                           std::vector<FieldSpec>{{"K", F::Long, 4, -1}});
      return KindDb::CreateTable(type);
    }
  };
  JetForm jet;
  BadNameDb db(GetParam(), &jet);
  fs::path bin = dir_ / "bad.zdb";
  ASSERT_TRUE(db.Create(bin));
  ASSERT_TRUE(db.Open(bin));
  EXPECT_FALSE(db.SaveAs(mdb));
  EXPECT_NE(jet.LastError().find("Bad"), std::string::npos);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus"), 2);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir_.path)) (void)e, ++files;
  EXPECT_EQ(files, 3u);  // every.zdb, bad.zdb, target.mdb
}

TEST_P(JetFormTest, OpenIsExclusiveAndRefusesWhatIsNotAJetFile) {
  fs::path mdb = dir_ / "excl.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  ASSERT_TRUE(jet_.OpenDao(db, mdb, true));
  JetForm other;
  KindDb second(GetParam(), &other);
  EXPECT_FALSE(other.OpenDao(second, mdb, true));
  EXPECT_NE(other.LastError().find("in use"), std::string::npos);

  fs::path junk = dir_ / "junk.mdb";
  { std::ofstream(junk) << std::string(4096, 'j'); }
  EXPECT_FALSE(other.OpenDao(second, junk, true));
  EXPECT_FALSE(other.IsOpen());
  EXPECT_FALSE(other.OpenDao(second, dir_ / "absent.mdb", true));

  // A file that lacks one of the tables fails the whole open.
  ExecOn(mdb, "DROP TABLE Logo");
  ASSERT_TRUE(jet_.CloseDao(db));
  EXPECT_FALSE(other.OpenDao(second, mdb, true));
  EXPECT_EQ(second.GetTable(21)->m_pRecordset, nullptr);
}

// A Jet file another instance holds open is neither removed by Create nor
// replaced by Save As.
TEST_P(JetFormTest, CreateAndSaveAsRefuseAJetFileAnotherInstanceHolds) {
  fs::path mdb = dir_ / "held.mdb";
  KindDb holder(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(holder, mdb));
  ASSERT_TRUE(jet_.OpenDao(holder, mdb, true));
  const auto size = fs::file_size(mdb);

  JetForm jet;
  KindDb db(GetParam(), &jet);
  EXPECT_FALSE(db.Create(mdb));
  EXPECT_NE(jet.LastError().find("open in another program"), std::string::npos);
  fs::path bin = dir_ / "mine.zdb";
  ASSERT_TRUE(db.Create(bin));
  ASSERT_TRUE(db.Open(bin));
  EXPECT_FALSE(db.SaveAs(mdb));
  EXPECT_NE(jet.LastError().find("open in another program"), std::string::npos);
  EXPECT_FALSE(db.IsJet());
  EXPECT_EQ(fs::file_size(mdb), size);
  EXPECT_EQ(QueryInt(mdb, "SELECT count(*) FROM ZentaPlus"), 0);
}

// The scale tables of the record database itself, filled field by field
// from their own descriptors: every field reads back equal, a text block
// with its last byte NUL.
class ScaleTablesDb : public CObjDB {
 public:
  ScaleTablesDb(Program p, JetHooks* jet) : CObjDB(DbProfile::For(p), nullptr, jet) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    std::unique_ptr<CObjDBTable> t;
    switch (type) {
      case 22:
        t = std::make_unique<CExtraMsgTb>(type, this, "ExtraMsg", settings_);
        break;
      case 24:
        t = std::make_unique<CNutritionTb>(type, this, "Nutrition");
        break;
      case 26:
        t = std::make_unique<CConfigTb>(type, this, "Config");
        break;
      case 28:
        t = std::make_unique<CProductionTb>(type, this, "ZentaProduction");
        break;
      case 36:
        t = std::make_unique<CFieldTitleTb>(this, "ZentaQZTitles", settings_);
        break;
      case 48:
        t = std::make_unique<CExtraMsgTb>(type, this, "ZentaStoreIns", settings_);
        break;
      default:
        return nullptr;
    }
    t->DefineFields();
    return t;
  }

 private:
  FixedLabelTableSettings settings_;
};

TEST_P(JetFormTest, ScaleTablesOfTheRecordDatabaseReadBackFieldByField) {
  const std::vector<uint16_t> types = {22, 24, 26, 28, 36, 48};
  fs::path mdb = dir_ / "scale.mdb";
  std::map<uint16_t, std::vector<uint8_t>> saved;
  {
    ScaleTablesDb db(GetParam(), &jet_);
    ASSERT_TRUE(db.Create(dir_ / "scale.zdb"));
    ASSERT_TRUE(db.Open(dir_ / "scale.zdb"));
    for (uint16_t type : types) {
      CObjDBTable* t = db.GetTable(type);
      auto rec = t->CreateRecord(0);
      ASSERT_NE(rec, nullptr) << type;
      const uint32_t size = rec->GetDataSize();
      uint8_t* d = rec->GetData();
      for (uint32_t i = 0; i < size; ++i) d[i] = static_cast<uint8_t>(i * 31 + type + 1);
      for (const auto& f : t->Fields()) {
        if (f->m_Type != F::Text || f->m_Offset < 0) continue;
        size_t end = std::min<size_t>(size, static_cast<size_t>(f->m_Offset) + f->m_Size);
        for (size_t i = f->m_Offset; i < end; ++i) d[i] = static_cast<uint8_t>('A' + i % 26);
        if (end == static_cast<size_t>(f->m_Offset) + f->m_Size) d[end - 1] = 0;
      }
      saved[type].assign(d, d + size);
      ASSERT_TRUE(t->AddRecord(1, size, rec)) << type;
    }
    ASSERT_TRUE(db.SaveAs(mdb)) << jet_.LastError();
  }
  JetForm jet;
  ScaleTablesDb back(GetParam(), &jet);
  ASSERT_TRUE(jet.OpenDao(back, mdb, true)) << jet.LastError();
  for (uint16_t type : types) {
    CObjDBTable* t = back.GetTable(type);
    CObjDBRecord* r = t->GetRecord(1);
    ASSERT_NE(r, nullptr) << type;
    const std::vector<uint8_t>& want = saved[type];
    for (const auto& f : t->Fields()) {
      if (f->m_Offset < 0) continue;
      size_t off = static_cast<size_t>(f->m_Offset);
      size_t end = std::min<size_t>(want.size(), off + static_cast<uint16_t>(f->m_Size));
      for (size_t i = off; i < end; ++i) {
        uint8_t expect = want[i];
        bool textBlockEnd = f->m_Type == F::LongBinary && f->m_Name == "Desc" && i == end - 1;
        if (textBlockEnd) expect = 0;
        ASSERT_EQ(r->GetData()[i], expect) << t->GetName() << "." << f->m_Name << " byte " << i;
      }
    }
    // The bytes no field covers come back as they were, and so does the size.
    std::vector<bool> covered(want.size(), false);
    for (const auto& f : t->Fields())
      for (size_t i = static_cast<size_t>(std::max<int16_t>(f->m_Offset, 0));
           f->m_Offset >= 0 && i < want.size() && i < static_cast<size_t>(f->m_Offset) + static_cast<uint16_t>(f->m_Size);
           ++i)
        covered[i] = true;
    ASSERT_EQ(r->m_UsedSize, want.size()) << t->GetName();
    for (size_t i = 0; i < want.size(); ++i)
      if (!covered[i]) {
        ASSERT_EQ(r->GetData()[i], want[i]) << t->GetName() << " byte " << i;
      }
  }
}

std::string RunSqlite(const fs::path& file, const char* command) {
  std::string cmd = "sqlite3 '" + file.string() + "' '" + command + "' 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST_P(JetFormTest, CommandLineToolShowsTheSchema) {
  if (RunSqlite(":memory:", "SELECT 1;") != "1\n") GTEST_SKIP() << "no sqlite3 program";
  fs::path mdb = dir_ / "schema.mdb";
  KindDb db(GetParam(), &jet_);
  ASSERT_TRUE(jet_.CreateDao(db, mdb));
  std::string schema = RunSqlite(mdb, ".schema");
  EXPECT_NE(schema.find("\"Version\" (\"Version\" SMALLINT);"), std::string::npos) << schema;
  EXPECT_NE(schema.find("\"ExtraMsg\" (\"Message_No\" INTEGER NOT NULL, \"Name\" "
                        "VARCHAR(80), \"LabelWidth\" SMALLINT, \"Desc\" LONGBINARY, CONSTRAINT "
                        "\"PrimaryKey\" PRIMARY KEY (\"Message_No\" ASC));"),
            std::string::npos)
      << schema;
  EXPECT_NE(schema.find("\"Received\" DATETIME"), std::string::npos);
  EXPECT_NE(schema.find("\"SalesMode\" TINYINT"), std::string::npos);
  EXPECT_EQ(schema.find("\"\" ("), std::string::npos);  // no table for no name
  EXPECT_EQ(RunSqlite(mdb, "SELECT Version FROM Version;"), std::to_string(Version()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, JetFormTest,
                         ::testing::Values(Program::DataManager, Program::LabelEditor),
                         [](const auto& info) {
                           return info.param == Program::DataManager ? "DataManager"
                                                                     : "LabelEditor";
                         });

}  // namespace
}  // namespace recorddb
