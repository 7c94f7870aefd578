/*
 * Edits private copies of a cell's upper and lower key records, so the caller's records stay as
 * they were until the results are read back through Key. The constructor derives the mode, type
 * combos and enable state from the copies. Later changes write into a copy at once and then
 * refresh what depends on it: descriptions, enables or the preview counter. Ok comes last,
 * checking the upper level before the lower and stopping at the first failure.
 */
#include "datamanager/KeyTemplateModel.h"

#include <climits>
#include <cstdio>

#include "datamanager/DmMessages.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/LabProp.h"
#include "scaletables/PluRec.h"
#include "scaletables/SettingsSource.h"
#include "framework/IntegerText.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

// On failure value is left untouched.
bool ReadLong(std::string_view text, long& value) {
  const framework::ScannedInteger n =
      framework::ScanInteger(text, {.blanks = " \t\n\v\f\r", .plus = true, .minus = true});
  if (!n.Found()) return false;
  // Saturates as strtol does.
  const long v = n.tooLarge || n.magnitude > uint64_t(LONG_MAX) ? LONG_MAX : long(n.magnitude);
  // The magnitude is capped at LONG_MAX before the sign is applied, so the negation cannot
  // overflow.
  value = n.negative ? -v : v;
  return true;
}

std::optional<uint32_t> ParseZoomPercent(std::string_view text) {
  long v = 0;
  // Only the first 15 characters are read, and text after the digits is ignored: "150%" gives 150,
  // while "24" and "201" give nothing.
  if (!ReadLong(text.substr(0, 15), v) || v < 25 || v > 200) return std::nullopt;
  return uint32_t(v);
}

KeyTemplateModel::KeyTemplateModel(const CKeyDataRec& upper, const CKeyDataRec& lower,
                                   bool defaultMode, KeyTemplateContext ctx)
    : upper_(upper), lower_(lower), defaultMode_(defaultMode), ctx_(ctx) {
  // The upper record alone decides the mode; the lower one is not consulted.
  scaleKeyMode_ = upper_.IsPresetKey() && !defaultMode_;
  if (scaleKeyMode_) {
    presetKeyDef_ = Def(1057);
    for (int level : {1, 0}) {
      // Without the definition both combos stay empty, and SelectType then changes nothing.
      if (presetKeyDef_) combos_[Index(level)] = FillValueCombo(*presetKeyDef_, Key(level).GetType());
    }
  }
  // The default look cannot be joined, so its link is cleared before it is read below; both
  // direction flags then start false.
  if (defaultMode_) SetLinkKey(upper_, 0);
  uint16_t link = GetLinkKey(upper_);
  joinRight_ = link == 1;
  joinBelow_ = link == 2;
  enables_.splitKey = !defaultMode_;
  enables_.doubleKey = !defaultMode_;
  enables_.joinDirection = link != 0 && !defaultMode_;
  EnableDataControls();
  EnableLowerText();
  UpdateDataTexts();
}

// Null without settings. ValidateKeyData takes a missing definition as no restriction.
const CLabProp* KeyTemplateModel::Def(uint16_t id) const {
  return ctx_.settings ? ctx_.settings->FindPluField(id) : nullptr;
}

uint16_t KeyTemplateModel::ScaleType() const {
  return ctx_.settings ? ctx_.settings->GetScaleSettings().GetScaleType() : 0;
}

std::string KeyTemplateModel::DataText(int level) const {
  // Shown as signed, so key data 0xFFFFFFFF reads "-1"; ReadLong and the cast back to uint32_t
  // restore the same bits.
  return std::to_string(long(int32_t(Key(level).GetKeyData())));
}

// Depends on each level's type, so it must run again after a type change. In scale key mode it
// leaves the lower copy button alone, because EnableLowerText sets that one.
void KeyTemplateModel::EnableDataControls() {
  for (int level : {1, 0}) {
    size_t i = Index(level);
    if (!scaleKeyMode_) {
      enables_.typeCombo[i] = enables_.dataEdit[i] = enables_.selectButton[i] = false;
      enables_.copyButton[i] = false;
      continue;
    }
    enables_.typeCombo[i] = true;
    uint16_t type = Key(level).GetType();
    enables_.selectButton[i] = type == 1;
    enables_.dataEdit[i] = type == 1 || type == 2 || type == 17 ||
                           (type == 16 && ScaleType() != CScaleSettings::kTaiwan);
  }
  enables_.copyButton[Index(1)] = scaleKeyMode_;
}

void KeyTemplateModel::EnableLowerText() {
  // In default mode a stored split flag is ignored here but not erased.
  bool split = GetKeyFlag(upper_, CKeyDataRec::kSplitKey) && !defaultMode_;
  enables_.lowerText = split;
  enables_.drawSplit = split;
  enables_.copyButton[Index(0)] = split && scaleKeyMode_ && upper_.IsPresetKey();
}

// Rebuilds both descriptions from type and key data. Type 0, and type 1 with number 0, leave the
// text empty, which makes CopyDataText refuse.
void KeyTemplateModel::UpdateDataTexts() {
  for (int level : {1, 0}) {
    const CKeyDataRec& k = Key(level);
    std::string& text = descriptions_[Index(level)];
    text.clear();
    uint16_t type = k.GetType();
    if (type == 0) continue;
    if (type == 1) {
      uint32_t no = k.GetKeyData();
      if (no == 0) continue;
      // A missing table, a missing record or a record of another class all end as null and get the
      // numbered text, such as "PLU No. 12".
      auto* plu = ctx_.pluTable ? dynamic_cast<CPluRec*>(ctx_.pluTable->GetRecord(no)) : nullptr;
      if (plu) {
        text = plu->GetName();
      } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "PLU No. %lu", (unsigned long)no);
        text = buf;
      }
      continue;
    }
    if (presetKeyDef_) GetValueName(*presetKeyDef_, type, text);
  }
}

void KeyTemplateModel::SelectType(int level, int comboIndex) {
  if (!presetKeyDef_) return;
  ValueCombo& combo = combos_[Index(level)];
  if (comboIndex < 0 || comboIndex >= int(combo.items.size())) return;
  if (const labelmodel::CPropValue* v = GetSelectedValue(*presetKeyDef_, comboIndex)) {
    // The type is stored first because the descriptions and enables below are computed from it.
    // The key data stays, even if it does not suit the new type; Ok checks that.
    Key(level).SetType(v->m_Value);
    combo.selected = comboIndex;
  }
  UpdateDataTexts();
  EnableDataControls();
}

void KeyTemplateModel::DataEditDone(int level, std::string_view text) {
  long v = 0;
  // Text without a number keeps the old key data. No range is checked at this point.
  if (!ReadLong(text, v)) return;
  Key(level).SetKeyData(uint32_t(v));
  UpdateDataTexts();
}

void KeyTemplateModel::SetPluData(int level, uint32_t plu) {
  Key(level).SetKeyData(plu);
  UpdateDataTexts();
}

bool KeyTemplateModel::CopyDataText(int level) {
  const std::string& d = descriptions_[Index(level)];
  if (d.empty()) return false;
  Key(level).SetKeyText(d);
  ++previewVersion_;
  return true;
}

void KeyTemplateModel::SetText(int level, std::string_view text) {
  Key(level).SetKeyText(text.substr(0, 38));
  ++previewVersion_;
}

void KeyTemplateModel::SetJustification(int level, uint16_t j) {
  SetKeyU16(Key(level), CKeyDataRec::kJustification, j);
  ++previewVersion_;
}

void KeyTemplateModel::SetSplit(bool on) {
  SetKeyFlag(upper_, CKeyDataRec::kSplitKey, on);
  EnableLowerText();
  ++previewVersion_;
}

void KeyTemplateModel::SetDrawSplit(bool on) {
  SetKeyFlag(upper_, CKeyDataRec::kDrawSplit, on);
  ++previewVersion_;
}

void KeyTemplateModel::SetDoubleKey(bool on) {
  // Link 1 joins to the right, 2 below, 0 not at all. The direction flags survive switching off,
  // so choosing below, then off, then on gives link 2 again; with no earlier direction it is 1.
  uint16_t link = on ? (joinBelow_ ? 2 : 1) : 0;
  SetLinkKey(upper_, link);
  if (link == 1) {
    joinRight_ = true;
    joinBelow_ = false;
  } else if (link == 2) {
    joinBelow_ = true;
    joinRight_ = false;
  }
  enables_.joinDirection = on;
  ++previewVersion_;
}

void KeyTemplateModel::SetJoinRight() {
  SetLinkKey(upper_, 1);
  joinRight_ = true;
  joinBelow_ = false;
  ++previewVersion_;
}

void KeyTemplateModel::SetJoinBelow() {
  SetLinkKey(upper_, 2);
  joinBelow_ = true;
  joinRight_ = false;
  ++previewVersion_;
}

void KeyTemplateModel::SetColour(int level, uint32_t colour) {
  SetBkgColor(Key(level), colour);
  ++previewVersion_;
}

KeyFontRequest KeyTemplateModel::FontRequest(int level, int ppi) const {
  const CKeyDataRec& k = Key(level);
  KeyFontRequest r;
  // A negative height asks the font mapper for character height rather than cell height. 12 points
  // at 96 pixels per inch give -16; fractions are dropped, so 10 points give -13.
  r.height = -(int(GetFontSize(k)) * ppi / 72);
  r.weight = GetFontWeight(k);
  r.italic = GetKeyFlag(k, CKeyDataRec::kIsItalic);
  r.underline = GetKeyFlag(k, CKeyDataRec::kIsUnderline);
  r.strikeOut = GetKeyFlag(k, CKeyDataRec::kIsStrikeOut);
  r.face = k.GetFaceName();
  r.colour = GetCharColor(k);
  return r;
}

void KeyTemplateModel::SetFont(int level, const KeyFontChoice& c) {
  CKeyDataRec& k = Key(level);
  // Tenths become whole points, rounded down: 105 is stored as 10.
  SetKeyU16(k, CKeyDataRec::kFontSize, uint16_t(c.pointSizeTenths / 10));
  k.SetFaceName(c.face.substr(0, CKeyDataRec::kFaceNameSize));
  SetKeyU16(k, CKeyDataRec::kFontWeight, uint16_t(c.weight));
  SetKeyFlag(k, CKeyDataRec::kIsStrikeOut, c.strikeOut);
  SetKeyFlag(k, CKeyDataRec::kIsUnderline, c.underline);
  SetKeyFlag(k, CKeyDataRec::kIsItalic, c.italic);
  k.Data()[CKeyDataRec::kCharSet] = c.charSet;
  SetCharColor(k, c.colour);
  ++previewVersion_;
}

uint32_t KeyTemplateModel::ValidateKeyData(uint16_t type, long number,
                                           const std::function<bool()>& askUnregistered) const {
  auto allows = [](const CLabProp* def, long n) {
    // Negative numbers are refused before the cast, which would turn them into large unsigned
    // values. Without a definition even a negative number passes.
    return !def || (n >= 0 && def->IsValidValue(uint32_t(n)));
  };
  switch (type) {
    case 1: {
      // The table's range ("Max. PLU Number"), not the last PLU stored.
      const auto* plus = dynamic_cast<const recorddb::CDBZentaTb*>(ctx_.pluTable);
      // With no PLU table the highest number is 0, so every PLU number is out of range.
      uint32_t highest = plus ? plus->GetMaxKey() : 0;
      if (number < 1 || uint64_t(number) > highest) return kMsgKeyDataRange;
      if (ctx_.pluTable && ctx_.pluTable->KeyExists(uint32_t(number))) return 0;
      // An empty callback counts as No.
      return askUnregistered && askUnregistered() ? 0 : kMsgPluNotRegistered;
    }
    case 2:
      return allows(Def(1015), number) ? 0 : kMsgKeyDataRange;
    case 16:
    case 17:
      if (ScaleType() == CScaleSettings::kTaiwan) return 0;
      return allows(Def(1010), number) ? 0 : kMsgKeyDataRange;
    default:
      return 0;
  }
}

KeyTemplateOk KeyTemplateModel::Ok(std::string_view upperData, std::string_view lowerData,
                                   const std::function<bool()>& askUnregistered) {
  // Outside scale key mode the data edits are disabled, so there is nothing to check and the
  // default result closes the dialog.
  if (!scaleKeyMode_) return {};
  for (int level : {1, 0}) {
    CKeyDataRec& k = Key(level);
    const ValueCombo& combo = combos_[Index(level)];
    // The combo's selection is applied again, so the checks below use the type the user sees.
    if (presetKeyDef_ && combo.selected >= 0) {
      if (const auto* v = GetSelectedValue(*presetKeyDef_, combo.selected)) k.SetType(v->m_Value);
    }
    long number = 0;
    if (!ReadLong(level ? upperData : lowerData, number))
      return {false, kMsgInvalidNumber, level};
    // PLU number 0 means no PLU: the key becomes type 0, which passes validation, instead of
    // failing the minimum of 1.
    if (k.GetType() == 1 && number == 0) k.SetType(0);
    uint32_t msg = ValidateKeyData(k.GetType(), number, askUnregistered);
    // The question's No has been answered already; only a range failure shows a message.
    if (msg == kMsgKeyDataRange) return {false, msg, level};
    if (msg != 0) return {false, 0, level};
    // Stored level by level, so when the lower level fails the upper one already holds its new
    // number.
    k.SetKeyData(uint32_t(number));
  }
  return {};
}

}  // namespace datamanager
