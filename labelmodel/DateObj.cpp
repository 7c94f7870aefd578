/*
 * Builds the sample text shown for a date, such as MM/DD/YY, and uses it both to draw and to
 * measure. SampleText takes the separator, the element order and the year length from property
 * values. Draw and NaturalSize both call it, so a change to the pattern alters picture and size
 * together. NaturalSize hands its layout on, while Draw passes none and works from the object's
 * own item type.
 */
#include "labelmodel/DateObj.h"

#include <string_view>

#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel {
namespace {
constexpr uint16_t kNumDigits = 6, kSeparator = 24, kDateFormat = 39, kDateSymbol = 42;
// Indexed by the separator value. The '+' at index 5 is a marker: SampleText then joins the year
// directly to the digits.
constexpr char kJulianSeps[] = {',', '.', ':', '/', ' ', '+', '-'};
constexpr char kDateSeps[] = {',', '.', ':', '/', ' ', '-', '-'};
}  // namespace

std::string CDateObj::SampleText(char* separator, const PacketLayout* layout) const {
  const CItemType* unit = layout ? layout->itemType : GetItemType();
  const bool julian = unit && unit->m_Kind == kKindDateJulian;
  const uint16_t si = PropValue(layout, kSeparator);
  const char sep = si < 7 ? (julian ? kJulianSeps[si] : kDateSeps[si]) : '/';
  if (separator) *separator = sep;
  const uint16_t fmt = PropValue(layout, kDateFormat);
  if (julian) {
    std::string s = "999";
    if (fmt == 1 || fmt == 2) {
      if (sep != '+') s += sep;
      s += fmt == 1 ? "YY" : "YYYY";
    }
    return s;
  }
  std::string_view letters = "MDY";
  if (unit)
    if (const CPropValue* f = FindValueObject(*unit, layout, kDateFormat))
      if (f->m_Meaning.size() >= 3) letters = std::string_view(f->m_Meaning).substr(0, 3);
  const bool monthText = PropValue(layout, kDateSymbol) == 1;
  const uint16_t dv = PropValue(layout, kNumDigits);
  // An unset value counts as 0 digits and so gives the short form.
  const int digits = dv == 0xFFFF ? 0 : dv;
  // Up to five digits: a separator after the first element only and a
  // one-letter year; more: separators after the first two, a two-letter year.
  const bool full = digits > 5;
  std::string s;
  s.reserve(16);
  auto element = [&](char c) {
    if (c == 'Y') {
      s += digits >= 8 ? "YYYY" : (full ? "YY" : "Y");
      return;
    }
    s.append(2, c);
    if (c == 'M' && monthText) s += 'M';
  };
  // For MDY and '/', 5 digits give MM/DDY, 6 give MM/DD/YY and 8 give MM/DD/YYYY; a text month
  // adds a third M.
  element(letters[0]);
  s += sep;
  element(letters[1]);
  if (full) s += sep;
  element(letters[2]);
  return s;
}

void CDateObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  char sep = '/';
  const std::string s = SampleText(&sep);
  DrawNarrowSample(dc, dev, fx, fy, sep, s);
}

std::pair<int32_t, int32_t> CDateObj::NaturalSize(const CItemType& unit,
                                                   const PacketLayout* layout) {
  return NarrowSampleSize(unit, layout, SampleText(nullptr, layout));
}

}  // namespace labelmodel
