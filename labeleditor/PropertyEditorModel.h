#pragma once
// The rules of the print-object property editor ("Edit Properties"): which
// of the unit type's properties a page shows and how (edit box, value list
// or eight-bit row), which are read-only, where a page ends and "More..."
// opens the next, how values are shown and typed in millimetres or dots, and
// the checks on focus loss and OK with their messages. The dialog only makes
// widgets from the rows and reports what the user did.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/WordToObMap.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {
class CItemType;
class CLabProp;
class CPrintID;
class CPrintObj;
class CTovLabel;
class LabelDocument;
}  // namespace labelmodel

namespace labeleditor {

using labelmodel::CItemType;
using labelmodel::CLabProp;
using labelmodel::CPrintID;
using labelmodel::CPrintObj;
using labelmodel::CTovLabel;

// Message boxes the editor shows, by string id with the text to show.
class PropertyEditorUi {
 public:
  virtual ~PropertyEditorUi() = default;
  virtual void Message(uint32_t id, const std::string& text) = 0;
  // Yes/No (62076) or OK/Cancel (61261): true for Yes or OK.
  virtual bool Ask(uint32_t id, const std::string& text) = 0;
};

enum class RowKind { Edit, Combo, BitField };
enum class GeometryRole { None, Y, X, Height, Width, YEnd, XEnd };

struct ComboEntry {
  uint16_t value = 0;
  std::string text;
};

struct PropertyRow {
  RowKind kind = RowKind::Edit;
  size_t index = 0;  // in the unit type's property list and the field's values
  const CLabProp* prop = nullptr;
  uint16_t code = 0;
  std::string caption;
  int controlId = 0;  // 1054 + n, 1084 + n, or 1114 for the first bit box
  bool readOnly = false;
  GeometryRole role = GeometryRole::None;
  std::string unitLabel;  // "mm" or "Dots" for geometry rows
  bool wideLeft = false;  // Text Table ID lists start further left
  int column = 0;         // 0 or 1
  std::vector<ComboEntry> entries;
};

struct HeaderChoice {
  bool isList = false;
  std::vector<ComboEntry> entries;  // when a list
  uint16_t current = 0;
  std::string text;  // when a static
};

class PropertyEditorModel {
 public:
  static constexpr int kMaxEdits = 16;
  static constexpr int kMaxCombos = 16;
  static constexpr size_t kNoMore = std::numeric_limits<size_t>::max();

  // field: the working copy, changed in place. startIndex: first property
  // of this page. dotsMode: the general setup's display setting.
  PropertyEditorModel(CPrintObj& field, const CItemType& unit, const CPrintID* pid,
                      CTovLabel& label, labelmodel::LabelDocument* doc, size_t startIndex,
                      int sequenceNumber, bool dotsMode);
  ~PropertyEditorModel();

  // The page: rows, header, "More..." and the notes. Sets the values of
  // single-valued properties and clamps edit values into their ranges.
  void Build();

  const std::vector<PropertyRow>& Rows() const { return m_Rows; }
  const HeaderChoice& UnitCodeHeader() const { return m_UnitHeader; }
  const HeaderChoice& PrintIdHeader() const { return m_PidHeader; }
  // Index of the first property of the next page, or kNoMore.
  size_t NextPageStart() const { return m_NextStart; }
  bool ShowOcrNote() const { return m_OcrNote; }
  bool ShowTitleButton() const { return m_TitleButton; }
  int SequenceNumber() const { return m_SeqNo; }
  bool DotsMode() const { return m_DotsMode; }
  CPrintObj& Field() { return m_Field; }
  const std::array<std::string, 8>& SubLabelNames() const;

  // --- rules, public for the tests ---
  bool IsPropertyShown(const CLabProp& p) const;
  bool IsReadOnly(const CLabProp& p) const;
  bool IsValueOffered(uint16_t code, uint16_t value) const;
  double GetDotsPerMm(uint16_t code) const;
  static GeometryRole RoleOf(uint16_t code);
  std::string ShowValue(const PropertyRow& row, uint16_t value) const;
  // The typed value, or nullopt when the text is not a number. Values too
  // large for a property are kept as they are (then out of range).
  std::optional<int64_t> ParseValue(const PropertyRow& row, const std::string& text) const;
  // True when the value may be stored; otherwise the message was shown.
  bool ValidateValue(const PropertyRow& row, int64_t value, PropertyEditorUi& ui);
  bool CheckFitsLabel(PropertyEditorUi& ui);
  // A value list's choice; false (value and orientation restored) when the
  // field would no longer fit the label.
  bool ApplyComboValue(const PropertyRow& row, uint16_t value, PropertyEditorUi& ui);
  uint16_t StoredValue(const PropertyRow& row) const;

  // --- what the dialog reports ---
  struct EditOutcome {
    bool accepted = true;
    std::string showText;  // the text the box shows afterwards
  };
  // Focus left an edit box for another control of the dialog. Does nothing
  // (accepted) while closing or while its own message box is up.
  EditOutcome OnEditKillFocus(const PropertyRow& row, const std::string& text, PropertyEditorUi& ui);
  bool OnComboKillFocus(const PropertyRow& row, uint16_t value, PropertyEditorUi& ui);
  // A click left no sub-label box checked: 61267 (the box is checked again).
  bool CheckSubLabels(const std::array<bool, 8>& boxes, PropertyEditorUi& ui);

  struct OkInput {
    std::optional<uint16_t> printId;   // header print-ID list
    std::optional<uint16_t> unitCode;  // header unit-code list
    std::array<bool, 8> subLabels{};
    // Per row, in row order: the list's value, the bit byte, or the edit's
    // text with its modified flag.
    struct RowInput {
      uint16_t value = 0;
      std::string text;
      bool modified = false;
    };
    std::vector<RowInput> rows;
  };
  struct OkOutcome {
    bool ok = false;
    int focusRow = -1;     // row whose control gets the focus, -1 none
    std::string showText;  // what that edit shows again
  };
  OkOutcome OnOK(const OkInput& in, PropertyEditorUi& ui);
  void OnCancel() { m_Closing = true; }
  bool Closing() const { return m_Closing; }

  // "Edit Field Titles...": replaces the label's titles, rebuilds the own
  // title map and the Text Table ID lists; 62093 when the label's data is
  // now too large.
  void ReplaceFieldTitles(std::vector<std::string> texts, std::vector<uint16_t> attrs,
                          PropertyEditorUi& ui);
  // "More...": a field of the same unit type and print ID holding the
  // working values, for the next page; null (61265 shown) when none can be made.
  std::unique_ptr<CPrintObj> MakeNextPageField(PropertyEditorUi& ui);

 private:
  bool IsModel9() const;
  int Kind() const;
  uint16_t Special() const;
  bool HasTitles() const;
  const framework::WordToObMap<labelmodel::CPropValue>* ValueSource(const CLabProp& p) const;
  bool IsValueListProperty(const CLabProp& p) const;
  void FillValueCombo(PropertyRow& row) const;
  void BuildOwnTitleMap();
  void BuildHeader();
  std::string GetPropertyCaption(const CLabProp& p);
  int64_t GeometryMax(GeometryRole role) const;
  std::pair<int32_t, int32_t> NaturalSizeWith(size_t index, uint16_t value);
  std::string LimitsText(int64_t lo, int64_t hi, uint16_t code) const;

  CPrintObj& m_Field;
  const CItemType& m_Unit;
  const CPrintID* m_Pid;
  CTovLabel& m_Label;
  labelmodel::LabelDocument* m_Doc;
  size_t m_Start;
  int m_SeqNo;
  bool m_DotsMode;
  bool m_Closing = false;
  bool m_InFocusCheck = false;
  bool m_OcrNote = false;
  bool m_TitleButton = false;
  bool m_OwnTitles = false;
  framework::WordToObMap<labelmodel::CPropValue> m_OwnTitleMap;
  std::vector<PropertyRow> m_Rows;
  HeaderChoice m_UnitHeader, m_PidHeader;
  size_t m_NextStart = kNoMore;
};

}  // namespace labeleditor
