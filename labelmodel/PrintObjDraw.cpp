// Text drawing, natural-size helpers and the capacity overlay of CPrintObj.
#include <algorithm>
#include <cstdio>

#include "framework/CodePage.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PrinterFonts.h"
#include "recorddb/CharsetSettings.h"

namespace labelmodel {
namespace {

framework::CodePage PageOf(const CGenSetup& gen) {
  return recorddb::CodePageForCharacterSet(gen.m_CharSetIndex);
}

}  // namespace

// Text runs along the Y axis in orientations 2 and 4, so its advance is measured with the Y dot
// pitch there; OtherScale takes the opposite axis.
float CPrintObj::TextScale() const {
  const auto& s = m_Ctx->Setup();
  return (m_Orient == 2 || m_Orient == 4) ? s.GetMmPerDotY() : s.GetMmPerDotX();
}

float CPrintObj::OtherScale() const {
  const auto& s = m_Ctx->Setup();
  return (m_Orient == 2 || m_Orient == 4) ? s.GetMmPerDotX() : s.GetMmPerDotY();
}

int32_t CPrintObj::NaturalTenths(float scale, int64_t dots) {
  return 1 + DotsToTenthsMm(dots, scale);
}

// One dot spans TextScale() x 10 tenths of a millimetre: at 0.125 mm per dot, a pitch of 5 gives 5
// / 1.25 = 4 dots. Fractions are dropped, and a scale that is not positive gives 0.
int CPrintObj::PitchDots(int pitch) const {
  const double d = static_cast<double>(TextScale()) * 10.0;
  return d > 0 ? static_cast<int>(pitch / d) : 0;
}

void CPrintObj::DrawNarrowSample(DrawSink& dc, const Rect& dev, double fx, double fy,
                                 char separator, const std::string& text) {
  const CItemType* unit = GetItemType();
  DrawingValues dv;
  if (unit && GetDrawingValues(*unit, dv)) {
    CFontValue narrow;
    const CFontValue* font = dv.font;
    if (font) {
      // The narrower width goes into a local copy, so the definition's font object keeps its own;
      // a width of 14 becomes 12.
      narrow.Copy(*font);
      narrow.m_Width = static_cast<uint16_t>(font->m_Width * 9 / 10);
      font = &narrow;
    }
    DrawText(dc, dev, fx, fy, font, dv.fontType, dv.just, dv.orient, dv.pitch, separator, text);
  }
  DrawOutline(dc, dev);
}

std::pair<int32_t, int32_t> CPrintObj::NarrowSampleSize(const CItemType& unit,
                                                        const PacketLayout* layout,
                                                        std::string_view text) {
  DrawingValues dv;
  if (!GetDrawingValues(unit, layout, dv) || !dv.font) {
    // Without drawing values or a font the stored size becomes 5 by 5, while the caller receives
    // {0, 0}.
    m_NatWidth = m_NatHeight = 5;
    return {0, 0};
  }
  // Must come before PitchDots, TextScale and OtherScale, which all read m_Orient to pick the
  // axis.
  if (dv.orient) m_Orient = dv.orient->m_Orientation;
  const int charW = dv.font->m_Width + (dv.fontType && dv.fontType->m_Bold ? 1 : 0);
  const int pitch = PitchDots(dv.pitch);
  // L = pitch + per character its width (a third for separators) + pitch.
  int64_t L = pitch;
  for (char c : text) {
    const bool narrowChar = c == ',' || c == '.' || c == ':' || c == '/' || c == ' ';
    // With a width of 12 and a pitch of 2, "12:30" takes 2 + 4 x (12 + 2) + (4 + 2) = 64 dots.
    L += (narrowChar ? charW / 3 : charW) + pitch;
  }
  m_NatWidth = NaturalTenths(TextScale(), L);
  m_NatHeight = NaturalTenths(OtherScale(), dv.font->m_Height);
  return {m_NatWidth, m_NatHeight};
}

DrawFont CPrintObj::TextFont(int width, int height, int escapement, int weight,
                             bool plainFallback) const {
  const auto& gen = m_Ctx->Gen();
  DrawFont f;
  f.width = width;
  f.height = height;
  f.escapement = escapement;
  f.weight = weight;
  f.charSet = gen.GetGdiCharSet();
  const LogFont& lf = gen.m_DisplayFont;
  if (lf.Height() != 0) {
    f.face = lf.FaceName();
    f.italic = lf.Italic() != 0;
    f.underline = lf.Underline() != 0;
    f.strikeOut = lf.StrikeOut() != 0;
    f.pitchAndFamily = lf.PitchAndFamily();
    f.fixedPitch = (lf.PitchAndFamily() & 3) == 1;
  } else if (plainFallback) {
    f.fixedPitch = false;
  } else {
    f.face = "Courier New";
    f.pitchAndFamily = 0x31;  // fixed pitch, modern family
  }
  return f;
}

void CPrintObj::TextBackground(DrawSink& dc, const Rect& dev,
                               const CFontTypeValue* fontType) const {
  if (fontType && fontType->m_Reverse) {
    dc.FillRect(dev, fontType->m_Bold ? Brush::Black : Brush::DarkGray);
    dc.SetTextStyle(true, true);
  } else {
    dc.FillRect(dev, Brush::White);
    dc.SetTextStyle(false, true);
  }
}

void CPrintObj::DrawOutline(DrawSink& dc, const Rect& dev) const {
  if (!m_Selected && !IsBarGraph() && !IsBox()) dc.Frame(dev);
}

// Moves a pen from the corner where the text begins and stops before the first ordinary character
// that would end past the field's edge. The result is dev cut off at the pen's last position. The
// justification is not used.
Rect CPrintObj::DrawText(DrawSink& dc, const Rect& dev, double fx, double fy,
                         const CFontValue* font, const CFontTypeValue* fontType,
                         const CPropValue* /*just*/, const COrientValue* orient, int pitch,
                         char special, std::string_view text) {
  const auto& gen = m_Ctx->Gen();
  const bool bold = fontType && fontType->m_Bold;
  const int weight = bold ? 700 : 400;
  const int o = orient ? orient->m_Orientation : 1;
  const int esc = o == 2 ? 900 : o == 3 ? 1800 : o == 4 ? 2700 : 0;
  // Swapped for vertical text, because the cell width then runs along the device's y axis.
  if (esc == 900 || esc == 2700) std::swap(fx, fy);

  TextBackground(dc, dev, fontType);

  const int cellW = font ? font->GetLabelWidth(m_Ctx->Setup()) : 7;
  const int cellH = font ? font->GetLabelHeight(m_Ctx->Setup()) : 14;
  // A cell too small to read keeps one device unit rather than a negative size.
  const DrawFont f = TextFont(static_cast<int>(cellW * fx),
                              std::max(1, static_cast<int>(cellH * fy) - 1), esc, weight, false);
  // When the font cannot be selected the whole field counts as covered, which leaves the capacity
  // overlay no room.
  if (!dc.SelectFont(f)) return dev;
  m_TextFont = f;

  Point pos;
  switch (esc) {
    case 900:
      pos = {dev.left + 1, dev.bottom - 1};
      break;
    case 1800:
      pos = {dev.right - 1, dev.bottom - 1};
      break;
    case 2700:
      pos = {dev.right - 1, dev.top + 1};
      break;
    default:
      pos = {dev.left + 1, dev.top + 1};
      break;
  }
  const int adv = static_cast<int>((cellW + pitch) * fx);
  const int pitchDev = static_cast<int>(pitch * fx);
  const int specialAdv = static_cast<int>((pitch + 4) * fx);
  auto step = [&](Point p, int d) {
    switch (esc) {
      case 900:
        p.y -= d;
        break;
      case 1800:
        p.x -= d;
        break;
      case 2700:
        p.y += d;
        break;
      default:
        p.x += d;
        break;
    }
    return p;
  };
  // The comparisons are strict: a character that ends exactly on the edge is still drawn.
  auto passes = [&](Point p) {
    switch (esc) {
      case 900:
        return p.y < dev.top;
      case 1800:
        return p.x < dev.left;
      case 2700:
        return p.y > dev.bottom;
      default:
        return p.x > dev.right;
    }
  };
  const framework::CodePage page = PageOf(gen);
  const bool titleMarks = IsModel9_11_13(gen.m_ModelCode) && gen.m_ModelCode == 13 &&
                          gen.m_CharSetIndex == 0 && font && font->m_Value == 15;
  size_t i = 0;
  while (i < text.size()) {
    // CharLength keeps the bytes of a multi-byte character together; the minimum of 1 makes sure
    // the loop moves on.
    const size_t len = std::max<size_t>(1, page.CharLength(text, i));
    std::string_view ch = text.substr(i, len);
    if (len == 1 && ch[0] == special && special != 0) {
      // A separator is drawn one pitch back and followed by pitch + 4 instead of a full cell, so
      // with a pitch of 2 at zoom 1 the pen moves 6. It skips the edge test below.
      dc.Glyph(step(pos, -pitchDev), ch);
      pos = step(pos, specialAdv);
      i += len;
      continue;
    }
    // The byte pair 0x81 0xC0 is drawn as one italic "e" and takes one cell, where other two-byte
    // characters take two. The length test comes first so that text[i + 1] stays inside the text.
    const bool mark = titleMarks && i + 1 < text.size() && static_cast<uint8_t>(text[i]) == 0x81 &&
                      static_cast<uint8_t>(text[i + 1]) == 0xC0;
    const size_t bytes = mark ? 2 : len;
    const Point next = step(pos, mark ? adv : adv * static_cast<int>(len));
    if (passes(next)) break;
    if (mark) {
      // Extents depend on the selected font, so the upright height is read before the italic font
      // is selected. Heights of 14 and 21 raise the glyph by 7, which lines up the bottoms.
      const int eHigh = dc.TextExtent("e").cy;
      DrawFont it = f;
      it.height = f.height * 3 / 2;
      it.weight = f.weight * 3 / 4;
      it.width = 0;
      it.italic = true;
      if (dc.SelectFont(it)) {
        const int eItalic = dc.TextExtent("e").cy;
        dc.Glyph({pos.x, pos.y + eHigh - eItalic}, "e");
        dc.SelectFont(f);
      }
    } else {
      dc.Glyph(pos, ch);
    }
    pos = next;
    i += bytes;
  }
  switch (esc) {
    case 900:
      return {dev.left, pos.y, dev.right, dev.bottom};
    case 1800:
      return {pos.x, dev.top, dev.right, dev.bottom};
    case 2700:
      return {dev.left, dev.top, dev.right, pos.y};
    default:
      return {dev.left, dev.top, pos.x, dev.bottom};
  }
}

void CPrintObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const CPrintID* pid = GetPrintID();
  const CItemType* unit = GetItemType();
  DrawingValues dv;
  if (unit && GetDrawingValues(*unit, dv)) {
    const std::string text = pid ? pid->m_ShortName : std::string("Unknown");
    const Rect covered =
        DrawText(dc, dev, fx, fy, dv.font, dv.fontType, dv.just, dv.orient, dv.pitch, 0, text);
    // DrawText has to run first: the overlay takes its free space from covered and its font from
    // m_TextFont.
    if (pid && (pid->m_Special == kSpecialProductName || pid->m_Special == kSpecialMessageCoupon))
      DrawCapacityOverlay(dc, dev, covered, dv);
  }
  DrawOutline(dc, dev);
}

void CPrintObj::DrawCapacityOverlay(DrawSink& dc, const Rect& dev, const Rect& textRect,
                                    const DrawingValues& dv) const {
  // The free space is taken to the right of the text, which fits only orientation 1; a null
  // orientation counts as 1.
  if (dv.orient && dv.orient->m_Orientation != 1) return;
  // Values 7 and 10 are read below, so the field needs at least 11.
  if (m_Values.size() < 11) return;
  const auto& gen = m_Ctx->Gen();
  const int table =
      PrinterFonts::SelectCapacityTable(gen.m_CharSetIndex, gen.m_ModelCode, gen.m_ScaleType);
  const auto rows = PrinterFonts::CapacityTable(table);
  const auto counts = PrinterFonts::CapacityCounts(table, m_Values[10], m_Values[7]);

  const Rect free{textRect.right, dev.top, dev.right, dev.bottom};
  if (gen.m_DisplayFont.Height() == 0) {
    DrawFont f = m_TextFont;
    f.width = 0;
    f.height = std::max(1, f.height * 3 / 4);
    if (!dc.SelectFont(f)) return;
  }
  const Size ext = dc.TextExtent("Max Lines");
  const int t = ext.cx + ext.cx / 6;
  const int o = ext.cy + 2;
  const int freeW = free.Width() - 10;
  if (free.Height() < 2 * ext.cy + 8 || freeW - 2 < 2 * t || o <= 0) return;
  // Two pairs of columns are used only when 4 x t fits: with t = 70, a free width of 300 leaves
  // 288 and gives two pairs, while 290 leaves 278 and gives one.
  const int pairs = 4 * t < freeW - 2 ? 2 : 1;
  // Includes the heading line: 9 rows give (9 + 1) / 2 + 1 = 6, a heading and 5 rows, before the
  // height limits it. Below 2 there would be a heading without rows.
  int perPair = (static_cast<int>(rows.size()) + 1) / 2 + 1;
  perPair = std::min(perPair, (free.Height() - 5) / o);
  if (perPair < 2) return;
  const int x0 = free.left + 10 + (freeW - pairs * 2 * t) / 2;
  const int y0 = free.top + 3;
  // Carries on from one pair to the next, and indexes rows and counts alike because CapacityCounts
  // returns one count per row of the same table.
  size_t next = 0;
  auto centred = [&](int left, int top, const std::string& s) {
    const Size e = dc.TextExtent(s);
    dc.Glyph({left + (t - e.cx) / 2, top + 1}, s);
  };
  for (int pair = 0; pair < pairs && next < rows.size(); ++pair) {
    const int left = x0 + pair * 2 * t;
    centred(left, y0, "Font");
    centred(left + t, y0, "Max. Lines");
    int rowsShown = 0;
    for (int r = 1; r < perPair && next < rows.size(); ++r, ++next, ++rowsShown) {
      char num[16];
      std::snprintf(num, sizeof num, "%d", counts[next]);
      centred(left, y0 + r * o, rows[next].name);
      centred(left + t, y0 + r * o, num);
    }
    // The frames follow the rows actually drawn, so a shorter second pair ends higher: 9 rows
    // split into 5 and 4.
    const int bottom = y0 + (rowsShown + 1) * o;
    dc.Frame({left, y0, left + t, bottom});
    dc.Frame({left + t, y0, left + 2 * t, bottom});
    dc.Line({left, y0 + o}, {left + 2 * t, y0 + o}, PenStyle::Solid, 1);
  }
}

}  // namespace labelmodel
