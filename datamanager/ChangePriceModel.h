#pragma once
// The Change Price dialog without its window: one PLU at a time with its
// number, name and price text, Prev/Next over the PLU table, and the apply
// step that stores a changed price before every move and on OK. A changed
// price must lie in the unit-price field's range and fit its digits, so that
// the scale never receives a price other than the one typed (62017); a price
// left as it was is stored as it is.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "datamanager/DmEditUi.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"

namespace datamanager {

class ChangePriceModel {
 public:
  // priceField: the definition of field 1010, or null when it is not defined.
  ChangePriceModel(CPluDefTb& table, DmEditUi& ui, const CLabProp* priceField, int decimals,
                   int digits, uint32_t plu);

  bool HasPlu() const { return shown_; }
  uint32_t PluNumber() const { return plu_; }
  const std::string& NumberText() const { return numberText_; }
  const std::string& NameText() const { return nameText_; }
  const std::string& PriceText() const { return priceText_; }
  void SetPriceText(std::string t) { priceText_ = std::move(t); }
  size_t PriceTextLimit() const { return size_t(digits_) + 1; }
  bool NextEnabled() const;
  bool PrevEnabled() const;

  // Stores a changed price; false (with its message) when it cannot.
  bool Apply();
  bool Next();
  bool Prev();
  // The number the Select PLU dialog starts at.
  uint32_t SelectStart() const;
  // After Select PLU: shows the chosen PLU when there is one.
  bool SelectChosen(uint32_t plu);
  bool OnOK() { return Apply(); }

  std::function<void()> onViewsUpdate;

 private:
  void Show(const CPluRec& rec);

  CPluDefTb& table_;
  DmEditUi& ui_;
  const CLabProp* field_;
  int decimals_, digits_;
  int decimalsInUse_ = 0;
  uint32_t plu_ = 0;
  bool shown_ = false;
  std::string numberText_, nameText_, priceText_;
};

}  // namespace datamanager
