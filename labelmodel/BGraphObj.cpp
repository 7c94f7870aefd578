/*
 * Fills the field with black stripes 4 units wide, one every 6, upright for orientations 1 and 3
 * and level for 2 and 4. Nothing is drawn without a unit type or with another orientation.
 */
#include "labelmodel/BGraphObj.h"

#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {

bool CBGraphObj::GetOrientValue(const CItemType& unit, const COrientValue*& orient) const {
  orient = nullptr;
  DrawingValues dv;
  if (!GetDrawingValues(unit, dv)) return false;
  orient = dv.orient;
  return true;
}

void CBGraphObj::Draw(DrawSink& dc, const Rect& dev, double /*fx*/, double /*fy*/) {
  const CItemType* unit = GetItemType();
  const COrientValue* orient = nullptr;
  if (!unit || !GetOrientValue(*unit, orient)) return;
  const int o = orient ? orient->m_Orientation : 1;
  if (o < 1 || o > 4) return;
  if (o == 1 || o == 3) {
    // Only whole stripes are drawn: a width of 15 gets them at 0 and 6, as one at 12 would end at
    // 16.
    for (int x = dev.left; x + 4 <= dev.right; x += 6)
      dc.FillRect({x, dev.top, x + 4, dev.bottom}, Brush::Black);
  } else {
    for (int y = dev.top; y + 4 <= dev.bottom; y += 6)
      dc.FillRect({dev.left, y, dev.right, y + 4}, Brush::Black);
  }
}

}  // namespace labelmodel
