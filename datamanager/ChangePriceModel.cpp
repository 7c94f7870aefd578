/*
 * Keeps one record on show as text and turns edits back into a stored price. Show fills the
 * number, name and price texts together, and the constructor, Next, Prev and SelectChosen all go
 * through it. Next and Prev call Apply first and stay on the current record when it fails, so a
 * rejected price also blocks the move.
 */
#include "datamanager/ChangePriceModel.h"

#include "datamanager/DmMessages.h"
#include "datamanager/PluFields.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

ChangePriceModel::ChangePriceModel(CPluDefTb& table, DmEditUi& ui, const CLabProp* priceField,
                                   int decimals, int digits, uint32_t plu)
    : table_(table), ui_(ui), field_(priceField), decimals_(decimals), digits_(digits) {
  auto* rec = static_cast<CPluRec*>(table_.GetRecord(plu));
  // When plu has no record, the search starts there and takes the next one. If there is none
  // either, shown_ stays false and Apply fails with the database message.
  if (!rec) {
    recorddb::KeyCursor c(plu);
    rec = static_cast<CPluRec*>(table_.GetNextRecordNoReread(c));
  }
  if (rec) Show(*rec);
}

void ChangePriceModel::Show(const CPluRec& rec) {
  plu_ = rec.GetPluNo();
  shown_ = true;
  numberText_ = std::to_string(plu_);
  std::string name = rec.GetName();
  name.resize(table_.GetCodePage().FitBytes(name, 29));
  nameText_ = name;
  priceText_ = FormatFixedPoint(decimals_, '.', rec.GetUnitPrice());
  decimalsInUse_ = decimals_;
}

bool ChangePriceModel::NextEnabled() const {
  // At the highest number plu_ + 1 would wrap to 0 and find the first record again; PrevEnabled
  // guards 0 in the same way.
  if (!shown_ || plu_ == 0xFFFFFFFF) return false;
  uint32_t key = plu_ + 1;
  return table_.GetRecordAtOrAfter(key) != nullptr;
}

bool ChangePriceModel::PrevEnabled() const {
  if (!shown_ || plu_ == 0) return false;
  recorddb::KeyCursor c(plu_ - 1);
  return table_.FindPrevRecord(c) != nullptr;
}

bool ChangePriceModel::Apply() {
  auto* rec = shown_ ? static_cast<CPluRec*>(table_.GetRecord(plu_)) : nullptr;
  if (!rec) {
    ui_.Message(kMsgDatabaseError, DmFormat(kMsgDatabaseError));
    return false;
  }
  uint32_t price = 0;
  if (!ParseFixedPoint(priceText_, decimalsInUse_, '.', price)) {
    ui_.Message(kMsgInvalidNumber, DmFormat(kMsgInvalidNumber));
    // Text that does not parse is replaced by the stored price, while an out-of-range price
    // further down stays as typed.
    priceText_ = FormatFixedPoint(decimals_, '.', rec->GetUnitPrice());
    return false;
  }
  // A price left as it was is not checked: one stored outside the range (a
  // price import) must not keep the user from moving on.
  if (price == rec->GetUnitPrice()) {
    if (onViewsUpdate) onViewsUpdate();
    return true;
  }
  // What the field's digits can carry to the scale, and the field's range.
  uint64_t limit = 1;
  // With digits_ 5, limit becomes 100000 and hi 99999. Stopping at ten factors keeps the product
  // within 64 bits, and hi is then capped to 32.
  for (int i = 0; i < digits_ && i < 10; ++i) limit *= 10;
  uint32_t lo = 0, hi = uint32_t(std::min<uint64_t>(limit - 1, 0xFFFFFFFFull));
  if (field_ && field_->m_Max >= field_->m_Min) {
    lo = field_->m_Min;
    hi = std::min(hi, field_->m_Max);
  }
  if (price < lo || price > hi) {
    ui_.Message(kMsgValueOutOfRange, DmFormat(kMsgValueOutOfRange, {long(lo), long(hi)}));
    return false;
  }
  table_.SetUnitPrice(plu_, price);
  if (onViewsUpdate) onViewsUpdate();
  return true;
}

bool ChangePriceModel::Next() {
  if (!Apply()) return false;
  if (plu_ == 0xFFFFFFFF) return true;
  uint32_t key = plu_ + 1;
  if (auto* rec = static_cast<CPluRec*>(table_.GetRecordAtOrAfter(key))) Show(*rec);
  return true;
}

bool ChangePriceModel::Prev() {
  if (!Apply()) return false;
  if (plu_ == 0) return true;
  recorddb::KeyCursor c(plu_ - 1);
  if (auto* rec = static_cast<CPluRec*>(table_.FindPrevRecord(c))) Show(*rec);
  return true;
}

uint32_t ChangePriceModel::SelectStart() const {
  if (plu_ == 0xFFFFFFFF) return plu_;
  uint32_t key = plu_ + 1;
  return table_.GetRecordAtOrAfter(key) ? key : plu_;
}

bool ChangePriceModel::SelectChosen(uint32_t plu) {
  auto* rec = static_cast<CPluRec*>(table_.GetRecord(plu));
  if (!rec) return false;
  // Show replaces priceText_, so a typed price has to be applied before this call.
  Show(*rec);
  return true;
}

}  // namespace datamanager
