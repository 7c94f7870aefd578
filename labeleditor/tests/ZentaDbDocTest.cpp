// The label document without windows: new, open and save, temporary
// databases, labels by slot, the whole-label clipboard block and the value
// maps.
#include "labeleditor/ZentaDbDoc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "framework/Files.h"

#include "labeleditor/tests/DocFixture.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LogoTb.h"
#include "recorddb/FieldTitleTb.h"
#include "scaletables/KeyDataTb.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"

namespace labeleditor {
namespace {

namespace fs = std::filesystem;
using testing::FakeDocHost;
using testing::RecordingDbUi;
using testing::ScratchDir;

// The order of the members matters. They are built as declared, and host takes its folder from
// scratch.path, so scratch must come first; being destroyed last, it also outlives everything that
// uses its files. A model number of 6 is the default, and several expected values below depend on
// it.
struct Env {
  explicit Env(uint16_t model = 6) : host(model, scratch.path / "private") {
    fs::create_directories(scratch.path / "private");
  }
  ScratchDir scratch;
  FakeDocHost host;
  RecordingDbUi ui;
  labelmodel::testing::FakeUi labelUi;
};

// The title goes straight into table 36, past the document. The value maps show it after
// LoadFromDatabase has been called.
void AddTitle(CZentaDbDoc& doc, uint32_t key, const std::string& text) {
  auto rec = std::make_unique<recorddb::CFieldTitleRec>();
  rec->SetTitle(text);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(doc.Db().GetTable(36)->AddRecord(key, recorddb::CFieldTitleRec::kDataSize, base));
}

void AddLogo(CZentaDbDoc& doc, uint32_t key) {
  // One bit per dot: 64 / 8 = 8 bytes a row, times 32 rows, gives 256 bytes. The size must agree
  // with the 64 by 32 passed below.
  std::vector<uint8_t> dots(64 / 8 * 32, 0x5A);
  labelmodel::CDib dib;
  ASSERT_TRUE(dib.CreateFromScaleImage(64, 32, true, dots));
  auto* t = dynamic_cast<labelmodel::CLogoTb*>(doc.Db().GetTable(32));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->StoreBitmap(key, dib.Bytes()));
}

TEST(ZentaDbDocTest, FirstDocumentOpensTheLastDatabaseOnlyWhenAskedAndPresent) {
  struct Case {
    const char* name;
    bool autoLoad, lastExists, secondDocument;
    bool opensLast;
  } cases[] = {
      {"auto-load, file there", true, true, false, true},
      {"auto-load, file missing", true, false, false, false},
      {"no auto-load", false, true, false, false},
      {"not the first document", true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Env env;
    const fs::path last = env.scratch.path / "shop.zdb";
    if (c.lastExists) {
      CZentaDbDoc maker(env.host, env.ui);
      // Opening a path with no file behind it creates the database, which is how the file comes to
      // exist. The maker is gone again before the document under test is built.
      ASSERT_TRUE(maker.OnOpenDocument(last));
    }
    // The host is set up after the maker has run, because opening a document changes the host's
    // last path and may touch its other state.
    env.host.Gen().m_LoadDbAtStart = c.autoLoad ? 1 : 0;
    env.host.Gen().m_LastDbPath = last.string();
    env.host.first = !c.secondDocument;

    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(env.host.first) << "the first-document flag is cleared";
    EXPECT_TRUE(doc.Db().IsOpen());
    if (c.opensLast) {
      EXPECT_EQ(doc.Path(), last);
      EXPECT_FALSE(doc.IsTemporary());
    } else {
      // A temporary database: no path, in the private folder, never recorded.
      EXPECT_TRUE(doc.Path().empty());
      EXPECT_TRUE(doc.IsTemporary());
      // Two steps up from the file: a temporary database lies in a folder of its own inside the
      // private one.
      EXPECT_EQ(doc.Db().GetPath().parent_path().parent_path(), env.scratch.path / "private");
      EXPECT_EQ(env.host.Gen().m_LastDbPath, last.string());
    }
    EXPECT_TRUE(env.ui.ids.empty());
  }
}

// A database cut short opens with the labels that could be read and says
// what could not; the file keeps every byte, and the document has no name,
// so that a save asks where to write.
TEST(ZentaDbDocTest, ADatabaseNotReadWholeIsReportedAndKept) {
  Env env;
  const fs::path file = env.scratch.path / "labels.zdb";
  {
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnNewDocument());
    // Slots 0 to 2 are written as three label records, the one for slot 2 last.
    for (int slot : {0, 1, 2}) ASSERT_TRUE(doc.CreateLabel(slot, env.labelUi));
    ASSERT_TRUE(doc.OnSaveDocument(file));
  }
  auto bytes = framework::ReadWholeFile(file).value();
  // Cutting ten bytes damages the record at the end and leaves the two before it whole.
  bytes.resize(bytes.size() - 10);
  // WriteFileAtomic returns an error value, so false means the file was written.
  ASSERT_FALSE(framework::WriteFileAtomic(file, bytes));
  // The save above recorded this path. Clearing it, and the collected messages, lets the checks
  // below see what the open alone does.
  env.host.Gen().m_LastDbPath.clear();
  env.ui.ids.clear();
  env.ui.texts.clear();

  const fs::path saved = env.scratch.path / "labels-saved.zdb";
  {
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnOpenDocument(file));
    ASSERT_EQ(env.ui.ids, std::vector<uint32_t>{CZentaDbDoc::kMsgErrorLoadingDb});
    EXPECT_NE(env.ui.texts[0].find("1 record from offset"), std::string::npos) << env.ui.texts[0];
    EXPECT_TRUE(doc.Path().empty());
    EXPECT_TRUE(env.host.Gen().m_LastDbPath.empty());
    EXPECT_NE(doc.GetLabel(0), nullptr);
    EXPECT_NE(doc.GetLabel(1), nullptr);
    EXPECT_EQ(doc.GetLabel(2), nullptr);
    // The document has no path after the partial load, so the save goes to another name; the
    // damaged file is compared byte for byte afterwards.
    ASSERT_TRUE(doc.OnSaveDocument(saved));
  }
  EXPECT_EQ(framework::ReadWholeFile(file).value(), bytes);
  CZentaDbDoc back(env.host, env.ui);
  ASSERT_TRUE(back.OnOpenDocument(saved));
  // Two labels, not three: the save wrote what could be read and did not invent the lost one.
  EXPECT_EQ(back.LabelCount(), 2u);
}

TEST(ZentaDbDocTest, SaveWritesLabelsByNumberAndDropsDeletedOnes) {
  Env env;
  const fs::path file = env.scratch.path / "labels.zdb";
  {
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnNewDocument());
    // The callback takes the user's place in the label dialog and sets the width that is looked
    // for after reopening.
    env.labelUi.editLabel = [](labelmodel::LabelProperties& p) { p.width = 400; };
    ASSERT_TRUE(doc.CreateLabel(0, env.labelUi));
    ASSERT_TRUE(doc.CreateLabel(4, env.labelUi));
    ASSERT_TRUE(doc.IsModified());
    // Slots count from 0 and label numbers from 1, so slot 4 holds label 5, and its record has key
    // 5.
    EXPECT_EQ(doc.GetLabel(4)->m_Name, "Label 5");
    EXPECT_EQ(doc.GetLabel(4)->m_PrintObjs.size(), 2u) << "store and product name fields";

    ASSERT_TRUE(doc.OnSaveDocument(file));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Path(), file);
    EXPECT_EQ(env.host.Gen().m_LastDbPath, file.string());

    // Taking a label out changes memory alone. The save that follows has to remove its record from
    // a file that already contains it.
    doc.TakeLabel(0);
    ASSERT_TRUE(doc.OnSaveDocument(file));
  }
  CZentaDbDoc back(env.host, env.ui);
  ASSERT_TRUE(back.OnOpenDocument(file));
  // Record 1 belongs to slot 0. The table is checked as well as the document, since a leftover
  // record would bring the label back on a later open.
  auto* table = back.Db().GetTable(31);
  EXPECT_EQ(table->GetRecordCount(), 1u);
  EXPECT_EQ(table->GetRecord(1), nullptr) << "the deleted label's record is gone";
  ASSERT_NE(back.GetLabel(4), nullptr);
  EXPECT_EQ(back.GetLabel(4)->m_LabelNo, 5);
  EXPECT_EQ(back.GetLabel(4)->m_Width, 400);
  EXPECT_EQ(back.GetLabel(4)->m_PrintObjs.size(), 2u);
  EXPECT_EQ(back.GetLabel(0), nullptr);
  EXPECT_EQ(back.LabelCount(), 1u);
}

// A document saved under a name ending in ".mdb" is kept in the Jet form,
// PLU, store and preset-key records with the labels, and opens again whole.
TEST(ZentaDbDocTest, JetFormSaveKeepsLabelsPluStoreAndKeys) {
  Env env;
  const fs::path file = env.scratch.path / "shop.mdb";
  auto put = [](CZentaDbDoc& doc, uint16_t type, uint32_t key, uint32_t size, auto rec) {
    // The record is moved into a base pointer because AddRecord is handed a named unique_ptr of
    // that type.
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(doc.Db().GetTable(type)->AddRecord(key, size, base));
  };
  {
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.CreateLabel(2, env.labelUi));
    auto plu = std::make_unique<scaletables::CPluRec>();
    plu->SetPluNo(777);
    plu->SetUnitPrice(4250);
    plu->SetDesc("\x0d\x03PORK LOIN");
    plu->MakeName({});
    // Read before the record is moved into the call below, as the order in which arguments are
    // evaluated is not fixed.
    const uint32_t used = plu->GetUsedSize();
    put(doc, 21, 777, used, std::move(plu));
    auto store = std::make_unique<scaletables::CStoreRec>();
    store->SetName("CORNER BUTCHER");
    put(doc, 23, 1, scaletables::CStoreRec::kDataSize, std::move(store));
    auto key = std::make_unique<scaletables::CKeyDataRec>();
    key->SetKeyNo(5);
    key->SetType(1);
    key->SetKeyData(777);
    put(doc, 25, 5, scaletables::CKeyDataRec::kDataSize, std::move(key));
    // The records sit in the temporary database until now, so this save has to carry the other
    // tables over into the new form along with the labels.
    ASSERT_TRUE(doc.OnSaveDocument(file)) << doc.Db().GetErrorText();
    // Saved again over its own file.
    ASSERT_TRUE(doc.OnSaveDocument(file)) << doc.Db().GetErrorText();
  }
  CZentaDbDoc back(env.host, env.ui);
  ASSERT_TRUE(back.OnOpenDocument(file)) << back.Db().GetErrorText();
  ASSERT_NE(back.GetLabel(2), nullptr);
  EXPECT_EQ(back.LabelCount(), 1u);
  auto* plu = dynamic_cast<scaletables::CPluRec*>(back.Db().GetTable(21)->GetRecord(777));
  ASSERT_NE(plu, nullptr);
  EXPECT_EQ(plu->GetUnitPrice(), 4250u);
  // The name was made from the description, and both must come back: the name without the two
  // leading bytes, the description with them.
  EXPECT_EQ(plu->GetName(), "PORK LOIN");
  EXPECT_EQ(plu->GetDesc(), "\x0d\x03PORK LOIN");
  auto* store = dynamic_cast<scaletables::CStoreRec*>(back.Db().GetTable(23)->GetRecord(1));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetName(), "CORNER BUTCHER");
  auto* key = dynamic_cast<scaletables::CKeyDataRec*>(back.Db().GetTable(25)->GetRecord(5));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetKeyData(), 777u);
}

TEST(ZentaDbDocTest, CancelledNewLabelLeavesTheSlotEmpty) {
  Env env;
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  // Stands for the user pressing Cancel in the label dialog. Nothing may be left behind, neither a
  // label nor the modified flag.
  env.labelUi.editOk = false;
  EXPECT_FALSE(doc.CreateLabel(2, env.labelUi));
  EXPECT_EQ(doc.GetLabel(2), nullptr);
  EXPECT_FALSE(doc.IsModified());
}

TEST(ZentaDbDocTest, AFailedSaveKeepsTheModifiedFlagAndTheLastDatabase) {
  Env env;
  env.host.Gen().m_LastDbPath = "/previous.zdb";
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.CreateLabel(0, env.labelUi));
  // The path is noted so that the end of the test can show the document went back to, or stayed
  // on, the same database.
  const fs::path temp = doc.Db().GetPath();

  // The folder does not exist, so the file cannot be created. The flag, the recorded path and the
  // open database must all look as if no save had been tried.
  EXPECT_FALSE(doc.OnSaveDocument(env.scratch.path / "no-such-folder" / "x.zdb"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(env.host.Gen().m_LastDbPath, "/previous.zdb");
  EXPECT_TRUE(doc.Path().empty()) << "still on its temporary database: Save asks for a name";
  EXPECT_TRUE(doc.IsTemporary());
  EXPECT_EQ(doc.Db().GetPath(), temp);
}

TEST(ZentaDbDocTest, TemporaryDatabasesArePrivateUniqueAndRemovedExactly) {
  ScratchDir scratch;
  fs::path folder;
  {
    // The inner scope matters: the clean-up happens when this object is destroyed, and the checks
    // after the scope look at its result.
    TempDatabases temps(scratch.path);
    const fs::path a = temps.Create();
    const fs::path b = temps.Create();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    // Both files share one folder, created inside the folder passed in and not equal to it.
    folder = a.parent_path();
    EXPECT_EQ(folder.parent_path(), scratch.path);
    EXPECT_EQ(b.parent_path(), folder);
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The folder is open to its owner alone, and so is the file below, which has no execute bit
    // either.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(temps.IsTemporary(a));
    // A name that looks temporary is not enough; the path must be one this object handed out. An
    // empty path, as an unsaved document has, is refused too.
    EXPECT_FALSE(temps.IsTemporary(scratch.path / "tmp0.zdb"));
    EXPECT_FALSE(temps.IsTemporary({}));
    // Not ours: kept.
    std::ofstream(folder / "keep.txt") << "x";
    std::ofstream(scratch.path / "tmp0.tmp") << "x";
  }
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
  EXPECT_TRUE(fs::exists(scratch.path / "tmp0.tmp"));
  // One entry is left, keep.txt, so both databases were removed. The folder itself stays because
  // it still holds a file from elsewhere.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(ZentaDbDocTest, LabelBlockPastesIntoAnotherDocumentAndBadBlocksAreRefused) {
  Env env;
  CZentaDbDoc source(env.host, env.ui);
  CZentaDbDoc target(env.host, env.ui);
  ASSERT_TRUE(source.OnNewDocument());
  ASSERT_TRUE(target.OnNewDocument());
  ASSERT_TRUE(source.CreateLabel(1, env.labelUi));
  // Two settings that a new label does not have, so their arrival in the target shows that the
  // block carries more than the fields.
  source.GetLabel(1)->m_SubLabelNames[3] = "Markdown!";
  source.GetLabel(1)->m_ProductNameArea = true;

  source.SetCurrentLabel(0);
  EXPECT_TRUE(source.CopyLabelBlock().empty()) << "no label in the current slot";
  source.SetCurrentLabel(1);
  const auto block = source.CopyLabelBlock();
  ASSERT_FALSE(block.empty());

  // Slot 6 makes the pasted label number 7. It takes number and name from its new place, not from
  // the source, where it was label 2.
  target.SetCurrentLabel(6);
  ASSERT_EQ(target.PasteLabelBlock(block), CZentaDbDoc::PasteResult::Pasted);
  const auto* pasted = target.GetLabel(6);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_LabelNo, 7);
  EXPECT_EQ(pasted->m_Name, "Label 7");
  EXPECT_EQ(pasted->m_SubLabelNames[3], "Markdown!");
  EXPECT_TRUE(pasted->m_ProductNameArea);
  EXPECT_EQ(pasted->m_PrintObjs.size(), source.GetLabel(1)->m_PrintObjs.size());
  EXPECT_TRUE(target.IsModified());

  // The slot was filled by the paste before. The second one is refused through the result alone,
  // with no message shown.
  EXPECT_EQ(target.PasteLabelBlock(block), CZentaDbDoc::PasteResult::SlotTaken);
  EXPECT_TRUE(env.ui.ids.empty());

  // Cut short anywhere, a name without its NUL, a name too long, garbage.
  std::vector<std::vector<uint8_t>> bad = {
      {}, {1, 0}, std::vector<uint8_t>(block.begin(), block.begin() + 10),
      std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(block.size() / 2)),
      std::vector<uint8_t>(4 + 40, 'A'), std::vector<uint8_t>(3000, 0xFF)};
  // An empty slot is chosen so that SlotTaken cannot hide the check of the block itself. Each bad
  // block must give one message and leave the slot empty.
  target.SetCurrentLabel(8);
  for (size_t i = 0; i < bad.size(); ++i) {
    env.ui.ids.clear();
    EXPECT_EQ(target.PasteLabelBlock(bad[i]), CZentaDbDoc::PasteResult::Invalid) << i;
    EXPECT_EQ(env.ui.ids, (std::vector<uint32_t>{61244})) << i;
    EXPECT_EQ(target.GetLabel(8), nullptr) << i;
  }
}

TEST(ZentaDbDocTest, ValueMapsFollowTheModel) {
  struct Case {
    uint16_t model;
    bool plusEntry;    // "Use logo from PLU"
    uint16_t titleValue;  // of title 3
    // The same title 3 is listed under 53 for models 6 and 9 and under 2 for model 10, and model 7
    // has no maps at all. The logo map gains an entry under 0 for models 9 and 10.
    bool noMaps;
  } cases[] = {{6, false, 53, false}, {9, true, 53, false}, {10, true, 2, false}, {7, false, 53, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    Env env(c.model);
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnNewDocument());
    AddTitle(doc, 3, "Best before");
    AddLogo(doc, 2);
    // The title and the logo were put into the tables directly, so the document has to read them
    // again before its maps include them.
    doc.LoadFromDatabase();
    if (c.noMaps) {
      EXPECT_EQ(doc.GetLogoValues(), nullptr);
      EXPECT_EQ(doc.GetFieldTitleValues(), nullptr);
      continue;
    }
    const auto* logos = doc.GetLogoValues();
    ASSERT_NE(logos, nullptr);
    EXPECT_EQ(logos->size(), c.plusEntry ? 2u : 1u);
    // Entry 0 is the additional choice and not a stored logo; the logo added above is found under
    // its own key 2.
    EXPECT_EQ(logos->Lookup(0) != nullptr, c.plusEntry);
    ASSERT_NE(logos->Lookup(2), nullptr);
    EXPECT_FALSE(dynamic_cast<labelmodel::CBmpValue*>(logos->Lookup(2))->m_Image.IsEmpty());
    const auto* titles = doc.GetFieldTitleValues();
    ASSERT_NE(titles, nullptr);
    ASSERT_NE(titles->Lookup(c.titleValue), nullptr);
    EXPECT_EQ(titles->Lookup(c.titleValue)->m_Meaning, "Best before");
    EXPECT_EQ(titles->Lookup(c.titleValue)->m_Value, c.titleValue);

    // Copy Text Table to Setup.
    ASSERT_TRUE(doc.HasTitles());
    ASSERT_TRUE(doc.LoadTextTableProperty());
    // The copied values go into the setup shared through the host, not into the document, and
    // carry the same numbers as the title map.
    const auto* prop = env.host.fx.ctx.Def().FindProperty(9);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->m_Values.size(), 1u);
    ASSERT_NE(prop->m_Values.Lookup(c.titleValue), nullptr);
  }
}

TEST(ZentaDbDocTest, FormatCodesAreMendedAndKeyZeroIsIgnored) {
  for (uint16_t model : {6, 9}) {
    SCOPED_TRACE(model);
    Env env(model);
    const fs::path file = env.scratch.path / "codes.zdb";
    {
      CZentaDbDoc doc(env.host, env.ui);
      // The file does not exist yet, and opening it creates an empty database to fill.
      ASSERT_TRUE(doc.OnOpenDocument(file));
      auto* t = doc.Db().GetTable(27);
      const std::pair<uint32_t, std::array<uint8_t, 2>> recs[] = {
          {1, {0x12, 0x34}}, {2, {0x54, 0x76}}, {3, {0x54, 0x77}}};
      for (const auto& [key, code] : recs) {
        auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
        // The code takes bytes 14 and 15 with the high byte first, so 0x54 and 0x76 read as
        // 0x5476.
        rec->GetData()[14] = code[0];
        rec->GetData()[15] = code[1];
        std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
        ASSERT_TRUE(t->AddRecord(key, labelmodel::CLabelFormatRec::kDataSize, base));
      }
      ASSERT_TRUE(doc.OnSaveDocument(file));
    }
    CZentaDbDoc doc(env.host, env.ui);
    ASSERT_TRUE(doc.OnOpenDocument(file));
    auto code = [&](uint32_t key) {
      const auto* d = doc.Db().GetTable(27)->GetRecord(key)->GetData();
      return d[14] << 8 | d[15];
    };
    // 0x1234 is no accepted code and is replaced by the one for the model: 0x5477 for model 9,
    // 0x5476 for model 6. The two accepted codes stay as they are, even where the model would get
    // the other one.
    EXPECT_EQ(code(1), model == 9 ? 0x5477 : 0x5476);
    EXPECT_EQ(code(2), 0x5476);
    EXPECT_EQ(code(3), 0x5477);
  }
}

TEST(ZentaDbDocTest, ADatabaseThatDoesNotOpenIsReported) {
  Env env;
  const fs::path junk = env.scratch.path / "junk.zdb";
  std::ofstream(junk, std::ios::binary) << "this is not a database file at all";
  CZentaDbDoc doc(env.host, env.ui);
  EXPECT_FALSE(doc.OnOpenDocument(junk));
  ASSERT_EQ(env.ui.ids.size(), 1u);
  EXPECT_EQ(env.ui.ids[0], 62046u);
  // The user needs a reason along with the message, the database must not be left half open, and
  // the failed path must not be recorded as the last one.
  EXPECT_FALSE(env.ui.texts[0].empty());
  EXPECT_FALSE(doc.Db().IsOpen());
  EXPECT_EQ(env.host.Gen().m_LastDbPath, "");
}

TEST(ZentaDbDocTest, ScaleRecordSizeByModel) {
  // A record is the number of fields times the packet size plus a fixed part: 1000 + 28 = 1028
  // bytes for model 6 and 1000 + 36 = 1036 for models 9 and 15.
  for (auto [model, size] : {std::pair{6, 50 * 20 + 28}, {9, 50 * 20 + 36}, {15, 50 * 20 + 36}}) {
    Env env(static_cast<uint16_t>(model));
    env.host.Gen().m_MaxFields = 50;
    env.host.Gen().m_FieldPacketSize = 20;
    CZentaDbDoc doc(env.host, env.ui);
    EXPECT_EQ(doc.GetScaleRecordSize(), static_cast<size_t>(size)) << model;
  }
}

}  // namespace
}  // namespace labeleditor

namespace labeleditor {
namespace {

TEST(ZentaDbDocTest, BinaryLabelOutputIsPaddedToWholeBlocksOnlyBelowOneRecord) {
  // The arguments are the number of records and the size of one. 1028 bytes need 252 more to reach
  // 1280, five blocks of 256, and 252 is less than a record.
  EXPECT_EQ(CZentaDbDoc::LabelOutputPadding(1, 1028), 252u);
  EXPECT_EQ(CZentaDbDoc::LabelOutputPadding(3, 100), 0u) << "212 bytes would exceed one record";
  EXPECT_EQ(CZentaDbDoc::LabelOutputPadding(2, 128), 0u) << "already whole blocks";
  // 1100 + 180 = 1280, again a multiple of 256.
  EXPECT_EQ(CZentaDbDoc::LabelOutputPadding(1, 1100), 180u);

  Env env;
  env.host.Gen().m_MaxFields = 51;
  env.host.Gen().m_FieldPacketSize = 20;  // 1020 + 28 = 1048 bytes a record
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  const fs::path file = env.scratch.path / "FOMT.001";

  doc.SetCurrentLabel(3);
  // The file is created before the missing label is noticed, so an empty one remains. With false
  // the current label is written, with true all of them.
  EXPECT_EQ(doc.WriteLabelOutput(file, false), 61268u) << "no current label";
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);

  ASSERT_TRUE(doc.CreateLabel(0, env.labelUi));
  ASSERT_TRUE(doc.CreateLabel(3, env.labelUi));
  ASSERT_EQ(doc.WriteLabelOutput(file, true), 0u);
  // Two records make 2096 bytes, and 208 more reach 2304, nine blocks.
  EXPECT_EQ(fs::file_size(file), 2 * 1048u + 208u);
  ASSERT_EQ(doc.WriteLabelOutput(file, false), 0u);
  // One record of 1048 bytes is filled up by 232 to 1280. The shorter output must also replace the
  // longer file from before, not overwrite its start.
  EXPECT_EQ(fs::file_size(file), 1048u + 232u);
  std::vector<uint8_t> record(1048);
  // The record is produced a second time directly from the label, to show that the file starts
  // with exactly those bytes and goes on with zeros.
  doc.GetLabel(3)->WriteScaleRecord(record, nullptr);
  const auto bytes = framework::ReadWholeFile(file).value();
  EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin()));
  EXPECT_TRUE(std::all_of(bytes.begin() + 1048, bytes.end(), [](uint8_t b) { return b == 0; }));

  EXPECT_EQ(doc.WriteLabelOutput(env.scratch.path / "missing" / "FOMT.001", true), 61242u);
}

}  // namespace
}  // namespace labeleditor

namespace labeleditor {
namespace {

// A label-format record as a scale sends it for an empty format (no scale
// record in it) does not decode.
TEST(ZentaDbDocTest, AnUndecodableRecordKeepsTheLabelInPlaceAndItsBytesInTheFile) {
  Env env;
  const fs::path file = env.scratch.path / "bad.zdb";
  size_t fields = 0;
  {
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.CreateLabel(0, env.labelUi));
  ASSERT_TRUE(doc.CreateLabel(1, env.labelUi));
  // The labels have to be records in the database before the merge, so that the received record 1
  // really meets one with the same key.
  doc.StoreAllLabels();
  labelmodel::CTovLabel* shown = doc.GetLabel(0);  // as an editing window holds it
  fields = shown->m_PrintObjs.size();

  // A receive merges a bad record over label 1 and brings a bad label 6.
  std::vector<std::unique_ptr<recorddb::CObjDBRecord>> received;
  for (uint32_t key : {1u, 6u}) {
    auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
    // Table type, key and size identify a received record, as it reaches the database through the
    // merge and not through AddRecord. The data itself is left as created, which is what does not
    // decode.
    rec->m_TableType = doc.GetLabelFormatTable();
    rec->m_Key = key;
    rec->m_UsedSize = labelmodel::CLabelFormatRec::kDataSize;
    received.push_back(std::move(rec));
  }
  doc.Db().MergeRecords(received, true);
  // The merge changes the tables; the labels in memory follow with this call, where the two bad
  // records are noticed.
  doc.LoadFromDatabase();
  ASSERT_EQ(doc.GetLabel(0), shown) << "the label object an open window points at stays";
  EXPECT_EQ(shown->m_PrintObjs.size(), fields);
  EXPECT_EQ(shown->m_LabelNo, 1);
  EXPECT_NE(doc.GetLabel(1), nullptr);
  // Record 6 belongs to slot 5, which had no label to keep, so it stays empty. UnreadLabels lists
  // label numbers, not slots.
  EXPECT_EQ(doc.GetLabel(5), nullptr);
  EXPECT_EQ(doc.UnreadLabels(), (std::vector<uint16_t>{1, 6}));
  ASSERT_FALSE(env.ui.ids.empty());
  EXPECT_EQ(env.ui.ids.back(), 61244u);
  EXPECT_NE(env.ui.texts.back().find("1, 6"), std::string::npos) << env.ui.texts.back();

  // Saving writes label 1 from memory and keeps record 6's bytes.
  ASSERT_TRUE(doc.OnSaveDocument(file));
  }
  {
  CZentaDbDoc back(env.host, env.ui);
  ASSERT_TRUE(back.OnOpenDocument(file));
  auto* table = back.Db().GetTable(back.GetLabelFormatTable());
  EXPECT_NE(table->GetRecord(6), nullptr) << "what could not be shown is not deleted";
  ASSERT_NE(back.GetLabel(0), nullptr);
  EXPECT_EQ(back.GetLabel(0)->m_PrintObjs.size(), fields);
  // Label 1 is no longer listed because the save replaced its bad record with the label kept in
  // memory. Record 6 is still there and still does not decode.
  EXPECT_EQ(back.UnreadLabels(), (std::vector<uint16_t>{6}));

  // A label put into that slot replaces the record.
  ASSERT_TRUE(back.CreateLabel(5, env.labelUi));
  back.StoreAllLabels();
  EXPECT_TRUE(back.OnSaveDocument(file));
  }
  CZentaDbDoc again(env.host, env.ui);
  ASSERT_TRUE(again.OnOpenDocument(file));
  EXPECT_NE(again.GetLabel(5), nullptr);
  // With the record replaced, nothing is left to report.
  EXPECT_TRUE(again.UnreadLabels().empty());
}

TEST(ZentaDbDocTest, ARenumberedNewLabelReportsTheSlotItWentTo) {
  Env env;
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  // Puts label 2 in place, so that the second case below finds its number taken.
  ASSERT_TRUE(doc.CreateLabel(1, env.labelUi));
  struct Case {
    int slot;
    uint16_t typed;
    int stored;
  } cases[] = {{0, 5, 4}, {2, 2, 2} /* taken: stays */, {3, 4, 3}};
  // Typing 5 for slot 0 sends the label to slot 4. Typing 2 for slot 2 meets the label already
  // there, so it keeps its slot and becomes label 3. Typing 4 for slot 3 is that slot's own number
  // and changes nothing.
  for (const auto& c : cases) {
    env.labelUi.editLabel = [&](labelmodel::LabelProperties& p) { p.labelNo = c.typed; };
    int stored = -1;
    ASSERT_TRUE(doc.CreateLabel(c.slot, env.labelUi, &stored)) << c.slot;
    EXPECT_EQ(stored, c.stored) << c.slot;
    ASSERT_NE(doc.GetLabel(stored), nullptr);
    // Whatever was typed, number and slot must agree afterwards: slot 4 holds label 5.
    EXPECT_EQ(doc.GetLabel(stored)->m_LabelNo, stored + 1);
  }
}

TEST(ZentaDbDocTest, CopyTextTableFindsThePropertyByItsCode) {
  Env env;
  auto& def = env.host.fx.ctx.Def();
  // The text table under ID 40, and another property under ID 9.
  def.m_Props.RemoveKey(9);
  // The second argument is the ID and the third the property code, so code 9 now sits under ID 40.
  // A lookup by ID 9 would hit the property with code 44 instead.
  labelmodel::testing::AddProp(def, 40, 9, 1);
  auto& other = labelmodel::testing::AddProp(def, 9, 44, 1);
  other.m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("Kept", 1));
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  AddTitle(doc, 3, "Best before");
  doc.LoadFromDatabase();
  ASSERT_TRUE(doc.LoadTextTableProperty());
  // The value put there beforehand must be untouched, in number as well as in text.
  ASSERT_EQ(other.m_Values.size(), 1u);
  EXPECT_EQ(other.m_Values.Lookup(1)->m_Meaning, "Kept");
  const auto* table = def.FindProperty(40);
  ASSERT_EQ(table->m_Values.size(), 1u);
  // Title 3 appears under 53, as it does in the value map for model 6, the default of Env.
  EXPECT_EQ(table->m_Values.Lookup(53)->m_Meaning, "Best before");
}

TEST(ZentaDbDocTest, ASaveThatFailsSaysWhyAndWhere) {
  Env env;
  CZentaDbDoc doc(env.host, env.ui);
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.CreateLabel(0, env.labelUi));
  const fs::path target = env.scratch.path / "no-such-folder" / "x.zdb";
  EXPECT_FALSE(doc.OnSaveDocument(target));
  // One message, not several, although the save passes through more than one step. Its text has to
  // name the full target path and the system's own reason.
  ASSERT_EQ(env.ui.ids, (std::vector<uint32_t>{61251}));
  EXPECT_NE(env.ui.texts[0].find(target.string()), std::string::npos) << env.ui.texts[0];
  EXPECT_NE(env.ui.texts[0].find("No such file"), std::string::npos) << env.ui.texts[0];
  // The label is still in memory, so the user can save again under another name.
  EXPECT_NE(doc.GetLabel(0), nullptr);
}

TEST(ZentaDbDocTest, AFileThatIsNoDatabaseIsReportedAs62046InBothForms) {
  // What the file contains decides, not its ending: the native form, the Jet form and an unrelated
  // ending must all lead to the same message and text.
  for (const char* name : {"notes.zdb", "notes.mdb", "notes.txt"}) {
    SCOPED_TRACE(name);
    Env env;
    const fs::path junk = env.scratch.path / name;
    std::ofstream(junk, std::ios::binary) << "Shopping list:\nbread\nmilk\n";
    CZentaDbDoc doc(env.host, env.ui);
    EXPECT_FALSE(doc.OnOpenDocument(junk));
    ASSERT_EQ(env.ui.ids, (std::vector<uint32_t>{62046}));
    EXPECT_EQ(env.ui.texts[0], "Cannot open file.\nNot a valid Quillet database file.");
    EXPECT_FALSE(doc.Db().IsOpen());
  }
}

}  // namespace
}  // namespace labeleditor
