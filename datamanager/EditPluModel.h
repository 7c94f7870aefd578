#pragma once
// The Edit PLU dialog without its window: the PLU being edited (its fixed
// block, description editor and label width), the grid of numeric edits and
// option lists built from the displayed field definitions, parsing and
// checking of typed values (HHMM times, weight increments, ranges where a
// maximum below the minimum means none), the sales-mode questions, the PLU
// number check, the description-length warning, saving and Prev/Next/New.
// Typed numbers are parsed with overflow checks; an increment of 0 leaves
// the weight as typed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/DescEditor.h"
#include "datamanager/DmEditUi.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "datamanager/PluFields.h"
#include "scaletables/ScaleSettings.h"
#include "recorddb/ObjDB.h"

namespace datamanager {

class EditPluModel {
 public:
  enum FieldId : uint16_t {
    kSalesMode = 1007,
    kUnitPrice = 1010,
    kFixedWeight = 1012,
    kTare = 1015,
    kExtraMessage = 1023,
    kPackTime = 1026,
    kExpiryTime = 1028,
    kPosCode = 1031,
    kNutritionNo = 1035,
    kStorageNo = 1059,
  };

  struct Cell {
    const CLabProp* def = nullptr;
    int column = 0, row = 0;
    bool combo = false;
    int controlId = 0;   // 1900 + n for lists, 1800 + n for edits
    int browseId = 0;    // 117, 122, 121 or 0
    int widthParts = 1;  // of the cell: 1 a third, 2 a half, 3 the whole
    size_t textLimit = 0;
    char separator = '.';
  };

  EditPluModel(recorddb::CObjDB& db, const PluFieldMap& fields, const CScaleSettings& settings,
               DmEditUi& ui, DescEnv env, DescInsertState* insert = nullptr);

  uint32_t PluNumber() const { return plu_; }
  DescEditor& Editor() { return *editor_; }
  bool IsModified() const { return modified_; }
  std::span<const uint8_t> Block() const { return block_; }
  const std::string& PosCode() const { return posCode_; }

  // Loads the PLU with the number (a new record with defaults when there is
  // none, stored only when saved).
  void LoadPlu(uint32_t plu);
  bool IsNewPlu() const { return isNew_; }

  // The grid: its cells in field-id order, three columns.
  const std::vector<Cell>& Grid() const { return grid_; }
  int GridRows() const { return rows_; }
  std::string FieldText(const CLabProp& def) const;
  ValueCombo FieldCombo(const CLabProp& def) const;
  uint32_t FieldValue(uint16_t fieldId) const;
  // Sets a field from a browse dialog or a list; marks modified.
  void SetFieldValue(const CLabProp& def, uint32_t value);
  const CLabProp* Field(uint16_t fieldId) const;

  // A numeric edit lost the focus (or OK). shown gets the text to show;
  // false when the value was refused (the edit keeps the focus).
  bool StoreNumEdit(const CLabProp& def, std::string_view text, std::string& shown);
  bool StoreCombo(const CLabProp& def, int selection);
  // Checks (and may round or clamp) a value; messages as it goes.
  bool ValidateValue(const CLabProp& def, uint32_t& value);

  // Before OK, Prev, Next and New PLU; numberText is edit 1014's.
  bool CheckPluNumber(std::string_view numberText);
  bool CheckDescLength();
  std::string NumberTitle() const;
  std::string DescLengthText();
  std::string MaxDescLengthText() const;
  size_t NumberTextLimit() const;
  int ExtraMessageHeight();

  bool SavePlu();
  bool NextEnabled() const;
  bool PrevEnabled() const;
  bool Next(std::string_view numberText);
  bool Prev(std::string_view numberText);
  // New PLU: the number the Select PLU dialog starts at, or nullopt when
  // the check failed.
  std::optional<uint32_t> NewPluStart(std::string_view numberText);
  // The Select PLU dialog's choice for New PLU (62016 outside the range).
  bool LoadChosen(uint32_t plu);
  // Asks 62025 when something changed; Yes saves.
  void AskSave();
  bool OnOK(std::string_view numberText);

  // Called when the sales-mode question changed field 1007 (new index).
  std::function<void(int)> onSalesModeChanged;

 private:
  void BuildGrid();
  void SalesModeCheck(uint16_t fieldId, uint32_t value);
  CPluDefTb* Plus() const;

  recorddb::CObjDB& db_;
  const PluFieldMap& fields_;
  const CScaleSettings& settings_;
  DmEditUi& ui_;
  DescEnv env_;
  std::unique_ptr<DescEditor> editor_;
  std::vector<std::unique_ptr<CLabProp>> shown_;
  std::vector<Cell> grid_;
  int rows_ = 0;
  uint32_t plu_ = 0;
  bool first_ = true;
  bool isNew_ = false;
  bool modified_ = false;
  std::array<uint8_t, CPluRec::kFixedSize> block_{};
  std::string posCode_;
  int measuredMsg_ = -1;
  int msgHeight_ = 0;
  int maxDescLength_ = 132;
};

}  // namespace datamanager
