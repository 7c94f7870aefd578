#pragma once
// A number field (kind 2): a row of 9s with the decimal point and units.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CNumericObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  // The sample text; units meaning placed in front (1..128) or behind.
  // layout as for NaturalSize, or null.
  std::string SampleText(bool* hasPoint = nullptr, const PacketLayout* layout = nullptr) const;
 protected:
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;
};

}  // namespace labelmodel
