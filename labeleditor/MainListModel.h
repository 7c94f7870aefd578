#pragma once
// The list window of an open database, without its widgets: three modes
// (labels, logos, field titles) with their columns and row texts, the title
// filter, the selected row, the enable rule of every command and what each
// command does, in the order of its questions. The window shows Rows() and
// hands commands to Execute(); the document and the dialogs are reached
// through ListDocument and ListUi.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "labeleditor/LabelTransfers.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LabelContext.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/ObjDB.h"

namespace labelmodel {
class CTovLabel;
class CLogoRec;
}  // namespace labelmodel

namespace labeleditor {

// What the list asks of the label document.
class ListDocument {
 public:
  virtual ~ListDocument() = default;
  virtual recorddb::CObjDB& Db() = 0;
  virtual const labelmodel::LabelContext& Context() const = 0;
  virtual CLabelTransfers& Transfers() = 0;
  // The label array: slots by index (label number - 1), null when empty.
  virtual size_t LabelSlotCount() const = 0;
  virtual labelmodel::CTovLabel* LabelAt(size_t index) = 0;
  virtual void SetModified() = 0;
  virtual void RebuildLogoMap() = 0;
  virtual void RebuildTitleMap() = 0;
  virtual void UpdateOtherViews() {}
  // Opens (or activates) the editing window of a label, creating the label
  // when its slot is empty; makes it the current label.
  virtual void OpenLabel(size_t index) = 0;
  virtual bool EditLabelProperties(size_t index) = 0;
  // True when the Label Unit List reported a change.
  virtual bool ViewUnitList(size_t index) = 0;
  virtual void DumpLabel(size_t index) = 0;
  // The whole label in the label clipboard form.
  virtual bool CopyLabel(size_t index) = 0;
  virtual bool CanPasteLabel() const = 0;
  virtual bool PasteLabel(size_t index) = 0;
  // Closes the editing windows of the label, deletes its fields and frees it.
  virtual void DeleteLabel(size_t index) = 0;
  // The label into its label-format record; all labels anew.
  virtual void StoreLabelFormat(size_t index) = 0;
  virtual void RewriteLabelFormats() = 0;
  virtual void OpenLogoList() = 0;
};

// The Edit Field Title dialog's values (template 277).
struct TitleEdit {
  std::string text;  // at most 46 characters
  uint32_t number = 1;
  uint16_t attribute = 3;
};

// The dialogs, questions and clipboard the list's commands use.
class ListUi {
 public:
  virtual ~ListUi() = default;
  virtual void Message(uint32_t id, const std::string& text) = 0;
  virtual bool AskOkCancel(uint32_t id, const std::string& text) = 0;
  virtual bool AskYesNo(uint32_t id, const std::string& text) = 0;
  // "Specify Label Format Number" (269): the number in min..max, or nullopt.
  virtual std::optional<uint32_t> SpecifyLabelNumber(uint32_t proposed, uint32_t min,
                                                     uint32_t max) = 0;
  // "Specify Logo ID and Name" (272) on working copies, numbers checked
  // against the logo table's key range; true on OK.
  virtual bool SpecifyLogo(uint32_t& number, std::string& name, uint32_t min, uint32_t max) = 0;
  // "Show Logo" (271) on a copy of the name; true on OK.
  virtual bool ShowLogo(const labelmodel::CLogoRec& logo, std::string& name) = 0;
  virtual bool EditFieldTitle(TitleEdit& edit) = 0;
  virtual std::optional<std::filesystem::path> ChooseOpenBitmap() = 0;
  virtual std::optional<std::filesystem::path> ChooseSaveBitmap() = 0;
  // Clipboard: bitmaps (read as one bit per pixel) and text.
  virtual bool HasBitmap() const = 0;
  virtual std::optional<labelmodel::CDib> GetBitmap() = 0;
  virtual void PutBitmap(const labelmodel::CDib& dib) = 0;
  virtual bool HasText() const = 0;
  virtual std::string GetText() = 0;
  virtual void PutText(const std::string& text) = 0;
};

enum class ListMode { Labels = 0, Logos = 2, Titles = 3 };

struct ListColumn {
  uint32_t titleId;
  int width;
  bool rightAligned = false;
};

struct ListRow {
  uint32_t number = 0;  // label, logo or title number
  std::vector<std::string> cells;
};

struct ContextItem {
  uint32_t id;
  std::string text;
  bool enabled = true;
};

class MainListModel {
 public:
  static constexpr uint32_t kMaxLogoCount = 998;

  MainListModel(ListDocument& doc, ListUi& ui);

  ListMode Mode() const { return m_Mode; }
  // Tab index 0 labels, 1 logos, 2 titles; true when the mode changed.
  bool SetTab(int tab);
  static int TabOf(ListMode mode);
  int TitleFilter() const { return m_Filter; }
  void SetTitleFilter(int filter);
  // The title filter bar is shown only in titles mode for models 10 and 15.
  bool ShowsFilterBar() const;
  bool IsTitleShown(uint32_t number) const;

  std::vector<ListColumn> Columns() const;
  const std::vector<ListRow>& Rows() const { return m_Rows; }
  // Rebuilds the rows; the row of the previously selected number is selected
  // again, else the first row.
  void Refresh();
  int SelectedRow() const { return m_Selected; }
  void Select(int row);
  std::optional<uint32_t> SelectedNumber() const;
  std::string StatusText() const;

  bool IsEnabled(uint32_t id) const;
  bool IsChecked(uint32_t id) const;
  // Runs a command when it is enabled; false otherwise.
  bool Execute(uint32_t id);
  // Double click or Enter on the selected row.
  void OpenSelected();
  // The popup of the mode with its grayed and removed items.
  std::vector<ContextItem> ContextMenu() const;

  // --- rules shared with the dialogs ---
  // The first free logo number (or a filler's), maybe past the key range.
  uint32_t FreeLogoNumber() const;
  // 0 when the bitmap may be a logo, else the message id refusing it.
  static uint32_t CheckLogoBitmap(const labelmodel::CDib& dib);
  // The first free title number between the lowest key and the highest
  // title number; 0 when none is free.
  uint32_t FreeTitleNumber() const;
  // The label number New Label and Paste propose.
  uint32_t ProposedLabelNumber(bool forPaste) const;
  size_t LabelCount() const;
  size_t LogoCount() const;
  size_t TitleCount() const;
  // The default attribute of a new title: the font-size property's default, else 3.
  uint16_t DefaultTitleAttribute() const;

  // --- commands with an argument ---
  void EditTitle(uint32_t number);
  void DeleteLabel(size_t index);
  void DeleteLogo(uint32_t number);
  void DeleteTitle(uint32_t number);
  // Stores a checked bitmap as logo number under name (the record replaced).
  bool StoreLogo(uint32_t number, const std::string& name, const labelmodel::CDib& dib);

 private:
  const labelmodel::CGenSetup& Gen() const { return m_Doc.Context().Gen(); }
  uint16_t Model() const { return Gen().m_ModelCode; }
  recorddb::CDBZentaTb* Table(uint16_t type) const {
    return dynamic_cast<recorddb::CDBZentaTb*>(m_Doc.Db().GetTable(type));
  }
  bool HasSelection() const { return m_Selected >= 0; }
  void NewLabel();
  void NewLogo();
  void EditLogoName();
  void SaveLogoBmp();
  void NewTitle();
  void ImportTitles();
  void Copy();
  void Paste();
  void PasteLabel();
  void PasteLogo();
  void PasteTitle();
  void DeleteSelected();
  void SendMode();
  // 62080 for the models that ask; Yes sends kind for number.
  void AskSendUpdated(uint32_t kind, uint32_t number, bool everyModel);
  void Say(uint32_t id, std::initializer_list<framework::FormatArg> args = {});
  void SelectNumber(uint32_t number);

  ListDocument& m_Doc;
  ListUi& m_Ui;
  ListMode m_Mode = ListMode::Labels;
  int m_Filter = 0;
  std::vector<ListRow> m_Rows;
  int m_Selected = -1;
};

}  // namespace labeleditor
