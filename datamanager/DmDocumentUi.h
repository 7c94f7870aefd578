#pragma once
// What the data manager's document asks of its windows and of the main
// frame. The Qt side implements both; tests script them. Everything here is
// asked on the user-interface thread.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/SettingsSource.h"
#include "datamanager/TablesFwd.h"
#include "recorddb/DbUi.h"

namespace linkprotocol {
class CZentaLink;
}

namespace datamanager {

class CDorrickZentaDoc;

// A file dialog as the document asks for it: default extension, initial name,
// filter string, whether the file must exist or an overwrite is asked.
struct FileDialogSpec {
  std::string defaultExt;
  std::string fileName;
  std::string filter;
  std::string title;  // empty: the dialog's own
  bool mustExist = false;
  bool overwritePrompt = false;
};

enum class ReceivedLoad { DoNotLoad = 0, NewDatabase = 1, CurrentDatabase = 2 };

struct ReceivedChoice {
  ReceivedLoad load = ReceivedLoad::CurrentDatabase;
  bool useScaleRecords = true;  // "Use PLU, msg etc. from scale"
};

// One line of the record-count summaries (Database Properties, Received File
// Options): the static's id, its text and whether it is enabled.
struct CountLine {
  int controlId = 0;
  std::string text;
  bool enabled = true;
};
struct CountSummary {
  std::vector<CountLine> lines;
  bool showStorageLabel = true;        // 1062 "Storage Instructions"
  bool showIngredientsLabel = false;   // 1078 "Ingredients"
  bool nutritionLabelEnabled = true;   // 1061
  bool storageLabelEnabled = true;     // 1062
  bool cumulativeLabelEnabled = true;  // 1063
  std::string fileName;                // Database Properties only: the shortened path
};

class DmDocumentUi : public recorddb::DbUi {
 public:
  // OK/Cancel question; true on OK.
  virtual bool AskOkCancel(uint32_t id, const std::string& text) = 0;
  virtual std::optional<std::filesystem::path> AskOpenPath(const FileDialogSpec& spec) = 0;
  virtual std::optional<std::filesystem::path> AskSavePath(const FileDialogSpec& spec) = 0;
  // "Select Item Code Data": 0 department+group+item, 1 POS code. It has
  // only OK; the choice shown is taken however it closes.
  virtual int AskItemCodeSource() = 0;
  // The install wizard; true when it ends with Finish.
  virtual bool RunInstallWizard(CDorrickZentaDoc& doc) = 0;
  // The Edit Store Name and Address dialog on the record; true on OK.
  virtual bool EditStoreName(CStoreRec& record) = 0;
  // The ROM Switch Settings dialog on a copy of the 160-byte block.
  virtual bool EditRomSwitches(std::array<uint8_t, 160>& block) = 0;
  // Received File Options, preset with choice; nullopt on Cancel.
  virtual std::optional<ReceivedChoice> AskReceivedFileOptions(const CountSummary& summary,
                                                               ReceivedChoice preset) = 0;
  virtual void ShowProperties(const CountSummary& /*summary*/) {}
  virtual void UpdateAllViews(int /*hint*/) {}
  virtual void SetTitle(const std::string& /*title*/) {}
  // Posts the close message to the main frame (the program ends).
  virtual void PostClose() {}
  // The wait cursor while a database opens, converts or saves; calls nest.
  // Questions asked meanwhile show the ordinary cursor.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// The wait cursor for the length of a scope, on every return path.
class WaitScope {
 public:
  explicit WaitScope(DmDocumentUi& ui) : ui_(ui) { ui_.BeginWait(); }
  ~WaitScope() { ui_.EndWait(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  DmDocumentUi& ui_;
};

// What outlives a document: the main frame's side.
class DmFrame : public ISettingsSource {
 public:
  virtual CScaleSettings& Settings() = 0;
  const CScaleSettings& GetScaleSettings() const override {
    return const_cast<DmFrame*>(this)->Settings();
  }
  virtual std::string& LastDatabasePath() = 0;
  virtual std::filesystem::path BackupFolder() const = 0;
  // False when the keyboard page has pending edits the user will not leave.
  virtual bool CanLeaveKeyboardPage() { return true; }
  virtual linkprotocol::CZentaLink& SerialLink() = 0;
  // The "D" switch of the command line.
  virtual bool SetupEditing() const { return false; }
  // Codes of the scale printer fonts, in list order.
  virtual std::vector<uint8_t> ScaleFontCodes() const = 0;
};

}  // namespace datamanager
