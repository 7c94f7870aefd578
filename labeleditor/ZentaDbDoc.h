#pragma once
// The label editor's document without its windows: one open label editor
// database (write-through off for the document's whole life, saved by
// writing the whole database anew), the labels decoded from its label-format
// table by slot (slot = label number - 1), the logo, field-title and
// background value maps that the label model's dialogs offer, and the
// whole-label clipboard block.
//
// A document always has a database open while it lives: a temporary one,
// made by the program's TempDatabases, when nothing else was opened. A
// document on a temporary database has no path (Save acts as Save As) and is
// never recorded as the last database. A save that fails keeps the modified
// flag and the last database as they were.
//
// The main frame and the application are reached through DocHost; messages
// go through the database's DbUi. The window document (ui/) wraps this.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/WordToObMap.h"
#include "labeleditor/TempDatabases.h"
#include "labeleditor/ZentaDB.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelDocument.h"
#include "labelmodel/PropValue.h"
#include "labelmodel/TovLabel.h"
#include "recorddb/DbUi.h"
#include "recorddb/JetForm.h"
#include "recorddb/LabelTableSettings.h"

namespace labelmodel {
class CLabDef;
class LabelUi;
class CLabelFormatRec;
}  // namespace labelmodel

namespace labeleditor {

// What the document asks of the main frame and the application.
class DocHost {
 public:
  virtual ~DocHost() = default;
  virtual const labelmodel::LabelContext& Context() const = 0;
  virtual const recorddb::LabelTableSettings& TableSettings() const = 0;
  // The label definition whose Text Table property the titles replace.
  virtual labelmodel::CLabDef& MutableDefinition() = 0;
  virtual TempDatabases& Temporaries() = 0;
  virtual std::string LastDatabase() const = 0;
  virtual void SetLastDatabase(const std::string& path) = 0;
  // True for the first document of the run; clears the flag.
  virtual bool TakeFirstDocument() = 0;
  // Where received logos are also written (empty: nowhere).
  virtual std::filesystem::path ScalesDataDir() const { return {}; }
};

class CZentaDbDoc : public labelmodel::LabelDocument {
 public:
  static constexpr uint32_t kMsgClipboardBusy = 61228;
  static constexpr uint32_t kMsgInvalidLabelData = 61244;
  static constexpr uint32_t kMsgErrorLoadingDb = 62048;
  static constexpr uint32_t kMsgNotDatabase = 62046;
  static constexpr uint32_t kMsgSaveFailed = 61251;
  static constexpr uint32_t kStrLabelName = 16400;   // "Label %d"
  static constexpr uint32_t kStrUseLogoFromPlu = 16450;
  static constexpr const char* kDbExt = "zdb";
  static constexpr const char* kDbFileName = "*.zdb";
  static constexpr const char* kDbFilter = "Zenta Database (*.zdb) |*.zdb|All Files (*.*)|*.*||";
  // Label numbers are 16-bit; slots beyond stay empty.
  static constexpr size_t kMaxSlots = 0xFFFF;

  // host and ui are not owned and must outlive the document.
  CZentaDbDoc(DocHost& host, recorddb::DbUi& ui);
  ~CZentaDbDoc() override;
  CZentaDbDoc(const CZentaDbDoc&) = delete;
  CZentaDbDoc& operator=(const CZentaDbDoc&) = delete;

  // --- labels ---
  labelmodel::CTovLabel* GetLabel(int slot) const;
  size_t LabelSlotCount() const { return m_Labels.size(); }
  size_t LabelCount() const;
  // A new label in an empty slot (named "Label %d", store and product name
  // fields, the product name selected), shown in "Edit Label Properties":
  // Cancel deletes it (false); OK stores it and sets the modified flag.
  // The dialog may renumber it into another empty slot: stored gets the
  // slot it went to.
  bool CreateLabel(int slot, labelmodel::LabelUi& ui, int* stored = nullptr);
  // Puts a label into a slot (replacing what is there); false out of range.
  bool SetLabel(int slot, std::unique_ptr<labelmodel::CTovLabel> label);
  std::unique_ptr<labelmodel::CTovLabel> TakeLabel(int slot);
  void DeleteAllLabels();
  int CurrentLabel() const { return m_CurrentLabel; }
  void SetCurrentLabel(int slot) { m_CurrentLabel = slot; }
  // Bytes of one scale label-format record: maximum fields x packet size
  // + 36 (models 9, 10, 11, 13, 15) or + 28.
  size_t GetScaleRecordSize() const;

  // The current label as the whole-label clipboard block; empty when there
  // is no current label or it cannot be written.
  std::vector<uint8_t> CopyLabelBlock() const;
  enum class PasteResult { Pasted, SlotTaken, NoSlot, Invalid };
  // Decodes a block into the empty current slot (label number slot + 1,
  // named "Label %d"; a model-13 label keeps a pasted name that is not
  // empty) and sets the modified flag. Invalid shows 61244 and changes
  // nothing.
  PasteResult PasteLabelBlock(std::span<const uint8_t> block);

  // The binary label output of all labels or the current one: a record of
  // GetScaleRecordSize for each label, then zeros to the next multiple of 256
  // when that takes fewer bytes than one record. Empty when no label was
  // written.
  std::vector<uint8_t> EncodeLabelOutput(bool allLabels) const;
  static size_t LabelOutputPadding(size_t records, size_t recordSize);
  // Creates path and writes that output: 0 when written, 61242 when the file
  // cannot be made, 61268 when no label was written (the file stays empty).
  uint32_t WriteLabelOutput(const std::filesystem::path& path, bool allLabels) const;

  // --- value maps ---
  void LoadLogoValues();
  void LoadBackgroundBitmaps();
  void LoadFieldTitleValues();
  const framework::WordToObMap<labelmodel::CPropValue>* GetLogoValues() const override;
  const framework::WordToObMap<labelmodel::CPropValue>* GetFieldTitleValues() const override;
  const framework::WordToObMap<labelmodel::CPropValue>& BackgroundValues() const {
    return m_BackgroundValues;
  }
  bool StoreBackgroundBitmap(uint16_t labelNo, const std::string& name,
                             const labelmodel::CDib& bmp) override;
  bool ClearBackgroundBitmap(uint16_t labelNo) override;
  // Told when what the views show changed outside them (the window
  // document redraws its views).
  void SetViewsListener(std::function<void()> fn) { m_OnViews = std::move(fn); }
  // "Copy Text Table to Setup": the definition's Text Table property (the
  // property with code 9) gets the titles as its allowed values; false when
  // it has none.
  bool LoadTextTableProperty();
  bool HasTitles() const;

  // --- database life ---
  // A new document: the first document of the run opens the last database
  // when the general setup asks for it and the file exists; otherwise, or
  // when that fails, a temporary database.
  bool OnNewDocument();
  // A new document on a temporary database (a receive into a new document).
  bool NewTemporary();
  // A new document on a temporary database holding the received records
  // (the scale's records win), marked modified.
  bool NewFromRecords(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records);
  bool OnOpenDocument(const std::filesystem::path& path);
  bool OpenDatabase(const std::filesystem::path& path);
  bool OpenTemporaryDatabase();
  void BindTables();
  // Decodes every label-format record into the label of its slot. A label
  // that is already there keeps its place (open windows point at it); a
  // record that does not decode leaves that label as it was, or the slot
  // empty, and is named in one message (61244). Its bytes stay in the
  // table, so that a save does not delete what could not be shown.
  void LoadFromDatabase();
  // Label numbers whose records did not decode at the last load.
  const std::vector<uint16_t>& UnreadLabels() const { return m_Unread; }
  // Every label into the record of its number; records of deleted labels go,
  // records that did not decode stay while their slot holds no label.
  void StoreAllLabels();
  bool StoreLabel(int slot);
  // Writes the whole database to path and continues on it. Only a save that
  // succeeded clears the modified flag, gives the document the path and
  // records it as the last database; a failed one shows 61251 with the
  // database's reason and changes nothing.
  bool OnSaveDocument(const std::filesystem::path& path);
  void DeleteContents();
  // Table 27's scale format codes that are neither 5476 nor 5477 (BCD) are
  // set to the model's (5477 for models 9, 10, 11, 13, 15, else 5476).
  void FixLabelFormatCodes();
  // 27 for model 7, else 31.
  uint16_t GetLabelFormatTable() const;

  // --- state ---
  CZentaDB& Db() { return *m_Db; }
  const CZentaDB& Db() const { return *m_Db; }
  // The document's file; empty for a temporary database.
  const std::filesystem::path& Path() const { return m_Path; }
  bool IsTemporary() const;
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool on = true) {
    m_bModified = on;
    if (m_OnModified) m_OnModified(on);
  }
  // Told of every change of the modified flag (the window document's title).
  void SetModifiedListener(std::function<void(bool)> fn) { m_OnModified = std::move(fn); }
  uint16_t ModelCode() const { return m_ModelCode; }
  const labelmodel::LabelContext& Context() const { return m_Host.Context(); }
  DocHost& Host() { return m_Host; }
  recorddb::DbUi& Ui() { return m_Ui; }
  // Text of a string id of the document.
  static std::string Text(uint32_t id);

 private:
  bool DecodeLabel(labelmodel::CTovLabel& label, const labelmodel::CLabelFormatRec& rec);
  // The database's reason for a failed open or create: 62046 for a file that
  // is no database this program reads, else its own text or 62048.
  void ShowOpenError();
  const labelmodel::CGenSetup& Gen() const { return m_Host.Context().Gen(); }

  DocHost& m_Host;
  recorddb::DbUi& m_Ui;
  // The Jet form a database named "*.mdb" is kept in; outlives the database.
  std::unique_ptr<recorddb::JetForm> m_Jet;
  std::unique_ptr<CZentaDB> m_Db;
  uint16_t m_ModelCode = 6;
  framework::WordToObMap<labelmodel::CPropValue> m_LogoValues;
  framework::WordToObMap<labelmodel::CPropValue> m_TitleValues;
  framework::WordToObMap<labelmodel::CPropValue> m_BackgroundValues;
  std::vector<std::unique_ptr<labelmodel::CTovLabel>> m_Labels;
  int m_CurrentLabel = -1;
  std::vector<uint16_t> m_Unread;
  std::filesystem::path m_Path;
  bool m_bModified = false;
  std::function<void(bool)> m_OnModified;
  std::function<void()> m_OnViews;
};

}  // namespace labeleditor
