/*
 * Holds the working copy of one PLU while it is edited: the fixed fields in block_, the POS code
 * in posCode_ and the description in editor_. LoadPlu fills the copy, the Store methods check
 * typed input and change it, and SavePlu writes it back, so the database record stays untouched
 * until then. Moving to another PLU first validates the number and description length, then offers
 * to save, then loads. modified_ and the editor's own flag together tell whether there is anything
 * to save.
 */
#include "datamanager/EditPluModel.h"

#include <algorithm>
#include <cstring>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageRec.h"
#include "datamanager/PluListModel.h"
#include "datamanager/PluPageModel.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

namespace {

// kPosCode counts from the start of the record, but block_ begins at kFixedOffset, so the
// difference is the position inside the block.
constexpr size_t kPosInBlock = CPluRec::kPosCode - CPluRec::kFixedOffset;

bool IsTime(uint16_t id) { return id == EditPluModel::kPackTime || id == EditPluModel::kExpiryTime; }

}  // namespace

EditPluModel::EditPluModel(recorddb::CObjDB& db, const PluFieldMap& fields,
                           const CScaleSettings& settings, DmEditUi& ui, DescEnv env,
                           DescInsertState* insert)
    : db_(db), fields_(fields), settings_(settings), ui_(ui), env_(std::move(env)) {
  editor_ = std::make_unique<DescEditor>(env_, nullptr, insert);
  fields_.ForEach([&](uint16_t, const CLabProp& def) {
    uint16_t id = def.m_FieldId;
    // Fields without a display flag and the ids excluded here get no grid cell; Field still finds
    // them through the full field map.
    if (!def.m_Display || id == 1006 || id == 1057 || id > 1062) return;
    shown_.push_back(def.Clone());
  });
  // Equal ids keep the order in which the map delivered them.
  std::stable_sort(shown_.begin(), shown_.end(),
                   [](const auto& a, const auto& b) { return a->m_FieldId < b->m_FieldId; });
  BuildGrid();
}

CPluDefTb* EditPluModel::Plus() const { return static_cast<CPluDefTb*>(db_.GetTableAt(21)); }

const CLabProp* EditPluModel::Field(uint16_t id) const {
  for (const auto& d : shown_)
    if (d->m_FieldId == id) return d.get();
  return FindPluField(fields_, id);
}

// Fills up to three columns from top to bottom. Ten fields give (10 + 2) / 3 = 4 rows, so field
// index 5 lands in column 1, row 1, and the last column holds two. Cells point into the clones in
// shown_, which therefore must outlive the grid.
void EditPluModel::BuildGrid() {
  grid_.clear();
  size_t n = shown_.size();
  rows_ = int((n + 2) / 3);
  int lists = 0, edits = 0;
  for (size_t i = 0; i < n; ++i) {
    const CLabProp& def = *shown_[i];
    Cell c;
    c.def = &def;
    c.column = rows_ ? int(i) / rows_ : 0;
    c.row = rows_ ? int(i) % rows_ : 0;
    if (!def.m_Values.empty()) {
      c.combo = true;
      // Lists and edits are numbered separately, from 1900 and 1800, so adding a list field
      // doesn't shift the ids of the edits.
      c.controlId = 1900 + lists++;
    } else {
      c.controlId = 1800 + edits++;
      int w = def.m_DisplayWidth;
      uint16_t id = def.m_FieldId;
      if ((id == kExtraMessage || id == kStorageNo || id == kNutritionNo) && w < 5) {
        c.widthParts = 1;
        c.browseId = id == kExtraMessage ? 117 : id == kStorageNo ? 122 : 121;
      } else {
        // Display widths up to 2 take one part, 3 and 4 take two, and wider ones take three.
        c.widthParts = w < 3 ? 1 : w <= 4 ? 2 : 3;
      }
      // One character more for the separator: a width of 4 with decimals accepts 5 characters, as
      // in "12:30".
      c.textLimit = size_t(w) + (def.m_Decimals ? 1 : 0);
      c.separator = def.m_Decimals && IsTime(id) ? ':' : '.';
    }
    grid_.push_back(c);
  }
}

void EditPluModel::LoadPlu(uint32_t plu) {
  modified_ = false;
  plu_ = plu;
  // Declared outside the if below because rec may point to it until the function ends.
  CPluRec fresh;
  const CPluRec* rec = Plus() ? static_cast<CPluRec*>(Plus()->GetRecord(plu)) : nullptr;
  isNew_ = rec == nullptr;
  if (!rec) {
    fresh.SetPluNo(plu);
    InitNewPlu(plu, fresh, fields_, settings_);
    rec = &fresh;
  }
  std::memcpy(block_.data(), rec->Fixed().data(), block_.size());
  posCode_ = rec->GetPosCode();
  std::string desc(rec->GetDesc());
  desc.resize(env_.cp.FitBytes(desc, CPluRec::kMaxDescLength));
  int width = rec->GetLabelWidth();
  // A width no label has (0 from an old or received record) would leave no
  // room on a line, and saving would drop the whole description: such a
  // record takes the width of its label size.
  if (width < 20 || width > 60) width = settings_.GetLabelWidth(plu);
  if (first_) {
    editor_->SetLabelWidthRaw(width);
    editor_->LoadText(desc);
    first_ = false;
  } else {
    editor_->SetText(desc, width);
  }
  // Filling the editor is not an edit by the user, so its flag is cleared afterwards.
  editor_->SetModified(false);
  // No message number is -1, so the next call measures afresh even if this PLU uses the same
  // message as the last one.
  measuredMsg_ = -1;
  ExtraMessageHeight();
  maxDescLength_ = settings_.GetDescLength(plu);
}

std::string EditPluModel::FieldText(const CLabProp& def) const {
  if (GetPluFieldKind(def) == kKindText) {
    if (def.m_FieldId != kPosCode) return {};
    // Keeps the end of a code that is too long: with width 6, "1234567890" is shown as "567890".
    size_t w = std::min<size_t>(def.m_DisplayWidth, 10);
    return posCode_.size() > w ? posCode_.substr(posCode_.size() - w) : posCode_;
  }
  uint32_t v = GetPluFieldById(block_, def);
  // Limits only what is shown; the value in block_ is unchanged. A maximum below the minimum means
  // no range, and std::clamp must not be called with such bounds.
  if (def.m_Max >= def.m_Min) v = std::clamp(v, def.m_Min, def.m_Max);
  char sep = def.m_Decimals && IsTime(def.m_FieldId) ? ':' : '.';
  return FormatFixedPoint(def.m_Decimals, sep, v);
}

ValueCombo EditPluModel::FieldCombo(const CLabProp& def) const {
  return FillValueCombo(def, GetPluFieldById(block_, def));
}

uint32_t EditPluModel::FieldValue(uint16_t id) const {
  const CLabProp* def = Field(id);
  // An unknown field reads as 0, the same as a field holding no number.
  return def ? GetPluFieldById(block_, *def) : 0;
}

void EditPluModel::SetFieldValue(const CLabProp& def, uint32_t value) {
  if (GetPluFieldById(block_, def) == value) return;
  SetPluFieldById(block_, def, value);
  modified_ = true;
  if (def.m_FieldId == kExtraMessage) measuredMsg_ = -1;
}

// May change value as well as judge it. With an increment of 5, a weight of 123 becomes 120 with a
// message and still passes if in range. A value out of range is replaced by the nearest limit but
// returns false, so StoreNumEdit shows the limit without storing it.
bool EditPluModel::ValidateValue(const CLabProp& def, uint32_t& value) {
  if (!def.m_Values.empty()) return true;
  uint16_t id = def.m_FieldId;
  if (IsTime(id)) {
    // Times are held as hours * 100 + minutes: 2359 passes, while 1260 fails on its minutes and
    // 2400 on its hours.
    if (value % 100 > 59 || value / 100 > 23) {
      ui_.Message(kMsgInvalidTime, DmFormat(kMsgInvalidTime));
      return false;
    }
  }
  if (id == kTare || id == kFixedWeight) {
    uint16_t inc = id == kTare ? settings_.GetTareIncrement() : settings_.GetFixedWeightIncrement();
    // An increment of 0 means any weight.
    if (inc > 0 && value % inc != 0) {
      value -= value % inc;
      ui_.Message(kMsgWeightRounded, DmFormat(kMsgWeightRounded, {int(inc)}));
    }
  }
  if (def.m_Max < def.m_Min) return true;
  if (value >= def.m_Min && value <= def.m_Max) return true;
  value = value < def.m_Min ? def.m_Min : def.m_Max;
  // A time field's range is told as the valid times.
  if (IsTime(id))
    ui_.Message(kMsgInvalidTime, DmFormat(kMsgInvalidTime));
  else
    ui_.Message(kMsgValueOutOfRange, DmFormat(kMsgValueOutOfRange, {long(def.m_Min), long(def.m_Max)}));
  return false;
}

// Offers to bring the sales mode in line with a weight just entered: a fixed weight asks for mode
// 1, while a tare accepts 0 or 2 and otherwise proposes 0. Nothing is asked for a weight of 0 or
// when the mode isn't in the grid as a list. The callback lets the window follow a change made
// here.
void EditPluModel::SalesModeCheck(uint16_t id, uint32_t value) {
  const CLabProp* sm = nullptr;
  for (const auto& c : grid_)
    if (c.combo && c.def->m_FieldId == kSalesMode) sm = c.def;
  if (!sm || value == 0) return;
  uint32_t mode = GetPluFieldById(block_, *sm);
  if (id == kFixedWeight && mode != 1) {
    if (ui_.YesNo(kMsgFixedWeightSalesMode, DmFormat(kMsgFixedWeightSalesMode))) {
      SetPluFieldById(block_, *sm, 1);
      modified_ = true;
      if (onSalesModeChanged) onSalesModeChanged(1);
    }
  } else if (id == kTare && mode != 0 && mode != 2) {
    if (ui_.YesNo(kMsgTareSalesMode, DmFormat(kMsgTareSalesMode))) {
      SetPluFieldById(block_, *sm, 0);
      modified_ = true;
      if (onSalesModeChanged) onSalesModeChanged(0);
    }
  }
}

bool EditPluModel::StoreNumEdit(const CLabProp& def, std::string_view text, std::string& shown) {
  if (GetPluFieldKind(def) == kKindText) {
    if (def.m_FieldId == kPosCode) {
      std::string t(text.substr(0, std::min<size_t>(text.size(), 10)));
      if (posCode_.substr(0, 10) != t) {
        posCode_ = t;
        // Cleared first, so a shorter code leaves no characters of a longer one behind it.
        // posCode_ and the block must change together: FieldText reads the first and SavePlu
        // writes the second.
        std::memset(block_.data() + kPosInBlock, 0, CPluRec::kPosCodeSize);
        std::memcpy(block_.data() + kPosInBlock, t.data(), t.size());
        modified_ = true;
      }
    }
    shown = std::string(text);
    return true;
  }
  char sep = def.m_Decimals && IsTime(def.m_FieldId) ? ':' : '.';
  uint32_t v = 0;
  if (!ParseFixedPoint(text, def.m_Decimals, sep, v)) {
    shown = FieldText(def);
    ui_.Message(kMsgInvalidNumber, DmFormat(kMsgInvalidNumber));
    return false;
  }
  // An unchanged value skips validation, so merely leaving a field whose stored weight is off the
  // increment brings no rounding message.
  if (v == GetPluFieldById(block_, def)) {
    shown = FieldText(def);
    return true;
  }
  if (!ValidateValue(def, v)) {
    shown = FormatFixedPoint(def.m_Decimals, sep, v);
    return false;
  }
  SetPluFieldById(block_, def, v);
  modified_ = true;
  shown = FieldText(def);
  // Runs after the new weight is stored, with v as ValidateValue may have rounded it.
  if (def.m_FieldId == kFixedWeight || def.m_FieldId == kTare) SalesModeCheck(def.m_FieldId, v);
  if (def.m_FieldId == kExtraMessage) measuredMsg_ = -1;
  return true;
}

bool EditPluModel::StoreCombo(const CLabProp& def, int selection) {
  const labelmodel::CPropValue* v = GetSelectedValue(def, selection);
  if (!v) return false;
  uint32_t value = v->m_Value;
  if (value != GetPluFieldById(block_, def)) {
    SetPluFieldById(block_, def, value);
    modified_ = true;
  }
  return true;
}

size_t EditPluModel::NumberTextLimit() const { return size_t(Plus() ? Plus()->GetPluDigits() : 6); }

std::string EditPluModel::NumberTitle() const { return DmFormat(kStrPluNoTitle, {long(plu_)}); }

// A blank text counts as 0 and is refused. Without a table the upper limit is 0, so every number
// fails; callers can therefore use Plus() once this returns true.
bool EditPluModel::CheckPluNumber(std::string_view text) {
  uint32_t hi = Plus() ? Plus()->GetMaxKey() : 0;
  bool blank = text.find_first_not_of(' ') == std::string_view::npos;
  uint32_t n = blank ? 0 : PluListModel::ParseNumber(text);
  if (n == 0 || n > hi) {
    ui_.Message(kMsgPluNumberRange, DmFormat(kMsgPluNumberRange, {1L, long(hi)}));
    return false;
  }
  if (n != plu_) {
    if (Plus()->KeyExists(n) && !ui_.YesNo(kMsgPluOverwrite, DmFormat(kMsgPluOverwrite)))
      return false;
    // Only the target number changes: the edited content stays and will be saved under n, while
    // the record loaded before keeps its own number. This comes before the length check because
    // the permitted length depends on plu_.
    plu_ = n;
    modified_ = true;
  }
  return CheckDescLength();
}

int EditPluModel::ExtraMessageHeight() {
  int number = int(FieldValue(kExtraMessage));
  // The height is kept per message number, since measuring needs a database read and a layout. A
  // message that isn't found counts as height 0.
  if (number == measuredMsg_) return msgHeight_;
  measuredMsg_ = number;
  msgHeight_ = 0;
  auto* table = db_.GetTableAt(22);
  if (number != 0 && table) {
    if (auto* rec = static_cast<CMessageRec*>(table->GetRecord(uint32_t(number)))) {
      DescEditor measure(env_);
      std::string_view t = rec->GetText();
      measure.LoadText(t.substr(0, std::min<size_t>(t.size(), 1205)));
      msgHeight_ = measure.GetTextHeight();
    }
  }
  return msgHeight_;
}

bool EditPluModel::CheckDescLength() {
  maxDescLength_ = settings_.GetDescLength(plu_);
  // Both lengths are compared in hundredths of a millimetre: a height unit is 0.15 mm and
  // maxDescLength_ is in tenths. A total height of 400 gives 6000, or 60.00 mm, which exceeds a
  // maximum of 550, or 55.0 mm. The user may still accept it, and then the check passes.
  int len = (editor_->GetTextHeight() + ExtraMessageHeight()) * 15;
  int max = maxDescLength_ * 10;
  if (len <= max) return true;
  uint32_t id = FieldValue(kExtraMessage) ? kMsgDescWithMsgTooLong : kMsgDescTooLong;
  return ui_.OkCancel(id, DmFormat(id, {len / 100, len % 100, max / 100, max % 100}));
}

std::string EditPluModel::DescLengthText() {
  int len = (editor_->GetTextHeight() + ExtraMessageHeight()) * 15;
  uint32_t id = FieldValue(kExtraMessage) ? kStrDescLengthWithMsg : kStrDescLength;
  return DmFormat(id, {len / 100, len % 100});
}

std::string EditPluModel::MaxDescLengthText() const {
  return framework::SafeFormat("%d.%dmm", {maxDescLength_ / 10, maxDescLength_ % 10});
}

// Updates the stored record if there is one, otherwise builds a new one that made owns until
// AddRecord. On failure the modified flags stay set, so the edits still count as unsaved.
bool EditPluModel::SavePlu() {
  CPluDefTb* t = Plus();
  if (!t) return false;
  auto* rec = static_cast<CPluRec*>(t->GetRecord(plu_));
  std::unique_ptr<recorddb::CObjDBRecord> made;
  if (!rec) {
    made = t->CreateRecord(1139);
    if (!made) return false;
    rec = static_cast<CPluRec*>(made.get());
  }
  rec->SetDesc(editor_->SavedText(CPluRec::kMaxDescLength));
  std::memcpy(rec->Fixed().data(), block_.data(), block_.size());
  rec->MakeName(env_.cp);
  // Width and number are set after the block copy so that it can't overwrite them; plu_ may have
  // changed since the block was loaded.
  rec->SetLabelWidth(uint16_t(editor_->LabelWidth()));
  rec->SetPluNo(plu_);
  bool ok = made ? t->AddRecord(plu_, rec->GetUsedSize(), made)
                 : t->UpdateRecord(rec, rec->GetUsedSize());
  if (!ok) {
    ui_.Message(kMsgDatabaseError, DmFormat(kMsgDatabaseError));
    return false;
  }
  modified_ = false;
  editor_->SetModified(false);
  isNew_ = false;
  return true;
}

bool EditPluModel::NextEnabled() const {
  // The highest key has no successor: adding 1 would wrap to 0 and find the first record instead.
  if (!Plus() || plu_ == 0xFFFFFFFF) return false;
  uint32_t key = plu_ + 1;
  return Plus()->GetRecordAtOrAfter(key) != nullptr;
}

bool EditPluModel::PrevEnabled() const {
  if (!Plus() || plu_ == 0) return false;
  recorddb::KeyCursor c(plu_ - 1);
  return Plus()->FindPrevRecord(c) != nullptr;
}

void EditPluModel::AskSave() {
  // Typing in the description sets only the editor's flag, so it is merged in before deciding
  // whether to ask.
  if (editor_->IsModified()) modified_ = true;
  if (modified_ && ui_.YesNo(kMsgSavePluChanges, DmFormat(kMsgSavePluChanges))) SavePlu();
}

bool EditPluModel::Next(std::string_view numberText) {
  if (!CheckPluNumber(numberText)) return false;
  if (plu_ == 0xFFFFFFFF) return false;
  uint32_t key = plu_ + 1;
  // The neighbour is looked up before the save question, so the user isn't asked when there is
  // nowhere to go.
  if (!Plus()->GetRecordAtOrAfter(key)) return false;
  AskSave();
  LoadPlu(key);
  return true;
}

bool EditPluModel::Prev(std::string_view numberText) {
  if (!CheckPluNumber(numberText)) return false;
  if (plu_ == 0) return false;
  recorddb::KeyCursor c(plu_ - 1);
  auto* rec = Plus()->FindPrevRecord(c);
  if (!rec) return false;
  // The key is copied before AskSave, because saving can add or change records and rec isn't
  // relied on after that.
  uint32_t key = rec->m_Key;
  AskSave();
  LoadPlu(key);
  return true;
}

// Only returns a starting number and loads nothing; an empty result means the current number or
// description length was refused.
std::optional<uint32_t> EditPluModel::NewPluStart(std::string_view numberText) {
  if (!CheckPluNumber(numberText)) return std::nullopt;
  uint32_t n = FirstFreeNumber(*Plus(), plu_, Plus()->GetMaxKey());
  AskSave();
  return n;
}

// Loads without offering to save, so unsaved edits in the working copy are replaced. Plus() must
// exist here.
bool EditPluModel::LoadChosen(uint32_t plu) {
  if (plu < 1 || plu > Plus()->GetMaxKey()) {
    ui_.Message(kMsgMaxPlus, DmFormat(kMsgMaxPlus));
    return false;
  }
  LoadPlu(plu);
  return true;
}

// Saves even when nothing was modified, which also stores a new PLU left at its initial values.
bool EditPluModel::OnOK(std::string_view numberText) {
  if (!CheckPluNumber(numberText)) return false;
  return SavePlu();
}

}  // namespace datamanager
