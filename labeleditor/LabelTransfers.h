#pragma once
// The label document's transfers to and from scales: the serial link with
// the document as record provider (send lists, staged received records, the
// merge and the production purge), the site's network links, the FTP folders
// of model 13, deleting on the scales and importing field titles.
//
// Which channel is used follows the general setup's model code: 7 serial,
// 13 FTP folders, every other the network. The document supplies its
// database, links and views through TransferHost; questions and messages go
// through TransferUi. Nothing here touches a window.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "labeleditor/ZentaDbNetDocument.h"
#include "labelmodel/LabelContext.h"
#include "linkprotocol/LinkDataProvider.h"
#include "netlink/FtpFolder.h"
#include "netlink/IdEnqLinkList.h"
#include "recorddb/KeyCursor.h"
#include "recorddb/ObjDB.h"

namespace linkprotocol {
class CZentaLink;
}

namespace labeleditor {

// Counters of received records by kind, shown by "Received File Options".
struct ReceivedCounts {
  uint32_t store = 0, plus = 0, presetKeys = 0, extraMessages = 0, nutritionOrTitles = 0,
           labelFormats = 0, configuration = 0, production = 0, labelPrint = 0, labelNumbers = 0,
           storageInstructions = 0, cumulativeProduction = 0;
  uint32_t Total() const {
    return store + plus + presetKeys + extraMessages + nutritionOrTitles + labelFormats +
           configuration + production + labelPrint + labelNumbers + storageInstructions +
           cumulativeProduction;
  }
};

enum class ReceivedLoad { CurrentDatabase, NewDatabase, DoNotLoad };
struct ReceivedChoice {
  ReceivedLoad load = ReceivedLoad::CurrentDatabase;
  bool useScaleRecords = true;  // the scale's records replace those of the same key
};

// "Recieve Data from Scale" (template 268).
struct NetReceiveChoice {
  bool labels = true, allLabels = true;
  uint32_t labelNo = 1;
  bool logos = true, allLogos = true;
  uint32_t logoNo = 1;
  bool titles = true, allTitles = true;
  uint32_t titleNo = 1;
};

class TransferUi {
 public:
  virtual ~TransferUi() = default;
  virtual void ShowMessage(uint32_t id, const std::string& text) = 0;
  virtual bool AskOkCancel(uint32_t id, const std::string& text) = 0;
  virtual bool AskYesNo(uint32_t id, const std::string& text) = 0;
  // "Received File Options"; nullopt on Cancel.
  virtual std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts& counts,
                                                               ReceivedChoice preset) = 0;
  // Template 268 on a working copy; true on OK.
  virtual bool AskReceiveOptions(NetReceiveChoice& choice) = 0;
  // The FTP folder selection list: the chosen indices (one when single);
  // nullopt on Cancel.
  virtual std::optional<std::vector<size_t>> ChooseFtpFolders(
      const std::vector<netlink::CFtpFolder>& folders, bool single, size_t preselected) = 0;
  // An open-file dialog; nullopt on Cancel.
  virtual std::optional<std::filesystem::path> ChooseOpenFile(const std::string& title,
                                                              const std::string& defExt,
                                                              const std::string& filter) = 0;
  // The "Select Scale" dialog of the link list.
  virtual netlink::ScaleChooser& ScaleChooser() = 0;
};

class TransferHost {
 public:
  virtual ~TransferHost() = default;
  virtual recorddb::CObjDB& Db() = 0;
  virtual const labelmodel::LabelContext& Context() const = 0;
  // The main frame's serial link and site (null when there is none).
  virtual linkprotocol::CZentaLink* SerialLink() = 0;
  virtual netlink::CIdEnqLinkList* LinkList() = 0;
  virtual std::vector<netlink::CFtpFolder> FtpFolders() const = 0;
  virtual void SetModified() = 0;
  // Rebuilds labels and value maps from the database.
  virtual void LoadFromDatabase() = 0;
  virtual void UpdateAllViews() = 0;
  // The receive runs for a new document (its records are taken as they come).
  virtual bool IsNewDocument() const { return false; }
  // "Load into new database": the main frame opens a document with them.
  virtual void OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) {
    (void)records;
  }
};

class CLabelTransfers : public linkprotocol::CLinkDataProvider {
 public:
  static constexpr int kEndIndex = 15;
  static constexpr uint32_t kMaxTitleFileSize = 20000;

  CLabelTransfers(TransferHost& host, TransferUi& ui);

  // The label-format table of the setup's model: 27 for model 7, else 31.
  uint16_t LabelFormatTableType() const;

  // Dispatch by model code.
  void ReceiveFromScales();
  void SendToScales(uint32_t kind, uint32_t item = 0);

  // --- serial ---
  void SendSerial(uint32_t kind, uint32_t item = 0);
  void SendTitlesSerial(uint32_t kind);
  void ReceiveSerial();
  void ReceiveAllSerial();
  bool GetNextRecordToSend(int& commandIndex, uint8_t* buffer, int& length) override;
  bool PutReceivedRecord(int commandIndex, const uint8_t* data, int length) override;
  void ClearReceivedRecords() { m_Received.clear(); }
  const std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& ReceivedRecords() const {
    return m_Received;
  }
  const ReceivedCounts& Counts() const { return m_Counts; }
  const std::vector<uint16_t>& SendList() const { return m_SendList; }
  // Production older than 30 days goes; the received records are numbered
  // after what is left.
  void PurgeOldProduction();

  // --- network ---
  void ReceiveNetwork();
  void SendNetwork(uint32_t kind, uint32_t item = 0);
  bool CheckLogoMemory();
  // Asks 62077; on OK deletes kind first..last on every scale of the site.
  void DeleteOnScaleAlso(uint32_t kind, uint32_t first, uint32_t last);

  // --- FTP folders (model 13) ---
  std::vector<std::filesystem::path> SelectFtpFolders(bool single);
  void ExportToFtpFolders(uint32_t kind, uint32_t item = 0);
  void ImportFromFtpFolders();

  // --- field titles from a text file ---
  // Asks for the file and whether to replace, then imports; false when
  // nothing was imported (cancelled or failed, the message shown).
  bool OnImportTitles();
  // 0, or the message id of the failure (61242, 62078). The whole file is
  // checked before any title changes.
  uint32_t ImportTitlesFromFile(const std::filesystem::path& path, bool replace);

 private:
  void ShowId(uint32_t id, std::initializer_list<framework::FormatArg> args = {});
  void ShowLinkResult(uint32_t id);
  void BuildSerialList(uint32_t kind, uint32_t item, bool titles);
  std::vector<netlink::CScaleDef>* PickScales(std::vector<netlink::CScaleDef>& targets, bool& ok);
  void MergeReceived(bool replace);
  const labelmodel::CGenSetup& Gen() const { return m_Host.Context().Gen(); }

  TransferHost& m_Host;
  TransferUi& m_Ui;
  std::vector<uint16_t> m_SendList;
  size_t m_SendIndex = 0;
  recorddb::KeyCursor m_Cursor;
  uint32_t m_SingleLabel = 0;
  std::vector<std::unique_ptr<recorddb::CObjDBRecord>> m_Received;
  ReceivedCounts m_Counts;
  std::string m_LastFtpFolder;
};

}  // namespace labeleditor
