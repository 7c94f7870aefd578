/*
 * Lays out the key sheet in twips and finds the key under a point. The constructor sets the areas
 * first and derives the row pitch and column widths from them. GetKeyRect and HitTest both work
 * from those values, so they divide the grid alike. Y falls going down the sheet, so a rectangle's
 * top is greater than its bottom.
 */
#include "datamanager/KbdGeometry.h"

namespace datamanager {

int32_t MmToTwips(double mm) {
  return int32_t(mm * 56.69291338582677);
}

namespace {
TwipRect MmRect(double l, double t, double r, double b) {
  return {MmToTwips(l), MmToTwips(t), MmToTwips(r), MmToTwips(b)};
}
TwipPoint MmPoint(double x, double y) {
  return {MmToTwips(x), MmToTwips(y)};
}
}  // namespace

KbdGeometry::KbdGeometry() {
  sheet = MmRect(0, 0, 288, -132);
  keyArea = MmRect(13, -22, 256, -107);
  extraKey = MmRect(260, -22, 277, -39);
  leftGroupWidth = MmToTwips(uint16_t(171));
  gap = MmToTwips(uint16_t(1));
  outline = {MmPoint(5, -20),   MmPoint(283, -20),  MmPoint(282, -46), MmPoint(266, -62),
             MmPoint(263, -103), MmPoint(251, -112), MmPoint(16, -112), MmPoint(5, -103)};
  chordBoxes = {MmRect(266, -46, 298, -78), MmRect(239, -94, 263, -112),
                MmRect(5, -94, 27, -112)};
  // Integer division drops the remainders: 4819 / 5 gives a pitch of 963, 9694 / 9 gives 1077 and
  // 4082 / 4 gives 1020.
  rowPitch = (keyArea.top - keyArea.bottom) / kRows;
  leftColumnWidth = leftGroupWidth / kLeftColumns;
  rightColumnWidth =
      (keyArea.right - keyArea.left - leftGroupWidth) / (kColumns - kLeftColumns);
}

TwipRect KbdGeometry::GetKeyRect(int row, int column, int joinKind) const {
  if (row * kColumns + column == kExtraCell) return extraKey;
  const int32_t half = gap / 2;
  TwipRect r;
  r.top = keyArea.top - rowPitch * row;
  // Half the gap, 28 twips, comes off the bottom and right only, so a single key in the left group
  // is 1049 wide and 935 high.
  r.bottom = r.top - rowPitch + half;
  int32_t width;
  if (column < kLeftColumns) {
    width = leftColumnWidth;
    r.left = keyArea.left + column * width;
  } else {
    width = rightColumnWidth;
    r.left = keyArea.left + leftGroupWidth + (column - kLeftColumns) * width;
  }
  r.right = r.left + width - half;
  if (joinKind == 1 && column < kColumns - 1) r.right = r.left + 2 * width - half;
  if (joinKind == 2 && row < kRows - 1) r.bottom = r.top - 2 * rowPitch + half;
  return r;
}

bool KbdGeometry::HitTest(TwipPoint p, int& row, int& column) const {
  if (p.x >= extraKey.left && p.x <= extraKey.right && p.y <= extraKey.top &&
      p.y >= extraKey.bottom) {
    row = 5;
    column = 0;
    return true;
  }
  bool ok = true;
  if (p.y <= keyArea.top) {
    // The full pitch is the divisor, so the gap below a key still counts as that key.
    row = (keyArea.top - p.y) / rowPitch;
    if (row > kRows - 1) {
      row = kRows - 1;
      ok = false;
    }
  } else {
    row = 0;
    ok = false;
  }
  if (p.x < keyArea.left) {
    column = 0;
    return false;
  }
  if (p.x >= keyArea.left + leftGroupWidth)
    column = kLeftColumns + (p.x - keyArea.left - leftGroupWidth) / rightColumnWidth;
  else
    column = (p.x - keyArea.left) / leftColumnWidth;
  if (column > kColumns - 1) {
    column = kColumns - 1;
    ok = false;
  }
  return ok;
}

ScrollSizes KbdScrollSizes(const KbdGeometry& g, const KbdMapping& m) {
  ScrollSizes s;
  // At 96 pixels per inch and zoom 60 the viewport is 57, so 16327 twips become 646 pixels, with a
  // page of 129 and a line of 32.
  s.totalX = m.ToDeviceX(g.sheet.right);
  s.totalY = m.ToDeviceY(-g.sheet.bottom);
  s.pageX = s.totalX / 5;
  s.pageY = s.totalY / 5;
  s.lineX = s.totalX / 20;
  s.lineY = s.totalY / 20;
  return s;
}

}  // namespace datamanager
