#pragma once
// A date field (kinds 7 to 10): a pattern of the date format.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CDateObj : public CPrintObj {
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
