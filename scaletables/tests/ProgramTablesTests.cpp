// The same PLU, store and key tables kept by each program: what the settings
// source's program changes (key range, Jet fields, layout choice, store and
// key encodings, default key looks) and what it leaves alone.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "recorddb/DbProfile.h"
#include "recorddb/ObjDB.h"
#include "scaletables/KeyDataTb.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"

using namespace scaletables;
using framework::Program;
using Bytes = std::vector<uint8_t>;

namespace {

class TablesDb : public recorddb::CObjDB {
 public:
  explicit TablesDb(const ISettingsSource& s)
      : CObjDB(recorddb::DbProfile::For(s.GetProgram())), settings_(s) {}
  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t type) override {
    std::unique_ptr<recorddb::CObjDBTable> t;
    if (type == 21) t = std::make_unique<CPluDefTb>(this, settings_);
    if (type == 23) t = std::make_unique<CStoreTb>(this, settings_);
    if (type == 25) t = std::make_unique<CKeyDataTb>(this, settings_);
    if (t) t->DefineFields();
    return t;
  }
  CPluDefTb& Plus() { return *static_cast<CPluDefTb*>(GetTable(21)); }
  CStoreTb& Store() { return *static_cast<CStoreTb*>(GetTable(23)); }
  CKeyDataTb& Keys() { return *static_cast<CKeyDataTb*>(GetTable(25)); }

 private:
  const ISettingsSource& settings_;
};

template <class Rec>
void Put(recorddb::CObjDBTable& t, uint32_t key, uint32_t size, std::unique_ptr<Rec> rec) {
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(t.AddRecord(key, size, base));
}

Bytes PackFirst(recorddb::CDBZentaTb& t) {
  Bytes buf(2048);
  recorddb::KeyCursor cursor;
  size_t len = 0;
  if (!t.PackNextRecord(cursor, buf, len)) return {};
  buf.resize(len);
  return buf;
}

void AddPlu(TablesDb& db, uint32_t no) {
  auto rec = std::make_unique<CPluRec>();
  rec->SetPluNo(no);
  rec->SetUnitPrice(1234);
  rec->Set(CPluRec::kFixedWeight, 4, 123456);
  rec->Set(CPluRec::kExtraMessage2, 2, 5);
  rec->SetDesc("\x0d\x03SALMON");
  rec->MakeName({});
  const uint32_t used = rec->GetUsedSize();
  Put(db.Plus(), no, used, std::move(rec));
}

}  // namespace

TEST(ProgramTables, PluKeyRangeAndJetFields) {
  SimpleSettingsSource dm;
  dm.settings.SetMaxPluNumber(500);
  SimpleSettingsSource le(Program::LabelEditor);
  le.settings.SetMaxPluNumber(500);  // the label editor has no such setting
  TablesDb dmDb(dm), leDb(le);
  EXPECT_EQ(dmDb.Plus().GetMaxKey(), 500u);
  EXPECT_EQ(leDb.Plus().GetMaxKey(), 999999u);
  EXPECT_EQ(leDb.Plus().GetPluDigits(), 6);

  const auto& dmFields = dmDb.Plus().Fields();
  const auto& leFields = leDb.Plus().Fields();
  ASSERT_EQ(dmFields.size(), 20u);
  ASSERT_EQ(leFields.size(), 18u);
  EXPECT_EQ(dmFields[18]->m_Name, "ExMsg2");
  EXPECT_EQ(dmFields[19]->m_Name, "ExMsg3");
  EXPECT_EQ(dmFields[3]->m_ControlId, 1010);
  for (size_t i = 0; i < leFields.size(); ++i) {
    SCOPED_TRACE(leFields[i]->m_Name);
    EXPECT_EQ(leFields[i]->m_Name, dmFields[i]->m_Name);
    EXPECT_EQ(leFields[i]->m_Type, dmFields[i]->m_Type);
    EXPECT_EQ(leFields[i]->m_Offset, dmFields[i]->m_Offset);
    EXPECT_EQ(leFields[i]->m_ControlId, 0);
  }

  // A PLU above the data manager's highest number is the label editor's to keep.
  AddPlu(leDb, 654321);
  EXPECT_EQ(leDb.Plus().GetRecordCount(), 1u);
}

// The label editor picks the PLU layout by its own scale-type numbers; the
// data manager's numbers mean nothing to it, and it has no NZ layout.
TEST(ProgramTables, PluLayoutByEachProgramsScaleType) {
  struct Case {
    Program program;
    uint16_t scaleType;
    bool nutrition;
    PluLayoutId layout;
  } cases[] = {
      {Program::LabelEditor, 100, false, PluLayoutId::Default},
      {Program::LabelEditor, 101, false, PluLayoutId::UsaCanada},
      {Program::LabelEditor, 102, false, PluLayoutId::EditorPhilippines},
      {Program::LabelEditor, 103, false, PluLayoutId::Thailand},
      {Program::LabelEditor, 107, false, PluLayoutId::SwedenHungary},
      {Program::LabelEditor, 108, false, PluLayoutId::Taiwan},
      {Program::LabelEditor, 7, false, PluLayoutId::Default},
      {Program::LabelEditor, 10, true, PluLayoutId::Default},
      {Program::DataManager, 7, false, PluLayoutId::SwedenHungary},
      {Program::DataManager, 10, true, PluLayoutId::NzNutrition},
      {Program::DataManager, 102, false, PluLayoutId::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.program)) + "/" + std::to_string(c.scaleType));
    SimpleSettingsSource s(c.program);
    s.settings.SetScaleType(c.scaleType);
    s.settings.SetUseNutrition(c.nutrition);
    TablesDb db(s);
    AddPlu(db, 42);
    PluCodecContext ctx;
    ctx.layout = c.layout;
    Bytes expect(2048);
    expect.resize(PackPlu(*static_cast<CPluRec*>(db.Plus().GetRecord(42)), ctx, expect));
    const Bytes packed = PackFirst(db.Plus());
    EXPECT_EQ(packed, expect);
    // What is sent reads back the same way.
    auto back = db.Plus().UnpackRecord(packed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPluNo(), 42u);
    EXPECT_EQ(back->GetUnitPrice(), 1234u);
    EXPECT_EQ(back->GetDesc(), "\x0d\x03SALMON");
  }
}

TEST(ProgramTables, StoreEncodingFollowsTheProgram) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    SCOPED_TRACE(int(p));
    SimpleSettingsSource s(p);
    s.settings.SetCharSet(5);  // a national set: only the data manager converts
    TablesDb db(s);
    auto rec = std::make_unique<CStoreRec>();
    rec->SetName("CORNER SHOP");
    rec->SetAddress("HIGH STREET 1");
    rec->SetNameFont(4);
    rec->SetAddrFont(6);
    const CStoreRec copy = *rec;
    Put(db.Store(), 1, CStoreRec::kDataSize, std::move(rec));
    const bool editor = p == Program::LabelEditor;
    Bytes expect(kStoreRecordSize);
    ASSERT_EQ(PackStore(1, copy, {5, editor}, expect), kStoreRecordSize);
    const Bytes packed = PackFirst(db.Store());
    EXPECT_EQ(packed, expect);
    auto back = db.Store().UnpackRecord(packed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "CORNER SHOP");
    EXPECT_EQ(back->GetAddress(), "HIGH STREET 1");
    // The label editor keeps one font for both lines.
    EXPECT_EQ(back->GetAddrFont(), editor ? 4 : 6);
  }
}

TEST(ProgramTables, KeyEncodingAndLooksFollowTheProgram) {
  Bytes look(CKeyDataRec::kAppearanceSize, 0);
  look[48] = 'D';  // key text from the default keysheet
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    SCOPED_TRACE(int(p));
    const bool editor = p == Program::LabelEditor;
    SimpleSettingsSource s(p);
    s.settings.SetScaleType(8);
    s.settings.SetDefaultKeyBlock(67, look);
    TablesDb db(s);
    // A key received for a cell with no record: the data manager takes the
    // default keysheet's look, the label editor has none.
    auto fresh = db.Keys().UnpackRecord(Bytes{45, 16, 0x12, 0x34, 0x56});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_Key, 67u);
    EXPECT_EQ(fresh->GetKeyText(), editor ? "" : "D");
    EXPECT_EQ(fresh->Appearance()[0], 0);
    // Type 16 under scale type 8 carries no data for the data manager.
    EXPECT_EQ(fresh->GetKeyData(), editor ? 123456u : 0u);

    auto key = std::make_unique<CKeyDataRec>();
    key->SetKeyNo(67);
    key->SetType(3);
    key->SetKeyData(42);
    const CKeyDataRec copy = *key;
    Put(db.Keys(), 67, CKeyDataRec::kDataSize, std::move(key));
    std::array<uint8_t, kKeyEntrySize> expect{};
    ASSERT_TRUE(PackKeyEntry(copy, {8, editor}, expect));
    EXPECT_EQ(PackFirst(db.Keys()), Bytes(expect.begin(), expect.end()));
    EXPECT_EQ(expect[2] | expect[3] | expect[4], editor ? 0x42 : 0);
  }
}
