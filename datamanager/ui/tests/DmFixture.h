/*
 * Builds the shop on disk first and then starts the window on it, so the usual order is MakeShop,
 * then Open. MakeShop fills the database through a document of its own, closes that document and
 * ends with WriteSetup, which stores the settings and the database path. Open points a main frame
 * at the same folder; the two halves share only the files there.
 */
#pragma once
// A shop database with records for every page and a setup file naming it,
// in a folder of its own; and the main frame started on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "datamanager/DmMessages.h"
#include "datamanager/DmSetupFile.h"
#include "datamanager/MessageRec.h"
#include "datamanager/tests/DocFixture.h"
#include "datamanager/tests/SimFixture.h"
#include "datamanager/ui/DmMainFrame.h"
#include "framework/ui/MessageBox.h"
#include "recorddb/ProductionTb.h"

namespace dmui {

namespace fs = std::filesystem;
using datamanager::CScaleSettings;
using datamanager::ui::CMainFrame;

inline CScaleSettings AllOptions() {
  CScaleSettings s;
  s.SetUseStorageInstructions(true);
  s.SetUseNutrition(true);
  s.SetU16(CScaleSettings::kUseProduction, 1);
  s.SetU16(CScaleSettings::kUseCumulative, 1);
  s.SetU16(CScaleSettings::kProductionDays, 30);
  s.SetU16(CScaleSettings::kReportFontSize, 9);
  return s;
}

using doctest::Dump;
using doctest::DumpOf;

// QTemporaryDir deletes the folder when this object dies, so declare it before the frame that
// works in it. The members initialise in order: dir needs tmp, and db needs dir.
struct ShopFolder {
  QTemporaryDir tmp;
  fs::path dir{tmp.path().toStdString()};
  fs::path db = dir / "SHOP.zdb";

  // The shop database, made without windows; cumulative totals only when
  // asked.
  void MakeShop(const CScaleSettings& settings = AllOptions(), bool cumulative = true) {
    doctest::TestFrame frame(dir);
    frame.settings = settings;
    frame.settings.SetMaxPluNumber(999999);
    doctest::ScriptedUi ui;
    datamanager::CDorrickZentaDoc doc(frame, ui);
    // A failed ASSERT leaves only this function: the calling test runs on, without the setup file
    // written at the end.
    ASSERT_TRUE(doc.Database().Create(db));
    ASSERT_TRUE(doc.OpenDatabase(db));
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x03
    // would swallow the A of APPLES.
    ASSERT_TRUE(doctest::AddPlu(doc, 1, 199, "\x0D\x03" "APPLES"));
    ASSERT_TRUE(doctest::AddPlu(doc, 2, 2500, "\x0D\x03" "PEARS"));
    ASSERT_TRUE(doctest::AddPlu(doc, 4321, 7, "\x0D\x04" "CHEESE"));
    for (uint16_t table : {uint16_t(22), uint16_t(48)})
      for (uint32_t key : {1u, 2u}) {
        auto rec = std::make_unique<datamanager::CMessageRec>();
        rec->SetLabelWidth(60);
        rec->SetText(std::string("\x0D\x03") + (table == 22 ? "EXTRA " : "KEEP COLD ") + std::to_string(key));
        rec->MakeNameFromText();
        // Read the size before the move below, which leaves rec null.
        const uint32_t used = uint32_t(rec->GetUsedSize());
        std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
        ASSERT_TRUE(doc.Table(table)->AddRecord(key, used, base));
      }
    std::vector<uint8_t> store(205, 0);
    store[1] = 1;
    store[3] = 4;
    store[4] = 3;
    store[5] = 3;
    std::copy_n("SHOP", 4, store.begin() + 6);
    store[107] = 3;  // address font
    doc.PutReceivedRecord(2, store.data(), int(store.size()));
    std::vector<uint8_t> cfg(160);
    // The pattern wraps at a byte: index 85 gives 255, index 86 gives 258, stored as 2.
    for (size_t i = 0; i < cfg.size(); ++i) cfg[i] = uint8_t(i * 3);
    doc.PutReceivedRecord(5, cfg.data(), int(cfg.size()));
    doc.MergeReceived(true);
    doc.ClearReceivedList();
    const auto today = recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::now());
    for (uint16_t table : {uint16_t(28), uint16_t(49)}) {
      // Without cumulative totals table 49 gets no production records, while table 28 is still
      // filled.
      if (table == 49 && !cumulative) continue;
      for (uint32_t plu : {1u, 2u}) {
        auto rec = std::make_unique<recorddb::CProductionRec>();
        rec->SetDate(today);
        rec->Set(recorddb::CProductionRec::kPluNo, plu);
        rec->Set(recorddb::CProductionRec::kQuantity, 3);
        rec->Set(recorddb::CProductionRec::kWeight, 0);
        rec->Set(recorddb::CProductionRec::kPrice, 100);
        std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
        ASSERT_TRUE(doc.Table(table)->AddRecord(plu, recorddb::CProductionRec::kDataSize, base));
      }
    }
    doc.OnCloseDocument();
    WriteSetup(settings, db.string());
  }

  // Takes the settings by value, so setting the PLU limit leaves the caller's copy alone.
  void WriteSetup(CScaleSettings settings, const std::string& lastDb, uint32_t maxPlu = 999999) {
    datamanager::DmSetup setup;
    settings.SetMaxPluNumber(maxPlu);
    setup.settings = settings;
    setup.lastDatabasePath = lastDb;
    linkprotocol::CZentaRs232Link link(framework::Program::DataManager);
    ASSERT_EQ(datamanager::CDmSetupFile::Save(dir / "ZentaSetup.def", setup, link), 0u);
  }

  // With start false the frame comes back neither started nor shown, so a test can call Start
  // itself and then apply a saved placement.
  std::unique_ptr<CMainFrame> Open(bool setupEditing = false, bool start = true) {
    framework::ui::MessageBox::SetStringTable(&datamanager::DmStrings());
    CMainFrame::Options o;
    o.startDir = dir;
    o.currentDir = dir;
    o.setupEditing = setupEditing;
    auto frame = std::make_unique<CMainFrame>(o);
    if (start) {
      // EXPECT, since ASSERT cannot be used in a function that returns a value; the frame is
      // returned even if Start fails.
      EXPECT_TRUE(frame->Start());
      frame->resize(1000, 700);
      frame->show();
      QApplication::processEvents();
    }
    return frame;
  }
};

}  // namespace dmui
