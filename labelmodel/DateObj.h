#pragma once
// A date field (kinds 7 to 10): a pattern of the date format.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CDateObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  std::pair<int32_t, int32_t> CalcDefaultSize(const CItemType& unit) override;
  std::string SampleText(char* separator = nullptr) const;
};

}  // namespace labelmodel
