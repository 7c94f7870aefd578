#pragma once
// The "Brimvale Options" dialog without its window. It works on copies of
// the settings it edits (the default keysheet included) and stores them only
// when OK passes its checks; Cancel simply drops the model. Which template is
// shown depends on the setup-editing switch: the short one shows a few
// controls and lets every other setting pass through unchanged.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace recorddb {
class CObjDBTable;
}

namespace datamanager {

// The outcome of an OK press: accepted, or the control to focus with the
// message to show (id 0 when the text is the dialog framework's own).
struct DialogCheck {
  bool accepted = true;
  int focusControl = 0;
  uint32_t messageId = 0;
  std::string message;
};

class OptionsModel {
 public:
  static constexpr int kFullTemplate = 156;  // setup editing ("D")
  static constexpr int kUserTemplate = 243;
  static constexpr uint32_t kSetKeysheetQuestion = 62041;

  enum Control : int {
    kDisplayFontButton = 1011,
    kBackupAtStart = 1013,
    kLabelData2 = 1014,
    kUseNutrition = 1015,
    kUseProduction = 1016,
    kUseStorage = 1017,
    kUseCumulative = 1018,
    kReportFontSize = 1032,
    kMaxPluNumber = 1033,
    kTareIncrement = 1034,
    kFixedIncrement = 1035,
    kPrinterBypass = 1036,
    kSetKeysheetButton = 1041,
    kScaleFont = 1063,
    kLineSpacing = 1065,
    kProductionDays = 1072,
    kPrintWidth60 = 1074,
    kScaleType = 1390,
  };

  OptionsModel(const CScaleSettings& settings, bool setupEditing);

  int TemplateId() const { return setupEditing_ ? kFullTemplate : kUserTemplate; }
  static std::string_view Caption() { return "Brimvale Options"; }
  // Hidden controls exist but cannot be changed.
  bool IsShown(int control) const;
  // The control's label on the current template; empty when it has none.
  std::string_view Label(int control) const;
  // Notes beside a control (printer bypass, print width); empty otherwise.
  std::string_view Note(int control) const;
  static const std::vector<std::string_view>& ScaleFontNames();
  static const std::vector<std::string_view>& ScaleTypeNames();

  // Numeric edits: the text as typed. Unknown controls read empty.
  std::string Text(int control) const;
  void SetText(int control, std::string_view text);
  // Check boxes.
  bool Checked(int control) const;
  void SetChecked(int control, bool on);
  // The two lists: the position in the list.
  int Selection(int control) const;
  void SetSelection(int control, int index);

  // The copy of the display font that "Set Display Font..." edits.
  const std::array<uint8_t, 60>& DisplayFont() const { return displayFont_; }
  void SetDisplayFont(std::span<const uint8_t> font);

  // "Set Keysheet as Default": asks 62041; on OK copies the appearance of
  // key records 1..133 from the key table (a missing record, or no table,
  // gives the default block) into the copy of the default keysheet. True
  // when the copy was taken.
  using AskOkCancel = std::function<bool(uint32_t id, const std::string& text)>;
  bool SetKeysheetAsDefault(const AskOkCancel& ask, recorddb::CObjDBTable* keyTable);
  std::span<const uint8_t> KeysheetBlock(int recordNo) const;
  // The block a key record without a stored record gets: font size 20,
  // weight 600, white background, everything else zero.
  static std::array<uint8_t, CScaleSettings::kKeyBlockSize> MissingKeyBlock();

  // OK: checks the shown numeric edits in turn; the first failure is
  // returned and nothing is stored. On success every copy goes into the
  // settings (the caller then rebuilds the scale font list).
  DialogCheck OnOK(CScaleSettings& settings) const;

 private:
  struct Edit {
    std::string text;
    uint32_t original = 0;
    uint32_t min = 0, max = 0;
    size_t offset = 0;
    bool wide = false;  // u32 in the body, else u16
  };
  const Edit* FindEdit(int control) const;

  bool setupEditing_;
  CScaleSettings base_;
  std::map<int, Edit> edits_;
  std::map<int, bool> checks_;
  int scaleFont_ = 0;
  int scaleType_ = 0;
  std::array<uint8_t, 60> displayFont_{};
  std::vector<uint8_t> keysheet_;
};

// The dialog framework's texts for a numeric edit that does not read or is
// out of range.
std::string IntegerParseMessage();
std::string IntegerRangeMessage(uint32_t min, uint32_t max);
// Reads an edit's text as the dialog framework does: optional blanks, an
// optional '+', decimal digits, optional blanks. False for anything else or
// a value beyond 32 bits.
bool ParseEditNumber(std::string_view text, uint32_t& value);

}  // namespace datamanager
