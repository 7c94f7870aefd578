/*
 * Runs the list page, editors and range dialog for numbered records: extra messages, storage
 * instructions, ingredients and nutrition data. The page keeps lines_ and numbers_ in step, so a
 * selected line leads to its record's key. The editors work on texts of their own: these are
 * loaded first and changed by the user. Where a model has an OnOK, it must succeed before the
 * result is stored, because it is what takes over the checked numbers. Record slots count from 1,
 * the models' arrays from 0.
 */
#include "datamanager/NumberedPageModel.h"

#include <cstring>

#include "datamanager/DmMessages.h"
#include "datamanager/PluListModel.h"
#include "datamanager/PluPageModel.h"
#include "recorddb/DBZentaTb.h"

namespace datamanager {

namespace {

// Blank text fails, and out is written only on success. With limits 1 and 999, "12" gives 12,
// while "0" and "1000" are refused.
bool ParseInRange(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& out) {
  if (text.find_first_not_of(' ') == std::string::npos) return false;
  uint32_t v = PluListModel::ParseNumber(text);
  // A result of 0xFFFFFFFF from text with anything but digits and spaces is refused here. From
  // digits alone it goes on to the range test, which refuses it for a lower hi.
  if (v == 0xFFFFFFFF && text.find_first_not_of(" 0123456789") != std::string::npos) return false;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

NumberedPageModel::NumberedPageModel(recorddb::CObjDBTable& table, NumberedKind kind, DmEditUi& ui,
                                     framework::CodePage cp)
    : table_(table), kind_(kind), ui_(ui), cp_(cp) {}

uint32_t NumberedPageModel::Lowest() const {
  // The key limits belong to CDBZentaTb, and the cast is unchecked, so the page must be given a
  // table of that class.
  return static_cast<const recorddb::CDBZentaTb&>(table_).GetMinKey();
}
uint32_t NumberedPageModel::Highest() const {
  return static_cast<const recorddb::CDBZentaTb&>(table_).GetMaxKey();
}

// Rebuilds the list and selects the given number. If it is not listed the first line is selected,
// and an empty list gives -1.
void NumberedPageModel::FillList(uint32_t number) {
  lines_.clear();
  numbers_.clear();
  const auto& index = table_.Index();
  for (size_t pos = 0; pos < index.GetCount(); ++pos) {
    uint32_t key = index.Keys()[pos];
    recorddb::CObjDBRecord* r = index.RecordAt(pos);
    // Positions without a record get no line, so a line's index can be lower than its position in
    // the table; numbers_ holds the key to go by.
    if (!r) continue;
    // The kind decides the unchecked casts below, so it must match the table passed to the
    // constructor.
    if (kind_ == NumberedKind::Nutrition)
      lines_.push_back(static_cast<CNutritionDataRec*>(r)->GetListLine(key, cp_));
    else
      lines_.push_back(
          static_cast<CMessageTb&>(table_).GetListLine(*static_cast<CMessageRec*>(r)));
    numbers_.push_back(key);
  }
  selected_ = lines_.empty() ? -1 : 0;
  for (size_t i = 0; i < numbers_.size(); ++i)
    if (numbers_[i] == number) selected_ = int(i);
}

std::optional<uint32_t> NumberedPageModel::SelectedNumber() const {
  // Covers both an empty list and a selection outside it.
  if (selected_ < 0 || size_t(selected_) >= numbers_.size()) return std::nullopt;
  return numbers_[size_t(selected_)];
}

std::optional<uint32_t> NumberedPageModel::ProposeAdd() {
  uint32_t n = FirstFreeNumber(table_, Lowest(), Highest());
  // A result of 0 means that no number between the limits is free.
  if (n == 0) {
    ui_.Message(0, kind_ == NumberedKind::Nutrition
                       ? "All available nutrition numbers are used."
                       : "All available extra message numbers are used.");
    return std::nullopt;
  }
  return n;
}

std::string NumberedPageModel::DefaultName(uint32_t number) const {
  if (kind_ == NumberedKind::StorageInstructions)
    return framework::SafeFormat("Storage Instructions %d", {long(number)});
  return framework::SafeFormat("Message No. %d", {long(number)});
}

bool NumberedPageModel::Delete() {
  auto number = SelectedNumber();
  if (!number) return false;
  bool ok = kind_ == NumberedKind::Nutrition
                ? ui_.OkCancel(kMsgDeleteNutrition, DmFormat(kMsgDeleteNutrition))
                : ui_.OkCancel(0, "This will delete the selected extra message.\nOK to proceed?");
  if (!ok) return false;
  // The table goes first: if it refuses, the list still shows the record.
  if (!table_.DeleteKey(*number)) return false;
  int pos = selected_;
  lines_.erase(lines_.begin() + pos);
  numbers_.erase(numbers_.begin() + pos);
  // The line that followed moves up and is selected. After deleting index 4 of five lines, the new
  // last index 3 is taken instead.
  selected_ = lines_.empty() ? -1 : std::min(pos, int(lines_.size()) - 1);
  return true;
}

// Keeps the selected position, not the selected number. With index 3 selected and two earlier
// records deleted, the selection goes to the record now at 3. If the position is gone, number 1 is
// asked for, and FillList falls back to the first line when that is missing.
void NumberedPageModel::DeleteRange(uint32_t from, uint32_t to) {
  int pos = selected_;
  DeleteNumberRange(table_, from, to);
  uint32_t select = 1;
  if (pos >= 0 && size_t(pos) < table_.GetRecordCount()) {
    uint32_t key = 0;
    if (table_.GetRecordAt(size_t(pos), key)) select = key;
  }
  FillList(select);
}

// ---------------------------------------------------------------- Edit Extra Message

EditExMsgModel::EditExMsgModel(CMessageTb& table, uint32_t number, bool storage,
                               bool nzIngredients, DmEditUi& ui)
    : numberText(std::to_string(number)),
      table_(table),
      opened_(number),
      number_(number),
      storage_(storage),
      nzIngredients_(nzIngredients),
      ui_(ui) {}

// A highest key of 99 allows two digits in the number edit, 9999 allows four.
size_t EditExMsgModel::NumberLimit() const { return table_.GetMaxKey() < 100 ? 2 : 4; }

std::string EditExMsgModel::TitleText() const {
  if (nzIngredients_) return framework::SafeFormat("Plu No. %d", {long(number_)});
  if (storage_) return framework::SafeFormat("Storage Instructions %d", {long(number_)});
  return framework::SafeFormat("Message No. %d", {long(number_)});
}

std::string EditExMsgModel::Caption() const {
  return nzIngredients_ ? "Edit Ingredients" : "Edit Extra Message";
}

bool EditExMsgModel::OnOK() {
  // Ingredients keep the PLU number they were opened with, so neither number nor name is examined
  // here.
  if (nzIngredients_) return true;
  uint32_t n = 0;
  uint32_t lo = std::max<uint32_t>(1, table_.GetMinKey()), hi = table_.GetMaxKey();
  if (!ParseInRange(numberText, lo, hi, n)) {
    ui_.Message(0, framework::SafeFormat("The specified message number is outside the allowed "
                                         "range.\nPlease enter again.\n(Min = %ld, Max = %ld)",
                                         {long(table_.GetMinKey()), long(hi)}));
    return false;
  }
  // Asks only when the number was changed to one in use; saving under the opened number replaces
  // that record without a question. Refusing leaves number_ as it was.
  if (n != opened_ && table_.KeyExists(n) &&
      !ui_.YesNo(0, "A message is already registered with the specified message number.\nDo you "
                    "wish to overwrite the old message?"))
    return false;
  number_ = n;
  if (name.size() > 30) name.resize(30);
  return true;
}

// ---------------------------------------------------------------- range dialog

std::string SelectRangeModel::Caption() const {
  // Any kind without a case of its own is treated as a PLU selection.
  switch (kind_) {
    case NumberedKind::ExtraMessages:
      return DmFormat(kStrSelectExtraMessage);
    case NumberedKind::StorageInstructions:
      return DmFormat(kStrSelectStorage);
    case NumberedKind::Nutrition:
      return DmFormat(kStrSelectNutrition);
    default:
      return "Select PLUs";
  }
}

std::string SelectRangeModel::Prompt() const {
  switch (kind_) {
    case NumberedKind::ExtraMessages:
      return DmFormat(kStrSelectMessagesToDelete);
    case NumberedKind::StorageInstructions:
      return DmFormat(kStrSelectStorageToDelete);
    case NumberedKind::Nutrition:
      return DmFormat(kStrSelectNutritionToDelete);
    default:
      return "Select PLUs to delete";
  }
}

// On failure the user is told the limits and out keeps its old value.
bool SelectRangeModel::Check(const std::string& text, uint32_t& out) {
  if (ParseInRange(text, 1, highest_, out)) return true;
  ui_.Message(0, framework::SafeFormat("Please enter an integer between %lu and %lu.",
                                       {1UL, static_cast<unsigned long>(highest_)}));
  return false;
}

// The second text is checked only when the first is accepted, so one message at most appears. A
// failure there leaves from_ already updated.
bool SelectRangeModel::Exchange() { return Check(fromText, from_) && Check(toText, to_); }

// ---------------------------------------------------------------- nutrition

NutritionEditModel::NutritionEditModel(const CNutritionDataRec* source, uint32_t number,
                                       bool two)
    : twoServingSizes(two), number_(number) {
  // GetData has no const form; the cast is only for reading, and the source is not changed.
  if (source) std::memcpy(work.GetData(), const_cast<CNutritionDataRec*>(source)->GetData(),
                          CNutritionDataRec::kDataSize);
  // Set after the copy, which brings in the source's own number.
  work.SetU(CNutritionDataRec::kNumber, 4, number);
  numberText = std::to_string(number);
  name = work.GetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize);
  servingSize = work.GetText(CNutritionDataRec::kServeSize, CNutritionDataRec::kServeSizeSize);
  // One text serves both layouts: it comes from the first wide field with two serving sizes and
  // from the narrow field otherwise. Store makes the same choice when writing back.
  servingSize = twoServingSizes
                    ? work.GetText(CNutritionDataRec::kServeSize1, CNutritionDataRec::kWideServeSize)
                    : servingSize;
  servingSize2 = work.GetText(CNutritionDataRec::kServeSize2, CNutritionDataRec::kWideServeSize);
  servingsPerContainer =
      work.GetText(CNutritionDataRec::kServeCont, CNutritionDataRec::kServeContSize);
  calories = std::to_string(work.GetU(CNutritionDataRec::kCalories, 2));
  fatCalories = std::to_string(work.GetU(CNutritionDataRec::kFatCalories, 2));
  for (int i = 0; i < kSlots; ++i) {
    amounts[i] = work.GetContent(i + 1);
    percents[i] = std::to_string(work.GetPercent(i + 1));
    // Reduced to 0 or 1, where 1 is grams and 0 milligrams for the nutrients, as the defaults for
    // a new record show.
    units[i] = work.GetUnit(i + 1) ? 1 : 0;
  }
  // A new record weighs in grams, cholesterol and sodium (slots 3 and 4)
  // in milligrams.
  if (!source)
    for (int i = 0; i < kSlots; ++i) units[i] = i == 2 || i == 3 ? 0 : 1;
}

// Gives 0 for a slot without a percent edit and for one outside the range. OnOK relies on this to
// leave such slots alone. Slot 14 gives 1212, slot 13 gives 0.
int NutritionEditModel::PercentControl(int slot) {
  // Slots 1-8 and 14 are the nutrients, 9-12 the vitamins and minerals.
  static constexpr int kControls[kSlots] = {1188, 1190, 1192, 1194, 1196, 1198, 1200, 1202, 1203, 1204,
                                            1205, 1206, 0,    1212, 0,    0,    0,    0,    0,    0};
  return slot >= 1 && slot <= kSlots ? kControls[slot - 1] : 0;
}

// Checks number, calories, fat calories, percents and name in that order and stops at the first
// failure, with failedControl naming the edit. Nothing reaches number_ or work before all have
// passed, so the dialog can stay open with its data intact.
bool NutritionEditModel::OnOK(DmEditUi& ui) {
  uint32_t n = 0, cal = 0, fat = 0;
  failedControl = 0;
  // Returns false so that a failed check can report and leave OnOK in one statement. The limits
  // given here must repeat those of the check.
  auto range = [&](int control, long lo, long hi) {
    failedControl = control;
    ui.Message(0, framework::SafeFormat("Please enter an integer between %ld and %ld.", {lo, hi}));
    return false;
  };
  if (!ParseInRange(numberText, 1, 999, n)) return range(1210, 1, 999);
  if (!ParseInRange(calories, 0, 9999, cal)) return range(104, 0, 9999);
  if (!ParseInRange(fatCalories, 0, 9999, fat)) return range(105, 0, 9999);
  uint32_t pct[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) {
    const int control = PercentControl(i + 1);
    if (control == 0) continue;
    if (!ParseInRange(percents[i], 0, 999, pct[i])) return range(control, 0, 999);
  }
  if (name.empty()) {
    failedControl = 1209;
    ui.Message(0, "You must specify a name!");
    return false;
  }
  number_ = n;
  work.SetU(CNutritionDataRec::kNumber, 4, n);
  work.SetU(CNutritionDataRec::kCalories, 2, cal);
  work.SetU(CNutritionDataRec::kFatCalories, 2, fat);
  for (int i = 0; i < kSlots; ++i) {
    // Slots without an edit keep the percent loaded from the source, as pct holds just a zero for
    // them.
    if (PercentControl(i + 1) != 0) work.SetPercent(i + 1, uint16_t(pct[i]));
    // Cut to one byte less than the field. Name, serving texts and units are not put into work;
    // Store takes them from the members.
    work.SetContent(i + 1, amounts[i].substr(0, CNutritionDataRec::kContentSize - 1));
  }
  return true;
}

// Needs a successful OnOK first, which sets number_ and the numeric fields of work. The record is
// found or added under number_, so after a change of number the one opened before is not touched
// here.
bool NutritionEditModel::Store(recorddb::CObjDBTable& table) const {
  auto* rec = static_cast<CNutritionDataRec*>(table.GetOrAddRecord(number_, 768));
  if (!rec) return false;
  // The whole image goes in first and the texts over it; the other way round, the copy would undo
  // the edits.
  std::memcpy(rec->GetData(), const_cast<CNutritionDataRec&>(work).GetData(), 768);
  rec->SetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize, name.substr(0, 30));
  // Only the layout in use is written. The serving fields of the other one keep what the source
  // record held.
  if (twoServingSizes) {
    rec->SetText(CNutritionDataRec::kServeSize1, CNutritionDataRec::kWideServeSize,
                 servingSize.substr(0, 35));
    rec->SetText(CNutritionDataRec::kServeSize2, CNutritionDataRec::kWideServeSize,
                 servingSize2.substr(0, 35));
  } else {
    rec->SetText(CNutritionDataRec::kServeSize, CNutritionDataRec::kServeSizeSize,
                 servingSize.substr(0, 10));
  }
  rec->SetText(CNutritionDataRec::kServeCont, CNutritionDataRec::kServeContSize,
               servingsPerContainer.substr(0, 4));
  for (int i = 0; i < kSlots; ++i) rec->SetUnit(i + 1, uint8_t(units[i] ? 1 : 0));
  return table.UpdateRecord(rec, 768);
}

// Fills the panel from a record without changing it; units other than 0 are reduced to 1.
void NzPanelModel::LoadFromRecord(const CNzNutritionRec& rec) {
  servingSize = rec.GetServeSize();
  servingsPerPack = rec.GetServeCont();
  extra1 = rec.GetExtra1();
  extra2 = rec.GetText(CNzNutritionRec::kExtra2, 16);
  for (int i = 0; i < kSlots; ++i) {
    perServe[i] = rec.GetPerServe(i + 1);
    per100[i] = rec.GetPer100(i + 1);
    unitServe[i] = rec.GetUnitServe(i + 1) ? 1 : 0;
    unit100[i] = rec.GetUnit100(i + 1) ? 1 : 0;
  }
}

// Writes field by field into the PLU's record, which is added when missing. Unlike the nutrition
// editor it copies no whole image, so parts of an existing record not set here stay as they are.
bool NzPanelModel::Store(recorddb::CObjDBTable& table, uint32_t plu) const {
  auto* rec = static_cast<CNzNutritionRec*>(table.GetOrAddRecord(plu, 768));
  if (!rec) return false;
  rec->SetNumber(plu);
  // The texts are cut here to what the panel allows, which for this one is 4 bytes, well below the
  // 16 of its field.
  rec->SetText(CNzNutritionRec::kServeSize, 16, servingSize.substr(0, 4));
  rec->SetText(CNzNutritionRec::kServeCont, 8, servingsPerPack.substr(0, 3));
  rec->SetText(CNzNutritionRec::kExtra1, 16, extra1.substr(0, 15));
  rec->SetText(CNzNutritionRec::kExtra2, 16, extra2.substr(0, 15));
  for (int i = 0; i < kSlots; ++i) {
    rec->SetPerServe(i + 1, perServe[i].substr(0, 5));
    rec->SetPer100(i + 1, per100[i].substr(0, 5));
    rec->SetUnitServe(i + 1, uint8_t(unitServe[i] ? 1 : 0));
    rec->SetUnit100(i + 1, uint8_t(unit100[i] ? 1 : 0));
  }
  return table.UpdateRecord(rec, 768);
}

}  // namespace datamanager
