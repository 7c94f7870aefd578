/*
 * Keeps an editable copy of a keyboard's key records and runs selection, drag and drop, clipboard,
 * editing and joining on it. LoadKeys fills a default record and the numbered keys; commands
 * change these copies and set modified_, and SaveKeys writes them back. A cell is row * 13 +
 * column, with its upper record at that index and its lower record kCells further on. Clicks and
 * cursor moves go through FindJoinOwner, so a cell covered by a joined key selects that key. Drop,
 * paste and edit call CheckJoinAfterChange to bring the joined neighbour into line.
 */
#include "datamanager/KbdModel.h"

#include <algorithm>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"
#include "scaletables/KeyFields.h"
#include "datamanager/LabProp.h"
#include "scaletables/ScaleSettings.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

namespace {
constexpr int kCols = KbdGeometry::kColumns;
constexpr int kTypeDataFirst = CKeyDataRec::kType;  // Type, KeyData and appearance
constexpr int kTypeDataEnd = CKeyDataRec::kAppearance + CKeyDataRec::kAppearanceSize;
}  // namespace

ZentaKbdModel::ZentaKbdModel() = default;

// --- storage ---------------------------------------------------------------

void ZentaKbdModel::LoadKeys(recorddb::CObjDBTable* table, const CScaleSettings& settings) {
  // The old set goes first. A record that is absent or of another class counts as not stored and
  // is built from the settings instead.
  FreeKeys();
  auto stored = [&](uint32_t n) -> const CKeyDataRec* {
    if (!table) return nullptr;
    return dynamic_cast<const CKeyDataRec*>(table->GetRecord(n));
  };
  default_ = std::make_unique<CKeyDataRec>();
  // Zeroed first because the fallback below sets only the appearance, and the other fields must
  // not be left undefined.
  std::fill(default_->Data().begin(), default_->Data().end(), 0);
  if (const auto* r = stored(CKeyDataRec::kDefaultLookRecord)) {
    std::copy(r->Data().begin(), r->Data().end(), default_->Data().begin());
  } else {
    default_->SetAppearance(settings.GetDefaultKeyBlock(CKeyDataRec::kDefaultLookRecord));
  }
  for (uint32_t n = 1; n <= kKeys; ++n) {
    auto key = std::make_unique<CKeyDataRec>();
    if (const auto* r = stored(n)) {
      std::copy(r->Data().begin(), r->Data().end(), key->Data().begin());
    } else {
      // A key that is not stored starts as a copy of the default record, so it inherits fields
      // such as the keyboard number, and then gets the look the settings hold for its own number.
      std::copy(default_->Data().begin(), default_->Data().end(), key->Data().begin());
      key->SetAppearance(settings.GetDefaultKeyBlock(int(n)));
    }
    // Set even on stored records, because GetLowerKey and GetJoinPartner work out the cell from
    // the key number.
    key->SetKeyNo(uint16_t(n));
    keys_[n - 1] = std::move(key);
  }
  modified_ = false;
}

void ZentaKbdModel::SaveKeys(recorddb::CObjDBTable& table) {
  if (!HasKeys()) return;
  auto save = [&](uint32_t n, const CKeyDataRec& key) {
    recorddb::CObjDBRecord* rec = table.GetOrAddRecord(n, CKeyDataRec::kDataSize);
    // The copy below writes kDataSize bytes, so a shorter record must not be touched.
    if (!rec || rec->GetDataSize() < CKeyDataRec::kDataSize) return;
    std::copy(key.Data().begin(), key.Data().end(), rec->GetData());
    table.UpdateRecord(rec, CKeyDataRec::kDataSize);
  };
  save(CKeyDataRec::kDefaultLookRecord, *default_);
  for (uint32_t n = 1; n <= kKeys; ++n) save(n, *keys_[n - 1]);
  modified_ = false;
}

void ZentaKbdModel::FreeKeys() {
  // LoadKeys creates default_ before any key, so without it there is nothing to release.
  if (!default_) return;
  for (auto& k : keys_) k.reset();
  default_.reset();
}

void ZentaKbdModel::OnUpdate(int hint, recorddb::CObjDBTable* table,
                             const CScaleSettings& settings) {
  // The selection returns to cell 0 on every update, but unsaved changes keep the loaded keys
  // unless the hint is 1.
  selected_ = 0;
  if (modified_ && hint != 1 && HasKeys()) return;
  LoadKeys(table, settings);
}

void ZentaKbdModel::LoadTypeLegends(const CLabProp* def) {
  // Cleared first so that a null definition, or a type it does not list, leaves an empty legend.
  // Values past the end of the array are skipped.
  for (auto& l : legends_) l.clear();
  if (!def) return;
  for (const auto* v : def->SortedValues()) {
    if (v->m_Value >= legends_.size()) continue;
    std::string text = v->m_Meaning;
    // Each space becomes a line break, which puts every word of the legend on its own line.
    std::replace(text.begin(), text.end(), ' ', '\n');
    legends_[v->m_Value] = std::move(text);
  }
}

const std::string& ZentaKbdModel::TypeLegend(uint16_t type) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string empty;
  return type < legends_.size() ? legends_[type] : empty;
}

// --- access ------------------------------------------------------------------

const CKeyDataRec* ZentaKbdModel::GetKey(int level, int row, int column) const {
  if (!HasKeys() || row < 0 || column < 0 || column >= kCols) return nullptr;
  int cell = row * kCols + column;
  // Only cells 0-65 exist; past them the index would reach the other level.
  if (cell >= kCells) return nullptr;
  // Level 0 is the lower half and any other level the upper. Row 2, column 3 is cell 29, so its
  // upper record is at index 29 and its lower one at 95.
  return keys_[size_t(cell + (level == 0 ? kCells : 0))].get();
}

CKeyDataRec* ZentaKbdModel::GetKey(int level, int row, int column) {
  return const_cast<CKeyDataRec*>(std::as_const(*this).GetKey(level, row, column));
}

const CKeyDataRec* ZentaKbdModel::GetEffectiveKey(int level, int row, int column) const {
  const CKeyDataRec* key = GetKey(level, row, column);
  // The whole default record is returned, not just its look, so type and key data read through
  // this result are the default's too.
  if (key && key->Data()[CKeyDataRec::kUseDefault] == 1) return default_.get();
  return key;
}

CKeyDataRec* ZentaKbdModel::GetLowerKey(const CKeyDataRec& upper) {
  uint16_t n = upper.GetKeyNo();
  // Only upper key numbers, 1 to 66, have a lower record. Number 1 leads to index 66, the record
  // numbered 67; passing a lower record gives null.
  if (!HasKeys() || n < 1 || n > kCells) return nullptr;
  return keys_[size_t(n - 1 + kCells)].get();
}

CKeyDataRec* ZentaKbdModel::GetJoinPartner(const CKeyDataRec& upper) {
  uint16_t n = upper.GetKeyNo();
  if (n < 1 || n > kCells - 1) return nullptr;  // the extra key joins nothing
  // Key numbers start at 1 and cells at 0, so number 14 is row 1, column 0.
  int row = (n - 1) / kCols, col = (n - 1) % kCols;
  switch (GetLinkKey(upper)) {
    case 1:
      return col < kCols - 1 ? GetKey(1, row, col + 1) : nullptr;
    case 2:
      return row < KbdGeometry::kRows - 1 ? GetKey(1, row + 1, col) : nullptr;
    default:
      return nullptr;
  }
}

void ZentaKbdModel::ResetKey(CKeyDataRec& upper) {
  // Needs loaded keys, since default_ is used unchecked. The lower half loses its type and data
  // but keeps its own appearance bytes, and modified_ is left to the caller.
  upper.SetAppearance(default_->Appearance());
  upper.Data()[CKeyDataRec::kUseDefault] = 1;
  upper.SetType(0);
  upper.SetKeyData(0);
  if (CKeyDataRec* lower = GetLowerKey(upper)) {
    lower->Data()[CKeyDataRec::kUseDefault] = 1;
    lower->SetType(0);
    lower->SetKeyData(0);
  }
}

void ZentaKbdModel::CopyDataToJoinPartner(CKeyDataRec& upper) {
  CKeyDataRec* partner = GetJoinPartner(upper);
  if (!partner) return;
  // The partner is reset first, so it takes the default look and only type and key data come from
  // the joined key, for both halves.
  ResetKey(*partner);
  partner->SetType(upper.GetType());
  partner->SetKeyData(upper.GetKeyData());
  CKeyDataRec* lower = GetLowerKey(upper);
  CKeyDataRec* partnerLower = GetLowerKey(*partner);
  if (lower && partnerLower) {
    partnerLower->SetType(lower->GetType());
    partnerLower->SetKeyData(lower->GetKeyData());
  }
}

bool ZentaKbdModel::CanJoin(int row, int column, int kind) const {
  // Kinds other than 1 and 2 ask for no neighbour, so there is nothing to refuse. A real join
  // needs a neighbour inside the grid that does not itself join another key.
  if (kind != 1 && kind != 2) return true;
  if (row * kCols + column >= KbdGeometry::kExtraCell) return false;
  if (kind == 1) {
    if (column >= kCols - 1) return false;
    const CKeyDataRec* right = GetKey(1, row, column + 1);
    return right && GetLinkKey(*right) == 0;
  }
  if (row >= KbdGeometry::kRows - 1) return false;
  const CKeyDataRec* below = GetKey(1, row + 1, column);
  return below && GetLinkKey(*below) == 0;
}

bool ZentaKbdModel::FindJoinOwner(int row, int column, int& cell) const {
  // The cell is set even when the result is false, so callers can ignore the result and use it
  // directly. For cell 14, a downward join on cell 1 gives 1. The key above is tried before the
  // one on the left.
  cell = row * kCols + column;
  if (cell >= KbdGeometry::kExtraCell) return false;
  if (row > 0) {
    const CKeyDataRec* above = GetKey(1, row - 1, column);
    if (above && GetLinkKey(*above) == 2) {
      cell -= kCols;
      return true;
    }
  }
  if (column > 0) {
    const CKeyDataRec* left = GetKey(1, row, column - 1);
    if (left && GetLinkKey(*left) == 1) {
      cell -= 1;
      return true;
    }
  }
  return false;
}

int ZentaKbdModel::JoinKindOfCell(int cell) const {
  const CKeyDataRec* upper = GetKey(1, cell / kCols, cell % kCols);
  return upper ? GetLinkKey(*upper) : 0;
}

// --- selection -----------------------------------------------------------------

KbdAction ZentaKbdModel::MoveSelection(int key, bool shift) {
  int cell = selected_;
  if (cell == KbdGeometry::kExtraCell) {
    switch (key) {
      case kVkTab:
        // The extra key lies outside the grid, so its neighbours are fixed: the last grid cell,
        // the first one, and cell 12 at the right end of the top row.
        cell = shift ? 64 : 0;
        break;
      case kVkLeft:
        cell = 12;
        break;
      case kVkEnter:
        return KbdAction::EditKey;
      case kVkDelete:
        return KbdAction::DeleteKey;
      default:
        return KbdAction::None;
    }
    // A cell that a joined key covers selects that key.
    int owner = cell;
    FindJoinOwner(cell / kCols, cell % kCols, owner);
    selected_ = owner;
  } else if (cell >= 0 && cell < kCells) {
    int row = cell / kCols, col = cell % kCols;
    int link = JoinKindOfCell(cell);
    switch (key) {
      case kVkTab:
        if (shift) {
          cell = cell == 0 ? KbdGeometry::kExtraCell : cell - 1;
        } else {
          // A key joined to the right also covers the next cell, so a single step would land on it
          // and be led straight back here.
          cell += link == 1 ? 2 : 1;
          // Cell 65 is the last: anything beyond goes round to cell 0.
          if (cell >= kCells) cell = 0;
        }
        break;
      case kVkEnter:
        return KbdAction::EditKey;
      case kVkDelete:
        return KbdAction::DeleteKey;
      case kVkEnd:
        cell = row * kCols + kCols - 1;
        break;
      case kVkHome:
        cell = row * kCols;
        break;
      case kVkLeft:
        if (col > 0) --cell;
        break;
      case kVkUp:
        if (row > 0) cell -= kCols;
        break;
      case kVkRight: {
        int step = link == 1 ? 2 : 1;
        // With a right join the step is 2, so from column 11 no column is left. Only the top row
        // then goes on to the extra key; other rows stay put.
        if (col < kCols - step)
          cell += step;
        else if (row == 0)
          cell = KbdGeometry::kExtraCell;
        break;
      }
      case kVkDown: {
        int step = link == 2 ? 2 : 1;
        // A key joined downward in row 2 moves to row 4; one in row 3 already reaches the last row
        // and stays.
        if (row < KbdGeometry::kRows - step) cell += step * kCols;
        break;
      }
      default:
        break;
    }
    // The target may be covered: End on the top row gives cell 12, but if cell 11 is joined to the
    // right, 11 is selected.
    int owner = cell;
    FindJoinOwner(cell / kCols, cell % kCols, owner);
    selected_ = owner;
  }
  return KbdAction::None;
}

bool ZentaKbdModel::PressAt(TwipPoint p) {
  int row = 0, col = 0;
  // A miss leaves both the selection and the drag state as they were.
  if (!HasKeys() || !geometry_.HitTest(p, row, col)) return false;
  int cell = 0;
  FindJoinOwner(row, col, cell);
  selected_ = cell;
  dragging_ = true;
  return true;
}

KbdCursor ZentaKbdModel::DragCursor(TwipPoint p, bool ctrl) const {
  const TwipRect& a = geometry_.keyArea;
  const TwipRect& e = geometry_.extraKey;
  bool inArea = p.x >= a.left && p.x <= a.right && p.y <= a.top && p.y >= a.bottom;
  bool onExtra = p.x >= e.left && p.x <= e.right && p.y <= e.top && p.y >= e.bottom;
  if (!inArea && !onExtra) return kCursorNoDrop;
  return ctrl ? kCursorCopy : kCursorMove;
}

bool ZentaKbdModel::ReleaseAt(TwipPoint p, bool ctrl) {
  if (!dragging_) return false;
  // Cleared before the tests, so a release off the keys or on the source key still ends the drag.
  dragging_ = false;
  int row = 0, col = 0;
  if (!geometry_.HitTest(p, row, col)) return false;
  int target = 0;
  FindJoinOwner(row, col, target);
  // Both sides are join owners, so dropping on the covered half of the dragged key also counts as
  // no move. DropKey relies on this, since a move onto itself would wipe the key.
  if (target == selected_) return false;
  DropKey(target, ctrl);
  return true;
}

void ZentaKbdModel::DropKey(int target, bool copy) {
  if (!HasKeys() || target < 0 || target >= kCells || selected_ >= kCells) return;
  int source = selected_;
  CKeyDataRec* su = Upper(source);
  CKeyDataRec* sl = Lower(source);
  CKeyDataRec* tu = Upper(target);
  CKeyDataRec* tl = Lower(target);
  auto take = [](CKeyDataRec& to, const CKeyDataRec& from) {
    std::copy(from.Data().begin() + kTypeDataFirst, from.Data().begin() + kTypeDataEnd,
              to.Data().begin() + kTypeDataFirst);
  };
  // Both halves are copied before the source is emptied below. Only the span from type to
  // appearance travels.
  take(*tu, *su);
  take(*tl, *sl);
  if (!copy) {
    for (CKeyDataRec* k : {su, sl}) {
      k->SetType(0);
      k->SetKeyData(0);
      k->SetAppearance(default_->Appearance());
      k->Data()[CKeyDataRec::kUseDefault] = 1;
    }
  }
  modified_ = true;
  CheckJoinAfterChange(target);
  selected_ = target;
}

void ZentaKbdModel::CheckJoinAfterChange(int cell) {
  CKeyDataRec* upper = Upper(cell);
  if (!upper) return;
  int kind = GetLinkKey(*upper);
  // A link that does not fit its new place is removed: a key joined to the right and dropped in
  // column 12 becomes single. A link that fits overwrites the neighbour with this key's type and
  // data.
  if (!CanJoin(cell / kCols, cell % kCols, kind))
    SetLinkKey(*upper, 0);
  else if (kind != 0)
    CopyDataToJoinPartner(*upper);
}

std::optional<TwipRect> ZentaKbdModel::SelectionRect() const {
  if (selected_ < 0 || selected_ >= kCells) return std::nullopt;
  // The join kind widens or lengthens the rectangle, so the selection of a joined key spans both
  // its cells.
  return geometry_.GetKeyRect(selected_ / kCols, selected_ % kCols, JoinKindOfCell(selected_));
}

// --- commands ------------------------------------------------------------------

std::optional<KeyClipboardBlock> ZentaKbdModel::CopyBlock() const {
  if (!HasKeys() || selected_ < 0 || selected_ >= kCells) return std::nullopt;
  KeyClipboardBlock block{};
  const CKeyDataRec* u = GetKey(1, selected_ / kCols, selected_ % kCols);
  const CKeyDataRec* l = GetKey(0, selected_ / kCols, selected_ % kCols);
  // The block is the upper record followed directly by the lower one; Paste splits it at the same
  // offset.
  std::copy(u->Data().begin(), u->Data().end(), block.begin());
  std::copy(l->Data().begin(), l->Data().end(), block.begin() + CKeyDataRec::kDataSize);
  return block;
}

bool ZentaKbdModel::Paste(std::span<const uint8_t> block) {
  if (!CanPaste() || block.size() != kKeyClipboardSize) return false;
  CKeyDataRec* u = Upper(selected_);
  CKeyDataRec* l = Lower(selected_);
  // The block carries the numbers of the key it was copied from, so both records get this
  // keyboard's number and their own key number back. For cell 3 these are 4 and 70.
  uint32_t keyboard = GetLe(default_->Data(), CKeyDataRec::kKeyboardNo, 4);
  std::copy_n(block.begin(), CKeyDataRec::kDataSize, u->Data().begin());
  u->SetKeyNo(uint16_t(selected_ + 1));
  SetLe(u->Data(), CKeyDataRec::kKeyboardNo, 4, keyboard);
  std::copy_n(block.begin() + CKeyDataRec::kDataSize, CKeyDataRec::kDataSize, l->Data().begin());
  l->SetKeyNo(uint16_t(selected_ + 1 + kCells));
  SetLe(l->Data(), CKeyDataRec::kKeyboardNo, 4, keyboard);
  modified_ = true;
  CheckJoinAfterChange(selected_);
  return true;
}

bool ZentaKbdModel::DeleteSelected() {
  if (!HasKeys() || selected_ < 0 || selected_ >= kCells) return false;
  ResetKey(*Upper(selected_));
  modified_ = true;
  return true;
}

std::optional<KeyEditCopy> ZentaKbdModel::BeginEdit() const {
  if (!HasKeys() || selected_ < 0 || selected_ >= kCells) return std::nullopt;
  KeyEditCopy e;
  int row = selected_ / kCols, col = selected_ % kCols;
  const CKeyDataRec* u = GetKey(1, row, col);
  const CKeyDataRec* l = GetKey(0, row, col);
  std::copy(u->Data().begin(), u->Data().end(), e.upper.Data().begin());
  std::copy(l->Data().begin(), l->Data().end(), e.lower.Data().begin());
  // The upper record's flag decides for both halves, so the editor opens with the look that is
  // actually in use.
  if (u->Data()[CKeyDataRec::kUseDefault] == 1) {
    for (CKeyDataRec* c : {&e.upper, &e.lower}) {
      c->SetAppearance(default_->Appearance());
      c->Data()[CKeyDataRec::kUseDefault] = 1;
    }
  }
  // An empty type 0 is offered as type 1, in the copies only; the model changes when ApplyEdit is
  // called.
  for (CKeyDataRec* c : {&e.upper, &e.lower})
    if (c->GetType() == 0) c->SetType(1);
  // Join kind 0 gives the single-key size even for a joined key. In the left group that is 1049
  // twips, so the preview is 1047 wide.
  TwipRect r = geometry_.GetKeyRect(row, col, 0);
  e.previewWidth = r.Width() - 2;
  e.previewHeight = r.Height() - 1;
  return e;
}

void ZentaKbdModel::ApplyEdit(const CKeyDataRec& upper, const CKeyDataRec& lower,
                              uint16_t scaleType) {
  if (!HasKeys() || selected_ < 0 || selected_ >= kCells) return;
  CKeyDataRec* u = Upper(selected_);
  CKeyDataRec* l = Lower(selected_);
  for (auto [to, from] : {std::pair{u, &upper}, std::pair{l, &lower}}) {
    // The key number is copied along with the rest, so the records passed in must be those
    // BeginEdit made for the same selection.
    std::copy(from->Data().begin(), from->Data().end(), to->Data().begin());
    // An edited key stops following the default, even if its look was not changed.
    to->Data()[CKeyDataRec::kUseDefault] = 0;
    if (to->HasNoKeyData(scaleType)) to->SetKeyData(0);
  }
  modified_ = true;
  CheckJoinAfterChange(selected_);
}

std::optional<KeyEditCopy> ZentaKbdModel::BeginSetDefault() const {
  if (!HasKeys()) return std::nullopt;
  KeyEditCopy e;
  // Only the upper copy is filled, as there is a single default record. The preview has the size
  // of a left-group key, 1049 by 935.
  std::copy(default_->Data().begin(), default_->Data().end(), e.upper.Data().begin());
  const int32_t half = geometry_.gap / 2;
  e.previewWidth = geometry_.leftColumnWidth - half;
  e.previewHeight = geometry_.rowPitch - half;
  return e;
}

void ZentaKbdModel::ApplyDefault(const CKeyDataRec& key) {
  if (!HasKeys()) return;
  // Overwritten in place, so keys flagged to use the default pick up the new look through
  // GetEffectiveKey without being changed themselves.
  std::copy(key.Data().begin(), key.Data().end(), default_->Data().begin());
  modified_ = true;
}

void ZentaKbdModel::ClearChanges(recorddb::CObjDBTable* table, const CScaleSettings& settings) {
  FreeKeys();
  // Reading the table again is what discards the edits, and LoadKeys clears modified_. The
  // selection is kept.
  LoadKeys(table, settings);
}

bool ZentaKbdModel::QuerySave(const std::function<KbdSaveAnswer()>& ask,
                              recorddb::CObjDBTable* table) {
  // True means the caller may go on. The question is asked only when there are changes, and
  // answering No leaves them in the model.
  if (!modified_) return true;
  switch (ask()) {
    case KbdSaveAnswer::Yes:
      if (table) SaveKeys(*table);
      return true;
    case KbdSaveAnswer::No:
      return true;
    case KbdSaveAnswer::Cancel:
    default:
      return false;
  }
}

bool ZentaKbdModel::ZoomFromComboIndex(int index) {
  // Negative indexes are refused before the cast to size_t would turn them into huge ones; the
  // zoom then stays as it was.
  if (index < 0 || index >= int(kZoomSteps.size())) return false;
  zoom_ = kZoomSteps[size_t(index)];
  return true;
}

}  // namespace datamanager
