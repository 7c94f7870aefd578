#include "labelmodel/TimeObj.h"

#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel {

int64_t SampleLengthDots(std::string_view s, int charW, int pitch);

namespace {
constexpr uint16_t kNumDigits = 6, kSeparator = 24, kTimeSymbol = 25;
constexpr char kTimeSeps[] = {',', '.', ':', '/', ' '};
}  // namespace

std::string CTimeObj::SampleText(char* separator) const {
  const uint16_t si = GetPropValue(kSeparator);
  const char sep = si < 5 ? kTimeSeps[si] : ':';
  if (separator) *separator = sep;
  const uint16_t dv = GetPropValue(kNumDigits);
  const int digits = dv == 0xFFFF ? 0 : dv;
  std::string s = "HH";
  if (digits > 3) s += std::string(1, sep) + "MM";
  if (digits > 5) s += std::string(1, sep) + "SS";
  const uint16_t sym = GetPropValue(kTimeSymbol);
  if (sym == 1 || sym == 129) s += "AM";
  return s;
}

void CTimeObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const CItemType* unit = GetItemType();
  DrawingValues dv;
  if (unit && GetDrawingValues(*unit, dv)) {
    char sep = ':';
    const std::string s = SampleText(&sep);
    CFontValue narrow;
    const CFontValue* font = dv.font;
    if (font) {
      narrow.Copy(*font);
      narrow.m_Width = static_cast<uint16_t>(font->m_Width * 9 / 10);
      font = &narrow;
    }
    DrawText(dc, dev, fx, fy, font, dv.fontType, dv.just, dv.orient, dv.pitch, sep, s);
  }
  DrawOutline(dc, dev);
}

std::pair<int32_t, int32_t> CTimeObj::CalcDefaultSize(const CItemType& unit) {
  DrawingValues dv;
  if (!GetDrawingValues(unit, dv) || !dv.font) {
    m_NatWidth = m_NatHeight = 5;
    return {0, 0};
  }
  if (dv.orient) m_Orient = dv.orient->m_Orientation;
  const int charW = dv.font->m_Width + (dv.fontType && dv.fontType->m_Bold ? 1 : 0);
  const int64_t L = SampleLengthDots(SampleText(), charW, PitchDots(dv.pitch));
  m_NatWidth = NaturalTenths(TextScale(), L);
  m_NatHeight = NaturalTenths(OtherScale(), dv.font->m_Height);
  return {m_NatWidth, m_NatHeight};
}

}  // namespace labelmodel
