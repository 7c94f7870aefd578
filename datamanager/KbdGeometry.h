#pragma once
// The keyboard sheet in twips: the paper sheet, the 5 x 13 key grid, the
// extra key of cell 65, the outline, key rectangles, hit testing, turning
// for portrait pages and the screen mapping with zoom. Lengths are set in
// millimetres and each value is converted on its own (MmToTwips), so a
// rectangle's width is not the converted width.
#include <array>
#include <cstdint>

#include "datamanager/TwipSink.h"

namespace datamanager {

// mm x 56.69291338582677, truncated toward zero.
int32_t MmToTwips(double mm);

class KbdGeometry {
 public:
  static constexpr int kColumns = 13;
  static constexpr int kRows = 5;
  static constexpr int kLeftColumns = 9;
  static constexpr int kExtraCell = 65;
  static constexpr int kCells = 66;

  KbdGeometry();

  // Cell 65 is (row 5, column 0); join kind 0 single, 1 right, 2 below.
  TwipRect GetKeyRect(int row, int column, int joinKind) const;
  // Row 5 column 0 on the extra key; false off the keys (row and column
  // then hold the clamped cell).
  bool HitTest(TwipPoint p, int& row, int& column) const;

  // Portrait printing turns the sheet by 90 degrees onto the page.
  TwipPoint TurnPoint(TwipPoint p) const { return {-p.y, p.x - sheet.right}; }
  TwipRect TurnRect(const TwipRect& r) const {
    return {-r.top, r.right - sheet.right, -r.bottom, r.left - sheet.right};
  }

  TwipRect sheet, keyArea, extraKey;
  std::array<TwipPoint, 8> outline{};
  std::array<TwipRect, 3> chordBoxes{};
  int32_t gap = 0;
  int32_t leftGroupWidth = 0;
  int32_t rowPitch = 0;
  int32_t leftColumnWidth = 0;
  int32_t rightColumnWidth = 0;
};

// Screen mapping: logical twips to device pixels at a zoom percentage.
// The viewport extent is pixelsPerInch x zoom / 100, truncated.
struct KbdMapping {
  uint32_t pixelsPerInchX = 96;
  uint32_t pixelsPerInchY = 96;
  uint32_t zoom = 60;
  uint32_t ViewportX() const { return pixelsPerInchX * zoom / 100; }
  uint32_t ViewportY() const { return pixelsPerInchY * zoom / 100; }
  // Device pixels of a logical length (the extents' ratio, truncated).
  int32_t ToDeviceX(int32_t twips) const { return int32_t(int64_t(twips) * ViewportX() / 1440); }
  int32_t ToDeviceY(int32_t twips) const { return int32_t(int64_t(twips) * ViewportY() / 1440); }
  int32_t ToLogicalX(int32_t px) const {
    return ViewportX() ? int32_t(int64_t(px) * 1440 / ViewportX()) : 0;
  }
  int32_t ToLogicalY(int32_t px) const {
    return ViewportY() ? int32_t(int64_t(px) * 1440 / ViewportY()) : 0;
  }
};

struct ScrollSizes {
  int32_t totalX = 0, totalY = 0, pageX = 0, pageY = 0, lineX = 0, lineY = 0;
};
// Total = the sheet in device units, page a fifth, line a twentieth.
ScrollSizes KbdScrollSizes(const KbdGeometry& g, const KbdMapping& m);

}  // namespace datamanager
