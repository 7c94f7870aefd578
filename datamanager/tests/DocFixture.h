/*
 * Lets document tests run without windows or user input. TestFrame holds the settings, last path
 * and serial link that the document asks its frame for, and ScriptedUi answers its questions from
 * values the test sets beforehand while noting what was shown and asked. A test makes both, hands
 * them by reference to a CDorrickZentaDoc, calls a command and then reads the notes. AddPlu and
 * PriceOf go through table 21 of the document, so they act on the database it has open.
 */
#pragma once
// A data manager document with scripted windows and a main frame of its
// own, in a temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/PluRec.h"
#include "scaletables/StoreRec.h"
#include "framework/testsupport/TempDir.h"
#include "linkprotocol/HeadlessSessionUi.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace doctest {

namespace fs = std::filesystem;

using framework::test::TempDir;

class ScriptedUi : public datamanager::DmDocumentUi {
 public:
  // Not parallel to texts: AskOkCancel adds its text there but puts its number into asked, so an
  // index into one list does not fit the other.
  std::vector<uint32_t> shown;
  std::vector<std::string> texts;
  std::vector<std::string> asked;
  std::deque<bool> okCancel;  // empty: OK
  // An empty queue answers like Cancel, the same as a queued nullopt. Both save questions take
  // from savePaths, in the order they are asked.
  std::deque<std::optional<fs::path>> openPaths, savePaths;
  int itemCodeSource = 0;
  bool wizardFinishes = true;
  // Called inside RunInstallWizard with the document, so a test can do what the wizard would, such
  // as opening another database.
  std::function<void(datamanager::CDorrickZentaDoc&)> wizard;
  std::optional<datamanager::ReceivedChoice> receivedChoice = datamanager::ReceivedChoice{};
  datamanager::CountSummary lastSummary;
  bool closePosted = false;
  int storeEdits = 0;

  void ShowMessage(uint32_t id, const std::string& text) override {
    shown.push_back(id);
    texts.push_back(text);
  }
  bool AskOkCancel(uint32_t id, const std::string& text) override {
    asked.push_back("okcancel:" + std::to_string(id));
    texts.push_back(text);
    if (okCancel.empty()) return true;
    bool a = okCancel.front();
    okCancel.pop_front();
    return a;
  }
  std::optional<fs::path> AskOpenPath(const datamanager::FileDialogSpec&) override {
    asked.push_back("open");
    return Pop(openPaths);
  }
  std::optional<fs::path> AskSavePath(const datamanager::FileDialogSpec&) override {
    asked.push_back("save");
    return Pop(savePaths);
  }
  std::optional<fs::path> AskSaveAsPath(const std::string&, const std::string&,
                                        const std::string&) override {
    asked.push_back("saveas");
    return Pop(savePaths);
  }
  int AskItemCodeSource() override { return itemCodeSource; }
  bool RunInstallWizard(datamanager::CDorrickZentaDoc& doc) override {
    asked.push_back("wizard");
    if (wizard) wizard(doc);
    return wizardFinishes;
  }
  bool EditStoreName(datamanager::CStoreRec& rec) override {
    ++storeEdits;
    rec.SetName("CORNER SHOP");
    return true;
  }
  // Inverts the first byte, so a block that starts with 0x01 comes back with 0xFE.
  bool EditRomSwitches(std::array<uint8_t, 160>& block) override {
    block[0] ^= 0xFF;
    return true;
  }
  std::optional<datamanager::ReceivedChoice> AskReceivedFileOptions(
      const datamanager::CountSummary& s, datamanager::ReceivedChoice) override {
    lastSummary = s;
    asked.push_back("received");
    return receivedChoice;
  }
  void PostClose() override { closePosted = true; }

 private:
  static std::optional<fs::path> Pop(std::deque<std::optional<fs::path>>& q) {
    if (q.empty()) return std::nullopt;
    auto p = q.front();
    q.pop_front();
    return p;
  }
};

class TestFrame : public datamanager::DmFrame, public linkprotocol::LinkRemapSettings {
 public:
  // The link is given pointers to this frame and to sessionUi, so a TestFrame must stay where it
  // was built. sessionUi is declared before link and is therefore destroyed after it.
  explicit TestFrame(fs::path dir) : link(framework::Program::DataManager), dir_(std::move(dir)) {
    settings.SetMaxPluNumber(999999);
    link.SetRemapSettings(this);
    link.SetSessionUi(&sessionUi);
  }
  datamanager::CScaleSettings& Settings() override { return settings; }
  std::string& LastDatabasePath() override { return lastPath; }
  fs::path BackupFolder() const override { return dir_ / "Backup"; }
  bool CanLeaveKeyboardPage() override { return canLeave; }
  linkprotocol::CZentaLink& SerialLink() override { return link; }
  bool SetupEditing() const override { return setupEditing; }
  std::vector<uint8_t> ScaleFontCodes() const override { return fonts; }
  // Field 1010 is found once the test sets priceDef; until then, and for other ids, the result is
  // null.
  const datamanager::CLabProp* FindPluField(uint16_t id) const override {
    return id == 1010 && priceDef ? priceDef.get() : nullptr;
  }
  bool IsNzNutritionMode() const override { return settings.IsNzNutritionMode(); }
  bool LabelDataOption() const override { return settings.GetLabelData2(); }

  datamanager::CScaleSettings settings;
  std::string lastPath;
  bool canLeave = true;
  bool setupEditing = false;
  std::vector<uint8_t> fonts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  std::unique_ptr<datamanager::CLabProp> priceDef;
  linkprotocol::HeadlessSessionUi sessionUi;
  linkprotocol::CZentaRs232Link link;

 private:
  fs::path dir_;
};

// Adds a PLU with a description and a price through the table.
inline bool AddPlu(datamanager::CDorrickZentaDoc& doc, uint32_t no, uint32_t price,
                   const std::string& desc =
                       "\x0D\x03"
                       "APPLES") {
  auto* t = doc.Table(21);
  if (!t) return false;
  std::unique_ptr<recorddb::CObjDBRecord> made = t->NewRecord(no, datamanager::CPluRec::kCapacity);
  auto* rec = dynamic_cast<datamanager::CPluRec*>(made.get());
  if (!rec) return false;
  rec->SetPluNo(no);
  rec->SetUnitPrice(price);
  rec->SetLabelWidth(60);
  // The text starts with 0x0D and a font code. The default argument splits its literal because the
  // A of APPLES is a hex digit and would become part of \x03.
  rec->SetDesc(desc);
  rec->MakeName(framework::CodePage());
  // Read first, since AddRecord gets the owning pointer by reference and may take the record over.
  const uint32_t used = rec->GetUsedSize();
  return t->AddRecord(no, used, made);
}

// 0xFFFFFFFF means no such PLU, which sets it apart from a price of 0. Table 21 must exist.
inline uint32_t PriceOf(datamanager::CDorrickZentaDoc& doc, uint32_t no) {
  auto* rec = dynamic_cast<datamanager::CPluRec*>(doc.Table(21)->GetRecord(no));
  return rec ? rec->GetUnitPrice() : 0xFFFFFFFFu;
}

}  // namespace doctest
