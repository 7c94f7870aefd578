// CTovLabel: life, coordinates, field geometry and definition lookups.
#include "labelmodel/TovLabel.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {

// The label keeps a pointer to ctx, so the context must outlive it. Size and grid start from the
// context's defaults and are then the label's own.
CTovLabel::CTovLabel(const LabelContext& ctx) : m_Ctx(&ctx) {
  const auto& gen = ctx.Gen();
  m_Width = static_cast<int32_t>(gen.m_DefLabelWidth);
  m_Height = static_cast<int32_t>(gen.m_DefLabelHeight);
  m_Grid.Copy(ctx.Grid());
  static const char* const kNames[4] = {"Weighed", "Fixed Price", "Fixed Pr.+Weigh", "Markdown"};
  for (int i = 0; i < 8; ++i) {
    if (i < 4) {
      m_SubLabelNames[i] = kNames[i];
    } else {
      // The numbers shown count from 1, so indexes 4 to 7 become "Sub-Label 5" to "Sub-Label 8".
      char buf[32];
      std::snprintf(buf, sizeof buf, "Sub-Label %d", i + 1);
      m_SubLabelNames[i] = buf;
    }
  }
}

CTovLabel::~CTovLabel() = default;

void CTovLabel::RemoveAll() {
  m_PrintObjs.clear();
  RemoveFieldTitles();
}

void CTovLabel::RemoveFieldTitles() {
  m_FieldTitles.clear();
  m_FieldTitleAttrs.clear();
  m_FieldTitleMap.RemoveAll();
}

void CTovLabel::BuildFieldTitleMap() {
  m_FieldTitleMap.RemoveAll();
  // Keys start at 1: title 0 is stored under 1. The bound keeps i + 1 within 16 bits, the last
  // possible key being 65535. Titles added later have no entry until this runs again.
  for (size_t i = 0; i < m_FieldTitles.size() && i < 0xFFFF; ++i) {
    const auto v = static_cast<uint16_t>(i + 1);
    m_FieldTitleMap.SetAt(v, std::make_unique<CPropValue>(m_FieldTitles[i], v));
  }
}

size_t CTovLabel::PacketSize() const {
  return m_Ctx->Gen().m_FieldPacketSize;
}

// ---------------------------------------------------------------- coordinates

Point CTovLabel::DeviceToLabelPoint(Point p) const {
  // Device Y grows downward and label Y upward, so Y is subtracted from the origin. With factor 2
  // and origin (10, 210), device point (40, 20) becomes label point (10, 200).
  return {static_cast<int>(p.x / FactorX()) - m_OriginX,
          m_OriginY - static_cast<int>(p.y / FactorY())};
}

// The flip of Y also swaps the edges: the device bottom becomes the label top. That keeps top no
// greater than bottom in both systems.
Rect CTovLabel::DeviceToLabelRect(const Rect& r) const {
  return {static_cast<int>(r.left / FactorX()) - m_OriginX,
          m_OriginY - static_cast<int>(r.bottom / FactorY()),
          static_cast<int>(r.right / FactorX()) - m_OriginX,
          m_OriginY - static_cast<int>(r.top / FactorY())};
}

// Inverse of DeviceToLabelRect except for truncation to whole units, so a round trip can shift an
// edge slightly.
Rect CTovLabel::LabelToDeviceRect(const Rect& r) const {
  return {static_cast<int>((r.left + m_OriginX) * FactorX()),
          static_cast<int>((m_OriginY - r.bottom) * FactorY()),
          static_cast<int>((r.right + m_OriginX) * FactorX()),
          static_cast<int>((m_OriginY - r.top) * FactorY())};
}

// Puts label point (0, 0) below the label's height plus the margin, measured from the device
// corner. The conversions read this origin, so run it again when the height, margin, grid or
// background offset changes. Negative background offsets do not move it.
void CTovLabel::SetDisplayOrigin(int32_t margin) {
  m_OriginX = margin;
  m_OriginY = m_Height + margin;
  if (m_ShowBackground) {
    if (m_BgOffsetX > 0) m_OriginX += m_BgOffsetX;
    if (m_BgOffsetY > 0) m_OriginY += m_BgOffsetY;
  }
  auto roundUp = [](int32_t v, int32_t step) {
    return step > 0 ? (v + step - 1) / step * step : v;
  };
  // Rounding up puts the origin on a multiple of the grid step: margin 20 with step 8 gives 24. A
  // step as large as the margin or larger leaves the origin alone.
  if (m_Grid.m_GridWidth < margin) m_OriginX = roundUp(m_OriginX, m_Grid.m_GridWidth);
  if (m_Grid.m_GridHeight < margin) m_OriginY = roundUp(m_OriginY, m_Grid.m_GridHeight);
}

Point CTovLabel::SnapPoint(int x, int y, const Rect& b, bool noSnap) const {
  if (m_Grid.m_SnapToGrid && !noSnap) {
    auto snap = [](int v, int step) {
      // The scaled step is cut to a whole number and can reach 0 at a small zoom; the remainder
      // below would then divide by zero.
      if (step <= 0) return v;
      int rem = v % step;
      // The remainder of a negative number is negative in C++. For v = -3 and step 10 it goes from
      // -3 to 7, and the point snaps to 0.
      if (rem < 0) rem += step;
      return rem < step / 2.0 ? v - rem : v - rem + step;
    };
    x = snap(x, static_cast<int>(FactorX() * m_Grid.m_GridWidth));
    y = snap(y, static_cast<int>(FactorY() * m_Grid.m_GridHeight));
  }
  // Clamping comes after snapping, so the point stays inside b even when the edges of b are off
  // the grid. The min and max are needed because b may have swapped edges, and std::clamp requires
  // low <= high.
  return {std::clamp(x, std::min(b.left, b.right), std::max(b.left, b.right)),
          std::clamp(y, std::min(b.top, b.bottom), std::max(b.top, b.bottom))};
}

// ---------------------------------------------------------------- geometry

namespace {
// The three heights are those of bar codes, bar graphs and plain fields; geometry treats them
// alike. IsWidthCode does the same for the widths.
bool IsHeightCode(uint16_t c) {
  return c == 15 || c == 21 || c == 29;
}
bool IsWidthCode(uint16_t c) {
  return c == 16 || c == 22 || c == 30;
}
const COrientValue* AsOrient(const CPropValue* v) {
  return v ? v->AsOrientValue() : nullptr;
}
}  // namespace

const CPropValue* CTovLabel::FindPropValue(uint16_t propId, uint16_t value) const {
  const CLabProp* p = m_Ctx->Definition().FindProperty(propId);
  return p ? p->m_Values.Lookup(value) : nullptr;
}

namespace {
// FindPropValue of value index i's own property ID, without looking the
// property up again when the layout's property is stored under that ID.
const CPropValue* LayoutPropValue(const CTovLabel& label, const CItemType& unit,
                                  const PacketLayout& layout, size_t i, uint16_t value) {
  // The property is used without a null test, so i must be an index at which the layout has a
  // property.
  const CLabProp* p = layout.props[i];
  if (i < unit.m_PropIDs.size() && unit.m_PropIDs[i] == p->m_PropID)
    return p->m_Values.Lookup(value);
  return label.FindPropValue(p->m_PropID, value);
}
}  // namespace

// Works out m_Rect and m_Orient from the stored values; StoreObjectGeometry goes the other way.
// The size comes from the fixed size, then the default size, then explicit height and width
// values, each step overriding the one before.
void CTovLabel::UpdateObjectRect(CPrintObj& obj, const PacketLayout* layout) const {
  int32_t w = obj.GetFixedWidth(), h = obj.GetFixedHeight();
  int32_t x = 0, y = 0;
  const COrientValue* orient = nullptr;
  if (const CItemType* unit = obj.GetItemType()) {
    layout = CPrintObj::Usable(layout, unit);
    std::tie(w, h) = obj.CalcDefaultSize(*unit, layout);
    const auto& v = obj.m_Values;
    if (layout && layout->Covers(v.size())) {
      // The last value of each code decides, as in the walk below.
      auto last = [&](std::initializer_list<uint16_t> codes) {
        // With one code at index 2 and another at index 5, the result is 5. If none occurs, -1
        // stays and becomes kNone after the cast.
        int i = -1;
        for (uint16_t c : codes) i = std::max<int>(i, layout->lastOfCode[c]);
        return static_cast<size_t>(i);
      };
      constexpr size_t kNone = static_cast<size_t>(-1);
      if (const size_t i = last({15, 21, 29}); i != kNone) h = v[i];
      if (const size_t i = last({16, 22, 30}); i != kNone) w = v[i];
      if (const size_t i = last({kPropYPosition}); i != kNone) y = v[i];
      if (const size_t i = last({kPropXPosition}); i != kNone) x = v[i];
      if (const size_t i = last({kPropOrientation}); i != kNone)
        orient = AsOrient(LayoutPropValue(*this, *unit, *layout, i, v[i]));
    } else {
      const auto& def = m_Ctx->Definition();
      const size_t n = layout ? layout->props.size() : unit->m_PropIDs.size();
      // The property list and the values may differ in length; the shorter one sets the limit. An
      // index whose property is missing is skipped, but the value after it keeps its own index.
      for (size_t i = 0; i < n && i < v.size(); ++i) {
        const CLabProp* p = layout ? layout->props[i] : def.FindProperty(unit->m_PropIDs[i]);
        if (!p) continue;
        const uint16_t c = p->m_PropCode;
        if (IsHeightCode(c)) h = v[i];
        if (IsWidthCode(c)) w = v[i];
        if (c == kPropYPosition) y = v[i];
        if (c == kPropXPosition) x = v[i];
        if (c == kPropOrientation) orient = AsOrient(FindPropValue(p->m_PropID, v[i]));
      }
    }
  }
  const int o = (!orient || obj.IsOrientationFixed()) ? 1 : orient->m_Orientation;
  obj.m_Orient = o;
  // A line has no thickness in its rectangle. This comes after the values are read, so that a
  // stored size cannot bring it back, and before the turn below, which may swap width and height.
  if (obj.IsVerticalLine()) w = 0;
  if (obj.IsHorizontalLine()) h = 0;
  Rect& r = obj.m_Rect;
  // The point (x, y) is a fixed corner and the body turns around it. For x 100, y 200, w 50, h 20,
  // orientation 1 gives {100, 180, 150, 200}, 2 gives {100, 200, 120, 250}, 3 gives {50, 200, 100,
  // 220} and 4 gives {80, 150, 100, 200}.
  switch (o) {
    case 2:
      r = {x, y, x + h, y + w};
      break;
    case 3:
      r = {x - w, y, x, y + h};
      break;
    case 4:
      r = {x - h, y - w, x, y};
      break;
    default:
      r = {x, y - h, x + w, y};
      break;
  }
}

// Writes m_Rect back into the values and refreshes m_Orient, leaving the rectangle alone. Sizes
// are written wherever their codes occur; end points and positions only when both X and Y are
// present. An object without an item type is left untouched.
void CTovLabel::StoreObjectGeometry(CPrintObj& obj, const PacketLayout* layout) const {
  const CItemType* unit = obj.GetItemType();
  if (!unit) return;
  layout = CPrintObj::Usable(layout, unit);
  const auto& def = m_Ctx->Definition();
  const COrientValue* orient = nullptr;
  bool hasXEnd = false, hasYEnd = false, hasX = false, hasY = false;
  // Properties by value index, looked up once (null when missing).
  const size_t n =
      std::min(layout ? layout->props.size() : unit->m_PropIDs.size(), obj.m_Values.size());
  std::vector<const CLabProp*> resolved;
  if (!layout) {
    resolved.resize(n);
    for (size_t i = 0; i < n; ++i) resolved[i] = def.FindProperty(unit->m_PropIDs[i]);
  }
  const std::vector<const CLabProp*>& props = layout ? layout->props : resolved;
  // 0xFFFF stands for a missing property and matches none of the codes tested below, so its value
  // is not changed.
  auto codeAt = [&](size_t i) -> uint16_t { return props[i] ? props[i]->m_PropCode : 0xFFFF; };
  if (layout && layout->Covers(obj.m_Values.size())) {
    // What the walk below finds: which codes there are, the last orientation.
    hasXEnd = layout->firstOfCode[kPropXEndPosition] >= 0;
    hasYEnd = layout->firstOfCode[kPropYEndPosition] >= 0;
    hasX = layout->firstOfCode[kPropXPosition] >= 0;
    hasY = layout->firstOfCode[kPropYPosition] >= 0;
    if (const int i = layout->lastOfCode[kPropOrientation]; i >= 0)
      orient = AsOrient(LayoutPropValue(*this, *unit, *layout, static_cast<size_t>(i),
                                        obj.m_Values[static_cast<size_t>(i)]));
  } else {
    for (size_t i = 0; i < n; ++i) {
      const CLabProp* p = props[i];
      if (!p) continue;
      const uint16_t c = p->m_PropCode;
      hasXEnd |= c == kPropXEndPosition;
      hasYEnd |= c == kPropYEndPosition;
      hasX |= c == kPropXPosition;
      hasY |= c == kPropYPosition;
      if (c == kPropOrientation) orient = AsOrient(FindPropValue(p->m_PropID, obj.m_Values[i]));
    }
  }
  const int o = (!orient || obj.IsOrientationFixed()) ? 1 : orient->m_Orientation;
  obj.m_Orient = o;
  const Rect& r = obj.m_Rect;
  // Undoes the swap made for orientations 2 and 4: a rectangle 20 wide and 50 high is stored as
  // width 50 and height 20.
  const bool side = o == 2 || o == 4;
  const int32_t wv = side ? r.bottom - r.top : r.right - r.left;
  const int32_t hv = side ? r.right - r.left : r.bottom - r.top;
  Point ref;
  // Picks the corner that UpdateObjectRect uses as its fixed point. The two switches must stay in
  // step, or an object moves when it is stored and read back.
  switch (o) {
    case 2:
      ref = {r.left, r.top};
      break;
    case 3:
      ref = {r.right, r.top};
      break;
    case 4:
      ref = {r.right, r.bottom};
      break;
    default:
      ref = {r.left, r.bottom};
      break;
  }
  auto u16 = [](int32_t v) { return static_cast<uint16_t>(v); };
  // The default branch takes any code that is not a width for a height, so this may be called only
  // with the codes in the tables below.
  auto value = [&](uint16_t code) -> uint16_t {
    switch (code) {
      case kPropXEndPosition:
        return u16(r.right);
      case kPropYEndPosition:
        return u16(r.top);
      case kPropXPosition:
        return u16(ref.x);
      case kPropYPosition:
        return u16(ref.y);
      default:
        return IsWidthCode(code) ? u16(wv) : u16(hv);
    }
  };
  if (layout && layout->Covers(obj.m_Values.size())) {
    // When no code here has more than one value, write each at its index;
    // otherwise the walk below writes them all.
    constexpr uint16_t kSizes[] = {15, 16, 21, 22, 29, 30};
    constexpr uint16_t kEnds[] = {kPropXEndPosition, kPropYEndPosition};
    constexpr uint16_t kPositions[] = {kPropXPosition, kPropYPosition};
    constexpr uint16_t kAll[] = {15, 16, 21, 22, 29, 30, kPropXEndPosition, kPropYEndPosition,
                                 kPropXPosition, kPropYPosition};
    bool once = true;
    // First and last index are equal when a code occurs once. If a code repeats, the direct write
    // would reach only its first value, while UpdateObjectRect reads the last.
    for (uint16_t c : kAll)
      if (layout->firstOfCode[c] != layout->lastOfCode[c]) {
        once = false;
        break;
      }
    if (once) {
      auto write = [&](std::span<const uint16_t> codes) {
        for (uint16_t c : codes)
          if (const int i = layout->firstOfCode[c]; i >= 0)
            obj.m_Values[static_cast<size_t>(i)] = value(c);
      };
      write(kSizes);
      if (hasXEnd && hasYEnd) write(kEnds);
      if (hasX && hasY) write(kPositions);
      return;
    }
  }
  // Repeated codes all receive the same value here, so it does not matter which of them is read
  // later.
  for (size_t i = 0; i < n; ++i) {
    const uint16_t c = codeAt(i);
    uint16_t& v = obj.m_Values[i];
    if (hasXEnd && hasYEnd && c == kPropXEndPosition) v = u16(r.right);
    if (hasXEnd && hasYEnd && c == kPropYEndPosition) v = u16(r.top);
    if (IsWidthCode(c)) v = u16(wv);
    if (IsHeightCode(c)) v = u16(hv);
    if (hasX && hasY && c == kPropXPosition) v = u16(ref.x);
    if (hasX && hasY && c == kPropYPosition) v = u16(ref.y);
  }
}

// Builds an upright rectangle from the values without changing the object. Unlike UpdateObjectRect
// it ignores the orientation and does not flatten lines. A natural size of 0 counts as not known
// and falls back to the fixed size.
Rect CTovLabel::GetObjectValueRect(const CPrintObj& obj) const {
  int32_t w = obj.m_NatWidth ? obj.m_NatWidth : obj.GetFixedWidth();
  int32_t h = obj.m_NatHeight ? obj.m_NatHeight : obj.GetFixedHeight();
  int32_t x = 0, y = 0;
  if (const CItemType* unit = obj.GetItemType()) {
    for (size_t i = 0; i < unit->m_PropIDs.size() && i < obj.m_Values.size(); ++i) {
      const CLabProp* p = m_Ctx->Definition().FindProperty(unit->m_PropIDs[i]);
      if (!p) continue;
      const uint16_t c = p->m_PropCode, v = obj.m_Values[i];
      if (IsHeightCode(c)) h = v;
      if (IsWidthCode(c)) w = v;
      if (c == kPropXPosition) x = v;
      if (c == kPropYPosition) y = v;
    }
  }
  return {x, y - h, x + w, y};
}

void CTovLabel::FitObject(CPrintObj& obj, const PacketLayout* layout, bool sized) const {
  const CPrintID* pid = nullptr;
  const CItemType* unit = nullptr;
  if (!obj.IsEnabled() || !obj.GetDefinition(pid, unit) || !pid) return;
  // With sized true the caller has already had the default size worked out. The returned pair is
  // not needed here.
  if (!sized) obj.CalcDefaultSize(*unit, CPrintObj::Usable(layout, unit));
  const auto& gen = m_Ctx->Gen();
  // The preprinted length is handed over only for normal feed; with reverse feed it counts as 0.
  obj.ClampToLabel(m_Width, m_Height, gen.m_ReverseFeed ? 0 : gen.m_PreprintLength);
  // Snapping applies only while m_ProductNameArea is set, which GetProductNameAreaHeight decides.
  // It follows the clamping, so it starts from the clamped rectangle.
  if (m_ProductNameArea && pid->m_Special == kSpecialProductName && unit->m_Kind == kKindText)
    SnapToTextLines(obj);
}

void CTovLabel::SnapToTextLines(CPrintObj& obj) const {
  Rect& r = obj.m_Rect;
  // A text area is 18 units per line plus 4. Height 76 gives 81 / 18 = 4 lines and stays 76;
  // height 60 gives 3 lines and becomes 58. The result is at least one line.
  const int32_t lines = std::max<int32_t>(1, (r.bottom - r.top + 5) / 18);
  const int32_t span = lines * 18 + 4;
  if (r.top + span > m_Height) {
    // Past the label's height, the bottom edge is kept and the top moves, if there is room.
    // Otherwise the top stays and one line is given up: for 4 lines, 4 * 18 - 14 = 58, which is 3
    // * 18 + 4.
    if (span < r.bottom)
      r.top = r.bottom - span;
    else
      r.bottom = r.top + lines * 18 - 14;
  } else {
    r.bottom = r.top + span;
  }
}

// Does the line rounding in device units and moves only the edge chosen by topEdge; the opposite
// edge stays fixed.
void CTovLabel::SnapRectToTextLines(bool topEdge, int lowestTop, int highestBottom, Rect& r) const {
  const int line = static_cast<int>(FactorY() * 18);
  const int margin = static_cast<int>(FactorY() * 4);
  // At a very small zoom a line is less than one device unit, and the division below needs a line
  // above 0.
  if (line <= 0) return;
  const int lines = std::max(1, (line / 2 + r.bottom - r.top - margin) / line);
  if (topEdge) {
    const int top = r.bottom - lines * line - margin;
    if (top >= lowestTop)
      r.top = top;
    else if (lines > 1)
      r.top = r.bottom - (lines - 1) * line - margin;
  } else {
    const int bottom = r.top + lines * line + margin;
    if (bottom <= highestBottom)
      r.bottom = bottom;
    else if (lines > 1)
      r.bottom = r.top + (lines - 1) * line + margin;
  }
}

CPrintObj* CTovLabel::FindSpecialField(uint16_t special) const {
  for (const auto& o : m_PrintObjs) {
    const CPrintID* pid = o->GetPrintID();
    // The object's unit type must also equal that of its print ID, so a field switched to another
    // unit type is not found. The first match wins, and the label still owns the result.
    if (pid && pid->m_Special == special && o->m_UnitType == pid->m_UnitType) return o.get();
  }
  return nullptr;
}

// Besides returning a height, this sets m_ProductNameArea, which FitObject reads. A height value
// other than 0 and 0xFFFF is returned and turns the area off; otherwise the area height applies,
// 76 by default, or four lines of 18 plus 4. A null field returns 0 and leaves the flag alone.
int32_t CTovLabel::GetProductNameAreaHeight(CPrintObj* pn) {
  if (!pn) return 0;
  if (m_ProductNameAreaHeight == 0) m_ProductNameAreaHeight = 76;
  const uint16_t h = pn->GetPropValue(kPropHeight);
  if (h != 0 && h != 0xFFFF) {
    m_ProductNameArea = false;
    return h;
  }
  m_ProductNameArea = true;
  return m_ProductNameAreaHeight;
}

void CTovLabel::DrawPrintObj(DrawSink& dc, CPrintObj& obj) {
  // Uses m_Rect as it stands, so UpdateObjectRect must have run after any change to the values.
  obj.Draw(dc, LabelToDeviceRect(obj.m_Rect), FactorX(), FactorY());
}

CPrintObj* CTovLabel::GetFirstSelected() const {
  for (const auto& o : m_PrintObjs)
    if (o->m_Selected) return o.get();
  return nullptr;
}

// Ownership passes to the caller, and dropping the result destroys the object. An object that is
// not in this label gives null and changes nothing.
std::unique_ptr<CPrintObj> CTovLabel::RemovePrintObj(CPrintObj* obj) {
  auto it = std::find_if(m_PrintObjs.begin(), m_PrintObjs.end(),
                         [&](const auto& p) { return p.get() == obj; });
  if (it == m_PrintObjs.end()) return nullptr;
  // The pointer is moved out before the erase, which would otherwise destroy the object with its
  // slot.
  auto out = std::move(*it);
  m_PrintObjs.erase(it);
  return out;
}

}  // namespace labelmodel
