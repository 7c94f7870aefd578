/*
 * Implements what label objects share: property lookups through the label definition, size and
 * position on the label, and conversion to and from clipboard blocks and scale packets. m_Values
 * runs parallel to the unit type's property list, so a lookup finds the index of a property code
 * and takes the value at that index, with 0xFFFF for none. A PacketLayout can stand in for the
 * walk over the definition. NaturalSize leaves its result in m_NatWidth and m_NatHeight, which
 * ApplyDefaultSize and ClampToLabel read, so it has to run before them.
 */
#include "labelmodel/PrintObj.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/ByteReader.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabelBcd.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelDocument.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PacketLayout.h"
#include "labelmodel/PrinterFonts.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
// These three helpers let a null lookup result pass straight through as null.
const CFontValue* AsFont(const CPropValue* v) {
  return v ? v->AsFontValue() : nullptr;
}
const CFontTypeValue* AsFontType(const CPropValue* v) {
  return v ? v->AsFontTypeValue() : nullptr;
}
const COrientValue* AsOrient(const CPropValue* v) {
  return v ? v->AsOrientValue() : nullptr;
}
}  // namespace

bool IsStaticItemKind(int kind) {
  return kind == kKindFieldTitle || kind == kKindLineBox || kind == kKindLogo || kind == kKindGraph;
}

// ---------------------------------------------------------------- lookups

uint16_t CPrintObj::GetSubLabelMask() const {
  uint16_t mask = 0;
  // Flag i becomes bit i: flags 0 and 2 give mask 5.
  for (int i = 0; i < 8; ++i)
    if (m_SubLabel[i]) mask |= static_cast<uint16_t>(1u << i);
  return mask;
}

void CPrintObj::SetSubLabelMask(uint16_t mask) {
  for (int i = 0; i < 8; ++i) m_SubLabel[i] = (mask >> i) & 1u;
}

const CItemType* CPrintObj::GetItemType() const {
  return m_Ctx->Definition().FindItemType(m_UnitType);
}

const CPrintID* CPrintObj::GetPrintID() const {
  return m_PrintID ? m_Ctx->Definition().FindPrintID(m_PrintID) : nullptr;
}

// A print ID of 0 is valid and succeeds with printId null. A nonzero ID that the definition lacks
// fails and clears unit too, so the caller gets no half result.
bool CPrintObj::GetDefinition(const CPrintID*& printId, const CItemType*& unit) const {
  unit = GetItemType();
  printId = GetPrintID();
  if (!unit) return false;
  if (m_PrintID != 0 && !printId) {
    unit = nullptr;
    return false;
  }
  return true;
}

bool CPrintObj::ResolveProps(const CItemType& unit, std::vector<const CLabProp*>& props) const {
  props.clear();
  const auto& def = m_Ctx->Definition();
  for (uint16_t id : unit.m_PropIDs) {
    const CLabProp* p = def.FindProperty(id);
    // On failure props keeps the entries found before the missing one.
    if (!p) return false;
    props.push_back(p);
  }
  return true;
}

// Takes the first property with this code. propId is set as soon as the property is found, even if
// m_Values is too short and the result is 0xFFFF.
uint16_t CPrintObj::GetPropValue(uint16_t code, uint16_t* propId) const {
  const CItemType* unit = GetItemType();
  if (!unit) return 0xFFFF;
  const auto& def = m_Ctx->Definition();
  for (size_t i = 0; i < unit->m_PropIDs.size(); ++i) {
    const CLabProp* p = def.FindProperty(unit->m_PropIDs[i]);
    if (p && p->m_PropCode == code) {
      if (propId) *propId = p->m_PropID;
      return i < m_Values.size() ? m_Values[i] : 0xFFFF;
    }
  }
  return 0xFFFF;
}

uint16_t CPrintObj::PropValue(const PacketLayout* layout, uint16_t code) const {
  if (!layout) return GetPropValue(code);
  const int i = layout->IndexOf(code);
  return i >= 0 && static_cast<size_t>(i) < m_Values.size() ? m_Values[static_cast<size_t>(i)]
                                                             : 0xFFFF;
}

// Overwrites the first value of this code that already exists; m_Values is not extended, so an
// object without values returns false.
bool CPrintObj::SetPropValue(uint16_t code, uint16_t value) {
  const CItemType* unit = GetItemType();
  if (!unit) return false;
  const auto& def = m_Ctx->Definition();
  for (size_t i = 0; i < unit->m_PropIDs.size() && i < m_Values.size(); ++i) {
    const CLabProp* p = def.FindProperty(unit->m_PropIDs[i]);
    if (p && p->m_PropCode == code) {
      m_Values[i] = value;
      return true;
    }
  }
  return false;
}

const CPropValue* CPrintObj::FindValueObject(const CItemType& unit, const PacketLayout* layout,
                                             uint16_t code) const {
  if (layout) {
    const int i = layout->IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= m_Values.size()) return nullptr;
    // Value numbers are looked up in the property's own list, as the same number can mean
    // something else under another property.
    return layout->props[static_cast<size_t>(i)]->m_Values.Lookup(m_Values[static_cast<size_t>(i)]);
  }
  const auto& def = m_Ctx->Definition();
  for (size_t i = 0; i < unit.m_PropIDs.size() && i < m_Values.size(); ++i) {
    const CLabProp* p = def.FindProperty(unit.m_PropIDs[i]);
    if (p && p->m_PropCode == code) return p->m_Values.Lookup(m_Values[i]);
  }
  return nullptr;
}

const CFontValue* CPrintObj::GetFontValue() const {
  const CItemType* unit = GetItemType();
  if (!unit) return nullptr;
  return dynamic_cast<const CFontValue*>(FindValueObject(*unit, kPropFontSize));
}

const framework::WordToObMap<CPropValue>* CPrintObj::GetLogoValues() const {
  if (!m_pDoc || m_Ctx->Gen().m_ModelCode == 7) return nullptr;
  return m_pDoc->GetLogoValues();
}

const framework::WordToObMap<CPropValue>* CPrintObj::GetTitleValues() const {
  if (!m_pDoc || m_Ctx->Gen().m_ModelCode == 7) return nullptr;
  return m_pDoc->GetFieldTitleValues();
}

// The title source depends on the model. Models 9, 11 and 13 use the label's own map and nothing
// else. Otherwise the document's titles come first, and the definition's list is asked only when
// there is no document list (no document, or model 7), not when an ID is missing from it.
const CPropValue* CPrintObj::GetFieldTitle(const PacketLayout* layout) const {
  const uint16_t v = PropValue(layout, kPropTextTableId);
  if (v == 0xFFFF) return nullptr;
  if (m_Ctx->Setup().IsModel9_11_13())
    return m_pLabel ? m_pLabel->m_FieldTitleMap.Lookup(v) : nullptr;
  if (const auto* titles = GetTitleValues()) return titles->Lookup(v);
  const CLabProp* p = m_Ctx->Definition().FindPropertyByCode(kPropTextTableId);
  return p ? p->m_Values.Lookup(v) : nullptr;
}

bool CPrintObj::GetDrawingValues(const CItemType& unit, const PacketLayout* layout,
                                 DrawingValues& out) const {
  out = DrawingValues{};
  // The table names the last index of a code in the whole property list. With fewer values than
  // properties that index may have no value, so the walk below picks the last one that does.
  if (layout && layout->Covers(m_Values.size())) {
    // Each of the five codes takes its last value, as the walk below does.
    auto last = [&](uint16_t code) -> const CPropValue* {
      const int i = layout->lastOfCode[code];
      if (i < 0) return nullptr;
      return layout->props[static_cast<size_t>(i)]->m_Values.Lookup(m_Values[static_cast<size_t>(i)]);
    };
    out.font = AsFont(last(1));
    out.fontType = AsFontType(last(2));
    out.orient = AsOrient(last(3));
    if (const int i = layout->lastOfCode[4]; i >= 0) out.pitch = m_Values[static_cast<size_t>(i)];
    out.just = last(5);
    return true;
  }
  const auto& def = m_Ctx->Definition();
  const size_t n = layout ? layout->props.size() : unit.m_PropIDs.size();
  for (size_t i = 0; i < n; ++i) {
    const CLabProp* p = layout ? layout->props[i] : def.FindProperty(unit.m_PropIDs[i]);
    // Fails the call, though out may already hold values from earlier properties.
    if (!p) return false;
    // Goes on instead of stopping, so that a missing property behind the last value still makes
    // the call fail.
    if (i >= m_Values.size()) continue;
    const uint16_t v = m_Values[i];
    switch (p->m_PropCode) {
      case 1:
        out.font = AsFont(p->m_Values.Lookup(v));
        break;
      case 2:
        out.fontType = AsFontType(p->m_Values.Lookup(v));
        break;
      case 3:
        out.orient = AsOrient(p->m_Values.Lookup(v));
        break;
      case 4:
        out.pitch = v;
        break;
      case 5:
        out.just = p->m_Values.Lookup(v);
        break;
      default:
        break;
    }
  }
  return true;
}

std::string CPrintObj::GetInfoText() const {
  const CFontValue* f = GetFontValue();
  if (!f) return {};
  return "Font = " + f->m_Meaning;
}

// ---------------------------------------------------------------- defaults

void CPrintObj::SetDefaultValues(const CItemType& unit) {
  const auto& def = m_Ctx->Definition();
  const uint16_t model = m_Ctx->Gen().m_ModelCode;
  const CPrintID* pid = GetPrintID();
  m_Values.assign(unit.m_PropIDs.size(), 0);
  for (size_t i = 0; i < unit.m_PropIDs.size(); ++i) {
    const CLabProp* p = def.FindProperty(unit.m_PropIDs[i]);
    if (!p) continue;
    uint16_t& v = m_Values[i];
    v = p->m_Default;
    const int kind = unit.m_Kind;
    switch (p->m_PropCode) {
      case kPropOrientation:
        // m_Orient follows the default here because ApplyDefaultSize and ClampToLabel read it
        // rather than m_Values.
        if (auto* o = dynamic_cast<const COrientValue*>(p->m_Values.Lookup(v)))
          m_Orient = o->m_Orientation;
        break;
      case kPropFontSize:
        if (model != 7) {
          // A preferred font is taken only if this property offers it; otherwise the default
          // stays.
          if (kind == kKindDateJulian && p->m_Values.Lookup(3)) v = 3;
        } else {
          if ((kind == 2 || (kind >= 7 && kind <= 11)) && p->m_Values.Lookup(9)) v = 9;
          if (kind == kKindDateJulian && p->m_Values.Lookup(3)) v = 3;
        }
        break;
      case 6:
        if (kind >= 7 && kind <= 10) v = 6;
        if (kind == kKindTime) v = 4;
        break;
      default:
        break;
    }
    // Placed after the switch so that the product name values win over the default and over the
    // choice by kind.
    if (pid && pid->m_Special == kSpecialProductName) {
      if (p->m_PropCode == kPropFontSize) v = 255;
      if (p->m_PropCode == 12) v = 223;
    }
  }
}

// ---------------------------------------------------------------- geometry

bool CPrintObj::HasSizeProperties() const {
  const CItemType* unit = GetItemType();
  if (!unit) return false;
  bool h = false, w = false;
  for (uint16_t id : unit->m_PropIDs) {
    const CLabProp* p = m_Ctx->Definition().FindProperty(id);
    if (!p) continue;
    const uint16_t c = p->m_PropCode;
    if (c == 29 || c == 15 || c == 21 || c == 37) h = true;
    if (c == 30 || c == 16 || c == 22 || c == 37) w = true;
  }
  return h && w;
}

bool CPrintObj::HitTest(Point p) const {
  // Widens the target for the mouse: 2 units on each side when selected, 3 on each thin side when
  // not. An unselected line from y 10 to 11 is hit from 7 up to, but not including, 14.
  Rect r = m_Rect;
  if (m_Selected) {
    r = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
  } else if (!(r.Height() > 4 && r.Width() > 4)) {
    if (r.Height() < 5) r.top -= 3, r.bottom += 3;
    if (r.Width() < 5) r.left -= 3, r.right += 3;
  }
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Fits m_Rect into a label of width W and height H without letting it cross the horizontal line P.
// The natural size acts as the minimum. Width is settled first, then height, and the move off P
// comes last because it needs the final height.
void CPrintObj::ClampToLabel(int32_t W, int32_t H, int32_t P) {
  Rect& r = m_Rect;
  // Turned by 90 or 270 degrees, the text runs along Y, so the natural width limits the height.
  const bool side = m_Orient == 2 || m_Orient == 4;
  const int32_t nx = side ? m_NatHeight : m_NatWidth;
  const int32_t ny = side ? m_NatWidth : m_NatHeight;
  if (r.Width() < nx) {
    r.right = r.left + nx;
    // Growth that passes the right edge ends flush with it: W = 500, left = 460 and nx = 80 give
    // 420 to 500.
    if (r.right > W) r.right = W, r.left = W - nx;
  }
  if (r.Width() > W) r.left = 0, r.right = W;
  // Shifts without resizing: -10 to 90 becomes 0 to 100. The right edge must change first, since
  // it uses the old left.
  if (r.left < 0) r.right -= r.left, r.left = 0;
  // At the right edge the field is cut, not shifted, unless that leaves less than nx: 450 to 560
  // with W = 500 becomes 450 to 500, and with nx = 80 it becomes 420 to 500.
  if (r.right > W) {
    r.right = W;
    if (W - r.left < nx) r.left = W - nx;
  }
  // Height grows upwards, keeping the bottom edge.
  if (r.Height() < ny) r.top = r.bottom - ny;
  // Too tall for the space below P, the field fills exactly that space.
  if (r.Height() > H - P) r.top = P, r.bottom = H;
  if (r.top < 0) r.bottom -= r.top, r.top = 0;
  if (r.bottom > H) {
    r.bottom = H;
    if (H - r.top < ny) r.top = H - ny;
  }
  if (r.top < P && P < r.bottom) {
    const int32_t h = r.Height();
    // Moves to the side that holds the larger part, or below if the height exceeds P and could not
    // fit above. With P = 100, 80 to 150 moves to 100 to 170, while 40 to 120 moves to 20 to 100.
    if (P - r.top < r.bottom - P || P < h) {
      r.top = P, r.bottom = P + h;
    } else {
      r.bottom = P, r.top = P - h;
    }
  }
}

std::pair<int32_t, int32_t> CPrintObj::CalcDefaultSize(const CItemType& unit,
                                                        const PacketLayout* layout) {
  return NaturalSize(unit, Usable(layout, &unit));
}

// Fallback for kinds that do not measure themselves. Width 0 tells ApplyDefaultSize to leave the
// width alone; a height is set just for product name and store name texts.
std::pair<int32_t, int32_t> CPrintObj::NaturalSize(const CItemType& unit, const PacketLayout*) {
  int32_t h = 0;
  const CPrintID* pid = GetPrintID();
  if (pid && unit.m_Kind == kKindText) {
    if (pid->m_Special == kSpecialProductName) h = 22;
    if (pid->m_Special == kSpecialStoreName) h = m_Ctx->Gen().m_PreprintLength;
  }
  m_NatWidth = 0;
  m_NatHeight = h;
  return {0, h};
}

void CPrintObj::ApplyDefaultSize(const CItemType& unit) {
  int32_t w = m_NatWidth, h = m_NatHeight;
  const CPrintID* pid = GetPrintID();
  if (pid && unit.m_Kind == kKindText) {
    // The product name starts at 76, well above the natural height of 22 that ClampToLabel
    // enforces as the minimum.
    if (pid->m_Special == kSpecialProductName) h = 76;
    if (pid->m_Special == kSpecialStoreName && !m_Ctx->Gen().m_ReverseFeed)
      h = m_Ctx->Gen().m_PreprintLength;
  }
  Rect& r = m_Rect;
  if (w > 0) {
    // Both switches together keep one corner fixed: bottom left for orientation 1, bottom right
    // for 2, top right for 3, top left for 4. For orientation 2 with right = 300, bottom = 200, w
    // = 120 and h = 30, top becomes 80 and left 270.
    switch (m_Orient) {
      case 2:
        r.top = r.bottom - w;
        break;
      case 3:
        r.left = r.right - w;
        break;
      case 4:
        r.bottom = r.top + w;
        break;
      default:
        r.right = r.left + w;
        break;
    }
  }
  if (h > 0) {
    switch (m_Orient) {
      case 2:
        r.left = r.right - h;
        break;
      case 3:
        r.bottom = r.top + h;
        break;
      case 4:
        r.right = r.left + h;
        break;
      default:
        r.top = r.bottom - h;
        break;
    }
  }
}

// Leaves m_Ctx, m_pDoc and m_pLabel alone, so the target stays tied to its own context, document
// and label.
void CPrintObj::Copy(const CPrintObj& o) {
  m_PrintID = o.m_PrintID;
  m_SavedPrintID = o.m_SavedPrintID;
  m_UnitType = o.m_UnitType;
  m_ScaleUnit = o.m_ScaleUnit;
  m_SubLabel = o.m_SubLabel;
  m_AutoSize = o.m_AutoSize;
  m_Values = o.m_Values;
  m_Rect = o.m_Rect;
  m_NatWidth = o.m_NatWidth;
  m_NatHeight = o.m_NatHeight;
  m_Selected = o.m_Selected;
  m_Orient = o.m_Orient;
}

// ---------------------------------------------------------------- byte forms

void CPrintObj::WriteClipboardData(std::span<uint8_t> block, size_t packetSize) const {
  std::fill(block.begin(), block.end(), 0);
  // A packet has two leading bytes and at least one byte per value, which bounds the count.
  const size_t maxValues = packetSize >= 2 ? packetSize - 2 : 0;
  const size_t n = std::min(m_Values.size(), maxValues);
  auto put = [&](size_t word, uint16_t v) {
    if (2 * word + 1 < block.size()) {
      block[2 * word] = static_cast<uint8_t>(v);
      block[2 * word + 1] = static_cast<uint8_t>(v >> 8);
    }
  };
  put(0, m_PrintID);
  put(1, m_SavedPrintID);
  put(2, m_UnitType);
  put(3, m_ScaleUnit);
  put(4, m_AutoSize);
  put(5, GetSubLabelMask());
  put(6, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) put(7 + i, m_Values[i]);
}

std::vector<uint8_t> CPrintObj::WriteClipboardData(size_t packetSize) const {
  // Exactly the seven header words plus packetSize - 2 values: for 32 that is 14 + 60 = 74 bytes.
  std::vector<uint8_t> block(2 * packetSize + 10);
  WriteClipboardData(block, packetSize);
  return block;
}

bool CPrintObj::ReadClipboardData(std::span<const uint8_t> block, size_t packetSize) {
  framework::ByteReader r(block);
  const uint16_t pid = r.u16le(), saved = r.u16le(), unit = r.u16le(), scale = r.u16le();
  const uint16_t autoSize = r.u16le(), mask = r.u16le(), n = r.u16le();
  // Everything is read into locals first, so a block that is too short leaves the object
  // unchanged.
  if (!r.ok()) return false;
  const size_t count = std::min<size_t>(n, packetSize >= 2 ? packetSize - 2 : 0);
  if (r.remaining() < 2 * count) return false;
  std::vector<uint16_t> values(count);
  for (auto& v : values) v = r.u16le();
  m_PrintID = pid;
  m_SavedPrintID = saved;
  m_UnitType = unit;
  m_ScaleUnit = scale;
  m_AutoSize = autoSize;
  SetSubLabelMask(mask);
  m_Values = std::move(values);
  return true;
}

// Builds a layout for this one call; when many fields are encoded, the overload below can share
// one. An unknown unit type gives a zeroed packet and 0.
size_t CPrintObj::WriteScalePacket(std::span<uint8_t> packet,
                                   const std::vector<uint16_t>& values) const {
  const CItemType* unit = GetItemType();
  if (!unit) {
    std::fill(packet.begin(), packet.end(), 0);
    return 0;
  }
  PacketLayout layout;
  layout.Build(m_Ctx->Definition(), m_Ctx->Gen(), *unit);
  return WriteScalePacket(packet, values, *unit, layout);
}

size_t CPrintObj::WriteScalePacket(std::span<uint8_t> packet, const std::vector<uint16_t>& values,
                                   const CItemType& unit, const PacketLayout& layout) const {
  // Bytes that no value reaches must be 0, for the loop can end early.
  std::fill(packet.begin(), packet.end(), 0);
  if (!layout.ok || packet.size() < 2) return 0;
  packet[0] = static_cast<uint8_t>(m_ScaleUnit);
  // An object without a print ID sends the saved one; just the low byte fits.
  packet[1] = static_cast<uint8_t>(m_PrintID ? m_PrintID : m_SavedPrintID);
  for (size_t i = 0; i < layout.props.size() && i < values.size(); ++i) {
    const CLabProp& p = *layout.props[i];
    const size_t pos = layout.offsets[i];
    const int w = layout.widths[i];
    // Offsets rise, so once a value does not fit, the later ones cannot either.
    if (pos + w > packet.size()) break;
    const uint16_t v = values[i];
    if (w == 2) {
      if (p.m_BcdFlag) {
        bcd::Put4(&packet[pos], v);
      } else {
        packet[pos] = static_cast<uint8_t>(v);
        packet[pos + 1] = static_cast<uint8_t>(v >> 8);
      }
    } else if (p.m_PropCode == kPropSubLabelData) {
      // Sent inverted and taken from the flags, not from values: mask 0x05 goes out as 0xFA.
      packet[pos] = static_cast<uint8_t>(~GetSubLabelMask());
    } else if (p.m_PropCode == kPropTextTableId && layout.textTableSplit) {
      // One BCD byte holds two digits, so the hundreds go into the filler as a plain number: 345
      // gives 45 here and 3 two bytes earlier. The filler has a lower index and is already
      // written, so the hundreds are not overwritten.
      packet[pos] = bcd::Byte(v % 100);
      if (v >= 100 && layout.HundredsFiller(i) >= 0)
        packet[pos - 2] = static_cast<uint8_t>(v / 100);
    } else {
      packet[pos] = p.m_BcdFlag ? bcd::Byte(v % 100) : static_cast<uint8_t>(v);
    }
  }
  // Needs the finished bytes, hence after the loop. The return value is the packet's full size,
  // not the number of bytes used.
  PrepareScalePacket(unit, packet);
  return packet.size();
}

bool CPrintObj::ReadScalePacket(const CItemType& unit, std::span<const uint8_t> packet) {
  PacketLayout layout;
  layout.Build(m_Ctx->Definition(), m_Ctx->Gen(), unit);
  return ReadScalePacket(unit, packet, layout);
}

bool CPrintObj::ReadScalePacket(const CItemType& unit, std::span<const uint8_t> packet,
                                const PacketLayout& layout) {
  if (!layout.ok) {
    m_Values.clear();
    return false;
  }
  // Gives every property a value even when the packet ends early, which keeps the indexes
  // parallel.
  m_Values.assign(layout.props.size(), 0);
  for (size_t i = 0; i < layout.props.size(); ++i) {
    const CLabProp& p = *layout.props[i];
    const size_t pos = layout.offsets[i];
    const int w = layout.widths[i];
    if (pos + w > packet.size()) break;
    uint16_t& v = m_Values[i];
    if (w == 2) {
      v = p.m_BcdFlag ? static_cast<uint16_t>(bcd::Get4(&packet[pos]))
                      : static_cast<uint16_t>(packet[pos] | packet[pos + 1] << 8);
    } else if (p.m_PropCode == kPropSubLabelData) {
      v = packet[pos];
      // The value keeps the raw byte while the flags take its inverse: 0xFA sets mask 0x05.
      SetSubLabelMask(static_cast<uint8_t>(~packet[pos]));
    } else if (p.m_PropCode == kPropTextTableId && layout.textTableSplit) {
      v = static_cast<uint16_t>(bcd::FromByte(packet[pos]));
      const int f = layout.HundredsFiller(i);
      if (f >= 0) {
        v = static_cast<uint16_t>(v + 100u * packet[pos - 2]);
        // The hundreds are now part of this value (3 and 45 give 345), so the filler is cleared
        // and does not carry them a second time.
        m_Values[static_cast<size_t>(f)] = 0;
      }
    } else {
      v = p.m_BcdFlag ? static_cast<uint16_t>(bcd::FromByte(packet[pos])) : packet[pos];
    }
  }
  // Runs last, when m_Values is complete.
  AdjustReceivedValues(unit);
  return true;
}

}  // namespace labelmodel
