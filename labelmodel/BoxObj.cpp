#include "labelmodel/BoxObj.h"

namespace labelmodel {
namespace {
constexpr uint16_t kLineWidth = 10, kLineType = 38;
}

void CBoxObj::Draw(DrawSink& dc, const Rect& dev, double /*fx*/, double /*fy*/) {
  if (m_Selected) return;
  const uint16_t type = GetPropValue(kLineType);
  const PenStyle style = (type >= 1 && type <= 4) ? PenStyle::Dash : PenStyle::Solid;
  const int width = PenWidth();
  const Point tl{dev.left, dev.top}, tr{dev.right, dev.top};
  const Point bl{dev.left, dev.bottom}, br{dev.right, dev.bottom};
  if (IsBox()) {
    dc.Line(tl, tr, style, width);
    dc.Line(tr, br, style, width);
    dc.Line(br, bl, style, width);
    dc.Line(bl, tl, style, width);
  } else if (IsVerticalLine()) {
    dc.Line(tl, bl, style, width);
  } else {
    dc.Line(tl, tr, style, width);
  }
  DrawOutline(dc, dev);
}

int CBoxObj::PenWidth() const {
  const uint16_t w = GetPropValue(kLineWidth);
  return (w == 0xFFFF || w == 0) ? 1 : w;
}

// The pen is centred on the edges: half its width falls outside; a whole
// width covers the caps and rounding.
int CBoxObj::DrawOverhang() const { return PenWidth(); }

std::pair<int32_t, int32_t> CBoxObj::NaturalSize(const CItemType&, const PacketLayout*) {
  m_NatWidth = m_NatHeight = 0;
  return {0, 0};
}

}  // namespace labelmodel
