#pragma once
// The rules of the label editor's small label dialogs, without their
// windows: millimetre entry of label sizes in data dots, the checks of
// "Edit Label Properties", the Label Field Title List (50 titles, only the
// last deleted, the field-title mark of model 13), the candidates of
// "Select Unit Type" and the lines and re-enabling of "Edit Disabled Fields".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "labelmodel/LabelUi.h"

namespace labelmodel {
class CGenSetup;
class CItemType;
class CLabDef;
class CPrintObj;
class CTovLabel;
class LabelContext;
class LabelDocument;
}  // namespace labelmodel

namespace labeleditor {

// --- millimetre entry of sizes held in data dots ---
// A text of digits, blanks, '-' and '.' read as millimetres and divided by
// the dot size, rounded half away from zero; nullopt when it is not such a
// number. Values too large for any size are kept large (then out of range),
// never wrapped.
std::optional<int64_t> MmTextToDots(const std::string& text, double mmPerDot);
// Dots shown in millimetres with one decimal ("-1.5" for negatives).
std::string DotsToMmText(int64_t dots, double mmPerDot);
// Dots in millimetres with two decimals, for the range message.
std::string DotsToMm2(int64_t dots, double mmPerDot);

// "Edit Label Properties": the six dimension fields.
enum class LabelDim { Height, Width, BgHeight, BgWidth, BgOffsetV, BgOffsetH };

class LabelPropertiesModel {
 public:
  LabelPropertiesModel(const labelmodel::CGenSetup& gen, labelmodel::LabelProperties& props);

  // Height and width limited to the maximum and raised to 5 data dots.
  void Open();
  double DotSize(LabelDim d) const;
  std::string Show(LabelDim d) const;
  int64_t Value(LabelDim d) const;
  struct Check {
    bool ok = true;
    uint32_t messageId = 0;
    std::string message;
  };
  // Reads a field's text; on success the value is stored. On failure the
  // message is returned and the stored value stays.
  Check Enter(LabelDim d, const std::string& text);
  // OK: every dimension in order (stopping at the first failure), then the
  // hidden count field must be digits.
  struct OkResult {
    bool ok = false;
    int failedField = -1;  // LabelDim index, or 6 for the count field
    Check check;
  };
  OkResult OnOK(const std::string (&texts)[6], const std::string& countText);

 private:
  int32_t& Ref(LabelDim d);
  int64_t Min(LabelDim d) const;
  int64_t Max(LabelDim d) const;

  const labelmodel::CGenSetup& m_Gen;
  labelmodel::LabelProperties& m_Props;
};

// --- General Parameters ---
// The "Scale Model" list: index 0..7 and its model code.
struct ScaleModelEntry {
  const char* text;
  uint16_t code;
};
extern const ScaleModelEntry kScaleModels[8];
// The list index a stored model code opens with: the table's index for its
// codes, c - 6 for the others that land in the list, -1 (nothing chosen)
// for a code outside it.
int ModelIndexOfCode(uint16_t code);
// The code OK stores: the table's for a list index, the old code when
// nothing is chosen, so a code the list cannot show is kept, never indexed
// past the table.
uint16_t CodeOfModelIndex(int index, uint16_t oldCode);
// A hexadecimal field: leading blanks, then 1..8 hex digits and nothing else.
std::optional<uint32_t> ParseHexField(const std::string& text);

// --- Label Field Title List ---
class FieldTitleListModel {
 public:
  static constexpr size_t kMaxTitles = 50;
  FieldTitleListModel(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                      std::vector<uint16_t>& attrs);

  size_t Count() const { return m_Texts.size(); }
  bool CanAdd() const { return m_Texts.size() < kMaxTitles; }
  // The row text of title i (marks shown as "&e-Pre;" where they apply).
  std::string RowText(size_t i) const;
  std::string TypedText(size_t i) const { return RowText(i); }
  uint16_t Attr(size_t i) const { return i < m_Attrs.size() ? m_Attrs[i] : 0; }
  uint16_t NewAttribute() const;
  // Stores a typed text for title i (i == Count() appends); false when full.
  bool Store(size_t i, uint16_t attr, const std::string& typed);
  // Only the last title may go: false (62083 text in message) otherwise.
  bool Delete(size_t i, std::string& message);

  // The field-title mark of model 13 with attribute 15.
  static std::string EncodeMarks(const std::string& typed);
  static std::string ShowMarks(const std::string& stored);

 private:
  bool UsesMarks(uint16_t attr) const;
  const labelmodel::LabelContext& m_Ctx;
  std::vector<std::string>& m_Texts;
  std::vector<uint16_t>& m_Attrs;
};

// --- Select Unit Type ---
// Dates only: unit types of kind 7 or 9 in the map's order. Otherwise every
// unit type with a code other than 0 that is of a static kind or is the unit
// type of some print ID, by code.
std::vector<const labelmodel::CItemType*> UnitTypeCandidates(const labelmodel::CLabDef& def,
                                                             bool datesOnly);
// The entry text: the first 20 characters of the name.
std::string UnitTypeEntry(const labelmodel::CItemType& t);

// --- Edit Disabled Fields ---
class DisabledFieldsModel {
 public:
  DisabledFieldsModel(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc);
  void Fill();
  const std::vector<std::string>& Lines() const { return m_Lines; }
  labelmodel::CPrintObj* FieldAt(size_t row) const;
  bool Changed() const { return m_Changed; }
  // Removes the field of the row.
  void Delete(size_t row);
  // Re-enables the field of the row through the property editor (ui):
  // false when nothing changed.
  bool Edit(size_t row, labelmodel::LabelUi& ui);

 private:
  labelmodel::CTovLabel& m_Label;
  labelmodel::LabelDocument* m_Doc;
  std::vector<labelmodel::CPrintObj*> m_Rows;
  std::vector<std::string> m_Lines;
  bool m_Changed = false;
};

}  // namespace labeleditor
