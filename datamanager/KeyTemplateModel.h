#pragma once
// The Key Template Settings dialog without its window: the copies of a
// cell's upper and lower key records, the key type combos and data edits
// with their enable rules, the descriptions, texts, justification, fonts,
// colours, split and joined key, and the checks of OK (data by type against
// the PLU, Tare and Unit Price ranges). Also the Set Zoom Percentage check.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataRec.h"
#include "datamanager/PluFields.h"
#include "datamanager/TablesFwd.h"

namespace recorddb {
class CObjDBTable;
}

namespace datamanager {

// What the dialog reads besides the two records.
struct KeyTemplateContext {
  recorddb::CObjDBTable* pluTable = nullptr;
  const ISettingsSource* settings = nullptr;
};

// Which controls are enabled.
struct KeyTemplateEnables {
  std::array<bool, 2> typeCombo{}, dataEdit{}, selectButton{}, copyButton{};  // [0] upper
  bool lowerText = false;  // lower text, justification, Color... and Font...
  bool splitKey = false;
  bool drawSplit = false;
  bool doubleKey = false;
  bool joinDirection = false;  // "Right-side" and "Below"
};

// A font chosen in the font dialog.
struct KeyFontChoice {
  int pointSizeTenths = 100;
  std::string face;
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  uint8_t charSet = 0;
  uint32_t colour = 0;
};
// The font dialog's starting font.
struct KeyFontRequest {
  int height = 0;  // -(FontSize x pixels per inch / 72)
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  std::string face;
  uint32_t colour = 0;
};

// The outcome of OK: closed, or the message shown and the level whose data
// edit takes the focus.
struct KeyTemplateOk {
  bool close = true;
  uint32_t message = 0;
  int focusLevel = -1;  // 1 upper, 0 lower
};

// Reads text as printf's "%ld" scanning does: blanks, a sign, digits; the
// rest is ignored. False when no digit starts it.
bool ReadLong(std::string_view text, long& value);

class KeyTemplateModel {
 public:
  KeyTemplateModel(const CKeyDataRec& upper, const CKeyDataRec& lower, bool defaultMode,
                   KeyTemplateContext ctx);

  // --- opening ---
  bool ScaleKeyMode() const { return scaleKeyMode_; }
  const KeyTemplateEnables& Enables() const { return enables_; }
  // Type combo of a level (1 upper, 0 lower): meanings and the selection.
  const ValueCombo& TypeCombo(int level) const { return combos_[Index(level)]; }
  std::string DataText(int level) const;
  const std::string& Description(int level) const { return descriptions_[Index(level)]; }

  // --- changes ---
  void SelectType(int level, int comboIndex);
  // A data edit losing the focus: a number becomes KeyData.
  void DataEditDone(int level, std::string_view text);
  void SetPluData(int level, uint32_t plu);  // Select...'s choice
  // Copy ->: the description into the key text; false when it is empty.
  bool CopyDataText(int level);
  void SetText(int level, std::string_view text);
  void SetJustification(int level, uint16_t j);
  void SetSplit(bool on);
  void SetDrawSplit(bool on);
  void SetDoubleKey(bool on);
  void SetJoinRight();
  void SetJoinBelow();
  bool JoinRightChecked() const { return joinRight_; }
  bool JoinBelowChecked() const { return joinBelow_; }
  void SetColour(int level, uint32_t colour);
  KeyFontRequest FontRequest(int level, int pixelsPerInchY) const;
  void SetFont(int level, const KeyFontChoice& choice);

  // --- OK ---
  // askUnregistered answers 62031 (a PLU number without a PLU): true Yes.
  KeyTemplateOk Ok(std::string_view upperData, std::string_view lowerData,
                   const std::function<bool()>& askUnregistered);
  // 0 when number may be used for type, else the message id (62030, or
  // 62031 refused).
  uint32_t ValidateKeyData(uint16_t type, long number,
                           const std::function<bool()>& askUnregistered) const;

  CKeyDataRec& Key(int level) { return level ? upper_ : lower_; }
  const CKeyDataRec& Key(int level) const { return level ? upper_ : lower_; }
  bool DefaultMode() const { return defaultMode_; }
  // Bumped at every change the preview shows.
  int PreviewVersion() const { return previewVersion_; }

 private:
  static size_t Index(int level) { return level ? 0 : 1; }
  void UpdateDataTexts();
  void EnableDataControls();
  void EnableLowerText();
  const CLabProp* Def(uint16_t id) const;
  uint16_t ScaleType() const;

  CKeyDataRec upper_, lower_;
  bool defaultMode_;
  KeyTemplateContext ctx_;
  const CLabProp* presetKeyDef_ = nullptr;
  bool scaleKeyMode_ = false;
  std::array<ValueCombo, 2> combos_;
  std::array<std::string, 2> descriptions_;
  KeyTemplateEnables enables_;
  bool joinRight_ = false, joinBelow_ = false;
  int previewVersion_ = 0;
};

// Set Zoom Percentage: the zoom of the text (25..200), else nothing.
std::optional<uint32_t> ParseZoomPercent(std::string_view text);

}  // namespace datamanager
