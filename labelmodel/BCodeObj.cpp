#include "labelmodel/BCodeObj.h"

#include <algorithm>
#include <string_view>

#include "labelmodel/ItemType.h"
#include "labelmodel/LabelBcd.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {
namespace {

// Index, packet offset, width and BCD flag of the last bar-code height
// property (code 15 or 29) of the unit type; index -1 when there is none.
struct HeightSlot {
  int index = -1;
  size_t offset = 0;
  int width = 0;
  bool bcd = false;
};

HeightSlot FindHeight(const CLabDef& def, const CGenSetup& gen, const CItemType& unit) {
  HeightSlot slot;
  size_t pos = 2;
  for (size_t i = 0; i < unit.m_PropIDs.size(); ++i) {
    const CLabProp* p = def.FindProperty(unit.m_PropIDs[i]);
    if (!p) return {};
    const int w = GetPropertyValueWidth(p->m_PropCode, gen);
    if (p->m_PropCode == kPropBarCodeHeight || p->m_PropCode == kPropHeight)
      slot = {static_cast<int>(i), pos, w, p->m_BcdFlag != 0};
    pos += static_cast<size_t>(w);
  }
  return slot;
}

unsigned ReadValue(const uint8_t* p, int width, bool isBcd) {
  if (width == 2) return isBcd ? bcd::Get4(p) : static_cast<unsigned>(p[0] | p[1] << 8);
  return isBcd ? bcd::FromByte(p[0]) : p[0];
}

void WriteValue(uint8_t* p, int width, bool isBcd, unsigned v) {
  if (width == 2) {
    if (isBcd) {
      bcd::Put4(p, v);
    } else {
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
    }
  } else {
    p[0] = isBcd ? bcd::Byte(v % 100) : static_cast<uint8_t>(v);
  }
}

}  // namespace

bool CBCodeObj::OcrOn() const {
  return GetPropValue(kPropPrintOcr) == 1;
}

std::pair<int32_t, int32_t> CBCodeObj::NaturalSize(const CItemType&, const PacketLayout*) {
  m_NatWidth = NaturalTenths(TextScale(), 190);
  m_NatHeight = 30;
  return {m_NatWidth, 0};
}

// The scale adds the OCR strip to the height it receives: a height above the
// strip goes out without it. A height of 26 or less goes out as it is.
void CBCodeObj::PrepareScalePacket(const CItemType& unit, std::span<uint8_t> packet) const {
  if (!OcrOn()) return;
  const HeightSlot s = FindHeight(Ctx().Definition(), Ctx().Gen(), unit);
  if (s.index < 0 || s.offset + static_cast<size_t>(s.width) > packet.size()) return;
  uint8_t* p = &packet[s.offset];
  const unsigned v = ReadValue(p, s.width, s.bcd);
  if (v > kOcrStrip) WriteValue(p, s.width, s.bcd, v - kOcrStrip);
}

void CBCodeObj::AdjustReceivedValues(const CItemType& unit) {
  if (!OcrOn()) return;
  const HeightSlot s = FindHeight(Ctx().Definition(), Ctx().Gen(), unit);
  if (s.index < 0 || static_cast<size_t>(s.index) >= m_Values.size()) return;
  uint16_t& v = m_Values[static_cast<size_t>(s.index)];
  v = static_cast<uint16_t>(v + kOcrStrip);
}

void CBCodeObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const int o = m_Orient;
  const bool across = o != 2 && o != 4;  // bars run vertically
  // Orientations 3 and 4 are 1 and 2 turned half round: the bars start from
  // the opposite (bottom or right) edge, the cycle runs from the other end
  // and the digits sit on the other side.
  const bool turned = o == 3 || o == 4;
  auto place = [&](Rect r) {
    if (!turned) return r;
    return Rect{dev.left + dev.right - r.right, dev.top + dev.bottom - r.bottom,
                dev.left + dev.right - r.left, dev.top + dev.bottom - r.top};
  };
  auto placePoint = [&](Point p) {
    return turned ? Point{dev.left + dev.right - p.x, dev.top + dev.bottom - p.y} : p;
  };
  const int depth = across ? dev.Height() : dev.Width();
  const bool ocr = OcrOn() && depth > 29;
  const int bars = ocr ? depth - 20 : depth - 8;
  if (bars > 6) {
    // A fixed cycle of 11 positions: lines 3 or 4 apart and bars of 3 and 4.
    static constexpr int kStep[11] = {3, 4, 3, 3, 4, 3, 4, 3, 3, 4, 3};
    static constexpr int kBar[11] = {0, 3, 0, 0, 4, 0, 3, 0, 0, 4, 0};
    const int length = across ? dev.Width() : dev.Height();
    int at = 2;
    for (int k = 0; at < length - 2; k = (k + 1) % 11) {
      if (across) {
        const int x = dev.left + at, y0 = dev.top + 4, y1 = y0 + bars;
        if (kBar[k])
          dc.FillRect(place({x, y0, std::min(x + kBar[k], dev.right), y1}), Brush::Black);
        else
          dc.Line(placePoint({x, y0}), placePoint({x, y1}), PenStyle::Solid, 1);
      } else {
        const int y = dev.top + at, x0 = dev.left + 4, x1 = x0 + bars;
        if (kBar[k])
          dc.FillRect(place({x0, y, x1, std::min(y + kBar[k], dev.bottom)}), Brush::Black);
        else
          dc.Line(placePoint({x0, y}), placePoint({x1, y}), PenStyle::Solid, 1);
      }
      at += kStep[k] + kBar[k];
    }
    if (ocr) {
      const Rect strip = place(across ? Rect{dev.left, dev.bottom - 14, dev.right, dev.bottom}
                                      : Rect{dev.right - 14, dev.top, dev.right, dev.bottom});
      // The digits turn with the field. Their cell (7 x 14 units at zoom 1)
      // is never taller than the strip nor longer in all than the field, so
      // every digit shows at any zoom.
      static constexpr std::string_view kDigits = "9 999999 999999";
      const int length = across ? strip.Width() : strip.Height();
      double alongF = across ? fx : fy;
      double acrossF = across ? fy : fx;
      acrossF = std::min(acrossF, 1.0);
      const int perChar = 7 + 1;  // cell width + pitch
      if (length > 2)
        alongF = std::min(alongF, double(length - 2) / double(perChar * kDigits.size()));
      COrientValue turn;
      turn.m_Orientation = static_cast<uint16_t>(o >= 1 && o <= 4 ? o : 1);
      DrawText(dc, strip, across ? alongF : acrossF, across ? acrossF : alongF, nullptr, nullptr,
               nullptr, &turn, 1, 0, kDigits);
    }
  }
  DrawOutline(dc, dev);
}

}  // namespace labelmodel
