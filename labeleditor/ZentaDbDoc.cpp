/*
 * Keeps a label document in two layers, decoded label objects in slots and the records of a
 * database, and moves contents between them. Opening runs OpenDatabase and then LoadFromDatabase,
 * which fills the value maps and decodes the labels. Saving goes the other way, through
 * StoreAllLabels and SaveAs. Slot n corresponds to record key n + 1. Keys of records that did not
 * decode are remembered in m_Unread so that a save can keep them. Clipboard and scale output work
 * from the label objects, not from the records.
 */
#include "labeleditor/ZentaDbDoc.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "framework/StringTable.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/PrintID.h"
#include "recorddb/Bcd.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/ProductionTb.h"

namespace labeleditor {

namespace fs = std::filesystem;
using labelmodel::CTovLabel;

namespace {

// The tables a document binds after each open, in this order.
constexpr uint16_t kBoundTables[] = {22, 21, 25, 23, 26, 27, 24, 28, 31, 32, 36, 46, 47, 48, 49, 45};

// The sub-label names of the clipboard block are NUL-terminated; a name is
// at most this long (its record field holds 20 bytes with the NUL).
constexpr size_t kMaxSubName = labelmodel::CLabelFormatRec::kSubNameSize - 1;

bool IsFamily9_10_11_13_15(uint16_t m) {
  return m == 9 || m == 10 || m == 11 || m == 13 || m == 15;
}

}  // namespace

std::string CZentaDbDoc::Text(uint32_t id) {
  switch (id) {
    case kMsgClipboardBusy:
      return "Cannot access clipboard (It is probably being used by another program).";
    case kMsgInvalidLabelData:
      return "Could not find valid label data. Data read error or data invalid.";
    case kMsgErrorLoadingDb:
      return "Error loading database.";
    case kMsgSaveFailed:
      return "File error ocurred when saving the database.";
    case kStrLabelName:
      return "Label %d";
    case kStrUseLogoFromPlu:
      return "Use logo from PLU";
    default:
      return {};
  }
}

// m_Db gets a raw pointer to the object m_Jet owns, so m_Jet has to be constructed before m_Db and
// destroyed after it.
CZentaDbDoc::CZentaDbDoc(DocHost& host, recorddb::DbUi& ui)
    : m_Host(host),
      m_Ui(ui),
      m_Jet(std::make_unique<recorddb::JetForm>()),
      m_Db(std::make_unique<CZentaDB>(host.Context(), host.TableSettings(), &ui, m_Jet.get())) {
  m_Db->SetWriteThrough(false);
  // A name ending in "MDB" is kept in the Jet form.
  m_Db->SetExtensionCheck(true);
  m_Db->SetScalesDataDir(host.ScalesDataDir());
}

CZentaDbDoc::~CZentaDbDoc() {
  DeleteContents();
}

// --- labels ---

CTovLabel* CZentaDbDoc::GetLabel(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= m_Labels.size()) return nullptr;
  return m_Labels[static_cast<size_t>(slot)].get();
}

size_t CZentaDbDoc::LabelCount() const {
  return static_cast<size_t>(std::count_if(m_Labels.begin(), m_Labels.end(),
                                           [](const auto& l) { return l != nullptr; }));
}

bool CZentaDbDoc::SetLabel(int slot, std::unique_ptr<CTovLabel> label) {
  if (slot < 0 || static_cast<size_t>(slot) >= kMaxSlots) return false;
  const auto s = static_cast<size_t>(slot);
  // The vector grows only as far as needed: storing into slot 4 of an empty document makes five
  // entries, four of them null. A label already in the slot is destroyed, so pointers to it become
  // invalid.
  if (s >= m_Labels.size()) m_Labels.resize(s + 1);
  m_Labels[s] = std::move(label);
  return true;
}

std::unique_ptr<CTovLabel> CZentaDbDoc::TakeLabel(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= m_Labels.size()) return nullptr;
  return std::move(m_Labels[static_cast<size_t>(slot)]);
}

// Builds a label with default fields and stores it only once the properties dialog is accepted. A
// slot already filled counts as success and changes nothing, not even the modified flag.
bool CZentaDbDoc::CreateLabel(int slot, labelmodel::LabelUi& ui, int* stored) {
  if (stored != nullptr) *stored = slot;
  if (slot < 0 || static_cast<size_t>(slot) >= kMaxSlots) return false;
  if (GetLabel(slot) != nullptr) return true;
  auto label = std::make_unique<CTovLabel>(Context());
  label->m_LabelNo = static_cast<uint16_t>(slot + 1);
  label->m_Name = framework::SafeFormat(Text(kStrLabelName), {slot + 1});
  label->AddSpecialField(labelmodel::kSpecialStoreName, this);
  if (auto* product = label->AddSpecialField(labelmodel::kSpecialProductName, this))
    product->m_Selected = true;
  if (Gen().m_TwoColour) label->m_PrinterType = 1;
  if (!label->EditLabelProperties(this, ui)) return false;
  // With slot 4 the label starts as number 5. If the dialog returns 9, it goes to slot 8 when that
  // is empty; otherwise it stays in slot 4 and is numbered 5 again. Number 0 also falls back to
  // slot 4.
  const int wanted = label->m_LabelNo >= 1 ? label->m_LabelNo - 1 : slot;
  // The dialog may renumber the label; a number already taken keeps the slot.
  const int target = GetLabel(wanted) == nullptr ? wanted : slot;
  label->m_LabelNo = static_cast<uint16_t>(target + 1);
  SetLabel(target, std::move(label));
  if (stored != nullptr) *stored = target;
  SetModifiedFlag();
  return true;
}

void CZentaDbDoc::DeleteAllLabels() {
  m_Labels.clear();
}

// With 20 fields of 16 bytes, a record takes 320 + 36 = 356 bytes on the listed models and 320 +
// 28 = 348 on the others.
size_t CZentaDbDoc::GetScaleRecordSize() const {
  const auto& gen = Gen();
  return static_cast<size_t>(gen.m_MaxFields) * gen.m_FieldPacketSize +
         (IsFamily9_10_11_13_15(gen.m_ModelCode) ? 36 : 28);
}

// The block holds a word for the product name area and one for its height, both low byte first,
// then the NUL-terminated sub-label names, then the label's clipboard record. PasteLabelBlock
// reads the same order, so the two must be changed together. The result is empty when nothing can
// be copied.
std::vector<uint8_t> CZentaDbDoc::CopyLabelBlock() const {
  const CTovLabel* label = GetLabel(m_CurrentLabel);
  if (label == nullptr) return {};
  std::vector<uint8_t> record(label->ClipboardBufferSize());
  if (label->WriteClipboardRecord(record) == 0) return {};
  std::vector<uint8_t> block;
  block.reserve(4 + 8 * (kMaxSubName + 1) + record.size());
  auto u16 = [&](uint16_t v) {
    block.push_back(static_cast<uint8_t>(v));
    block.push_back(static_cast<uint8_t>(v >> 8));
  };
  u16(label->m_ProductNameArea ? 1 : 0);
  u16(label->m_ProductNameAreaHeight);
  for (const auto& name : label->m_SubLabelNames) {
    // Cuts at an embedded NUL as well as at the length limit: an inner NUL would shift the reading
    // of what follows, and a longer name would make the paste fail.
    const std::string cut = name.substr(0, std::min(name.find('\0'), kMaxSubName));
    block.insert(block.end(), cut.begin(), cut.end());
    block.push_back(0);
  }
  block.insert(block.end(), record.begin(), record.end());
  return block;
}

// The slot is checked before the block, so a missing or taken slot gives its result without a
// message. The new label stays local until its record has been read; on failure it is dropped and
// the document is unchanged.
CZentaDbDoc::PasteResult CZentaDbDoc::PasteLabelBlock(std::span<const uint8_t> block) {
  if (m_CurrentLabel < 0 || static_cast<size_t>(m_CurrentLabel) >= kMaxSlots)
    return PasteResult::NoSlot;
  if (GetLabel(m_CurrentLabel) != nullptr) return PasteResult::SlotTaken;
  auto fail = [&] {
    m_Ui.ShowMessage(kMsgInvalidLabelData, Text(kMsgInvalidLabelData));
    return PasteResult::Invalid;
  };
  auto label = std::make_unique<CTovLabel>(Context());
  size_t pos = 4;
  if (block.size() < pos) return fail();
  label->m_ProductNameArea = (block[0] | block[1] << 8) != 0;
  label->m_ProductNameAreaHeight = static_cast<uint16_t>(block[2] | block[3] << 8);
  for (auto& name : label->m_SubLabelNames) {
    const auto rest = block.subspan(pos);
    const auto nul = std::find(rest.begin(), rest.end(), uint8_t{0});
    if (nul == rest.end()) return fail();
    const size_t len = static_cast<size_t>(nul - rest.begin());
    if (len > kMaxSubName) return fail();
    name.assign(rest.begin(), nul);
    pos += len + 1;
  }
  size_t size = 0;
  if (!label->ReadClipboardRecord(block.subspan(pos), size, this)) return fail();
  label->m_LabelNo = static_cast<uint16_t>(m_CurrentLabel + 1);
  // Model 13 keeps the name that came with the block unless it is empty. The others are named
  // after the slot, so a paste into slot 2 becomes "Label 3".
  if (Gen().m_ModelCode != 13 || label->m_Name.empty())
    label->m_Name = framework::SafeFormat(Text(kStrLabelName), {m_CurrentLabel + 1});
  SetLabel(m_CurrentLabel, std::move(label));
  SetModifiedFlag();
  return PasteResult::Pasted;
}

// Fills the output to a multiple of 256, but only when the gap is shorter than one record. Two
// records of 100 bytes leave a gap of 56, which is filled; one record leaves 156, which is not. An
// exact multiple gives c = 256 and so no padding.
size_t CZentaDbDoc::LabelOutputPadding(size_t records, size_t recordSize) {
  const size_t c = 256 - (records * recordSize) % 256;
  return c < 256 && c < recordSize ? c : 0;
}

std::vector<uint8_t> CZentaDbDoc::EncodeLabelOutput(bool allLabels) const {
  const size_t size = GetScaleRecordSize();
  std::vector<uint8_t> out;
  size_t records = 0;
  auto add = [&](const CTovLabel& label) {
    std::vector<uint8_t> rec(size, 0);
    // A label that writes nothing is left out and not counted, so the padding is worked out from
    // the records really present.
    if (label.WriteScaleRecord(rec, nullptr) == 0) return;
    out.insert(out.end(), rec.begin(), rec.end());
    ++records;
  };
  if (allLabels) {
    for (const auto& l : m_Labels)
      if (l) add(*l);
  } else if (const CTovLabel* l = GetLabel(m_CurrentLabel)) {
    add(*l);
  }
  if (records == 0) return {};
  out.resize(out.size() + LabelOutputPadding(records, size), 0);
  return out;
}

uint32_t CZentaDbDoc::WriteLabelOutput(const fs::path& path, bool allLabels) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 61242;
  const auto bytes = EncodeLabelOutput(allLabels);
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose writes out what is still buffered, so its failure counts as a failed write just like a
  // short fwrite.
  const bool closed = std::fclose(f) == 0;
  if (bytes.empty()) return 61268;
  return ok && closed ? 0 : 61242;
}

// --- value maps ---

void CZentaDbDoc::LoadLogoValues() {
  m_LogoValues.RemoveAll();
  if (IsFamily9_10_11_13_15(Gen().m_ModelCode)) {
    auto v = std::make_unique<labelmodel::CBmpValue>();
    v->m_Meaning = Text(kStrUseLogoFromPlu);
    v->m_Value = 0;
    m_LogoValues.SetAt(0, std::move(v));
  }
  auto* table = m_Db->GetTable(32);
  if (table == nullptr) return;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    auto* rec = dynamic_cast<labelmodel::CLogoRec*>(table->GetRecordAt(i, key));
    // Table keys have 32 bits but map keys 16. A larger key is skipped, since the cast would let
    // 65537 land on entry 1.
    if (rec == nullptr || key > 0xFFFF) continue;
    auto v = std::make_unique<labelmodel::CBmpValue>();
    v->m_Meaning = rec->GetName();
    v->m_Value = static_cast<uint16_t>(key);
    labelmodel::CDib dib;
    const auto image = rec->GetImage();
    if (!image.empty() && dib.ReadData(image)) v->SetImage(dib);
    m_LogoValues.SetAt(static_cast<uint16_t>(key), std::move(v));
  }
}

void CZentaDbDoc::LoadBackgroundBitmaps() {
  m_BackgroundValues.RemoveAll();
  auto* table = m_Db->GetTable(45);
  if (table == nullptr) return;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    auto* rec = dynamic_cast<labelmodel::CLogoRec*>(table->GetRecordAt(i, key));
    if (rec == nullptr || key > 0xFFFF) continue;
    auto v = std::make_unique<labelmodel::CBmpValue>();
    v->m_Meaning = rec->GetName();
    v->m_Value = static_cast<uint16_t>(key);
    const auto image = rec->GetImage();
    if (!image.empty()) v->m_Image.ReadData(image);
    m_BackgroundValues.SetAt(static_cast<uint16_t>(key), std::move(v));
  }
}

void CZentaDbDoc::LoadFieldTitleValues() {
  m_TitleValues.RemoveAll();
  auto* table = m_Db->GetTable(36);
  if (table == nullptr) return;
  const bool model10_15 = Gen().m_ModelCode == 10 || Gen().m_ModelCode == 15;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(table->GetRecordAt(i, key));
    // Title 3 becomes value 2 on models 10 and 15 and value 53 on the others. The key limits keep
    // both forms within 16 bits: key 0 would fall below zero, and keys above 65485 would overflow
    // when 50 is added.
    if (rec == nullptr || key < 1 || key > 0xFFFF - 50) continue;
    const auto value = static_cast<uint16_t>(model10_15 ? key - 1 : key + 50);
    m_TitleValues.SetAt(value, std::make_unique<labelmodel::CPropValue>(rec->Title(), value));
  }
}

const framework::WordToObMap<labelmodel::CPropValue>* CZentaDbDoc::GetLogoValues() const {
  // m_ModelCode is the model as it was at the last OpenDatabase, while the load methods ask Gen()
  // afresh. An empty map is reported as null, like model 7.
  if (m_ModelCode == 7 || m_LogoValues.empty()) return nullptr;
  return &m_LogoValues;
}

const framework::WordToObMap<labelmodel::CPropValue>* CZentaDbDoc::GetFieldTitleValues() const {
  if (m_ModelCode == 7 || m_TitleValues.empty()) return nullptr;
  return &m_TitleValues;
}

bool CZentaDbDoc::StoreBackgroundBitmap(uint16_t labelNo, const std::string& name,
                                        const labelmodel::CDib& bmp) {
  auto* table = dynamic_cast<labelmodel::CLogoTb*>(m_Db->GetTable(45));
  if (table == nullptr || !table->ReplaceBitmap(labelNo, name, bmp)) return false;
  SetModifiedFlag();
  // The map holds images decoded earlier, so it is rebuilt once the table has changed.
  LoadBackgroundBitmaps();
  return true;
}

bool CZentaDbDoc::ClearBackgroundBitmap(uint16_t labelNo) {
  auto* table = m_Db->GetTable(45);
  recorddb::CObjDBRecord* rec = table != nullptr ? table->GetRecord(labelNo) : nullptr;
  if (rec == nullptr || !table->DeleteRecord(rec)) return false;
  LoadBackgroundBitmaps();
  SetModifiedFlag();
  if (m_OnViews) m_OnViews();
  return true;
}

bool CZentaDbDoc::HasTitles() const {
  const auto* table = m_Db->GetTableAt(36);
  return table != nullptr && table->GetRecordCount() > 0;
}

bool CZentaDbDoc::LoadTextTableProperty() {
  labelmodel::CLabProp* prop = m_Host.MutableDefinition().FindPropertyByCode(9);
  if (prop == nullptr) return false;
  prop->RemoveAllValues();
  // The values are cloned because the title map keeps its own objects and empties itself at each
  // load.
  m_TitleValues.ForEach([&](uint16_t key, const labelmodel::CPropValue& v) {
    prop->m_Values.SetAt(key, v.Clone());
  });
  return true;
}

// --- database life ---

uint16_t CZentaDbDoc::GetLabelFormatTable() const {
  return Gen().m_ModelCode == 7 ? 27 : 31;
}

bool CZentaDbDoc::IsTemporary() const {
  return m_Host.Temporaries().IsTemporary(m_Db->GetPath());
}

bool CZentaDbDoc::OnNewDocument() {
  m_Db->SetWriteThrough(false);
  const bool first = m_Host.TakeFirstDocument();
  const std::string last = m_Host.LastDatabase();
  std::error_code ec;
  if (first && Gen().m_LoadDbAtStart != 0 && !last.empty() && fs::is_regular_file(last, ec)) {
    if (OpenDatabase(last)) {
      if (!m_Db->Damage()) m_Path = last;
      LoadFromDatabase();
      return true;
    }
  }
  return OpenTemporaryDatabase();
}

bool CZentaDbDoc::NewTemporary() {
  m_Host.TakeFirstDocument();
  return OpenTemporaryDatabase();
}

bool CZentaDbDoc::NewFromRecords(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) {
  m_Host.TakeFirstDocument();
  if (!OpenTemporaryDatabase()) return false;
  m_Db->MergeRecords(records, true);
  SetModifiedFlag();
  // Opening the temporary database already ran this once, but before the records were merged; the
  // labels they carry are decoded only by this second pass.
  LoadFromDatabase();
  return true;
}

bool CZentaDbDoc::OpenTemporaryDatabase() {
  const fs::path temp = m_Host.Temporaries().Create();
  if (temp.empty()) {
    m_Ui.ShowMessage(kMsgErrorLoadingDb, Text(kMsgErrorLoadingDb));
    return false;
  }
  if (!OpenDatabase(temp)) return false;
  m_Path.clear();
  LoadFromDatabase();
  return true;
}

bool CZentaDbDoc::OnOpenDocument(const fs::path& path) {
  m_Db->SetWriteThrough(false);
  if (!OpenDatabase(path)) return false;
  LoadFromDatabase();
  return true;
}

// Closes the open database, makes or checks the requested file and opens it. Labels are not
// decoded here: the caller must run LoadFromDatabase afterwards. A temporary or damaged database
// is opened too, but is not remembered as the last one.
bool CZentaDbDoc::OpenDatabase(const fs::path& requested) {
  m_ModelCode = Gen().m_ModelCode;
  if (m_Db->IsOpen()) m_Db->Close();
  fs::path path = requested;
  std::error_code ec;
  const bool temporary = m_Host.Temporaries().IsTemporary(path);
  // A reserved temporary name is an empty file until the database is made.
  if (fs::exists(path, ec) && !(temporary && fs::file_size(path, ec) == 0)) {
    if (!m_Db->EnsureWritableFile(path, kDbExt, kDbFileName, kDbFilter)) return false;
  } else if (!m_Db->Create(path)) {
    ShowOpenError();
    return false;
  }
  // Done before Open, so the tables exist and the cumulative flags of 28 and 49 are set when the
  // records are read.
  BindTables();
  if (m_Db->Open(path)) {
    m_Db->SetWriteThrough(false);
    // A database not read whole is kept as it is: the document holds what
    // was read under no name, so that a save asks where to write it.
    const bool whole = !m_Db->Damage();
    if (!whole)
      m_Ui.ShowMessage(kMsgErrorLoadingDb,
                       m_Db->DamageText() + "\nSave under a new name to keep what was read.");
    if (!temporary && whole) m_Path = path;
    FixLabelFormatCodes();
    if (!temporary && whole) m_Host.SetLastDatabase(path.string());
    return true;
  }
  ShowOpenError();
  m_Db->Close();
  return false;
}

void CZentaDbDoc::ShowOpenError() {
  const std::string& text = m_Db->GetErrorText();
  if (text.empty()) m_Ui.ShowMessage(kMsgErrorLoadingDb, Text(kMsgErrorLoadingDb));
  else if (text == m_Db->Profile().notDatabaseText) m_Ui.ShowMessage(kMsgNotDatabase, text);
  else m_Ui.ShowMessage(kMsgErrorLoadingDb, text);
}

void CZentaDbDoc::BindTables() {
  for (uint16_t id : kBoundTables) m_Db->GetTable(id);
  if (auto* p = dynamic_cast<recorddb::CProductionTb*>(m_Db->GetTable(28))) p->m_bCumulative = false;
  if (auto* p = dynamic_cast<recorddb::CProductionTb*>(m_Db->GetTable(49))) p->m_bCumulative = true;
}

bool CZentaDbDoc::DecodeLabel(CTovLabel& label, const labelmodel::CLabelFormatRec& rec) {
  return rec.LoadLabel(label, this, nullptr);
}

void CZentaDbDoc::LoadFromDatabase() {
  m_Db->SetWriteThrough(false);
  // The value maps are filled before the labels because decoding is handed this document, whose
  // logo and title lookups read those maps.
  LoadLogoValues();
  LoadFieldTitleValues();
  LoadBackgroundBitmaps();
  m_Unread.clear();
  auto* table = m_Db->GetTable(GetLabelFormatTable());
  if (table == nullptr) return;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    auto* rec = dynamic_cast<labelmodel::CLabelFormatRec*>(table->GetRecordAt(i, key));
    if (key == 0 || key > kMaxSlots) continue;
    const int slot = static_cast<int>(key - 1);
    // Decoded apart first: a record that does not decode must not cost the
    // label in memory, which an editing window may be showing.
    auto fresh = std::make_unique<CTovLabel>(Context());
    if (rec == nullptr || !DecodeLabel(*fresh, *rec)) {
      m_Unread.push_back(static_cast<uint16_t>(key));
      continue;
    }
    fresh->m_LabelNo = static_cast<uint16_t>(key);
    CTovLabel* existing = GetLabel(slot);
    if (existing == nullptr) {
      SetLabel(slot, std::move(fresh));
      continue;
    }
    // The label object stays where it is; it takes the record's contents.
    existing->RemoveAll();
    // Decodes the record a second time, now into the object others may point to. Should this fail
    // after RemoveAll has emptied it, the copy decoded first takes the slot: the contents survive,
    // but the old object does not.
    if (DecodeLabel(*existing, *rec)) existing->m_LabelNo = static_cast<uint16_t>(key);
    else SetLabel(slot, std::move(fresh));
  }
  if (!m_Unread.empty()) {
    std::string numbers;
    for (uint16_t n : m_Unread) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
    m_Ui.ShowMessage(kMsgInvalidLabelData,
                     Text(kMsgInvalidLabelData) + "\nLabels not read: " + numbers +
                         ". Their records are kept in the database as they are.");
  }
}

bool CZentaDbDoc::StoreLabel(int slot) {
  const CTovLabel* label = GetLabel(slot);
  auto* table = m_Db->GetTable(GetLabelFormatTable());
  if (label == nullptr || table == nullptr) return false;
  const auto key = static_cast<uint32_t>(slot + 1);
  // A record already there is updated in place and a missing one is added under slot + 1. The
  // label is encoded before the table is called, so a failed encoding adds nothing.
  if (auto* rec = dynamic_cast<labelmodel::CLabelFormatRec*>(table->GetRecord(key))) {
    if (!rec->StoreLabel(*label, nullptr)) return false;
    return table->UpdateRecord(rec, labelmodel::CLabelFormatRec::kDataSize);
  }
  auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
  if (!rec->StoreLabel(*label, nullptr)) return false;
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  return table->AddRecord(key, labelmodel::CLabelFormatRec::kDataSize, base);
}

// Removes old label records, then stores a record for each label in memory. With key 7 in
// m_Unread, that record survives while slot 6 is empty and is deleted once a label stands there.
void CZentaDbDoc::StoreAllLabels() {
  auto* table = m_Db->GetTable(GetLabelFormatTable());
  if (table == nullptr) return;
  // Keys are gathered first because deleting during the walk would shift the positions still to be
  // visited.
  std::vector<uint32_t> gone;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    if (table->GetRecordAt(i, key) == nullptr) continue;
    const bool unread = std::find(m_Unread.begin(), m_Unread.end(), key) != m_Unread.end();
    if (!unread || GetLabel(static_cast<int>(key) - 1) != nullptr) gone.push_back(key);
  }
  for (uint32_t key : gone)
    if (auto* rec = table->GetRecord(key)) table->DeleteRecord(rec);
  for (size_t s = 0; s < m_Labels.size(); ++s)
    if (m_Labels[s]) StoreLabel(static_cast<int>(s));
}

bool CZentaDbDoc::OnSaveDocument(const fs::path& path) {
  // Edits live in the label objects, so they must become records before SaveAs writes the
  // database. If SaveAs fails, the path, the last database and the modified flag stay as they
  // were.
  StoreAllLabels();
  if (!m_Db->SaveAs(path)) {
    const std::string& why = m_Db->GetErrorText();
    m_Ui.ShowMessage(kMsgSaveFailed, Text(kMsgSaveFailed) + "\n" + path.string() +
                                         (why.empty() ? std::string() : ":\n" + why));
    return false;
  }
  m_Db->SetWriteThrough(false);
  m_Path = path;
  m_Host.SetLastDatabase(path.string());
  SetModifiedFlag(false);
  return true;
}

// Nothing is stored first, so edits not yet saved are lost here. The destructor uses it as well.
void CZentaDbDoc::DeleteContents() {
  DeleteAllLabels();
  m_Unread.clear();
  m_LogoValues.RemoveAll();
  m_TitleValues.RemoveAll();
  m_BackgroundValues.RemoveAll();
  if (m_Db && m_Db->IsOpen()) m_Db->Close();
}

// Sets the two-byte code at offset 14 of records in table 27 unless it already reads 5476 or 5477.
// A code of 1234 becomes 5477 on model 9 and 5476 on model 7, while 5476 is left alone even on
// model 9. Records under 16 bytes are skipped, since the word would lie outside them.
void CZentaDbDoc::FixLabelFormatCodes() {
  auto* table = m_Db->GetTable(27);
  if (table == nullptr) return;
  const uint16_t code = IsFamily9_10_11_13_15(Gen().m_ModelCode) ? 5477 : 5476;
  const auto& index = table->Index();
  for (size_t i = 0; i < index.GetCount(); ++i) {
    uint32_t key = 0;
    auto* rec = table->GetRecordAt(i, key);
    if (rec == nullptr || rec->GetDataSize() < 16) continue;
    std::span<uint8_t> word(rec->GetData() + 14, 2);
    uint16_t value = 0;
    // A word that cannot be converted from four BCD digits is replaced too, because value counts
    // only when the conversion succeeds.
    if (recorddb::BcdToShort(value, word, 4) && (value == 5476 || value == 5477)) continue;
    recorddb::WordToBcd(word, code, 4);
  }
}

}  // namespace labeleditor
