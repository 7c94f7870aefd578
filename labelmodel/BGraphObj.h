#pragma once
// A bar graph (kind 6): stripes across the field.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CBGraphObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  bool IsBarGraph() const override { return true; }
  // False when a property of the unit type is missing from the definition.
  bool GetOrientValue(const CItemType& unit, const COrientValue*& orient) const;
};

}  // namespace labelmodel
