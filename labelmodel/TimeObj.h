#pragma once
// A time field (kind 11): HH, MM, SS and AM by the digits and symbol.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CTimeObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  // The sample text; layout as for NaturalSize, or null.
  std::string SampleText(char* separator = nullptr, const PacketLayout* layout = nullptr) const;
 protected:
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;
};

}  // namespace labelmodel
