#pragma once
// The PLU page without its window: the number Add proposes, deleting one
// PLU with its ingredients and NZ panel, deleting a range across the three
// tables, the "CZentaPluRec" clipboard block (u16 length, then the record's
// used data) and pasting it under a number, and the ingredients and NZ
// panel stores. A block from the clipboard is checked against its own size
// and the record's 1140 bytes before anything is copied.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "datamanager/DmEditUi.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionTbs.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "recorddb/ObjDB.h"

namespace datamanager {

inline constexpr const char* kPluRecFormat = "CZentaPluRec";

// The first number at or after start that no record of the table has, or
// 0 when every number up to highest is taken.
uint32_t FirstFreeNumber(const recorddb::CObjDBTable& table, uint32_t start, uint32_t highest);
// Deletes every record numbered from..to (unsigned); returns how many.
size_t DeleteNumberRange(recorddb::CObjDBTable& table, uint32_t from, uint32_t to);

struct PluBlock {
  uint32_t number = 0;
  std::span<const uint8_t> data;  // the record's data (n bytes)
};
// The checked view of a clipboard block, or nullopt when it is malformed.
std::optional<PluBlock> ReadPluBlock(std::span<const uint8_t> block);

class PluPageModel {
 public:
  PluPageModel(recorddb::CObjDB& db, DmEditUi& ui);

  CPluDefTb* Plus() const;
  CMessageTb* Ingredients() const;
  recorddb::CObjDBTable* NzPanels() const;
  uint32_t HighestPlu() const;

  // Add: the proposed number (first free at or after the selected PLU, or
  // 1), or nullopt after 62016.
  std::optional<uint32_t> ProposeAdd(std::optional<uint32_t> selected);
  // The Select PLU dialog's number for Add: 1..highest, else 62016.
  bool CheckAddNumber(uint32_t plu);
  bool Delete(uint32_t plu);  // asks 62015
  bool DeleteRange(uint32_t from, uint32_t to);  // asks 62062
  bool HasIngredients(uint32_t plu) const;
  bool HasNutrition(uint32_t plu) const;
  bool DeleteIngredients(std::optional<uint32_t> plu);  // asks 62070
  bool DeleteNutrition(std::optional<uint32_t> plu);    // asks 62048

  std::vector<uint8_t> CopyBlock(uint32_t plu) const;
  // After Cut put the block on the clipboard: the PLU alone goes.
  bool DeleteCutPlu(uint32_t plu);
  enum class PasteAction { None = 0, OverwriteSelected = 1, OverwriteNumber = 2, AssignUnused = 3 };
  // The number a paste goes to, or nullopt (62016 for no free number).
  std::optional<uint32_t> PasteTarget(PasteAction action, std::optional<uint32_t> selected,
                                      uint32_t dialogNumber);
  bool PastePlu(uint32_t target, const PluBlock& block);

  // The ingredients record of a PLU after OK in its editor.
  bool StoreIngredients(uint32_t plu, std::string_view name, std::string_view text,
                        uint16_t labelWidth);

 private:
  recorddb::CObjDB& db_;
  DmEditUi& ui_;
};

// The Paste PLU dialog without its window.
class PastePluModel {
 public:
  PastePluModel(uint32_t clipboardNumber, bool pluSelected, uint32_t highest, DmEditUi& ui)
      : clipNumber_(clipboardNumber), selected_(pluSelected), highest_(highest), ui_(ui),
        numberText_(std::to_string(clipboardNumber)) {}
  std::string StaticText() const;
  bool OverwriteSelectedEnabled() const { return selected_; }
  std::string& NumberText() { return numberText_; }
  PluPageModel::PasteAction Action() const { return action_; }
  uint32_t Number() const { return number_; }
  bool OnOverwriteSelected();
  // False (62017, the clipboard number back in the edit) for a bad number.
  bool OnOverwriteNumber();
  bool OnAssignUnused();

 private:
  uint32_t clipNumber_;
  bool selected_;
  uint32_t highest_;
  DmEditUi& ui_;
  std::string numberText_;
  uint32_t number_ = 0;
  PluPageModel::PasteAction action_ = PluPageModel::PasteAction::None;
};

}  // namespace datamanager
