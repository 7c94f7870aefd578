#pragma once
// A time field (kind 11): HH, MM, SS and AM by the digits and symbol.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CTimeObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  std::pair<int32_t, int32_t> CalcDefaultSize(const CItemType& unit) override;
  std::string SampleText(char* separator = nullptr) const;
};

}  // namespace labelmodel
