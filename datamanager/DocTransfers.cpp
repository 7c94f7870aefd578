// The document as the serial link's record provider: the send list of each
// send command, packing the next record with its table's scale encoding,
// taking received records, and what happens to them after a receive.
#include <algorithm>

#include "datamanager/DmMessages.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"
#include "linkprotocol/ZentaLink.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/ProductionTb.h"

namespace datamanager {

namespace fs = std::filesystem;

namespace {

// One past the last real command index 13; GetNextRecordToSend reports it with length 0 to say
// that nothing is left.
constexpr int kEndOfData = 14;
constexpr uint16_t kVoidedType = 0xFFFF;

// The link's command index of each data-type id, -1 for ids never sent.
int CommandIndexOf(uint16_t id) {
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
      return 4;
    case 26:
      return 5;
    case 24:
      return 6;
    case 28:
      return 7;
    case 46:
      return 8;
    case 47:
      return 9;
    case 48:
      return 10;
    case 49:
      return 11;
    case 50:
      return 12;
    case 51:
      return 13;
    default:
      return -1;
  }
}

// The table a command index's records go to.
uint16_t TableOfCommand(int index) {
  static const uint16_t kTables[] = {21, 22, 23, 25, 27, 26, 24, 28, 46, 47, 48, 49, 50, 51};
  return index >= 0 && index < 14 ? kTables[index] : 0;
}

// The table of a data-type id as a scale table, or null.
recorddb::CDBZentaTb* ScaleTable(recorddb::CObjDB& db, uint16_t id) {
  return dynamic_cast<recorddb::CDBZentaTb*>(db.GetTableAt(id));
}

// Deletes every record of a table through the database, so the file follows.
void DeleteAllRecordsOf(recorddb::CObjDBTable* table) {
  if (!table) return;
  uint32_t key = 0;
  // Takes the last record each time. A record that cannot be fetched or deleted ends the loop,
  // which would otherwise never finish because the count stays the same.
  while (table->GetRecordCount() > 0) {
    recorddb::CObjDBRecord* rec = table->GetRecordAt(table->GetRecordCount() - 1, key);
    if (!rec || !table->DeleteRecord(rec)) break;
  }
}

}  // namespace

// Fills the list of tables that GetNextRecordToSend works through and resets its position. Kind 0
// means a full send, and any other kind is a table id, where 21 and 26 bring related tables along.
// With storage instructions and nutrition on, but NZ mode and label data 2 off, kind 0 gives 23,
// 21, 22, 48, 25, 24, 26, 27.
void CDorrickZentaDoc::BuildSendList(uint16_t kind) {
  const CScaleSettings& s = m_Frame.GetScaleSettings();
  const bool nz = m_Frame.IsNzNutritionMode();
  m_SendList.clear();
  m_SendIndex = 0;
  // Without a fresh cursor a new send would go on from where an earlier, perhaps broken off, one
  // stopped.
  m_KeyCursor = recorddb::KeyCursor();
  auto add = [&](uint16_t id) { m_SendList.push_back(id); };
  switch (kind) {
    case 0:
      add(23);
      add(21);
      add(22);
      if (s.GetUseStorageInstructions()) add(48);
      add(25);
      // NZ mode takes precedence: its tables 50 and 51 are sent whatever the nutrition option
      // says, and table 24 is then left out.
      if (nz) {
        add(50);
        add(51);
      } else if (s.GetUseNutrition()) {
        add(24);
      }
      add(26);
      add(27);
      if (s.GetLabelData2()) {
        add(46);
        add(47);
      }
      break;
    case 21:
      add(21);
      if (nz) {
        add(50);
        add(51);
      }
      break;
    case 26:
      add(26);
      if (s.GetLabelData2()) {
        add(46);
        add(47);
      }
      break;
    default:
      add(kind);
  }
}

std::vector<int> CDorrickZentaDoc::GetSendList() const {
  return std::vector<int>(m_SendList.begin(), m_SendList.end());
}

void CDorrickZentaDoc::SendData(uint16_t kind) {
  BuildSendList(kind);
  linkprotocol::CZentaLink& link = m_Frame.SerialLink();
  // The link receives this document as its record source. A non-zero result serves both as message
  // id and as key for the link profile's own text.
  int result = link.Send(this);
  if (result != 0)
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link.Profile().MessageText(result));
}

// On entry length is the room in buffer, on return the size of the packed record. The return value
// is always true; callers see the end from the command index. Position and cursor live in the
// document, so each call continues behind the previous one.
bool CDorrickZentaDoc::GetNextRecordToSend(int& commandIndex, uint8_t* buffer, int& length) {
  const size_t capacity =
      static_cast<size_t>(std::clamp(length, 0, linkprotocol::kRecordBufferSize));
  std::span<uint8_t> buf(buffer, capacity);
  while (m_SendIndex < m_SendList.size()) {
    const uint16_t k = m_SendList[m_SendIndex];
    // Ids outside 21..51 get no table, and the loop passes over them.
    recorddb::CDBZentaTb* table = (k >= 21 && k <= 51) ? ScaleTable(*m_pDb, k) : nullptr;
    size_t len = 0;
    const bool packed = table && table->PackNextRecord(m_KeyCursor, buf, len);
    if (packed && len <= capacity) {
      commandIndex = CommandIndexOf(k);
      length = static_cast<int>(len);
      return true;
    }
    // No packer, or this table has nothing further: on to the next kind.
    m_KeyCursor = recorddb::KeyCursor();
    ++m_SendIndex;
  }
  commandIndex = kEndOfData;
  length = 0;
  return true;
}

// Adds one record from the link to the received list; no table of the database gets it until a
// merge. Input that cannot be used, such as an unknown index or data that does not unpack, is
// passed over with true.
bool CDorrickZentaDoc::PutReceivedRecord(int commandIndex, const uint8_t* data, int length) {
  if (commandIndex < 0 || commandIndex > 13 || length < 0 || (!data && length > 0)) return true;
  const uint16_t id = TableOfCommand(commandIndex);
  recorddb::CDBZentaTb* table = ScaleTable(*m_pDb, id);
  if (!table) return true;
  std::unique_ptr<recorddb::CObjDBRecord> rec =
      table->UnpackReceived(std::span<const uint8_t>(data, static_cast<size_t>(length)));
  if (!rec) return true;
  // The type tag goes with the record because the list mixes tables; PrepareProductionMerge uses
  // it to pick out the production records.
  rec->m_TableType = id;
  // Tables 46 and 47 are counted under 26, matching the send list, where they accompany it.
  ++m_Received[(id == 46 || id == 47) ? 26 : id];
  m_ReceivedList.push_back(std::move(rec));
  return true;
}

void CDorrickZentaDoc::ClearReceivedList() {
  m_ReceivedList.clear();
}

CountSummary CDorrickZentaDoc::GetReceivedSummary() const {
  return MakeSummary(m_Received);
}

// Shifts the keys of received production records above those already stored, so that a merge adds
// them instead of hitting existing ones. With 120 as the highest stored key, received record 1
// becomes 121. This must run once per receive, as a second run would shift the keys again.
void CDorrickZentaDoc::PrepareProductionMerge() {
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_pDb->GetTableAt(28));
  if (!production) return;
  const uint16_t days = m_Frame.GetScaleSettings().GetProductionDays();
  framework::OleDateTime cutoff =
      recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::from_time_t(Now()));
  // An OLE date counts in days, so the setting can be subtracted directly.
  cutoff.date -= days;
  // Purging first means the highest key is taken from the records that stay.
  production->PurgeBefore(cutoff);
  // Nothing stored means nothing to collide with, so the received keys are left as they are.
  if (production->GetRecordCount() == 0) return;
  const uint64_t highest = production->GetHighestKey();
  for (auto& rec : m_ReceivedList) {
    if (!rec || rec->m_TableType != 28) continue;
    // Added in 64 bits, so a sum too large for the 32-bit key is noticed instead of wrapping round
    // to a low key.
    const uint64_t moved = rec->m_Key + highest;
    if (moved > 0xFFFFFFFFull)
      rec->m_TableType = kVoidedType;  // voided: not merged
    else
      rec->m_Key = static_cast<uint32_t>(moved);
  }
}

void CDorrickZentaDoc::PurgeOldProduction() {
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_pDb->GetTableAt(28));
  if (!production) return;
  framework::OleDateTime cutoff =
      recorddb::CProductionTb::ToOleDate(std::chrono::system_clock::from_time_t(Now()));
  cutoff.date -= m_Frame.GetScaleSettings().GetProductionDays();
  production->PurgeBefore(cutoff);
}

void CDorrickZentaDoc::MergeReceived(bool replace) {
  m_pDb->MergeRecords(m_ReceivedList, replace);
}

void CDorrickZentaDoc::MergeIntoCurrent(bool useScaleRecords) {
  PrepareProductionMerge();
  // Received cumulative totals take the place of the stored ones as a whole. If none came, the
  // stored totals stay.
  if (m_Received[49] > 0) DeleteAllRecordsOf(m_pDb->GetTableAt(49));
  // Must follow the key shift, because merging uses the keys the received records carry at this
  // moment.
  MergeReceived(useScaleRecords);
}

// Runs a complete receive: empty the list and counts, let the link fill them, then ask the user
// where the records should go. Each way out leaves the list empty, so nothing is carried into a
// later receive.
void CDorrickZentaDoc::ReceiveFromScale() {
  ClearReceivedList();
  m_Received.fill(0);
  auto* production = dynamic_cast<recorddb::CProductionTb*>(m_pDb->GetTableAt(28));
  if (production) production->m_NextRecordNo = 1;
  linkprotocol::CZentaLink& link = m_Frame.SerialLink();
  const int result = link.Receive(this);
  if (production) production->m_NextRecordNo = 1;
  if (result != 0) {
    // A broken transfer may have delivered some records already; they are dropped rather than
    // offered as a complete set.
    ClearReceivedList();
    m_Ui.ShowMessage(static_cast<uint32_t>(result), link.Profile().MessageText(result));
    return;
  }
  if (m_ReceivedList.empty()) {
    Show(kMsgNoDataReceived);
    return;
  }
  auto choice = m_Ui.AskReceivedFileOptions(GetReceivedSummary(), ReceivedChoice{});
  if (choice) {
    if (choice->load == ReceivedLoad::CurrentDatabase) {
      MergeIntoCurrent(choice->useScaleRecords);
    } else if (choice->load == ReceivedLoad::NewDatabase) {
      auto path = m_Ui.AskSavePath(DatabaseDialog(true));
      if (path) {
        // Remembered before the attempt, so that ReopenAfterFailure is given the path that was
        // current before it.
        const std::string previous = m_Frame.LastDatabasePath();
        if (m_pDb->IsOpen() && !m_pDb->GetPath().empty() &&
            SamePath(*path, m_pDb->GetPath())) {
          // Loading "into a new database" named like the open one would
          // empty it first: merge into it instead.
          MergeReceived(true);
        } else if (CreateAndOpen(*path)) {
          // The new database has no production records to collide with, so the keys need no shift.
          MergeReceived(true);
        } else {
          ReopenAfterFailure(previous);
        }
      }
    }
  }
  ClearReceivedList();
  m_Ui.UpdateAllViews(0);
}

// Returns true only when the received records have been merged into a newly made database.
// Cancelling the file dialog returns false but keeps the records for the next attempt.
bool CDorrickZentaDoc::ReceiveAllForWizard() {
  // Records kept from an earlier Next whose database could not be made are
  // not received again: this Next asks for the database's name once more.
  if (m_ReceivedList.empty()) {
    m_Received.fill(0);
    CScaleSettings& settings = m_Frame.Settings();
    const uint16_t production = settings.GetU16(CScaleSettings::kUseProduction);
    // The production option is off only while the link receives. It is put back before the result
    // is tested, so a failed transfer cannot leave it switched off.
    settings.SetU16(CScaleSettings::kUseProduction, 0);
    auto* prodTable = dynamic_cast<recorddb::CProductionTb*>(m_pDb->GetTableAt(28));
    if (prodTable) prodTable->m_NextRecordNo = 1;
    linkprotocol::CZentaLink& link = m_Frame.SerialLink();
    const int result = link.Receive(this);
    if (prodTable) prodTable->m_NextRecordNo = 1;
    settings.SetU16(CScaleSettings::kUseProduction, production);
    if (result != 0) {
      ClearReceivedList();
      m_Ui.ShowMessage(static_cast<uint32_t>(result), link.Profile().MessageText(result));
      return false;
    }
    if (m_ReceivedList.empty()) {
      Show(kMsgNoDataReceived);
      return false;
    }
    Show(kMsgReceivedForWizard);
  }
  FileDialogSpec spec = DatabaseDialog(true);
  spec.title = DmStrings().Get(kStrSpecifyDatabase);
  auto path = m_Ui.AskSavePath(spec);
  if (!path) return false;
  // The database the wizard started on (UNTITLED.ZDB) is opened again when
  // the chosen one cannot be made, so the wizard can go on.
  const fs::path before = m_pDb->IsOpen() ? m_pDb->GetPath() : fs::path();
  if (m_pDb->IsOpen()) m_pDb->Close();
  if (m_pDb->Create(*path) && OpenDatabase(*path)) {
    MergeReceived(true);
    ClearReceivedList();
    return true;
  }
  // The reason is fetched before the calls below close and reopen the database and might replace
  // it.
  std::string why = m_pDb->GetErrorText();
  m_Ui.ShowMessage(kMsgErrorSavingDatabase, DmStrings().Get(kMsgErrorSavingDatabase) + "\n" +
                                                path->string() + (why.empty() ? "" : ":\n" + why));
  if (m_pDb->IsOpen()) m_pDb->Close();
  AttachTables();
  if (!before.empty() && m_pDb->Open(before)) {
    AttachTables();
    // The received list is deliberately kept on this path, which lets the next call go straight to
    // the file name.
    return false;
  }
  // Reached when there was no earlier database or it would not open again; the records are given
  // up here.
  ClearReceivedList();
  ReopenAfterFailure(m_Frame.LastDatabasePath());
  return false;
}

void CDorrickZentaDoc::OnSendAll() {
  // The host's check comes first because a send reads the tables, and pending keyboard edits would
  // not be in them yet.
  if (m_Frame.CanLeaveKeyboardPage()) SendData(0);
}

void CDorrickZentaDoc::OnSendKeys() {
  if (m_Frame.CanLeaveKeyboardPage()) SendData(25);
}

void CDorrickZentaDoc::OnReceive() {
  if (m_Frame.CanLeaveKeyboardPage()) ReceiveFromScale();
}

// The store name is the single record with key 1. If it is missing it is created before the dialog
// opens, so it remains in the table even when the user cancels.
void CDorrickZentaDoc::OnEditStoreName() {
  recorddb::CObjDBTable* table = m_pDb->GetTableAt(23);
  if (!table) return;
  auto* rec = dynamic_cast<CStoreRec*>(table->GetRecord(1));
  if (!rec) {
    std::unique_ptr<recorddb::CObjDBRecord> made = table->NewRecord(1, CStoreRec::kDataSize);
    if (!made || !dynamic_cast<CStoreRec*>(made.get())) return;
    // Kept as a plain pointer because AddRecord may take the record out of made; it is used only
    // after the add has succeeded.
    CStoreRec* raw = static_cast<CStoreRec*>(made.get());
    if (!table->AddRecord(1, CStoreRec::kDataSize, made)) return;
    rec = raw;
  }
  if (m_Ui.EditStoreName(*rec)) table->UpdateRecord(rec, CStoreRec::kDataSize);
}

void CDorrickZentaDoc::OnRomSwitches() {
  recorddb::CObjDBTable* table = m_pDb->GetTableAt(26);
  auto* rec = table ? dynamic_cast<recorddb::CConfigRec*>(table->GetRecord(1)) : nullptr;
  if (!rec) {
    Show(kMsgNoRomSwitchData);
    return;
  }
  // The dialog works on a copy of the 160 bytes starting at offset 2. Cancelling thus leaves the
  // record untouched, and the two bytes in front are not changed in either case.
  std::array<uint8_t, 160> block{};
  std::copy_n(rec->Data().begin() + 2, block.size(), block.begin());
  if (!m_Ui.EditRomSwitches(block)) return;
  std::copy(block.begin(), block.end(), rec->Data().begin() + 2);
  // A used size of 0 would write nothing useful, so the full data size stands in for it.
  table->UpdateRecord(rec, rec->m_UsedSize ? rec->m_UsedSize : rec->GetDataSize());
}

void CDorrickZentaDoc::OnClearProductionTotals() {
  if (!m_Ui.AskOkCancel(kMsgClearProduction, DmStrings().Get(kMsgClearProduction))) return;
  // Individual records and cumulative totals are cleared together, after a single confirmation.
  DeleteAllRecordsOf(m_pDb->GetTableAt(28));
  DeleteAllRecordsOf(m_pDb->GetTableAt(49));
  m_Ui.UpdateAllViews(0);
}

bool CDorrickZentaDoc::OnUpdateClearProductionTotals() const {
  const recorddb::CObjDBTable* t = m_pDb->GetTableAt(28);
  return t && t->GetRecordCount() > 0;
}

}  // namespace datamanager
