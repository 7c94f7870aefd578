// "Send All Data" of a database with every kind of record to the simulated
// scale over a pseudo-terminal, then a receive of what the scale holds into
// a new database: both databases hold the same records byte for byte, and
// the second send puts the same frames on the wire as the first.
#include <gtest/gtest.h>

#include "../DocFixture.h"
#include "../SimFixture.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataRec.h"
#include "datamanager/MessageRec.h"
#include "datamanager/NutritionDataRec.h"
#include "recorddb/ConfigTb.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimTransport.h"

using namespace doctest;
using namespace std::chrono_literals;
using datamanager::CDorrickZentaDoc;

namespace {

// Sends all data of doc to a receiving scale; the kinds it stored, in the
// order their commands came.
Stored SendAll(CDorrickZentaDoc& doc, TestFrame& frame) {
  auto transport = std::make_unique<scalesim::PtyTransport>();
  frame.link.m_strPort = transport->Address();
  frame.link.SetTimeouts(Quick());
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Receiver;
  scalesim::SimScale sim(std::move(transport), cfg);
  sim.Start();
  doc.SendData(0);
  sim.Stop();
  return StoredScript(sim);
}

void ReceiveInto(CDorrickZentaDoc& doc, TestFrame& frame, ScriptedUi& ui, const Stored& script,
                 const fs::path& newDb) {
  auto transport = std::make_unique<scalesim::PtyTransport>();
  frame.link.m_strPort = transport->Address();
  frame.link.SetTimeouts(Quick());
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  cfg.script = script;
  cfg.startDelay = 200ms;
  scalesim::SimScale sim(std::move(transport), cfg);
  sim.Start();
  ui.receivedChoice = datamanager::ReceivedChoice{datamanager::ReceivedLoad::NewDatabase, true};
  ui.savePaths = {newDb};
  doc.ReceiveFromScale();
  sim.Stop();
}

void Fill(CDorrickZentaDoc& doc) {
  ASSERT_TRUE(AddPlu(doc, 1, 199,
                     "\x0D\x03"
                     "APPLES\x0D\x02"
                     "GREEN"));
  ASSERT_TRUE(AddPlu(doc, 2, 2500,
                     "\x0D\x01"
                     "PEARS"));
  ASSERT_TRUE(AddPlu(doc, 4321, 7,
                     "\x0D\x04"
                     "CHEESE"));
  auto add = [&](uint16_t id, uint32_t key, auto&& fill) {
    auto* t = doc.Table(id);
    ASSERT_NE(t, nullptr) << id;
    std::unique_ptr<recorddb::CObjDBRecord> made = t->NewRecord(key, 0);
    ASSERT_TRUE(made) << id;
    fill(*made);
    const uint32_t used = made->m_UsedSize;
    ASSERT_TRUE(t->AddRecord(key, used, made)) << id;
  };
  for (uint16_t id : {uint16_t(22), uint16_t(48)}) {
    for (uint32_t key : {1u, 2u}) {
      add(id, key, [&](recorddb::CObjDBRecord& r) {
        auto& m = dynamic_cast<datamanager::CMessageRec&>(r);
        m.SetLabelWidth(60);
        m.SetText(std::string("\x0D\x03") + (id == 22 ? "EXTRA " : "KEEP COLD ") +
                  std::to_string(key));
        m.MakeNameFromText();
        r.m_UsedSize = uint32_t(m.GetUsedSize());
      });
    }
  }
  // Store, configuration, label data, label format, keys and nutrition as the
  // scale sends them.
  auto received = [&](int index, std::vector<uint8_t> bytes) {
    doc.PutReceivedRecord(index, bytes.data(), int(bytes.size()));
  };
  std::vector<uint8_t> store(205, 0);
  store[1] = 1;  // store number 1
  store[3] = 4;  // name length
  store[4] = 3;
  store[5] = 3;  // name font
  std::copy_n("SHOP", 4, store.begin() + 6);
  received(2, store);
  received(3, {1, 0x00, 0x00, 0x01, 0x23});
  std::vector<uint8_t> cfg(160);
  for (size_t i = 0; i < cfg.size(); ++i) cfg[i] = uint8_t(i * 3);
  received(5, cfg);
  received(8, {1, 2, 3});
  received(9, {9, 8});
  received(4, {0x12, 0xAA, 0xBB});
  doc.MergeReceived(true);
  doc.ClearReceivedList();
  add(24, 1, [&](recorddb::CObjDBRecord& r) {
    auto& n = dynamic_cast<datamanager::CNutritionDataRec&>(r);
    n.SetU(datamanager::CNutritionDataRec::kNumber, 4, 1);
    // The scale keeps no name: a received record is named by its number.
    n.SetText(datamanager::CNutritionDataRec::kName, 32, "Nutrition No. 1");
    n.SetU(datamanager::CNutritionDataRec::kCalories, 2, 120);
    r.m_UsedSize = datamanager::CNutritionDataRec::kDataSize;
  });
}

}  // namespace

TEST(DocumentLink, SendAllThenReceiveIntoANewDatabaseGivesTheSameRecords) {
  TempDir dir;
  TestFrame frame(dir.path);
  frame.settings.SetUseStorageInstructions(true);
  frame.settings.SetUseNutrition(true);
  frame.settings.SetU16(datamanager::CScaleSettings::kLabelData2, 1);
  frame.sessionUi.addModeChoice = false;
  ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  ASSERT_TRUE(doc.Database().Create(dir.path / "first.zdb"));
  ASSERT_TRUE(doc.OpenDatabase(dir.path / "first.zdb"));
  Fill(doc);
  const auto before = DumpOf(doc);

  Stored first = SendAll(doc, frame);
  ASSERT_FALSE(first.empty());
  std::string letters;
  for (auto& k : first) letters.push_back(char(k.letter));
  EXPECT_EQ(letters, "SIMKPNCFLR");

  ReceiveInto(doc, frame, ui, first, dir.path / "second.zdb");
  EXPECT_EQ(doc.Title(), "second.zdb");
  const auto after = DumpOf(doc);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(std::get<0>(after[i]), std::get<0>(before[i])) << i;
    EXPECT_EQ(std::get<1>(after[i]), std::get<1>(before[i])) << i;
    EXPECT_EQ(std::get<2>(after[i]), std::get<2>(before[i]))
        << "table " << std::get<0>(before[i]) << " key " << std::get<1>(before[i]);
  }
  Stored second = SendAll(doc, frame);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].letter, first[i].letter);
    EXPECT_EQ(second[i].records, first[i].records) << char(first[i].letter);
  }
}

// "Load into a new database" that names the open database in another
// spelling merges into it: the records already there are kept.
TEST(DocumentLink, ReceiveIntoTheOpenDatabaseSpeltDifferentlyKeepsItsRecords) {
  TempDir dir;
  TestFrame frame(dir.path);
  ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  ASSERT_TRUE(doc.Database().Create(dir.path / "SHOP.zdb"));
  ASSERT_TRUE(doc.OpenDatabase(dir.path / "SHOP.zdb"));
  ASSERT_TRUE(AddPlu(doc, 77, 1234));
  Stored script{{'P', {}}};
  {
    // One PLU from the scale: number 5.
    TempDir other;
    TestFrame f2(other.path);
    ScriptedUi ui2;
    CDorrickZentaDoc src(f2, ui2);
    ASSERT_TRUE(src.Database().Create(other.path / "src.zdb"));
    ASSERT_TRUE(src.OpenDatabase(other.path / "src.zdb"));
    ASSERT_TRUE(AddPlu(src, 5, 500));
    script = SendAll(src, f2);
    ASSERT_FALSE(script.empty());
  }
  ReceiveInto(doc, frame, ui, script, dir.path / "." / "SHOP.zdb");
  EXPECT_EQ(PriceOf(doc, 77), 1234u);
  EXPECT_EQ(PriceOf(doc, 5), 500u);
  EXPECT_EQ(doc.Title(), "SHOP.zdb");
}
