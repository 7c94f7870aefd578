/*
 * Moves label data between the database and the scales by one of three routes, chosen by model
 * code: serial for 7, FTP folders for 13, the network for the others. On the serial route the link
 * calls back for each record: sending walks a list of table kinds with a cursor, and receiving
 * collects records in memory until the whole transfer has succeeded, after which they are merged.
 * The network and folder routes write received data straight into the tables. After data has been
 * taken in, the document is marked modified, reloaded from the database and its views refreshed.
 * Title import from a text file stands apart.
 */
#include "labeleditor/LabelTransfers.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "framework/Files.h"
#include "labeleditor/TitleImport.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/LabelFormatTb.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/ModelTests.h"
#include "linkprotocol/ZentaLink.h"
#include "netlink/NetLinkTexts.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/LabelNutritionTb.h"
#include "recorddb/ProductionTb.h"

namespace labeleditor {

namespace fs = std::filesystem;

namespace {

// Table type given to a received production record whose shifted key would not fit 32 bits.
constexpr uint16_t kVoidedType = 0xFFFF;

// The serial command index a data-type id is sent with, -1 for none.
int CommandIndexOf(uint16_t id) {
  // Tables 27 and 31 share index 4, and 24 and 36 share index 6. The index alone therefore does
  // not name the table, and PutReceivedRecord needs the model code to tell them apart. Kinds
  // without an index are skipped when sending.
  switch (id) {
    case 21:
      return 0;
    case 22:
      return 1;
    case 23:
      return 2;
    case 25:
      return 3;
    case 27:
    case 31:
      return 4;
    case 26:
      return 5;
    case 24:
    case 36:
      return 6;
    case 46:
      return 11;
    case 47:
      return 12;
    case 48:
      return 13;
    default:
      return -1;
  }
}

// A file name matches "<prefix>*<suffix>" regardless of case.
bool MatchesNoCase(const std::string& name, std::string_view prefix, std::string_view suffix) {
  // Keeps the two comparisons inside the name and stops prefix and suffix from overlapping: "FO"
  // with ".bin" needs at least six characters.
  if (name.size() < prefix.size() + suffix.size()) return false;
  // The casts matter because tolower is undefined for negative char values, which bytes above 127
  // can be.
  auto eq = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  return std::equal(prefix.begin(), prefix.end(), name.begin(), eq) &&
         std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    eq);
}

// Deletes the regular files of folder whose names match; links and folders
// of the same name are left alone.
void DeleteMatching(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
  // ec belongs to the walk and ends it, so a folder that cannot be opened simply yields no files.
  // The separate sec inside the loop keeps trouble with one entry from ending the walk for the
  // rest.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // is_regular_file follows links, so a link to a file passes it; the second test is what
    // excludes links.
    if (!it->is_regular_file(sec) || it->is_symlink(sec)) continue;
    if (MatchesNoCase(it->path().filename().string(), prefix, suffix)) fs::remove(it->path(), sec);
  }
}

// Counts what the network workers hand over, so that a receive that failed
// part way still knows whether it changed the database.
class CountingNetDocument : public netlink::NetLinkDocument {
 public:
  explicit CountingNetDocument(recorddb::CObjDB& db) : inner_(db) {}
  bool NetPackNext(uint16_t tableType, uint32_t kind, const netlink::CLinkScale& scale,
                   uint32_t& key, uint32_t lastKey, std::vector<uint8_t>& buffer, size_t& length,
                   uint16_t& command) override {
    return inner_.NetPackNext(tableType, kind, scale, key, lastKey, buffer, length, command);
  }
  bool PutReceivedNetRecord(uint16_t requestCode, const netlink::CLinkScale& scale,
                            std::span<const uint8_t> data) override {
    const bool taken = inner_.PutReceivedNetRecord(requestCode, scale, data);
    // Only records the inner document accepted are counted, so a nonzero count means that the
    // tables may have changed.
    if (taken) ++stored;
    return taken;
  }
  size_t stored = 0;

 private:
  ZentaDbNetDocument inner_;
};

}  // namespace

CLabelTransfers::CLabelTransfers(TransferHost& host, TransferUi& ui) : m_Host(host), m_Ui(ui) {}

// The label format table used by the folder export and import. The serial methods choose between
// 27 and 31 by their own rule, which turns on model 6.
uint16_t CLabelTransfers::LabelFormatTableType() const {
  return Gen().m_ModelCode == 7 ? 27 : 31;
}

void CLabelTransfers::ShowId(uint32_t id, std::initializer_list<framework::FormatArg> args) {
  m_Ui.ShowMessage(id, TransferText(id, args));
}

void CLabelTransfers::ShowLinkResult(uint32_t id) {
  // Zero is success and shows nothing, so callers can pass a link result on unchecked.
  if (id == 0) return;
  std::string text = netlink::NetLinkTexts().Get(id);
  m_Ui.ShowMessage(id, text);
}

// --- dispatch ---------------------------------------------------------------

void CLabelTransfers::ReceiveFromScales() {
  switch (Gen().m_ModelCode) {
    case 7:
      ReceiveSerial();
      break;
    case 13:
      ImportFromFtpFolders();
      break;
    default:
      ReceiveNetwork();
  }
}

void CLabelTransfers::SendToScales(uint32_t kind, uint32_t item) {
  switch (Gen().m_ModelCode) {
    case 7:
      SendSerial(kind, item);
      break;
    case 13:
      ExportToFtpFolders(kind, item);
      break;
    default:
      SendNetwork(kind, item);
  }
}

// --- serial -----------------------------------------------------------------

void CLabelTransfers::BuildSerialList(uint32_t kind, uint32_t item, bool titles) {
  // All send state is reset here, so a transfer that broke off cannot leave a cursor or a
  // single-label request behind for the next one.
  m_SendList.clear();
  m_SendIndex = 0;
  m_Cursor = recorddb::KeyCursor();
  m_SingleLabel = 0;
  if (kind != 0) {
    m_SendList.push_back(static_cast<uint16_t>(kind));
    // The item narrows the transfer only for label formats: kind 27 with item 5 lists just table
    // 27, starts the cursor at key 5 and marks the send as a single label. For other kinds the
    // item is ignored and the whole table goes.
    if (item != 0 && kind == 27) {
      m_SingleLabel = item;
      m_Cursor = recorddb::KeyCursor(item);
    }
    return;
  }
  // Reached only with kind 0, so a specific kind takes precedence over the titles set.
  if (titles) {
    m_SendList = {27, 36};
    return;
  }
  m_SendList = {23, 21, 22, 24, 25, 26, 27};
  // The optional tables depend on the same two settings that PutReceivedRecord checks before it
  // accepts them.
  if (Gen().m_LabelData2) {
    m_SendList.push_back(46);
    m_SendList.push_back(47);
  }
  if (Gen().m_StorageInstr) m_SendList.push_back(48);
}

void CLabelTransfers::SendSerial(uint32_t kind, uint32_t item) {
  linkprotocol::CZentaLink* link = m_Host.SerialLink();
  if (!link) return;
  // The list has to be ready before Send, because the link then fetches its records through
  // GetNextRecordToSend.
  BuildSerialList(kind, item, false);
  link->m_bAsk = kind == 0;
  const int result = link->Send(this);
  // A nonzero result serves both as the message id and as the key to its text in the link's
  // profile.
  if (result != 0)
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link->Profile().MessageText(result));
}

void CLabelTransfers::SendTitlesSerial(uint32_t kind) {
  linkprotocol::CZentaLink* link = m_Host.SerialLink();
  if (!link) return;
  BuildSerialList(kind, 0, true);
  // Unlike SendSerial, this clears m_bAsk even when all the title kinds are sent.
  link->m_bAsk = false;
  const int result = link->Send(this);
  if (result != 0)
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link->Profile().MessageText(result));
}

// Called by the link once per record. length comes in as the buffer's capacity and goes out as the
// packed size. The position is kept in m_SendIndex and m_Cursor between calls. The result is true
// on every path; the end is told by commandIndex instead.
bool CLabelTransfers::GetNextRecordToSend(int& commandIndex, uint8_t* buffer, int& length) {
  // The clamp turns a negative length into an empty buffer and never uses more than the protocol's
  // record size.
  const size_t capacity =
      static_cast<size_t>(std::clamp(length, 0, linkprotocol::kRecordBufferSize));
  std::span<uint8_t> buf(buffer, capacity);
  recorddb::CObjDB& db = m_Host.Db();
  while (m_SendIndex < m_SendList.size()) {
    uint16_t kind = m_SendList[m_SendIndex];
    // Label formats go from table 31 for model 6.
    const uint16_t table = kind == 27 && Gen().m_ModelCode == 6 ? 31 : kind;
    // A kind without a command index gets no table, so both casts below yield null and the loop
    // goes on to the next kind.
    recorddb::CObjDBTable* t = CommandIndexOf(kind) >= 0 ? db.GetTableAt(table) : nullptr;
    size_t len = 0;
    bool packed = false;
    bool single = false;
    // Label formats are tried first because their packer takes a plain key instead of the cursor,
    // so the cursor has to be carried forward by hand.
    if (auto* labels = dynamic_cast<labelmodel::CLabelFormatTb*>(t)) {
      uint32_t key = m_Cursor.done ? 0 : m_Cursor.key;
      if (!m_Cursor.done) {
        packed = labels->PackNextRecord(key, buf, len);
        if (packed) {
          // The key has moved past the packed record; past the top it wraps.
          if (key == 0) m_Cursor.done = true;
          m_Cursor.key = key;
        }
      }
      single = m_SingleLabel != 0;
    } else if (auto* scaleTable = dynamic_cast<recorddb::CDBZentaTb*>(t)) {
      packed = scaleTable->PackNextRecord(m_Cursor, buf, len);
    }
    if (packed && len <= capacity) {
      commandIndex = CommandIndexOf(kind);
      length = static_cast<int>(len);
      if (single) {
        // One label only: the next call moves on to the next kind.
        m_Cursor = recorddb::KeyCursor();
        m_SingleLabel = 0;
        ++m_SendIndex;
      }
      return true;
    }
    // No packer for this kind, or nothing further in it.
    m_Cursor = recorddb::KeyCursor();
    m_SingleLabel = 0;
    ++m_SendIndex;
  }
  // All kinds are used up. m_SendIndex stays at the end of the list, so further calls give the
  // same end marker until a new list is built.
  commandIndex = kEndIndex;
  length = 0;
  return true;
}

// Called by the link for each record received; unpacks it and queues it in m_Received without
// touching the stored records. Records that are not wanted or cannot be unpacked are dropped, and
// the result is true for them as well.
bool CLabelTransfers::PutReceivedRecord(int commandIndex, const uint8_t* data, int length) {
  if (length < 0 || (!data && length > 0)) return true;
  std::span<const uint8_t> bytes(data, static_cast<size_t>(length));
  const uint16_t model = Gen().m_ModelCode;
  // From model 6 only label formats (4) and field titles (6) are taken.
  if (model == 6 && commandIndex != 4 && commandIndex != 6) return true;
  recorddb::CObjDB& db = m_Host.Db();
  std::unique_ptr<recorddb::CObjDBRecord> rec;
  uint32_t* counter = nullptr;
  // Sets the record and its counter together. The table type is stamped on the record because the
  // queue mixes all tables and later steps tell the records apart by it. A missing table leaves
  // both unset, and the record is dropped below.
  auto unpack = [&](uint16_t type, uint32_t& count) {
    if (auto* t = dynamic_cast<recorddb::CDBZentaTb*>(db.GetTable(type))) {
      rec = t->UnpackReceived(bytes);
      if (rec) rec->m_TableType = type;
      counter = &count;
    }
  };
  switch (commandIndex) {
    case 0:
      unpack(21, m_Counts.plus);
      break;
    case 1:
      unpack(22, m_Counts.extraMessages);
      break;
    case 2:
      unpack(23, m_Counts.store);
      break;
    case 3:
      unpack(25, m_Counts.presetKeys);
      break;
    case 4:
      unpack(model == 6 ? 31 : 27, m_Counts.labelFormats);
      break;
    case 5:
      unpack(26, m_Counts.configuration);
      break;
    case 6:
      // Index 6 carries field titles from model 6 and nutrition data from the others, so both
      // share one counter.
      if (model == 6)
        unpack(36, m_Counts.nutritionOrTitles);
      else
        unpack(24, m_Counts.nutritionOrTitles);
      break;
    // Production data, here and under index 14, only ever arrives: CommandIndexOf has no index for
    // tables 28 and 49.
    case 7:
      unpack(28, m_Counts.production);
      break;
    case 11:
      if (Gen().m_LabelData2)
        unpack(46, m_Counts.labelPrint);
      break;
    case 12:
      if (Gen().m_LabelData2)
        unpack(47, m_Counts.labelNumbers);
      break;
    case 13:
      if (Gen().m_StorageInstr)
        unpack(48, m_Counts.storageInstructions);
      break;
    case 14:
      unpack(49, m_Counts.cumulativeProduction);
      break;
    default:
      break;
  }
  if (!rec || !counter) return true;
  // Counted only once the record has been unpacked, so the figures offered to the user match what
  // is queued.
  ++*counter;
  m_Received.push_back(std::move(rec));
  return true;
}

// Makes room for received production records: old ones are deleted first, then the received keys
// are shifted past the highest key left. With 120 as the highest, received key 3 becomes 123. This
// has to run before the merge, or received records could meet stored ones under the same key.
void CLabelTransfers::PurgeOldProduction() {
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_Host.Db().GetTable(28));
  if (!production) return;
  framework::OleDateTime cutoff =
      recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::now());
  // "30 days or more before now": PurgeBefore deletes on or before its date.
  cutoff.date -= 30;
  production->PurgeBefore(cutoff);
  // The highest key left (the table's own mark may still name a purged one).
  uint32_t highestKey = 0;
  // If the table is empty after the purge, the highest key stays 0 and the received keys keep
  // their values.
  if (production->GetRecordCount())
    production->GetRecordAt(production->GetRecordCount() - 1, highestKey);
  const uint64_t highest = highestKey;
  for (auto& rec : m_Received) {
    if (!rec || rec->m_TableType != 28) continue;
    // Added in 64 bits so that an overflow shows: 0xFFFFFFF0 + 0x20 is 0x100000010, which in 32
    // bits would wrap to 0x10 and look like a valid low key.
    const uint64_t moved = uint64_t{rec->m_Key} + highest;
    if (moved > 0xFFFFFFFFull) {
      // The record is emptied and given the void type, and stays in the queue so that the loop
      // over it is not disturbed.
      rec->m_TableType = kVoidedType;
      rec->m_AllocSize = rec->m_UsedSize = 0;
      rec->m_Key = 0;
    } else {
      rec->m_Key = static_cast<uint32_t>(moved);
    }
  }
}

void CLabelTransfers::MergeReceived(bool replace) {
  // The merge comes first because the document is then reloaded from the tables it wrote. Clearing
  // the queue and refreshing the views is left to the caller.
  m_Host.Db().MergeRecords(m_Received, replace);
  m_Host.SetModified();
  m_Host.LoadFromDatabase();
}

void CLabelTransfers::ReceiveSerial() {
  linkprotocol::CZentaLink* link = m_Host.SerialLink();
  if (!link) return;
  // Leftovers of an earlier receive would otherwise be counted and merged with this one.
  ClearReceivedRecords();
  m_Counts = {};
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_Host.Db().GetTable(28));
  // Reset before the link starts to deliver; PurgeOldProduction later shifts the received keys
  // past the stored ones.
  if (production) production->m_NextRecordNo = 1;
  const int result = link->Receive(this);
  if (result != 0) {
    // A transfer that failed part way is thrown away as a whole; nothing of it is merged.
    ClearReceivedRecords();
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link->Profile().MessageText(result));
    return;
  }
  if (m_Received.empty()) {
    ShowId(kMsgNoDataReceived);
    return;
  }
  // A new document takes everything, with replace on and without asking.
  if (m_Host.IsNewDocument()) {
    MergeReceived(true);
    ClearReceivedRecords();
    m_Host.UpdateAllViews();
    return;
  }
  auto choice = m_Ui.AskReceivedFileOptions(m_Counts, ReceivedChoice{});
  if (choice) {
    switch (choice->load) {
      case ReceivedLoad::NewDatabase:
        m_Host.OpenNewDocumentWith(m_Received);
        break;
      case ReceivedLoad::CurrentDatabase:
        // The purge also renumbers the queued production records, so it must come before
        // MergeReceived.
        PurgeOldProduction();
        // Stored cumulative figures are deleted only if new ones arrived, so a transfer without
        // any leaves the old ones standing.
        if (m_Counts.cumulativeProduction > 0) {
          if (auto* cumulative = m_Host.Db().GetTable(49)) cumulative->DeleteAllRecords();
        }
        MergeReceived(choice->useScaleRecords);
        break;
      case ReceivedLoad::DoNotLoad:
        break;
    }
  }
  ClearReceivedRecords();
  m_Host.UpdateAllViews();
}

// Follows ReceiveSerial but asks once before the transfer instead of offering choices after it.
// Everything is merged with replace on, and stored production records are neither purged nor are
// the received keys shifted.
void CLabelTransfers::ReceiveAllSerial() {
  linkprotocol::CZentaLink* link = m_Host.SerialLink();
  if (!link) return;
  if (!m_Ui.AskOkCancel(kMsgReceiveAllWarning, TransferText(kMsgReceiveAllWarning))) return;
  ClearReceivedRecords();
  m_Counts = {};
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_Host.Db().GetTable(28));
  if (production) production->m_NextRecordNo = 1;
  const int result = link->Receive(this);
  if (result != 0) {
    ClearReceivedRecords();
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link->Profile().MessageText(result));
    return;
  }
  if (m_Received.empty()) {
    ShowId(kMsgNoDataReceived);
    return;
  }
  MergeReceived(true);
  ClearReceivedRecords();
  m_Host.UpdateAllViews();
}

// --- network ----------------------------------------------------------------

std::vector<netlink::CScaleDef>* CLabelTransfers::PickScales(
    std::vector<netlink::CScaleDef>& targets, bool& ok) {
  // ok tells the two null results apart. With ok false there is no link list or the user
  // cancelled, and the caller stops. With ok true, null means that no scales were picked out, and
  // it is passed on to the link list as it is. Any other result points to the caller's own vector,
  // which must outlive its use.
  ok = false;
  netlink::CIdEnqLinkList* list = m_Host.LinkList();
  if (!list) return nullptr;
  list->SetGeneralModel(Gen().m_ModelCode);
  targets.clear();
  if (!list->HasSingleScale()) {
    if (!list->SelectScales(targets, true, m_Ui.ScaleChooser())) return nullptr;
  }
  ok = true;
  return targets.empty() ? nullptr : &targets;
}

bool CLabelTransfers::CheckLogoMemory() {
  const uint16_t model = Gen().m_ModelCode;
  // These models are not held to the limit, so their logos go out whatever the total size.
  if (labelmodel::IsModel9_11_13(model) || (model == 10 && Gen().m_ScaleType == 101)) return true;
  auto* logos = dynamic_cast<labelmodel::CLogoTb*>(m_Host.Db().GetTable(32));
  const uint64_t total = logos ? logos->GetTotalSize() : 0;
  const uint64_t max = Gen().m_LogoMemory;
  if (total <= max) return true;
  // Sizes are split into whole kilobytes and truncated tenths: 1536 bytes give 1 and 512 * 10 /
  // 1024 = 5, that is 1.5.
  auto kb = [](uint64_t b) { return static_cast<long long>(b / 1024); };
  auto tenths = [](uint64_t b) { return static_cast<long long>((b % 1024) * 10 / 1024); };
  ShowId(kMsgLogoMemory, {kb(total), tenths(total), kb(max), tenths(max)});
  return false;
}

void CLabelTransfers::SendNetwork(uint32_t kind, uint32_t item) {
  std::vector<netlink::CScaleDef> targets;
  bool ok = false;
  std::vector<netlink::CScaleDef>* chosen = PickScales(targets, ok);
  if (!ok) return;
  // Item 0 stands for the full key range from 1 up; any other item is a range of just that key.
  const uint32_t first = item ? item : 1;
  const uint32_t last = item ? item : 0xFFFFFFFF;
  std::vector<netlink::SendItem> items;
  if (kind == 0) {
    items.push_back({0, 31, 1, 0xFFFFFFFF});
    // If the logos exceed the memory, the user is told and only they are left out; label formats
    // and titles are still sent.
    if (CheckLogoMemory()) items.push_back({0, 32, 1, 0xFFFFFFFF});
    items.push_back({0, 36, 1, 0xFFFFFFFF});
  } else if (kind == 32) {
    // Only model 9 can be sent a single logo; for the others the item is ignored and all logos go,
    // subject to the memory check.
    if (Gen().m_ModelCode == 9 && item != 0)
      items.push_back({0, 32, item, item});
    else if (CheckLogoMemory())
      items.push_back({0, 32, 1, 0xFFFFFFFF});
    if (items.empty()) return;
  } else {
    items.push_back({0, kind, first, last});
  }
  ZentaDbNetDocument doc(m_Host.Db());
  // The link list is not checked again: PickScales sets ok only when it exists.
  ShowLinkResult(m_Host.LinkList()->Send(chosen, &doc, items));
}

void CLabelTransfers::ReceiveNetwork() {
  const uint16_t model = Gen().m_ModelCode;
  NetReceiveChoice choice;
  choice.labelNo = Gen().m_FirstLabelNo;
  // Titles are preselected except for models 9, 11 and 13. These are just the starting values of
  // the dialog, which may change them.
  choice.titles = !(model == 9 || model == 11 || model == 13);
  if (auto* titles = dynamic_cast<recorddb::CDBZentaTb*>(m_Host.Db().GetTable(36)))
    choice.titleNo = titles->GetMinKey();
  if (!m_Ui.AskReceiveOptions(choice)) return;
  std::vector<netlink::CScaleDef> targets;
  bool ok = false;
  std::vector<netlink::CScaleDef>* chosen = PickScales(targets, ok);
  if (!ok) return;
  CountingNetDocument doc(m_Host.Db());
  struct Kind {
    bool on, all;
    uint32_t number;
    uint16_t code;
  };
  const Kind kinds[] = {{choice.labels, choice.allLabels, choice.labelNo, 7},
                        {choice.logos, choice.allLogos, choice.logoNo, 8},
                        {choice.titles, choice.allTitles, choice.titleNo, 20}};
  for (const Kind& k : kinds) {
    if (!k.on) continue;
    std::vector<uint32_t> numbers;
    // An empty list of numbers asks for all records of the kind.
    if (!k.all) numbers.push_back(k.number);
    const uint32_t result = m_Host.LinkList()->Receive(chosen, &doc, numbers, k.code);
    if (result != 0) {
      ShowLinkResult(result);
      // The first failure ends the whole receive; the kinds after it are not requested.
      break;
    }
  }
  // What the scales gave before a failure is in the tables already: the
  // document follows it even when a later kind failed.
  if (doc.stored > 0) {
    m_Host.SetModified();
    m_Host.LoadFromDatabase();
  }
  m_Host.UpdateAllViews();
}

void CLabelTransfers::DeleteOnScaleAlso(uint32_t kind, uint32_t first, uint32_t last) {
  if (!m_Ui.AskOkCancel(kMsgDeleteOnScales, TransferText(kMsgDeleteOnScales))) return;
  netlink::CIdEnqLinkList* list = m_Host.LinkList();
  if (!list) return;
  list->SetGeneralModel(Gen().m_ModelCode);
  ZentaDbNetDocument doc(m_Host.Db());
  // A null scale list is passed, so no selection is offered here. The leading 1 marks this item
  // apart from those of SendNetwork, which carry 0.
  ShowLinkResult(list->Send(nullptr, &doc, {{1, kind, first, last}}));
}

// --- FTP folders -------------------------------------------------------------

std::vector<fs::path> CLabelTransfers::SelectFtpFolders(bool single) {
  // With one configured folder it is taken without asking, with several the user chooses, and with
  // none the user picks a file whose folder is used. An empty result means that nothing was
  // chosen, and the callers stop.
  const std::vector<netlink::CFtpFolder> folders = m_Host.FtpFolders();
  std::vector<fs::path> out;
  if (folders.size() == 1) {
    out.push_back(framework::PathFromStored(folders[0].m_Path));
    return out;
  }
  if (folders.size() > 1) {
    // Preselects the folder used last; if it is no longer configured, the first one is offered.
    size_t pre = 0;
    for (size_t i = 0; i < folders.size(); ++i)
      if (folders[i].m_Path == m_LastFtpFolder) pre = i;
    auto chosen = m_Ui.ChooseFtpFolders(folders, single, pre);
    if (!chosen) return out;
    for (size_t i : *chosen)
      if (i < folders.size()) out.push_back(framework::PathFromStored(folders[i].m_Path));
    // Only a sole choice is remembered, as several would leave no single folder to preselect next
    // time.
    if (chosen->size() == 1 && chosen->front() < folders.size())
      m_LastFtpFolder = folders[chosen->front()].m_Path;
    if (single && out.size() > 1) out.resize(1);
    return out;
  }
  auto file =
      m_Ui.ChooseOpenFile("Select any file in the FTP folder", "bin", "All files (*.*) |*.*||");
  if (file) out.push_back(file->parent_path());
  return out;
}

void CLabelTransfers::ExportToFtpFolders(uint32_t kind, uint32_t item) {
  const std::vector<fs::path> folders = SelectFtpFolders(false);
  if (folders.empty()) return;
  recorddb::CObjDB& db = m_Host.Db();
  auto* labels = dynamic_cast<labelmodel::CLabelFormatTb*>(db.GetTable(LabelFormatTableType()));
  auto* logos = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32));
  for (const fs::path& folder : folders) {
    bool ok = true;
    if ((kind == 0 || kind == 31) && labels) {
      // The highest label number of the whole table decides the file naming, even when one label
      // is exported. With 99 the "FO" files are removed, with 100 the "01F" files. The same number
      // goes to SaveFomtFile so that both follow one rule.
      const uint16_t last = labels->GetLastLabelNumber();
      // The files of the other naming are stale: they are not written below.
      if (last < 100)
        DeleteMatching(folder, "FO", ".bin");
      else
        DeleteMatching(folder, "01F", ".bin");
      recorddb::KeyCursor c(item);
      while (ok) {
        auto* rec = dynamic_cast<labelmodel::CLabelFormatRec*>(labels->GetNextRecord(c));
        // The cursor may deliver the next higher key if the requested one is absent; the key check
        // stops another label from being written in its place.
        if (!rec || (item && rec->m_Key != item)) break;
        ok = rec->SaveFomtFile(folder, last);
        if (item) break;
      }
    }
    if (ok && (kind == 0 || kind == 32) && logos) {
      DeleteMatching(folder, "01IM", ".bmp");
      recorddb::KeyCursor c(item);
      while (ok) {
        auto* rec = dynamic_cast<labelmodel::CLogoRec*>(logos->GetNextRecord(c));
        if (!rec || (item && rec->m_Key != item)) break;
        ok = rec->SaveBmpFile(folder);
        if (item) break;
      }
    }
    // The first file that cannot be saved ends the export. Folders handled before it keep their
    // new files, and the message names the folder that failed.
    if (!ok) {
      ShowId(kMsgFtpSaveError, {folder.string()});
      return;
    }
  }
  ShowId(kMsgFtpSaved);
}

void CLabelTransfers::ImportFromFtpFolders() {
  const std::vector<fs::path> folders = SelectFtpFolders(true);
  if (folders.empty()) return;
  NetReceiveChoice choice;
  choice.labelNo = Gen().m_FirstLabelNo;
  // Only labels and logos are imported from folders, so titles start switched off.
  choice.titles = false;
  if (!m_Ui.AskReceiveOptions(choice)) return;
  recorddb::CObjDB& db = m_Host.Db();
  if (choice.labels) {
    if (auto* labels =
            dynamic_cast<labelmodel::CLabelFormatTb*>(db.GetTable(LabelFormatTableType())))
      labels->ImportFomtFiles(choice.allLabels ? 0 : choice.labelNo, folders[0]);
  }
  if (choice.logos) {
    if (auto* logos = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32)))
      logos->ImportBmpFiles(choice.allLogos ? 0 : choice.logoNo, folders[0], nullptr);
  }
  // The import above wrote directly into the tables, so the document has to be reloaded before the
  // views are refreshed.
  m_Host.SetModified();
  m_Host.LoadFromDatabase();
  m_Host.UpdateAllViews();
}

// --- field titles -------------------------------------------------------------

bool CLabelTransfers::OnImportTitles() {
  auto path = m_Ui.ChooseOpenFile("", "txt", "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
  if (!path) return false;
  // Answering no does not cancel the import; it only makes the titles go in without the replace
  // option.
  const bool replace = m_Ui.AskYesNo(kMsgOverwriteTitles, TransferText(kMsgOverwriteTitles));
  const uint32_t failure = ImportTitlesFromFile(*path, replace);
  if (failure != 0) {
    ShowId(failure);
    return false;
  }
  return true;
}

// Returns 0 on success, otherwise the id of the message to show. The table is not touched until
// the whole file has been read and parsed, so a bad file changes nothing.
uint32_t CLabelTransfers::ImportTitlesFromFile(const fs::path& path, bool replace) {
  auto* titles = dynamic_cast<recorddb::CFieldTitleTb*>(m_Host.Db().GetTable(36));
  if (!titles) return kStrErrorOpeningFile;
  std::error_code ec;
  // One byte more than allowed tells an over-long file from one at the limit.
  auto bytes = framework::ReadWholeFile(path, kMaxTitleFileSize + 1, &ec);
  if (!bytes) {
    // A failed read is looked at once more: a regular file over the limit is reported as invalid,
    // anything else as a file that could not be opened.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > kMaxTitleFileSize)
      return kMsgTitleFileInvalid;
    return kStrErrorOpeningFile;
  }
  if (bytes->size() > kMaxTitleFileSize) return kMsgTitleFileInvalid;
  auto parsed = ParseTitleFile(*bytes);
  if (!parsed) return kMsgTitleFileInvalid;
  ApplyTitles(*titles, *parsed, replace);
  return 0;
}

}  // namespace labeleditor
