/*
 * Draws and measures a field's title text. Draw and NaturalSize both collect the drawing values
 * first, take the text from TitleText and pass the font through TitleFont, so the picture and the
 * measured size rest on the same font. Draw then hands over to DrawText, which paints the text as
 * one run for character sets 1 to 3 and otherwise leaves the work to CPrintObj. NaturalSize also
 * updates m_NatWidth, m_NatHeight and, when a font is found, m_Orient.
 */
#include "labelmodel/FixTextObj.h"

#include <cstdio>

#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PrinterFonts.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {

std::string CFixTextObj::TitleText(const PacketLayout* layout) const {
  const CPropValue* t = GetFieldTitle(layout);
  return t ? t->m_Meaning : std::string();
}

// Each test that fails returns the font passed in, so a null font can come back as null and
// callers have to check.
const CFontValue* CFixTextObj::TitleFont(const CItemType& unit, const CFontValue* font,
                                         const PacketLayout* layout) const {
  if (!Ctx().Setup().IsModel9_11_13() || !m_pLabel) return font;
  if (PropValue(layout, kPropFontSize) != 255) return font;
  const uint16_t n = PropValue(layout, kPropTextTableId);
  // Title n uses entry n - 1, but 0 and 1 are both refused, so entry 0 is not read here. With 10
  // entries, n may run from 2 to 10.
  if (n == 0xFFFF || n < 2 || n - 1u >= m_pLabel->m_FieldTitleAttrs.size()) return font;
  const uint16_t attr = m_pLabel->m_FieldTitleAttrs[n - 1u];
  // The attribute serves as the key into the values of the unit's font size property. Ids without
  // a property, and values that are not fonts, are passed over.
  for (uint16_t id : unit.m_PropIDs)
    if (const CLabProp* p = Ctx().Definition().FindProperty(id); p && p->m_PropCode == 1)
      if (auto* f = dynamic_cast<const CFontValue*>(p->m_Values.Lookup(attr))) return f;
  return font;
}

int CFixTextObj::MeasureThaiText(std::string_view text, int pitchDots, const CFontValue* font,
                                 const CFontTypeValue* fontType) {
  return PrinterFonts::MeasureThaiText(text, pitchDots, font ? font->m_Value : 0,
                                       fontType && fontType->m_Bold);
}

Rect CFixTextObj::DrawText(DrawSink& dc, const Rect& dev, double fx, double fy,
                           const CFontValue* font, const CFontTypeValue* fontType,
                           const CPropValue* just, const COrientValue* orient, int pitch,
                           char special, std::string_view text) {
  const auto& gen = Ctx().Gen();
  if (gen.m_CharSetIndex < 1 || gen.m_CharSetIndex > 3)
    return CPrintObj::DrawText(dc, dev, fx, fy, font, fontType, just, orient, pitch, special, text);
  // Double-byte and Thai titles are drawn as a whole so that the display
  // font composes them.
  const bool bold = fontType && fontType->m_Bold;
  const int o = orient ? orient->m_Orientation : 1;
  const int esc = o == 2 ? 900 : o == 3 ? 1800 : o == 4 ? 2700 : 0;
  // At a quarter turn the text's width runs along the device's Y axis, so width must scale by fy
  // and height by fx.
  if (esc == 900 || esc == 2700) std::swap(fx, fy);
  TextBackground(dc, dev, fontType);
  // Without a font, 7 by 14 label units stand in. The height loses one unit but stays at least 1:
  // 14 at a factor of 0.05 truncates to 0, then -1, and is raised to 1.
  const DrawFont f = TextFont(
      static_cast<int>((font ? font->GetLabelWidth(Ctx().Setup()) : 7) * fx),
      std::max(1, static_cast<int>((font ? font->GetLabelHeight(Ctx().Setup()) : 14) * fy) - 1),
      esc, bold ? 700 : 400, true);
  if (!dc.SelectFont(f)) return dev;
  Point p;
  // The sink rotates the text about the point it is given, so the start corner moves with the
  // angle: bottom left for text running up, bottom right for upside down, top right for text
  // running down. Each lies one unit inside the rectangle.
  switch (esc) {
    case 900:
      p = {dev.left + 1, dev.bottom - 1};
      break;
    case 1800:
      p = {dev.right - 1, dev.bottom - 1};
      break;
    case 2700:
      p = {dev.right - 1, dev.top + 1};
      break;
    default:
      p = {dev.left + 1, dev.top + 1};
      break;
  }
  dc.Glyph(p, text);
  return dev;
}

void CFixTextObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const CItemType* unit = GetItemType();
  DrawingValues dv;
  if (unit && GetDrawingValues(*unit, dv)) {
    std::string text = TitleText();
    if (text.empty()) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "Text %d", GetPropValue(kPropTextTableId));
      text = buf;
    }
    DrawText(dc, dev, fx, fy, TitleFont(*unit, dv.font), dv.fontType, dv.just, dv.orient, dv.pitch,
             0, text);
  }
  DrawOutline(dc, dev);
}

std::pair<int32_t, int32_t> CFixTextObj::NaturalSize(const CItemType& unit,
                                                      const PacketLayout* layout) {
  DrawingValues dv;
  const CFontValue* font =
      GetDrawingValues(unit, layout, dv) ? TitleFont(unit, dv.font, layout) : nullptr;
  if (!font) {
    m_NatWidth = m_NatHeight = 5;
    return {0, 0};
  }
  if (dv.orient) m_Orient = dv.orient->m_Orientation;
  const auto& gen = Ctx().Gen();
  const int charW = font->m_Width + (dv.fontType && dv.fontType->m_Bold ? 1 : 0);
  const int pitch = PitchDots(dv.pitch);
  const std::string text = TitleText(layout);
  int64_t L;
  if (!text.empty()) {
    int64_t l = static_cast<int64_t>(text.size());
    if (gen.m_CharSetIndex == 3) {
      L = MeasureThaiText(text, pitch, font, dv.fontType);
    } else if (font->m_DoubleByte) {
      L = pitch + (l / 2) * (pitch + 2 * charW);
    } else {
      // Here the byte pair 81 C0 counts as one character: each pair lowers the count by one and
      // the extra step of i skips its second byte. Five bytes holding one such pair are measured
      // as 4.
      if (gen.m_ModelCode == 13 && gen.m_CharSetIndex == 0 && font->m_Value == 15)
        for (size_t i = 0; i + 1 < text.size(); ++i)
          if (static_cast<uint8_t>(text[i]) == 0x81 && static_cast<uint8_t>(text[i + 1]) == 0xC0)
            --l, ++i;
      // One pitch leads and each character adds its width plus a pitch: 5 characters of 8 dots at
      // pitch 2 give 2 + 5 x 10 = 52.
      L = pitch + l * (charW + pitch);
    }
  } else {
    const uint16_t n = PropValue(layout, kPropTextTableId);
    // Without a title, this is the width of the placeholder that Draw shows: "Text 7" has 6
    // characters and 7 pitches, "Text 12" has 7 and 8.
    L = n < 10 ? 6 * charW + 7 * pitch : 8 * pitch + 7 * charW;
  }
  m_NatWidth = NaturalTenths(TextScale(), L);
  m_NatHeight = NaturalTenths(OtherScale(), font->m_Height);
  return {m_NatWidth, m_NatHeight};
}

std::string CFixTextObj::GetInfoText() const {
  const CFontValue* f = GetFontValue();
  const std::string text = TitleText();
  if (!f || text.empty()) return {};
  return "Font = " + f->m_Meaning + ", Text = \"" + text + "\"";
}

}  // namespace labelmodel
