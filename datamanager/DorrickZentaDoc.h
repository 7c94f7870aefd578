#pragma once
// The data manager's document: the open database of one store. It opens,
// creates, converts, backs up and compacts that database, gives the pages
// their tables, is the serial link's record provider for every send and
// receive, and imports price lists. Windows and the main frame are reached
// only through DmDocumentUi and DmFrame.
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamanager/DmDocumentUi.h"
#include "linkprotocol/LinkDataProvider.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/ObjDB.h"

namespace datamanager {

// True when both name the same file (however spelt), or, for files that do
// not exist yet, the same absolute path.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

class CDorrickZentaDoc : public linkprotocol::CLinkDataProvider {
 public:
  using DatabaseFactory =
      std::function<std::unique_ptr<recorddb::CObjDB>(DmFrame&, recorddb::DbUi*)>;
  // The factory makes the program's database object (its table set); the
  // default is the data manager's with the Jet form on SQLite.
  CDorrickZentaDoc(DmFrame& frame, DmDocumentUi& ui, DatabaseFactory factory = {});
  ~CDorrickZentaDoc() override;

  // --- database life --------------------------------------------------------
  // Start-up: the last database after its backup, else "UNTITLED.ZDB" in
  // currentDir and the install wizard. False: the program cannot run.
  bool OnNewDocument(const std::filesystem::path& currentDir);
  bool OpenDatabase(std::filesystem::path path);
  bool CheckDatabaseVersion();
  void ConvertOldDatabase();
  // A database that was not read whole: asks to save what was read to a new
  // file (and does so); false when the user keeps the file as it is.
  bool SaveDamagedDatabase();
  bool SaveAsNewFormat();
  bool BackupDatabase(const std::filesystem::path& path);
  void OnNewDatabase();
  void OnChangeDatabase();
  // New of the single document (Ctrl+N): after the keyboard page's question
  // the document starts again as at start-up, on the last database after its
  // backup; when that fails the previous database is reopened.
  void OnFileNew(const std::filesystem::path& currentDir);
  void OnFileSaveAs();
  void OnProperties();
  CountSummary GetPropertiesSummary() const;
  // Compacts when due, then closes the database.
  void OnCloseDocument();
  bool SaveModified();
  bool IsCompactionDue() const;
  bool Compact();
  // Makes the tables and wires them to each other (after every open or create).
  void AttachTables();

  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool on = true) { m_bModified = on; }
  recorddb::CObjDB& Database() { return *m_pDb; }
  const recorddb::CObjDB& Database() const { return *m_pDb; }
  recorddb::CObjDBTable* Table(uint16_t id) const { return m_pDb->GetTableAt(id); }
  const std::string& Title() const { return m_Title; }
  // For tests: the clock's "now" for backups, the production merge and the
  // reports' "today".
  void SetNowForTest(std::time_t now) { m_Now = now; }
  std::time_t Now() const { return m_Now ? m_Now : std::time(nullptr); }

  // --- legacy conversion ----------------------------------------------------
  std::string ConvertLegacyText(const uint8_t* text, size_t size) const;
  uint8_t MapLegacyFont(uint8_t x, bool doubleSize) const;

  // --- transfers ------------------------------------------------------------
  void SendData(uint16_t kind);
  // Builds the send list of kind without sending (SendData's first step).
  void BuildSendList(uint16_t kind);
  bool GetNextRecordToSend(int& commandIndex, uint8_t* buffer, int& length) override;
  bool PutReceivedRecord(int commandIndex, const uint8_t* data, int length) override;
  std::vector<int> GetSendList() const override;
  void ReceiveFromScale();
  bool ReceiveAllForWizard();
  void ClearReceivedList();
  // Merges the received list into the database as it is.
  void MergeReceived(bool replace);
  // "Load into current database": the production merge, the cumulative
  // totals replaced when any arrived, then the merge.
  void MergeIntoCurrent(bool useScaleRecords);
  void OnSendAll();
  void OnSendKeys();
  void OnSendMessages() { SendData(22); }
  void OnSendPlus() { SendData(21); }
  void OnSendNutrition() { SendData(24); }
  void OnSendStore() { SendData(23); }
  void OnSendStorageInstructions() { SendData(48); }
  void OnReceive();
  void OnEditStoreName();
  void OnRomSwitches();
  void OnClearProductionTotals();
  // Purges the production records older than the keep-days setting.
  void PurgeOldProduction();
  bool OnUpdateClearProductionTotals() const;
  const std::array<uint32_t, 52>& ReceivedCounts() const { return m_Received; }
  size_t ReceivedListSize() const { return m_ReceivedList.size(); }
  CountSummary GetReceivedSummary() const;

  // --- price import ---------------------------------------------------------
  // 0 or the message id of the failure (62063 when the changed prices could
  // not be written to the database file; nothing is reported as done then).
  uint32_t ImportPrices(const std::filesystem::path& path, bool show);
  void OnImportPrices();
  int ImportedCount() const { return m_Imported; }
  int ImportErrorCount() const { return m_ImportErrors; }

  static const FileDialogSpec& DatabaseDialog(bool save);

 private:
  bool ReopenAfterFailure(const std::string& previous);
  bool CreateAndOpen(const std::filesystem::path& path);
  void Show(uint32_t id);
  CountSummary MakeSummary(const std::array<uint32_t, 52>& counts) const;
  void PrepareProductionMerge();
  void ConvertLegacyPlus(int itemCodeSource);
  void ConvertLegacyMessages();

  DmFrame& m_Frame;
  DmDocumentUi& m_Ui;
  DatabaseFactory m_Factory;
  std::unique_ptr<recorddb::CObjDB> m_pDb;
  bool m_bModified = false;
  std::string m_Title;
  std::time_t m_Now = 0;

  std::vector<uint16_t> m_SendList;
  size_t m_SendIndex = 0;
  recorddb::KeyCursor m_KeyCursor;
  std::vector<std::unique_ptr<recorddb::CObjDBRecord>> m_ReceivedList;
  std::array<uint32_t, 52> m_Received{};

  int m_Imported = 0;
  int m_ImportErrors = 0;
};

}  // namespace datamanager
