/*
 * Builds the sample text of a number field and uses it both to draw the field and to measure it.
 * Draw reads the values through the definition, while NaturalSize can pass on a ready layout.
 * Digits, decimal point and units that are absent read as 0xFFFF and count as none.
 */
#include "labelmodel/NumericObj.h"

#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel {
namespace {
constexpr uint16_t kNumDigits = 6, kUnits = 8, kDecPoint = 35;
}

std::string CNumericObj::SampleText(bool* hasPoint, const PacketLayout* layout) const {
  const uint16_t digitsV = PropValue(layout, kNumDigits);
  const int digits = digitsV == 0xFFFF ? 0 : digitsV;
  const uint16_t p = PropValue(layout, kDecPoint);
  std::string s(static_cast<size_t>(std::min(digits, 64)), '9');
  const bool point = p != 0xFFFF && p != 0;
  if (point) {
    // Models 9, 11 and 13 count the point from the right, the others from the left. With 6 digits
    // and p = 2 the first gives "9999.99", the second "9.99999".
    int at = Ctx().Setup().IsModel9_11_13() ? digits - p + 1 : p;
    // Keeps the insertion inside the text, whatever p holds; with no digits the result is just
    // ".".
    at = std::clamp(at, 1, static_cast<int>(s.size()) + 1);
    s.insert(s.begin() + (at - 1), '.');
  }
  if (hasPoint) *hasPoint = point;
  const uint16_t units = PropValue(layout, kUnits);
  if (units != 0xFFFF && units != 0) {
    const CItemType* unit = layout ? layout->itemType : GetItemType();
    const CPropValue* u = unit ? FindValueObject(*unit, layout, kUnits) : nullptr;
    if (u) s = units <= 128 ? u->m_Meaning + s : s + u->m_Meaning;
  }
  return s;
}

void CNumericObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const CItemType* unit = GetItemType();
  DrawingValues dv;
  if (unit && GetDrawingValues(*unit, dv))
    DrawText(dc, dev, fx, fy, dv.font, dv.fontType, dv.just, dv.orient, dv.pitch, 0, SampleText());
  DrawOutline(dc, dev);
}

std::pair<int32_t, int32_t> CNumericObj::NaturalSize(const CItemType& unit,
                                                      const PacketLayout* layout) {
  DrawingValues dv;
  if (!GetDrawingValues(unit, layout, dv) || !dv.font) {
    // Without a font there is nothing to measure: a small minimum is stored, but the returned pair
    // stays 0.
    m_NatWidth = m_NatHeight = 5;
    return {0, 0};
  }
  if (dv.orient) m_Orient = dv.orient->m_Orientation;
  const int charW = dv.font->m_Width + (dv.fontType && dv.fontType->m_Bold ? 1 : 0);
  const int pitch = PitchDots(dv.pitch);
  bool point = false;
  const std::string s = SampleText(&point, layout);
  const int64_t n = static_cast<int64_t>(s.size());
  // One pitch in front and one after each character, plus 6 dots for a point: 7 characters of 10
  // dots at pitch 2 give 2 + 7 * 12 + 6 = 92.
  int64_t L = pitch + n * (charW + pitch) + (point ? 6 : 0);
  m_NatWidth = n ? NaturalTenths(TextScale(), L) : 0;
  m_NatHeight = NaturalTenths(OtherScale(), dv.font->m_Height);
  return {m_NatWidth, m_NatHeight};
}

}  // namespace labelmodel
