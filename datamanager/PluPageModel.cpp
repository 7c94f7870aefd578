/*
 * Carries out the commands of a PLU page on three tables that share the PLU number as key: the
 * PLUs, their ingredients and their nutrition panels. Deletions ask through the UI first, except
 * the one that completes a cut. A copied PLU travels as a length followed by its data: CopyBlock
 * writes it, ReadPluBlock checks it, PasteTarget picks the number and PastePlu stores it.
 * PastePluModel only records which of the paste choices the user made and changes no table.
 */
#include "datamanager/PluPageModel.h"

#include <cstring>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageRec.h"
#include "datamanager/PluListModel.h"
#include "recorddb/KeyCursor.h"

namespace datamanager {

// Walks the key list from start for as long as the keys run without a gap: keys 3, 4, 5, 9 and
// start 3 give 6. Start 0 counts as 1. Free numbers below start are not considered, so 0 can come
// back while lower ones are free.
uint32_t FirstFreeNumber(const recorddb::CObjDBTable& table, uint32_t start, uint32_t highest) {
  const auto& keys = table.Index().Keys();
  uint32_t key = std::max<uint32_t>(start, 1);
  size_t pos = table.Index().PositionOf(key);
  while (pos < keys.size() && keys[pos] == key) {
    // The next number would wrap to 0, so the search ends here.
    if (key == 0xFFFFFFFF) return 0;
    ++key;
    ++pos;
  }
  return key <= highest ? key : 0;
}

size_t DeleteNumberRange(recorddb::CObjDBTable& table, uint32_t from, uint32_t to) {
  size_t n = 0;
  recorddb::KeyCursor cursor(from);
  while (!cursor.done && cursor.key <= to) {
    recorddb::CObjDBRecord* rec = table.GetNextRecordNoReread(cursor);
    if (!rec) break;
    // The number is read before the deletion, because rec must not be used after it.
    uint32_t key = rec->m_Key;
    if (key > to) break;
    // A failed deletion ends the loop, so the count covers just the records that went before it.
    if (!table.DeleteRecord(rec)) break;
    ++n;
    if (key == 0xFFFFFFFF) break;
  }
  return n;
}

std::optional<PluBlock> ReadPluBlock(std::span<const uint8_t> block) {
  if (block.size() < 2) return std::nullopt;
  size_t n = size_t(block[0]) | (size_t(block[1]) << 8);
  // At least four bytes are needed for the PLU number, and the upper limits keep the later copy
  // inside both the block and a record. Length bytes 2C 01 mean 300, so the block must have at
  // least 302 bytes.
  if (n < 4 || n > CPluRec::kCapacity || n > block.size() - 2) return std::nullopt;
  PluBlock b;
  // This is a view and not a copy: the caller's block must outlive the PluBlock.
  b.data = block.subspan(2, n);
  b.number = uint32_t(b.data[0]) | (uint32_t(b.data[1]) << 8) | (uint32_t(b.data[2]) << 16) |
             (uint32_t(b.data[3]) << 24);
  return b;
}

PluPageModel::PluPageModel(recorddb::CObjDB& db, DmEditUi& ui) : db_(db), ui_(ui) {}

CPluDefTb* PluPageModel::Plus() const { return static_cast<CPluDefTb*>(db_.GetTableAt(21)); }
CMessageTb* PluPageModel::Ingredients() const {
  return static_cast<CMessageTb*>(db_.GetTableAt(50));
}
recorddb::CObjDBTable* PluPageModel::NzPanels() const { return db_.GetTableAt(51); }
// Without a PLU table the limit is 0, which makes CheckAddNumber and PastePlu refuse every number.
uint32_t PluPageModel::HighestPlu() const { return Plus() ? Plus()->GetMaxKey() : 0; }

std::optional<uint32_t> PluPageModel::ProposeAdd(std::optional<uint32_t> selected) {
  uint32_t n = Plus() ? FirstFreeNumber(*Plus(), selected.value_or(1), HighestPlu()) : 0;
  if (n == 0) {
    ui_.Message(kMsgMaxPlus, DmFormat(kMsgMaxPlus));
    return std::nullopt;
  }
  return n;
}

bool PluPageModel::CheckAddNumber(uint32_t plu) {
  if (plu >= 1 && plu <= HighestPlu()) return true;
  ui_.Message(kMsgMaxPlus, DmFormat(kMsgMaxPlus));
  return false;
}

bool PluPageModel::Delete(uint32_t plu) {
  const auto* rec = Plus() ? dynamic_cast<const CPluRec*>(Plus()->GetRecord(plu)) : nullptr;
  if (!rec) return false;
  // The question names the PLU it deletes, so the user sees which one it is.
  const std::string named = "PLU " + std::to_string(plu) + "  " + rec->GetName() + "\n\n";
  if (!ui_.OkCancel(kMsgDeletePlu, named + DmFormat(kMsgDeletePlu))) return false;
  // The dependent records go first. The result tells only whether the PLU itself was deleted; a
  // PLU without ingredients or panel is no failure.
  if (auto* t = NzPanels()) t->DeleteKey(plu);
  if (auto* t = Ingredients()) t->DeleteKey(plu);
  return Plus()->DeleteKey(plu);
}

// True means that the user agreed, even when no record lay in the range.
bool PluPageModel::DeleteRange(uint32_t from, uint32_t to) {
  if (!ui_.OkCancel(kMsgDeletePlus, DmFormat(kMsgDeletePlus))) return false;
  if (Plus()) DeleteNumberRange(*Plus(), from, to);
  if (auto* t = Ingredients()) DeleteNumberRange(*t, from, to);
  if (auto* t = NzPanels()) DeleteNumberRange(*t, from, to);
  return true;
}

bool PluPageModel::HasIngredients(uint32_t plu) const {
  return Ingredients() && Ingredients()->KeyExists(plu);
}
bool PluPageModel::HasNutrition(uint32_t plu) const { return NzPanels() && NzPanels()->KeyExists(plu); }

// The question comes before the checks, so false can mean a refusal, no selected PLU or nothing to
// delete.
bool PluPageModel::DeleteIngredients(std::optional<uint32_t> plu) {
  if (!ui_.OkCancel(kMsgDeleteIngredients, DmFormat(kMsgDeleteIngredients))) return false;
  return plu && HasIngredients(*plu) && Ingredients()->DeleteKey(*plu);
}

bool PluPageModel::DeleteNutrition(std::optional<uint32_t> plu) {
  if (!ui_.OkCancel(kMsgDeleteNutrition, DmFormat(kMsgDeleteNutrition))) return false;
  return plu && HasNutrition(*plu) && NzPanels()->DeleteKey(*plu);
}

std::vector<uint8_t> PluPageModel::CopyBlock(uint32_t plu) const {
  auto* rec = Plus() ? static_cast<CPluRec*>(Plus()->GetRecord(plu)) : nullptr;
  if (!rec) return {};
  size_t n = rec->GetUsedSize();
  std::vector<uint8_t> block(n + 2);
  // Low byte first, as ReadPluBlock expects: 300 is stored as 2C 01.
  block[0] = uint8_t(n & 0xFF);
  block[1] = uint8_t(n >> 8);
  std::memcpy(block.data() + 2, rec->Data().data(), n);
  return block;
}

bool PluPageModel::DeleteCutPlu(uint32_t plu) { return Plus() && Plus()->DeleteKey(plu); }

std::optional<uint32_t> PluPageModel::PasteTarget(PasteAction action,
                                                  std::optional<uint32_t> selected,
                                                  uint32_t dialogNumber) {
  switch (action) {
    case PasteAction::OverwriteSelected:
      if (!selected) return std::nullopt;
      return selected;
    case PasteAction::OverwriteNumber:
      // The dialog's number is passed on unchecked here; PastePlu tests it against the valid
      // range.
      return dialogNumber;
    case PasteAction::AssignUnused:
      return ProposeAdd(selected);
    default:
      return std::nullopt;
  }
}

// The block must come from ReadPluBlock: its length is not checked again before the copy into the
// record.
bool PluPageModel::PastePlu(uint32_t target, const PluBlock& block) {
  CPluDefTb* t = Plus();
  if (!t || target == 0 || target > HighestPlu()) return false;
  uint32_t n = uint32_t(block.data.size());
  if (auto* existing = static_cast<CPluRec*>(t->GetRecord(target))) {
    // The copy covers only the first n bytes, so the old data is reset beforehand in case the
    // former record was longer.
    existing->ResetData();
    std::memcpy(existing->Data().data(), block.data.data(), n);
    // The copied data begins with the number the PLU had when it was copied, so the target number
    // has to be set after the copy.
    existing->SetPluNo(target);
    return t->UpdateRecord(existing, n);
  }
  auto made = t->CreateRecord(1139);
  if (!made) return false;
  // made keeps ownership of the new record; rec is just a typed pointer for filling it before
  // AddRecord.
  auto* rec = static_cast<CPluRec*>(made.get());
  std::memcpy(rec->Data().data(), block.data.data(), n);
  rec->SetPluNo(target);
  return t->AddRecord(target, n, made);
}

bool PluPageModel::StoreIngredients(uint32_t plu, std::string_view name, std::string_view text,
                                    uint16_t labelWidth) {
  CMessageTb* t = Ingredients();
  return t && t->StoreEdited(plu, name, text, labelWidth);
}

std::string PastePluModel::StaticText() const {
  return framework::SafeFormat("The PLU in the clipboard is No. %ld", {long(clipNumber_)});
}

bool PastePluModel::OnOverwriteSelected() {
  if (!selected_) return false;
  action_ = PluPageModel::PasteAction::OverwriteSelected;
  return true;
}

bool PastePluModel::OnOverwriteNumber() {
  uint32_t n = PluListModel::ParseNumber(numberText_);
  // ParseNumber reads blank text as 1, which would pass the range test, so blank input is detected
  // separately.
  bool empty = numberText_.find_first_not_of(' ') == std::string::npos;
  if (empty || n < 1 || n > highest_) {
    ui_.Message(kMsgValueOutOfRange, DmFormat(kMsgValueOutOfRange, {1L, long(highest_)}));
    numberText_ = std::to_string(clipNumber_);
    return false;
  }
  number_ = n;
  action_ = PluPageModel::PasteAction::OverwriteNumber;
  return true;
}

bool PastePluModel::OnAssignUnused() {
  // No number is settled yet: PasteTarget looks for a free one, and only there can it turn out
  // that none is left.
  action_ = PluPageModel::PasteAction::AssignUnused;
  return true;
}

}  // namespace datamanager
