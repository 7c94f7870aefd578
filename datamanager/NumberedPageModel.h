#pragma once
// The pages of the numbered tables (extra messages, storage instructions,
// nutrition) without their windows: the list lines in key order with the
// selection, the number Add proposes, Delete with the selection rules and
// Delete Range. The Edit Extra Message dialog's number rules, the range
// dialog's checks and the nutrition dialogs' working copies are here too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/DmEditUi.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"
#include "recorddb/ObjDBTable.h"

namespace datamanager {

enum class NumberedKind : uint16_t {
  Plus = 21,
  ExtraMessages = 22,
  Nutrition = 24,
  StorageInstructions = 48,
  Ingredients = 50,
};

class NumberedPageModel {
 public:
  NumberedPageModel(recorddb::CObjDBTable& table, NumberedKind kind, DmEditUi& ui,
                    framework::CodePage cp = {});

  NumberedKind Kind() const { return kind_; }
  recorddb::CObjDBTable& Table() const { return table_; }
  uint32_t Lowest() const;
  uint32_t Highest() const;

  void FillList(uint32_t number);
  const std::vector<std::string>& Lines() const { return lines_; }
  int Selected() const { return selected_; }
  void Select(int row) { selected_ = row >= 0 && size_t(row) < lines_.size() ? row : -1; }
  std::optional<uint32_t> SelectedNumber() const;
  uint32_t NumberAt(int row) const { return numbers_[size_t(row)]; }

  // The number Add offers, or nullopt after the no-free-number notice.
  std::optional<uint32_t> ProposeAdd();
  std::string DefaultName(uint32_t number) const;
  // Asks, deletes the selected record and selects the line at its place.
  bool Delete();
  // Deletes the numbers from..to and refills the list.
  void DeleteRange(uint32_t from, uint32_t to);

 private:
  recorddb::CObjDBTable& table_;
  NumberedKind kind_;
  DmEditUi& ui_;
  framework::CodePage cp_;
  std::vector<std::string> lines_;
  std::vector<uint32_t> numbers_;
  int selected_ = -1;
};

// Edit Extra Message: the number and name edits and the OK rules.
class EditExMsgModel {
 public:
  EditExMsgModel(CMessageTb& table, uint32_t number, bool storage, bool nzIngredients,
                 DmEditUi& ui);
  std::string numberText;
  std::string name;
  size_t NumberLimit() const;
  std::string TitleText() const;
  bool NumberAndNameLocked() const { return nzIngredients_; }
  std::string Caption() const;
  // False with the range message or after No to the overwrite question.
  bool OnOK();
  uint32_t Number() const { return number_; }

 private:
  CMessageTb& table_;
  uint32_t opened_, number_;
  bool storage_, nzIngredients_;
  DmEditUi& ui_;
};

// Select PLUs (the range dialog): From and To by data kind.
class SelectRangeModel {
 public:
  SelectRangeModel(NumberedKind kind, uint32_t from, uint32_t to, uint32_t highest, DmEditUi& ui)
      : fromText(std::to_string(from)), toText(std::to_string(to)), kind_(kind), highest_(highest),
        ui_(ui) {}
  std::string Caption() const;
  std::string Prompt() const;
  NumberedKind Kind() const { return kind_; }
  uint32_t Highest() const { return highest_; }
  std::string fromText, toText;
  // Both numbers in 1..highest; else the range message and false.
  bool Exchange();
  uint32_t From() const { return from_; }
  uint32_t To() const { return to_; }

 private:
  bool Check(const std::string& text, uint32_t& out);
  NumberedKind kind_;
  uint32_t highest_;
  DmEditUi& ui_;
  uint32_t from_ = 0, to_ = 0;
};

// "Nutrition": a working copy of one nutrition record with its texts.
class NutritionEditModel {
 public:
  static constexpr int kSlots = 20;
  NutritionEditModel(const CNutritionDataRec* source, uint32_t number, bool twoServingSizes);
  CNutritionDataRec work;
  bool twoServingSizes;  // the scale type with two serving sizes
  std::string numberText, name, servingSize, servingSize2, servingsPerContainer;
  std::string calories, fatCalories;
  std::string amounts[kSlots];
  std::string percents[kSlots];
  int units[kSlots] = {};
  // The checks of OK; the first failing field's message is shown and its
  // control id kept in failedControl. Only the percentages that have a
  // control are checked: the others keep their stored values.
  bool OnOK(DmEditUi& ui);
  int failedControl = 0;
  // The percentage control of a slot (1-based), 0 for a slot without one.
  static int PercentControl(int slot);
  // The stored record: taken or added with 768 bytes and written back.
  bool Store(recorddb::CObjDBTable& table) const;
  uint32_t Number() const { return number_; }

 private:
  uint32_t number_;
};

// "Edit Nutrition": the NZ panel of one PLU.
class NzPanelModel {
 public:
  static constexpr int kSlots = 20;
  void LoadFromRecord(const CNzNutritionRec& rec);
  bool Store(recorddb::CObjDBTable& table, uint32_t plu) const;
  std::string servingSize, servingsPerPack, extra1, extra2;
  std::string perServe[kSlots], per100[kSlots];
  int unitServe[kSlots] = {}, unit100[kSlots] = {};
};

}  // namespace datamanager
