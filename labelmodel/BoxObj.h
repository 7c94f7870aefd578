#pragma once
// A line or box (kind 3): the scale unit code says which; never rotated.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CBoxObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  bool IsOrientationFixed() const override { return true; }
  bool IsBox() const override { return m_ScaleUnit == 'B'; }
  bool IsVerticalLine() const override { return m_ScaleUnit == 'A'; }
  bool IsHorizontalLine() const override { return !IsBox() && !IsVerticalLine(); }
  int DrawOverhang() const override;
 protected:
  // The Line Width value in device units, 1 when unset.
  int PenWidth() const;
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;
};

}  // namespace labelmodel
