/*
 * Builds a sample time from the field's separator, digit and symbol values. Drawing and measuring
 * both use SampleText, so the measured size belongs to the text that is drawn.
 */
#include "labelmodel/TimeObj.h"

#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel {

namespace {
constexpr uint16_t kNumDigits = 6, kSeparator = 24, kTimeSymbol = 25;
constexpr char kTimeSeps[] = {',', '.', ':', '/', ' '};
}  // namespace

std::string CTimeObj::SampleText(char* separator, const PacketLayout* layout) const {
  const uint16_t si = PropValue(layout, kSeparator);
  // An index past the table, 0xFFFF included, falls back to a colon.
  const char sep = si < 5 ? kTimeSeps[si] : ':';
  if (separator) *separator = sep;
  const uint16_t dv = PropValue(layout, kNumDigits);
  const int digits = dv == 0xFFFF ? 0 : dv;
  std::string s = "HH";
  // With separator index 2, up to 3 digits give "HH", 4 or 5 give "HH:MM" and 6 or more give
  // "HH:MM:SS".
  if (digits > 3) s.append(1, sep).append("MM");
  if (digits > 5) s.append(1, sep).append("SS");
  const uint16_t sym = PropValue(layout, kTimeSymbol);
  // "AM" follows without a space, for symbol values 1 and 129 only.
  if (sym == 1 || sym == 129) s += "AM";
  return s;
}

void CTimeObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  char sep = ':';
  const std::string s = SampleText(&sep);
  DrawNarrowSample(dc, dev, fx, fy, sep, s);
}

std::pair<int32_t, int32_t> CTimeObj::NaturalSize(const CItemType& unit,
                                                   const PacketLayout* layout) {
  return NarrowSampleSize(unit, layout, SampleText(nullptr, layout));
}

}  // namespace labelmodel
