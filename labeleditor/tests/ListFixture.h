/*
 * Both halves work without windows or devices: one struct plays every dialog, the other plays the
 * document that the transfers and the list model talk to. A test fills the script fields first,
 * runs an operation, then reads back the recorded ids, texts, counters and call strings. Database
 * access goes to a real CZentaDB built over the fixture's own context, while loading, view updates
 * and map rebuilds are only counted. Labels live in a separate slot array, so a test that needs
 * them to follow the database must fill them itself.
 */
#pragma once
// A label document for the list and transfer tests: the label editor's
// database, a label array, the transfers, and scripted dialogs that record
// what they were asked.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/testsupport/TempDir.h"
#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/LabelTransfers.h"
#include "labeleditor/MainListModel.h"
#include "labeleditor/ZentaDB.h"
#include "labelmodel/BasicLabelContext.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/TovLabel.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor::testing {

namespace fs = std::filesystem;

using framework::test::TempDir;

// Answers in order; when a queue is empty the default answer is given.
struct ScriptedUi : TransferUi, ListUi, netlink::ScaleChooser {
  std::vector<uint32_t> shown;  // messages shown
  // Questions record their id only; the accompanying text is dropped, so texts pairs up index by
  // index with shown and not with this.
  std::vector<uint32_t> asked;  // questions asked
  std::vector<std::string> texts;
  std::deque<bool> answers;  // OK/Yes answers; empty: true
  // Starts as a default-constructed choice, not as nullopt, so a test must reset it to make the
  // dialog return no choice.
  std::optional<ReceivedChoice> received = ReceivedChoice{};
  std::optional<NetReceiveChoice> receiveOptions;  // nullopt: take the preset
  bool receiveOk = true;
  NetReceiveChoice lastReceivePreset;
  std::deque<std::optional<fs::path>> files;
  std::optional<std::vector<size_t>> ftpChoice;
  std::vector<std::string> fileTitles;
  std::optional<uint32_t> labelNumber;  // nullopt: take the proposal
  std::vector<uint32_t> proposedLabels;
  // Applies to the label number, logo and field title dialogs. OK/Yes questions, file choosers and
  // receive options have their own script fields and ignore it.
  bool cancelDialogs = false;
  std::string logoName = "Pasted";
  std::optional<uint32_t> logoNumber;
  std::vector<uint32_t> proposedLogos;
  std::optional<TitleEdit> titleEdit;  // what the title dialog returns
  std::vector<TitleEdit> titleShown;
  std::optional<labelmodel::CDib> bitmap;
  std::optional<std::string> text;

  bool Next() {
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowMessage(uint32_t id, const std::string& t) override {
    shown.push_back(id);
    texts.push_back(t);
  }
  // Forwards so that messages from either interface end up in one list, in the order they were
  // raised.
  void Message(uint32_t id, const std::string& t) override { ShowMessage(id, t); }
  bool AskOkCancel(uint32_t id, const std::string&) override {
    asked.push_back(id);
    return Next();
  }
  bool AskYesNo(uint32_t id, const std::string&) override {
    asked.push_back(id);
    return Next();
  }
  std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts&,
                                                       ReceivedChoice) override {
    return received;
  }
  bool AskReceiveOptions(NetReceiveChoice& c) override {
    // The preset is saved before c can be overwritten, so a test can check what was proposed even
    // when it scripts different options. c is changed even if receiveOk is false.
    lastReceivePreset = c;
    if (receiveOptions) c = *receiveOptions;
    return receiveOk;
  }
  std::optional<std::vector<size_t>> ChooseFtpFolders(const std::vector<netlink::CFtpFolder>&, bool,
                                                      size_t) override {
    return ftpChoice;
  }
  std::optional<fs::path> ChooseOpenFile(const std::string& title, const std::string&,
                                         const std::string&) override {
    fileTitles.push_back(title);
    // Unlike the answers queue, an exhausted file queue means no file was chosen. A queued nullopt
    // gives the same result but uses up one entry.
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
  }
  // The function's name hides the type of the same name inside this struct, which is why the
  // return type is qualified.
  netlink::ScaleChooser& ScaleChooser() override { return *this; }
  std::optional<uint16_t> Choose(const netlink::CIdEnqLinkList&, bool) override { return 0; }

  std::optional<uint32_t> SpecifyLabelNumber(uint32_t proposed, uint32_t, uint32_t) override {
    proposedLabels.push_back(proposed);
    if (cancelDialogs) return std::nullopt;
    return labelNumber ? *labelNumber : proposed;
  }
  bool SpecifyLogo(uint32_t& number, std::string& name, uint32_t, uint32_t) override {
    // Recorded before the scripted number replaces it. Number and name are written even when the
    // dialog is cancelled, so callers must go by the return value.
    proposedLogos.push_back(number);
    if (logoNumber) number = *logoNumber;
    name = logoName;
    return !cancelDialogs;
  }
  bool ShowLogo(const labelmodel::CLogoRec&, std::string& name) override {
    name = logoName;
    return !cancelDialogs;
  }
  bool EditFieldTitle(TitleEdit& edit) override {
    titleShown.push_back(edit);
    if (titleEdit) edit = *titleEdit;
    return !cancelDialogs;
  }
  // Shares the files queue with the other choosers, so the queue must follow the order of all file
  // dialogs. Each call also adds an empty title to fileTitles.
  std::optional<fs::path> ChooseOpenBitmap() override { return ChooseOpenFile("", "", ""); }
  std::optional<fs::path> ChooseSaveBitmap() override { return ChooseOpenFile("", "", ""); }
  bool HasBitmap() const override { return bitmap.has_value(); }
  std::optional<labelmodel::CDib> GetBitmap() override { return bitmap; }
  void PutBitmap(const labelmodel::CDib& dib) override { bitmap = dib; }
  bool HasText() const override { return text.has_value(); }
  std::string GetText() override { return text.value_or(""); }
  void PutText(const std::string& t) override { text = t; }
};

// A one-bit bitmap of width x height dots with a pattern.
inline labelmodel::CDib MonoBitmap(int width, int height, uint8_t seed = 0x5A) {
  // Scale images are rows of 4-byte aligned strides.
  const int w8 = (width + 7) / 8 * 8;
  // Each row is padded to a multiple of 4 bytes. A width of 33 gives w8 = 40 and a stride of (40 +
  // 31) / 32 * 4 = 8 bytes.
  const int stride = (w8 + 31) / 32 * 4;
  std::vector<uint8_t> rows(static_cast<size_t>(stride * height));
  // The cast wraps at 256, so the default seed gives 0x5A, 0x67, 0x74 and so on. Different seeds
  // give different images, which lets a test tell bitmaps apart.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(seed + i * 13);
  labelmodel::CDib dib;
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void; after a failure the
  // bitmap is still returned.
  EXPECT_TRUE(dib.CreateFromScaleImage(w8, height, true, rows)) << width << "x" << height;
  return dib;
}

struct TestDoc : TransferHost, ListDocument {
  // transferUi: the transfers' questions (default: the scripted ui).
  explicit TestDoc(uint16_t model, ScriptedUi& ui, TransferUi* transferUi = nullptr)
      : ui(ui), transferUi(transferUi ? *transferUi : ui) {
    // Runs after all members are built, so settings, db and transfers are constructed before the
    // model and label range are set.
    ctx.Gen().m_ModelCode = model;
    ctx.Gen().m_FirstLabelNo = 1;
    ctx.Gen().m_MaxLabels = 20;
  }
  ScriptedUi& ui;
  TransferUi& transferUi;
  // Declaration order matters from here on: settings takes its data from ctx, db refers to both,
  // and transfers uses transferUi, so each must be constructed after what it needs.
  labelmodel::BasicLabelContext ctx;
  GenSetupTableSettings settings{ctx.Setup()};
  CZentaDB db{ctx, settings};
  CLabelTransfers transfers{*this, transferUi};
  std::vector<std::unique_ptr<labelmodel::CTovLabel>> labels;
  linkprotocol::CZentaLink* serial = nullptr;
  netlink::CIdEnqLinkList* site = nullptr;
  std::vector<netlink::CFtpFolder> ftp;
  bool isNew = false;
  int modified = 0, loads = 0, logoMaps = 0, titleMaps = 0, views = 0;
  std::vector<std::string> calls;                  // label operations, in order
  // Not owned. Point two documents at the same vector to copy in one and paste in the other; the
  // vector must outlive both.
  std::vector<uint8_t>* labelClipboard = nullptr;  // shared between documents
  std::vector<uint8_t> ownClipboard;

  // TransferHost
  recorddb::CObjDB& Db() override { return db; }
  const labelmodel::LabelContext& Context() const override { return ctx; }
  linkprotocol::CZentaLink* SerialLink() override { return serial; }
  netlink::CIdEnqLinkList* LinkList() override { return site; }
  std::vector<netlink::CFtpFolder> FtpFolders() const override { return ftp; }
  void SetModified() override { ++modified; }
  void LoadFromDatabase() override { ++loads; }
  void UpdateAllViews() override { ++views; }
  bool IsNewDocument() const override { return isNew; }
  void OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) override {
    // Only the types are noted; the records stay in the caller's vector, and null entries are
    // skipped.
    for (auto& r : records)
      if (r) handedToNew.push_back(r->m_TableType);
  }
  std::vector<uint16_t> handedToNew;  // table types of the records given to a new document

  // ListDocument
  CLabelTransfers& Transfers() override { return transfers; }
  size_t LabelSlotCount() const override { return labels.size(); }
  labelmodel::CTovLabel* LabelAt(size_t i) override {
    // An index past the end and an empty slot both give null.
    return i < labels.size() ? labels[i].get() : nullptr;
  }
  void RebuildLogoMap() override { ++logoMaps; }
  void RebuildTitleMap() override { ++titleMaps; }
  labelmodel::CTovLabel& MakeLabel(size_t index, const std::string& name, int32_t w = 500,
                                   int32_t h = 305) {
    // Slots skipped by the growth stay null. Labels are held by pointer, so references returned
    // earlier survive the resize, but replacing a slot's label invalidates its reference.
    if (labels.size() <= index) labels.resize(index + 1);
    labels[index] = std::make_unique<labelmodel::CTovLabel>(ctx);
    labels[index]->m_Name = name;
    labels[index]->m_Width = w;
    labels[index]->m_Height = h;
    labels[index]->m_LabelNo = static_cast<uint16_t>(index + 1);
    return *labels[index];
  }
  void OpenLabel(size_t index) override {
    // Call strings use the one-based label number: index 0 is logged as "open 1".
    calls.push_back("open " + std::to_string(index + 1));
    if (!LabelAt(index)) MakeLabel(index, "New");
  }
  bool EditLabelProperties(size_t) override { return true; }
  bool ViewUnitList(size_t) override { return false; }
  void DumpLabel(size_t) override {}
  std::vector<uint8_t>& Clip() { return labelClipboard ? *labelClipboard : ownClipboard; }
  bool CopyLabel(size_t index) override {
    auto* l = LabelAt(index);
    if (!l) return false;
    std::vector<uint8_t> block(l->ClipboardBufferSize());
    // The buffer is first allocated at the size the label asks for, then cut to the length the
    // write returned.
    block.resize(l->WriteClipboardRecord(block));
    Clip() = block;
    return true;
  }
  bool CanPasteLabel() const override {
    return labelClipboard ? !labelClipboard->empty() : !ownClipboard.empty();
  }
  bool PasteLabel(size_t index) override {
    if (labels.size() <= index) labels.resize(index + 1);
    auto l = std::make_unique<labelmodel::CTovLabel>(ctx);
    size_t size = 0;
    // On failure the slot keeps its previous label and nothing is logged, though the array may
    // already have grown.
    if (!l->ReadClipboardRecord(Clip(), size, nullptr)) return false;
    // Overrides the number read from the clipboard, so the copy takes the number of its new slot.
    l->m_LabelNo = static_cast<uint16_t>(index + 1);
    labels[index] = std::move(l);
    calls.push_back("paste " + std::to_string(index + 1));
    return true;
  }
  void DeleteLabel(size_t index) override {
    calls.push_back("delete " + std::to_string(index + 1));
    // Empties the slot without erasing it, so later labels keep their indexes and numbers. The
    // call is logged even for an index past the end.
    if (index < labels.size()) labels[index].reset();
  }
  void StoreLabelFormat(size_t index) override {
    calls.push_back("store " + std::to_string(index + 1));
  }
  void RewriteLabelFormats() override { calls.push_back("rewrite"); }
  void OpenLogoList() override { calls.push_back("logo list"); }

  // Records.
  void AddTitle(uint32_t n, const std::string& text, uint16_t attr = 3) {
    auto rec = std::make_unique<recorddb::CFieldTitleRec>();
    rec->SetTitle(text);
    rec->SetAttribute(attr);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(db.GetTable(36)->AddRecord(n, recorddb::CFieldTitleRec::kDataSize, base)) << n;
  }
  std::string Title(uint32_t n) {
    auto* r = dynamic_cast<recorddb::CFieldTitleRec*>(db.GetTable(36)->GetRecord(n));
    return r ? r->Title() : "<none>";
  }
  void AddLogo(uint32_t n, int w = 64, int h = 32) {
    auto* t = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32));
    // The number's low byte seeds the pattern, so logos 1 and 2 differ while 1 and 257 of equal
    // size look the same.
    labelmodel::CDib dib = MonoBitmap(w, h, static_cast<uint8_t>(n));
    ASSERT_TRUE(t->StoreBitmap(n, dib.Bytes())) << n;
  }
  labelmodel::CLogoRec* Logo(uint32_t n) {
    return dynamic_cast<labelmodel::CLogoRec*>(db.GetTable(32)->GetRecord(n));
  }
};

}  // namespace labeleditor::testing
