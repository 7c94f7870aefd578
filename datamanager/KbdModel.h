#pragma once
// The keyboard page without its window: the page's own copy of the 133 key
// records (132 keys and the default look), loading and saving them, the
// join helpers, selection and keyboard navigation, drag and drop, the
// 256-byte "CZentaKey" clipboard block, delete, edit and the save question.
// Every edit changes only the copy and sets the modified flag; the key
// table changes only through SaveKeys.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datamanager/KbdGeometry.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataRec.h"
#include "datamanager/TablesFwd.h"

namespace recorddb {
class CObjDBTable;
}

namespace datamanager {

class CLabProp;

// Keys the page moves the selection with (the virtual-key codes).
enum KbdKey : int {
  kVkTab = 9,
  kVkEnter = 13,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkDelete = 46,
};
// What a key press asks of the page besides moving.
enum class KbdAction { None, EditKey, DeleteKey };
enum class KbdSaveAnswer { Yes, No, Cancel };

// Cursors while dragging.
enum KbdCursor : int { kCursorNoDrop = 152, kCursorMove = 153, kCursorCopy = 154 };

constexpr size_t kKeyClipboardSize = 256;
using KeyClipboardBlock = std::array<uint8_t, kKeyClipboardSize>;

// Data to open the Key Template Settings dialog with.
struct KeyEditCopy {
  CKeyDataRec upper;
  CKeyDataRec lower;
  int32_t previewWidth = 0;
  int32_t previewHeight = 0;
};

class ZentaKbdModel {
 public:
  enum ViewMode : uint32_t { kLowerPresets = 0, kUpperPresets = 1, kTemplate = 2 };
  static constexpr int kKeys = 132;

  ZentaKbdModel();

  // --- key storage ---
  // The copy from the table (may be null: an empty table), missing records
  // from the default keysheet of the settings.
  void LoadKeys(recorddb::CObjDBTable* table, const CScaleSettings& settings);
  // Record 133, then 1-132, fetched or added and updated.
  void SaveKeys(recorddb::CObjDBTable& table);
  void FreeKeys();
  bool HasKeys() const { return default_ != nullptr; }
  // The view's update: with unsaved edits and a hint other than 1 the copy
  // stays; otherwise it is loaded again. Selection back to cell 0.
  void OnUpdate(int hint, recorddb::CObjDBTable* table, const CScaleSettings& settings);
  // Legends of key types 0-18 from the "Preset Key" definition (may be
  // null): the meaning with every blank a line break.
  void LoadTypeLegends(const CLabProp* presetKeyDef);
  const std::string& TypeLegend(uint16_t type) const;

  // --- key access (level 1 upper, 0 lower) ---
  CKeyDataRec* GetKey(int level, int row, int column);
  const CKeyDataRec* GetKey(int level, int row, int column) const;
  const CKeyDataRec* GetEffectiveKey(int level, int row, int column) const;
  CKeyDataRec* GetLowerKey(const CKeyDataRec& upper);
  CKeyDataRec* GetJoinPartner(const CKeyDataRec& upper);
  CKeyDataRec* Upper(int cell) { return GetKey(1, cell / 13, cell % 13); }
  CKeyDataRec* Lower(int cell) { return GetKey(0, cell / 13, cell % 13); }
  CKeyDataRec* DefaultKey() { return default_.get(); }
  const CKeyDataRec* DefaultKey() const { return default_.get(); }
  void ResetKey(CKeyDataRec& upper);
  void CopyDataToJoinPartner(CKeyDataRec& upper);
  bool CanJoin(int row, int column, int kind) const;
  // The cell whose joined key covers (row, column): true and that cell, or
  // false and the cell itself.
  bool FindJoinOwner(int row, int column, int& cell) const;
  int JoinKindOfCell(int cell) const;

  // --- selection and navigation ---
  int Selected() const { return selected_; }
  void SetSelected(int cell) { selected_ = cell; }
  KbdAction MoveSelection(int key, bool shift);
  // A press at a logical point: selects the key there (or its joined key)
  // and starts dragging; false off the keys.
  bool PressAt(TwipPoint p);
  bool Dragging() const { return dragging_; }
  KbdCursor DragCursor(TwipPoint p, bool ctrl) const;
  // The release: drops the dragged key on the key at p (a copy with ctrl).
  // True when a key was moved or copied.
  bool ReleaseAt(TwipPoint p, bool ctrl);
  // Copies (ctrl) or moves the selected cell's keys onto target.
  void DropKey(int target, bool copy);
  // The selected key's rectangle with its join (none for a cell of 66 up).
  std::optional<TwipRect> SelectionRect() const;

  // --- commands ---
  std::optional<KeyClipboardBlock> CopyBlock() const;
  // False (nothing changed) for a block that is not 256 bytes.
  bool Paste(std::span<const uint8_t> block);
  bool CanPaste() const { return HasKeys() && selected_ < kCells; }
  // After the delete question was answered Yes.
  bool DeleteSelected();
  std::optional<KeyEditCopy> BeginEdit() const;
  void ApplyEdit(const CKeyDataRec& upper, const CKeyDataRec& lower, uint16_t scaleType);
  std::optional<KeyEditCopy> BeginSetDefault() const;
  void ApplyDefault(const CKeyDataRec& key);
  void ClearChanges(recorddb::CObjDBTable* table, const CScaleSettings& settings);
  // Asked before the page is left: Yes saves, No keeps the edits unsaved
  // (asked again next time), Cancel refuses. True without edits.
  bool QuerySave(const std::function<KbdSaveAnswer()>& ask, recorddb::CObjDBTable* table);

  // --- state ---
  bool IsModified() const { return modified_; }
  void SetModified(bool on = true) { modified_ = on; }
  uint32_t Zoom() const { return zoom_; }
  void SetZoom(uint32_t z) { zoom_ = z; }
  // Zoom of the bar's combo box entries 0-4; false for any other index.
  bool ZoomFromComboIndex(int index);
  uint32_t ViewMode() const { return viewMode_; }
  void SetViewMode(uint32_t m) { viewMode_ = m; }
  const KbdGeometry& Geometry() const { return geometry_; }

  static constexpr std::array<uint32_t, 5> kZoomSteps = {60, 75, 100, 125, 150};
  static constexpr int kCells = KbdGeometry::kCells;

 private:
  void CheckJoinAfterChange(int cell);

  KbdGeometry geometry_;
  std::unique_ptr<CKeyDataRec> default_;
  std::array<std::unique_ptr<CKeyDataRec>, kKeys> keys_;
  std::array<std::string, 19> legends_;
  int selected_ = 0;
  uint32_t zoom_ = 60;
  bool dragging_ = false;
  bool modified_ = false;
  uint32_t viewMode_ = kUpperPresets;
};

}  // namespace datamanager
