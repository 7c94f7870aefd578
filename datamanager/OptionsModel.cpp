/*
 * Holds a working copy of the settings while the user edits them and writes it back in one step
 * when the user confirms. Two tables tie controls to fields in the settings body, and both the
 * constructor and OnOK walk them, so loading and storing use the same offsets and widths. Between
 * those two calls the setters change the copies; those that take a control id ignore hidden
 * controls. OnOK checks the numeric texts before its first write, so a refused confirmation leaves
 * the caller's settings untouched.
 */
#include "datamanager/OptionsModel.h"

#include <algorithm>

#include "datamanager/DmMessages.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataRec.h"
#include "framework/ByteWriter.h"
#include "framework/IntegerText.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

namespace {

using S = CScaleSettings;

// Ties a numeric edit to its settings field and inclusive range. A row whose maximum exceeds 65535
// must be wide, because OnOK narrows the others to 16 bits.
struct EditDef {
  int control;
  size_t offset;
  bool wide;
  uint32_t min, max;
};
// In the order OK checks them.
constexpr EditDef kEdits[] = {
    {OptionsModel::kMaxPluNumber, S::kMaxPluNumber, true, 999, 999999},
    {OptionsModel::kReportFontSize, S::kReportFontSize, false, 0, 0xFFFF},
    {OptionsModel::kTareIncrement, S::kTareIncrement, false, 1, 50},
    {OptionsModel::kFixedIncrement, S::kFixedWeightIncrement, false, 1, 50},
    {OptionsModel::kLineSpacing, S::kLineSpacing, false, 0, 20},
    {OptionsModel::kProductionDays, S::kProductionDays, false, 0, 365},
    {OptionsModel::kPrintWidth60, S::kPrintWidth60, false, 300, 450},
};

// Here wide means a 16-bit field instead of a single byte, unlike in EditDef, where it means 32
// bits instead of 16.
struct CheckDef {
  int control;
  size_t offset;
  bool wide;
};
constexpr CheckDef kChecks[] = {
    {OptionsModel::kBackupAtStart, S::kBackupAtStart, false},
    {OptionsModel::kUseNutrition, S::kUseNutrition, false},
    {OptionsModel::kPrinterBypass, S::kPrinterBypass, false},
    {OptionsModel::kUseProduction, S::kUseProduction, true},
    {OptionsModel::kLabelData2, S::kLabelData2, true},
    {OptionsModel::kUseStorage, S::kUseStorageInstructions, true},
    {OptionsModel::kUseCumulative, S::kUseCumulative, true},
};

// What the short template shows; the full one shows everything.
constexpr int kUserControls[] = {
    OptionsModel::kMaxPluNumber,  OptionsModel::kProductionDays, OptionsModel::kBackupAtStart,
    OptionsModel::kPrinterBypass, OptionsModel::kUseNutrition,   OptionsModel::kUseStorage,
    OptionsModel::kUseProduction,
};

uint32_t ReadField(const S& s, size_t offset, bool wide) {
  return wide ? s.GetU32(offset) : s.GetU16(offset);
}

}  // namespace

std::string IntegerParseMessage() {
  return "Please enter an integer.";
}

std::string IntegerRangeMessage(uint32_t min, uint32_t max) {
  return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) +
         ".";
}

// On failure value keeps what the caller had in it.
bool ParseEditNumber(std::string_view text, uint32_t& value) {
  const std::optional<uint32_t> v =
      framework::ParseInteger<uint32_t>(text, {.blanks = " \t", .plus = true});
  if (!v) return false;
  value = *v;
  return true;
}

// Every table row gets its map entry here, which the at() lookups in OnOK rely on. base_ keeps the
// settings as they were on opening, so that OnOK can tell which check boxes were really changed.
OptionsModel::OptionsModel(const CScaleSettings& settings, bool setupEditing)
    : setupEditing_(setupEditing), base_(settings) {
  for (const EditDef& d : kEdits) {
    Edit e;
    e.original = ReadField(settings, d.offset, d.wide);
    e.text = std::to_string(e.original);
    e.min = d.min;
    e.max = d.max;
    e.offset = d.offset;
    e.wide = d.wide;
    edits_[d.control] = e;
  }
  // Any non-zero stored value shows as checked, so a stored 2 looks the same as 1 here; OnOK takes
  // care not to flatten it.
  for (const CheckDef& c : kChecks)
    checks_[c.control] = (c.wide ? settings.GetU16(c.offset) : settings.GetU8(c.offset)) != 0;
  // Both numbers are taken as they come, without comparing them with the list lengths, and go back
  // unchanged unless a new selection is made.
  scaleFont_ = settings.GetCharSet();
  scaleType_ = settings.GetScaleType();
  auto body = settings.Body();
  std::copy_n(body.begin() + S::kDisplayFont, displayFont_.size(), displayFont_.begin());
  // This fixes the size of keysheet_ at one block per default key. Later code overwrites blocks in
  // place and never resizes it, which keeps the block arithmetic within bounds.
  keysheet_.assign(body.begin() + S::kDefaultKeysheet,
                   body.begin() + S::kDefaultKeysheet + S::kDefaultKeys * S::kKeyBlockSize);
}

// With setup editing on, this is true even for numbers that belong to no control, so the setters
// still need their own lookup.
bool OptionsModel::IsShown(int control) const {
  if (setupEditing_) return true;
  return std::find(std::begin(kUserControls), std::end(kUserControls), control) !=
         std::end(kUserControls);
}

// The production totals box is the one control whose wording depends on the template.
std::string_view OptionsModel::Label(int control) const {
  switch (control) {
    case kMaxPluNumber:
      return "Max. PLU Number";
    case kProductionDays:
      return "Save production data for:";
    case kBackupAtStart:
      return "Backup database at startup?";
    case kPrinterBypass:
      return "Bypass bug in printer driver";
    case kUseNutrition:
      return "Use nutrition?";
    case kUseStorage:
      return "Use storage instructions?";
    case kUseProduction:
      return setupEditing_ ? "Use production totals?" : "Support Production Totals?";
    case kTareIncrement:
      return "Tare weight increment";
    case kFixedIncrement:
      return "Fixed weight increment";
    case kLineSpacing:
      return "Description text line spacing (dots)";
    case kPrintWidth60:
      return "Print width for 60mm label (dots)";
    case kLabelData2:
      return "Scale supports LABEL DATA and LABEL DATA 2";
    case kUseCumulative:
      return "Use cumulative production totals?";
    case kReportFontSize:
      return "Report font size";
    case kDisplayFontButton:
      return "Set Display Font...";
    case kSetKeysheetButton:
      return "Set Keysheet as Default";
    case kScaleFont:
      return "Scale Font";
    case kScaleType:
      return "Scale Type";
    default:
      return {};
  }
}

std::string_view OptionsModel::Note(int control) const {
  if (control == kPrinterBypass)
    return "(Set this ON if you have problems printing in portrait mode.)";
  if (control == kPrintWidth60 && setupEditing_)
    return "= width of product name area in label format (mm) / 0.135 (dots per mm)";
  if (control == kProductionDays) return "days";
  return {};
}

// The position in this list is the number stored as the character set, so 3 means Thai. Reordering
// or inserting in the middle would change the meaning of settings already stored.
const std::vector<std::string_view>& OptionsModel::ScaleFontNames() {
  static const std::vector<std::string_view> names = {"ASCII (English, etc.)",
                                                      "Chinese (Simple)",
                                                      "Chinese (Traditional)",
                                                      "Thai",
                                                      "France",
                                                      "Germany",
                                                      "England",
                                                      "Denmark-1",
                                                      "Sweden",
                                                      "Italy",
                                                      "Spain",
                                                      "Norway",
                                                      "Denmark-2",
                                                      "Spain-2",
                                                      "Latin America",
                                                      "Greece"};
  return names;
}

// As with the fonts, the position is the stored scale type: 10 is New Zealand. New entries belong
// at the end.
const std::vector<std::string_view>& OptionsModel::ScaleTypeNames() {
  static const std::vector<std::string_view> names = {
      "International", "USA/Mexico",   "Philippines", "Thailand", "International (POS Code)",
      "Turkey",        "South Africa", "Sweden",      "Taiwan",   "Hungary",
      "New Zealand",   "Ukraine",      "Canada"};
  return names;
}

const OptionsModel::Edit* OptionsModel::FindEdit(int control) const {
  auto it = edits_.find(control);
  return it == edits_.end() ? nullptr : &it->second;
}

std::string OptionsModel::Text(int control) const {
  const Edit* e = FindEdit(control);
  return e ? e->text : std::string();
}

// The text is kept as typed, even when it is no number; it is judged in OnOK, so half-typed input
// is no error.
void OptionsModel::SetText(int control, std::string_view text) {
  auto it = edits_.find(control);
  if (it != edits_.end() && IsShown(control)) it->second.text = std::string(text);
}

bool OptionsModel::Checked(int control) const {
  auto it = checks_.find(control);
  return it != checks_.end() && it->second;
}

void OptionsModel::SetChecked(int control, bool on) {
  auto it = checks_.find(control);
  if (it != checks_.end() && IsShown(control)) it->second = on;
}

int OptionsModel::Selection(int control) const {
  if (control == kScaleFont) return scaleFont_;
  if (control == kScaleType) return scaleType_;
  return -1;
}

// Both lists are absent from the short template, so there this changes nothing. An index outside
// the list leaves the old selection.
void OptionsModel::SetSelection(int control, int index) {
  if (!IsShown(control) || index < 0) return;
  if (control == kScaleFont && size_t(index) < ScaleFontNames().size()) scaleFont_ = index;
  if (control == kScaleType && size_t(index) < ScaleTypeNames().size()) scaleType_ = index;
}

// A font of any other size is ignored as a whole, never copied in part.
void OptionsModel::SetDisplayFont(std::span<const uint8_t> font) {
  if (font.size() != displayFont_.size()) return;
  std::copy(font.begin(), font.end(), displayFont_.begin());
}

// Builds the block front to back, with gaps computed from the CKeyDataRec offsets, so that size,
// weight and colour land where a real record's appearance has them.
std::array<uint8_t, CScaleSettings::kKeyBlockSize> OptionsModel::MissingKeyBlock() {
  constexpr size_t base = CKeyDataRec::kAppearance;
  framework::ByteWriter w(S::kKeyBlockSize);
  w.fill(CKeyDataRec::kFontSize - base);
  w.u16le(20);
  w.u16le(600);  // kFontWeight follows the size
  // This gap is right only while the face name directly follows the weight and the background
  // colour comes after it.
  w.fill(CKeyDataRec::kBkgColor - CKeyDataRec::kFaceName);
  w.u32le(0xFFFFFF);
  // Pads to the full block, since the copy below reads exactly that many bytes.
  w.fill(S::kKeyBlockSize - w.size());
  std::array<uint8_t, CScaleSettings::kKeyBlockSize> block{};
  std::copy_n(w.data().begin(), block.size(), block.begin());
  return block;
}

// An empty callback counts as a refusal. Only the model's copy changes; the settings get the new
// keysheet in OnOK.
bool OptionsModel::SetKeysheetAsDefault(const AskOkCancel& ask, recorddb::CObjDBTable* keyTable) {
  if (!ask || !ask(kSetKeysheetQuestion, DmStrings().Get(kSetKeysheetQuestion))) return false;
  const auto missing = MissingKeyBlock();
  for (int n = 1; n <= S::kDefaultKeys; ++n) {
    std::span<const uint8_t> block = missing;
    // No table, no record and a record of another type all end as null, and the key then gets the
    // default block rather than keeping its previous one.
    auto* rec = keyTable ? dynamic_cast<CKeyDataRec*>(keyTable->GetRecord(uint32_t(n))) : nullptr;
    if (rec) block = rec->Appearance();
    // Record numbers start at 1 and blocks at 0, so key 1 fills the first block. An appearance
    // longer than kKeyBlockSize would run into the next key.
    std::copy(block.begin(), block.end(), keysheet_.begin() + (n - 1) * S::kKeyBlockSize);
  }
  return true;
}

// The view points into the model's own copy, so it must not outlive the model, and a later
// SetKeysheetAsDefault changes what it shows. Numbers outside the range give an empty view.
std::span<const uint8_t> OptionsModel::KeysheetBlock(int recordNo) const {
  if (recordNo < 1 || recordNo > S::kDefaultKeys) return {};
  return std::span<const uint8_t>(keysheet_).subspan(size_t(recordNo - 1) * S::kKeyBlockSize,
                                                     S::kKeyBlockSize);
}

// Runs in two passes, first collecting and checking the numbers, then storing. The model itself
// stays unchanged, so after a refusal the user can correct the text and confirm again.
DialogCheck OptionsModel::OnOK(CScaleSettings& settings) const {
  // A hidden edit keeps its stored value unchecked: the user could not mend
  // it, and refusing OK for it would leave the dialog impossible to confirm.
  std::map<int, uint32_t> values;
  for (const EditDef& d : kEdits) {
    const Edit& e = edits_.at(d.control);
    if (!IsShown(d.control)) {
      values[d.control] = e.original;
      continue;
    }
    uint32_t v = 0;
    if (!ParseEditNumber(e.text, v)) return {false, d.control, 0, IntegerParseMessage()};
    // Both limits are allowed: a tare increment of 1 or 50 passes, 0 or 51 is refused.
    if (v < e.min || v > e.max) return {false, d.control, 0, IntegerRangeMessage(e.min, e.max)};
    values[d.control] = v;
  }

  // Only the fields this dialog owns are written; the rest of the caller's
  // block (label sizes, colours) stays as it is now.
  for (const EditDef& d : kEdits) {
    // The cast loses nothing: checked values of narrow rows are at most 65535, and hidden ones
    // were read from a 16-bit field.
    if (d.wide)
      settings.SetU32(d.offset, values[d.control]);
    else
      settings.SetU16(d.offset, uint16_t(values[d.control]));
  }
  for (const CheckDef& c : kChecks) {
    // Compares with the value at opening, not with the caller's block. A stored 2 left checked is
    // not written and stays 2; unchecking it writes 0.
    uint32_t old = c.wide ? base_.GetU16(c.offset) : base_.GetU8(c.offset);
    bool on = checks_.at(c.control);
    if ((old != 0) == on) continue;  // untouched: the stored value stays as it was
    if (c.wide)
      settings.SetU16(c.offset, on ? 1 : 0);
    else
      settings.SetU8(c.offset, on ? 1 : 0);
  }
  // From here on the copies are written without a comparison, on the short template too, where the
  // two list numbers are still those read at opening.
  settings.SetCharSet(uint16_t(scaleFont_));
  settings.SetScaleType(uint16_t(scaleType_));
  for (size_t i = 0; i < displayFont_.size(); ++i)
    settings.SetU8(S::kDisplayFont + i, displayFont_[i]);
  for (int n = 1; n <= S::kDefaultKeys; ++n) settings.SetDefaultKeyBlock(n, KeysheetBlock(n));
  return {};
}

}  // namespace datamanager
