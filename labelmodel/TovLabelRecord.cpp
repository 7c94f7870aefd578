// CTovLabel: the scale's binary label record and the label clipboard form.
//
// Positions in the scale record are the scale's own: the store-name
// (preprint) area lies above the label, and the product-name area is left out
// of the height. Reading maps them onto the label (ApplyScaleLayout); writing
// applies the exact inverse, with these tie-breaks, so that a label written
// and read back is unchanged and a record read and written back is unchanged:
//   - a field whose upper edge is at or below the preprint boundary belongs to
//     the preprint area;
//   - with a product-name area, a field whose upper edge is above the area's
//     top belongs above it; everything else lies below it.
// Some label positions have no scale Y that reads back to them: the band
// beside the product-name area (the reader puts every scale Y there above
// the area) and positions past the label's end (read as preprint). A field
// there is written at the scale Y that reads back nearest to it, outside the
// preprint area; read back and written again, it stays where it came back.
#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "framework/ByteReader.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelBcd.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/PacketLayout.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {

constexpr uint16_t kFormatCode = 5476;
constexpr uint16_t kFormatCode9 = 5477;
constexpr size_t kNameEntrySize = 32;

bool IsDate(int k) {
  return k >= kKindDate && k <= kKindDateAust;
}

uint16_t ToU16(int32_t v) {
  return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

// Moves a field's Y and Y End values (a negative dy moves it down).
void ShiftValues(const PacketLayout& layout, std::vector<uint16_t>& values, int32_t dy) {
  for (size_t i = 0; i < layout.props.size() && i < values.size(); ++i) {
    const uint16_t c = layout.props[i]->m_PropCode;
    if (c == kPropYPosition || c == kPropYEndPosition)
      values[i] = static_cast<uint16_t>(values[i] + dy);
  }
}

bool LongHeader(uint16_t model) {
  return IsModel9_10_11_13_15(model);
}
bool HeightPlus25(const CGenSetup& g) {
  return IsModel10_15(g.m_ModelCode) || (g.m_ModelCode == 6 && g.m_ScaleType == 103);
}

}  // namespace

int32_t CTovLabel::Preprint() const {
  const auto& gen = m_Ctx->Gen();
  return gen.m_ReverseFeed ? 0 : gen.m_PreprintLength;
}

size_t CTovLabel::HeaderLength() const {
  return LongHeader(m_Ctx->Gen().m_ModelCode) ? 32 : 24;
}

size_t CTovLabel::ScaleRecordSize() const {
  const auto& s = m_Ctx->Setup();
  return s.IsModel9_11_13() ? 2048 : s.IsModel10_15() ? 3200 : 1024;
}

size_t CTovLabel::WriteScaleHeader(std::span<uint8_t> buf, int32_t area, int32_t preprint,
                                   size_t entries) const {
  const auto& gen = m_Ctx->Gen();
  const size_t hl = HeaderLength();
  std::fill(buf.begin(), buf.begin() + std::min<size_t>(32, buf.size()), 0);
  if (buf.size() < hl) return 0;
  const bool m9 = m_Ctx->Setup().IsModel9_11_13();
  buf[0] = bcd::Byte(m_LabelNo % 100);
  buf[1] = bcd::Byte(gen.m_ModelCode == 13 ? m_LabelNo / 100 : m_LinkedLabelNo);
  bcd::Put4(&buf[2], ToU16(m_Width));
  bcd::Put4(&buf[4], ToU16(m_Height - area - preprint));
  buf[6] = bcd::Byte(static_cast<unsigned>(entries));
  buf[7] = static_cast<uint8_t>(m_Rotation);
  bcd::Put4(&buf[8], m_FeedLength);
  buf[10] = bcd::Byte(m_FormatNo1);
  buf[11] = bcd::Byte(m9 ? m_PrinterType : m_FormatNo2);
  if (m9) {
    bcd::Put4(&buf[12], kFormatCode9);
  } else if (HeightPlus25(gen)) {
    bcd::Put4(&buf[12], ToU16(m_Height + 25));
    bcd::Put4(&buf[22], kFormatCode);
  } else {
    bcd::Put4(&buf[12], kFormatCode);
  }
  return hl;
}

size_t CTovLabel::ReadScaleHeader(std::span<const uint8_t> b, size_t& entries,
                                  uint16_t& formatCode) {
  const auto& gen = m_Ctx->Gen();
  const size_t hl = HeaderLength();
  if (b.size() < hl) return 0;
  const bool m9 = m_Ctx->Setup().IsModel9_11_13();
  m_LabelNo = static_cast<uint16_t>(bcd::FromByte(b[0]) +
                                    (gen.m_ModelCode == 13 ? 100 * bcd::FromByte(b[1]) : 0));
  m_LinkedLabelNo = static_cast<uint16_t>(bcd::FromByte(b[1]));
  m_Width = static_cast<int32_t>(bcd::Get4(&b[2]));
  m_Height = static_cast<int32_t>(bcd::Get4(&b[4]));
  // Model 13 counts its name entry on top of a full set of fields.
  entries =
      std::min<size_t>(bcd::FromByte(b[6]), gen.m_MaxFields + (gen.m_ModelCode == 13 ? 1u : 0u));
  m_Rotation = b[7];
  m_FeedLength = static_cast<uint16_t>(bcd::Get4(&b[8]));
  m_FormatNo1 = static_cast<uint16_t>(bcd::FromByte(b[10]));
  (m9 ? m_PrinterType : m_FormatNo2) = static_cast<uint16_t>(bcd::FromByte(b[11]));
  formatCode = static_cast<uint16_t>(bcd::Get4(&b[HeightPlus25(gen) ? 22 : 12]));
  return hl;
}

size_t CTovLabel::WriteFieldTitles(std::span<uint8_t> buf, size_t pos) const {
  const size_t end = buf.size();
  for (size_t i = 0; i < m_FieldTitles.size() && pos + 3 < end; ++i) {
    buf[pos++] = 0x0D;
    buf[pos++] = static_cast<uint8_t>(i < m_FieldTitleAttrs.size() ? m_FieldTitleAttrs[i] : 0);
    const std::string& t = m_FieldTitles[i];
    const size_t n = std::min(t.size(), end - pos - 1);
    std::copy_n(t.begin(), n, buf.begin() + static_cast<std::ptrdiff_t>(pos));
    pos += n;
    buf[pos] = 0;  // overwritten by the next title
  }
  return pos;
}

void CTovLabel::ReadFieldTitles(std::span<const uint8_t> b, size_t pos) {
  while (pos + 1 < b.size() && b[pos] == 0x0D) {
    const uint8_t attr = b[pos + 1];
    size_t end = pos + 2;
    while (end < b.size() && b[end] != 0x0D && b[end] != 0) ++end;
    m_FieldTitles.emplace_back(reinterpret_cast<const char*>(b.data()) + pos + 2, end - pos - 2);
    m_FieldTitleAttrs.push_back(attr);
    pos = end;
  }
  BuildFieldTitleMap();
}

size_t CTovLabel::WriteScaleRecord(std::span<uint8_t> buf, LabelUi* ui) const {
  const auto& gen = m_Ctx->Gen();
  std::fill(buf.begin(), buf.end(), 0);
  const size_t ps = PacketSize();
  const CPrintObj* pn = FindSpecialField(kSpecialProductName);
  const bool flag = pn && m_ProductNameArea;
  const uint16_t pnHeight = pn ? pn->GetPropValue(kPropHeight) : 0;
  const int32_t c = flag && pnHeight != 0xFFFF ? pnHeight : 0;
  const int32_t b = Preprint();
  const size_t hl = WriteScaleHeader(buf, c, b, 0);
  if (hl == 0) return 0;
  // The inverse of ApplyScaleLayout: see the file comment.
  const int32_t g = m_Height - c - b + gen.m_LabelSpacing;
  const uint16_t pnY = pn ? pn->GetPropValue(kPropYPosition) : 0;
  const int32_t y = pn && pnY != 0xFFFF ? pnY - c - b : 0;
  // Where ApplyScaleLayout puts a field's upper edge read as s.
  const auto readBack = [&](int32_t s) {
    if (s >= g) return s - g;
    if (flag && s > y) return s + b + c;
    return s + b;
  };
  const auto scaleY = [&](int32_t L) {
    if (L <= b) return L + g;
    const int32_t s = flag && L > y + b + c ? L - b - c : L - b;
    if (readBack(s) == L) return s;
    // Scale Ys that read back outside the preprint area run from 1 to g - 1;
    // readBack rises with s, so the nearest lies at one end of a piece.
    int32_t best = s, bestDistance = -1;
    const auto consider = [&](int32_t candidate) {
      if (candidate < 1 || candidate > g - 1) return;
      const int32_t d = std::abs(readBack(candidate) - L);
      if (bestDistance < 0 || d < bestDistance) {
        best = candidate;
        bestDistance = d;
      }
    };
    consider(std::clamp(L - b, 1, std::max(1, flag ? std::min(y, g - 1) : g - 1)));
    if (flag) consider(std::clamp(L - b - c, y + 1, std::max(y + 1, g - 1)));
    return best;
  };
  size_t pos = hl, entries = 0;
  bool lost = false;
  size_t n = 0;
  PacketLayoutCache layouts(m_Ctx->Definition(), gen);
  std::vector<uint16_t> values;
  for (const auto& o : m_PrintObjs) {
    const CItemType* unit = o->GetItemType();
    if (n++ >= gen.m_MaxFields || pos + ps > buf.size() || !unit) {
      lost = true;
      continue;
    }
    const PacketLayout& layout = layouts.For(*unit);
    values.assign(o->m_Values.begin(), o->m_Values.end());
    if (o.get() == pn) {
      ShiftValues(layout, values, -(b + c));
      if (flag && layout.heightIndex >= 0 &&
          static_cast<size_t>(layout.heightIndex) < values.size())
        values[static_cast<size_t>(layout.heightIndex)] = 0;
    } else {
      const int32_t L = o->m_Rect.bottom;
      ShiftValues(layout, values, scaleY(L) - L);
    }
    if (o->WriteScalePacket(buf.subspan(pos, ps), values, *unit, layout) == 0) {
      lost = true;
      continue;
    }
    pos += ps;
    ++entries;
  }
  if (gen.m_ModelCode == 13 && pos + std::max(ps, kNameEntrySize) <= buf.size()) {
    buf[pos] = 0xFF;
    buf[pos + 1] = 0;
    const size_t len = std::min<size_t>(m_Name.size(), 29);
    std::copy_n(m_Name.begin(), len, buf.begin() + static_cast<std::ptrdiff_t>(pos + 2));
    pos += kNameEntrySize;
    ++entries;
  }
  if (m_Ctx->Setup().IsModel9_11_13()) WriteFieldTitles(buf, pos);
  buf[6] = bcd::Byte(static_cast<unsigned>(entries));
  if (lost && ui) ui->Message(kLostFieldsMsg);
  return buf.size();
}

uint16_t CTovLabel::ResolveUnitTypeCode(uint16_t code) const {
  uint16_t found = code;
  ResolveUnitType(code, &found);
  return found;
}

const CItemType* CTovLabel::ResolveUnitType(uint16_t code, uint16_t* resolved) const {
  const auto& def = m_Ctx->Definition();
  if (resolved) *resolved = code;
  if (const CItemType* t = def.FindItemType(code)) return t;
  const CItemType* found = nullptr;
  def.m_ItemTypes.ForEach([&](uint16_t key, const CItemType& t) {
    if (found || !t.m_Special.Lookup(code)) return;
    found = &t;
    if (resolved) *resolved = key;
  });
  return found;
}

bool CTovLabel::IsCompatibleUnitType(const CItemType& unit, const CItemType& pidUnit) const {
  if (IsDate(unit.m_Kind) && IsDate(pidUnit.m_Kind)) return true;
  return unit.m_Kind == kKindNumeric && pidUnit.m_Kind == kKindBarCode;
}

bool CTovLabel::ReadScaleRecord(std::span<const uint8_t> data, LabelDocument* doc, LabelUi* ui) {
  PacketLayoutCache layouts(m_Ctx->Definition(), m_Ctx->Gen());
  return DecodeScaleRecord(data, doc, ui, layouts);
}

void CTovLabel::ApplyScaleLayout() {
  PacketLayoutCache layouts(m_Ctx->Definition(), m_Ctx->Gen());
  LayOutScaleRecord(layouts, false);
}

bool CTovLabel::ReadScaleRecordLaidOut(std::span<const uint8_t> data, LabelDocument* doc,
                                       LabelUi* ui) {
  PacketLayoutCache layouts(m_Ctx->Definition(), m_Ctx->Gen());
  if (!DecodeScaleRecord(data, doc, ui, layouts)) return false;
  // Nothing between the two steps changes what a field's natural size
  // depends on (its values and print ID), except the product-name field's
  // height and position, which the layout step sizes again itself.
  LayOutScaleRecord(layouts, true);
  return true;
}

bool CTovLabel::DecodeScaleRecord(std::span<const uint8_t> data, LabelDocument* doc, LabelUi* ui,
                                  PacketLayoutCache& layouts) {
  const auto& gen = m_Ctx->Gen();
  const auto& def = m_Ctx->Definition();
  const size_t hl = HeaderLength();
  const size_t ps = PacketSize();
  if (data.size() < hl || ps < 2) return false;
  {
    // Check on a scratch label so that a refused record changes nothing.
    CTovLabel probe(*m_Ctx);
    size_t entries = 0;
    uint16_t fc = 0;
    probe.ReadScaleHeader(data, entries, fc);
    if (data.size() < hl + entries * ps || probe.m_Width < 5 || probe.m_Height < 5) return false;
  }
  size_t entries = 0;
  uint16_t formatCode = 0;
  ReadScaleHeader(data, entries, formatCode);
  const int32_t headerHeight = m_Height;
  RemoveAll();
  bool lost = false, invalid = false;
  for (size_t i = 0; i < entries; ++i) {
    auto packet = data.subspan(hl + i * ps, ps);
    const uint16_t unitCode = packet[0], pidCode = packet[1];
    uint16_t code = unitCode;
    const CItemType* unit = ResolveUnitType(unitCode, &code);
    if (gen.m_ModelCode == 13 && code == 255) {
      framework::ByteReader r(packet.subspan(2));
      m_Name = r.fixedString(std::min<size_t>(30, packet.size() - 2));
      continue;
    }
    // A field whose print ID is unknown or belongs to an incompatible unit
    // type keeps its own unit type and is kept disabled: its packet is laid
    // out by that unit type, so decoding it by any other would give wrong
    // values. Only an unknown unit type loses the field. Either way the
    // label does not match the setup, and the user is told so.
    const CPrintID* pid = def.FindPrintID(pidCode);
    bool disable = !pid;
    if (!unit) {
      code = 0;
    } else if (!IsStaticItemKind(unit->m_Kind) && pid) {
      const CItemType* pidUnit = ResolveUnitType(pid->m_UnitType);
      if (!pidUnit || (pidUnit != unit && !IsCompatibleUnitType(*unit, *pidUnit))) disable = true;
    }
    const CItemType* made = unit;
    auto obj = unit ? MakePrintObj(*unit, code, pidCode, pidCode ? pid : nullptr, doc)
                    : CreatePrintObj(code, pidCode, doc, &made, nullptr);
    if (!obj || !obj->ReadScalePacket(*made, packet, layouts.For(*made))) {
      lost = true;
      continue;
    }
    if (disable || code == 0) {
      obj->m_PrintID = 0;
      obj->m_SavedPrintID = pidCode;
      invalid = true;
    }
    obj->m_ScaleUnit = unitCode;
    UpdateObjectRect(*obj, &layouts.For(*made));
    m_PrintObjs.push_back(std::move(obj));
  }
  if ((lost || invalid) && ui) {
    char buf[200];
    std::snprintf(buf, sizeof buf, kInvalidPropsFmt, m_LabelNo);
    ui->Message(buf);
  }
  // The header's height leaves the preprint area out; put it back with the
  // spacing that SetHeightFromScale takes off again, so that a label keeps
  // its height through a write and read. A field read beyond that (from a
  // scale) makes the label taller; the store-name field, which a scale
  // places at the label's top edge, may do so too, but wherever a user put
  // it, it never makes the label shorter and moves no field into the
  // preprint area.
  int32_t h = gen.m_ReverseFeed ? headerHeight : headerHeight + Preprint() + gen.m_LabelSpacing;
  for (const auto& o : m_PrintObjs)
    if (o->IsEnabled()) {
      const uint16_t y = o->GetPropValue(kPropYPosition);
      if (y != 0xFFFF) h = std::max<int32_t>(h, y);
    }
  if (const CPrintObj* store = FindSpecialField(kSpecialStoreName); store && !gen.m_ReverseFeed) {
    const uint16_t sy = store->GetPropValue(kPropYPosition);
    if (sy != 0xFFFF) h = std::max<int32_t>(h, sy);
  }
  SetHeightFromScale(h);
  if (formatCode != kFormatCode && formatCode != kFormatCode9)
    for (auto& o : m_PrintObjs) {
      o->SetPropValue(kPropSubLabelData, 0);
      o->m_SubLabel.fill(true);
    }
  if (m_Ctx->Setup().IsModel9_11_13()) {
    size_t titles = hl + entries * ps;
    if (titles < data.size()) ReadFieldTitles(data, titles);
  }
  return true;
}

void CTovLabel::SetHeightFromScale(int32_t h) {
  const auto& gen = m_Ctx->Gen();
  CPrintObj* pn = FindSpecialField(kSpecialProductName);
  const int32_t a = GetProductNameAreaHeight(pn);
  const int32_t add = pn && m_ProductNameArea ? a : 0;
  if (!gen.m_ReverseFeed)
    m_Height = h - gen.m_LabelSpacing + add;
  else
    m_Height += add;
  m_Height = std::min<int32_t>(m_Height, static_cast<int32_t>(gen.m_MaxLabelHeight));
}

void CTovLabel::LayOutScaleRecord(PacketLayoutCache& layouts, bool sized) {
  const auto& gen = m_Ctx->Gen();
  const int32_t b = Preprint();
  CPrintObj* pn = FindSpecialField(kSpecialProductName);
  int32_t c = 0, y = 0;
  const bool flag = pn && m_ProductNameArea;
  if (pn) {
    const uint16_t hv = pn->GetPropValue(kPropHeight), yv = pn->GetPropValue(kPropYPosition);
    c = hv == 0xFFFF ? 0 : hv;
    y = yv == 0xFFFF ? 0 : yv;
    if (flag) {
      c = m_ProductNameAreaHeight;
      pn->SetPropValue(kPropYPosition, ToU16(y + c));
      pn->SetPropValue(kPropHeight, ToU16(c));
      UpdateObjectRect(*pn);
    }
  }
  const int32_t g = m_Height - (flag ? c : 0) - b + gen.m_LabelSpacing;
  for (auto& o : m_PrintObjs) {
    Rect& r = o->m_Rect;
    int32_t dy;
    if (o.get() == pn)
      dy = b;
    else if (r.bottom >= g)
      dy = -g;
    else if (flag && r.bottom > y)
      dy = b + c;
    else
      dy = b;
    r.top += dy;
    r.bottom += dy;
    if (r.left > m_Width && o->IsEnabled()) {
      o->m_SavedPrintID = o->m_PrintID;
      o->m_PrintID = 0;
    }
  }
  for (auto& o : m_PrintObjs) {
    const CItemType* unit = o->GetItemType();
    const PacketLayout* layout = unit ? &layouts.For(*unit) : nullptr;
    if (o->IsEnabled()) FitObject(*o, layout, sized);
    StoreObjectGeometry(*o, layout);
  }
}

// ---------------------------------------------------------------- clipboard

size_t CTovLabel::ClipboardBufferSize() const {
  // The largest label, its model-13 name entry and its own field titles.
  size_t n = 2 * (PacketSize() + 5) * m_Ctx->Gen().m_MaxFields + HeaderLength() + 4 +
             (m_Ctx->Gen().m_ModelCode == 13 ? kNameEntrySize : 0);
  for (const auto& t : m_FieldTitles) n += t.size() + 2;
  return n;
}

size_t CTovLabel::WriteClipboardRecord(std::span<uint8_t> buf) const {
  const auto& gen = m_Ctx->Gen();
  std::fill(buf.begin(), buf.end(), 0);
  const size_t ps = PacketSize();
  const size_t block = 2 * ps + 10;
  if (buf.size() < 2 + 32 || buf.size() > 0xFFFF) return 0;
  buf[0] = static_cast<uint8_t>(buf.size());
  buf[1] = static_cast<uint8_t>(buf.size() >> 8);
  auto body = buf.subspan(2);
  const size_t hl = WriteScaleHeader(body, 0, 0, 0);
  size_t pos = hl, entries = 0, n = 0;
  for (const auto& o : m_PrintObjs) {
    if (n++ >= gen.m_MaxFields || pos + block > body.size()) break;
    o->WriteClipboardData(body.subspan(pos, block), ps);
    pos += block;
    ++entries;
  }
  if (gen.m_ModelCode == 13 && pos + kNameEntrySize <= body.size()) {
    body[pos] = 0xFF;
    const size_t len = std::min<size_t>(m_Name.size(), 29);
    std::copy_n(m_Name.begin(), len, body.begin() + static_cast<std::ptrdiff_t>(pos + 2));
    pos += kNameEntrySize;
    ++entries;
  }
  if (m_Ctx->Setup().IsModel9_11_13()) WriteFieldTitles(body, pos);
  body[6] = bcd::Byte(static_cast<unsigned>(entries));
  return buf.size();
}

bool CTovLabel::ReadClipboardRecord(std::span<const uint8_t> block, size_t& size,
                                    LabelDocument* doc) {
  const auto& gen = m_Ctx->Gen();
  framework::ByteReader r(block);
  size = r.u16le();
  const size_t hl = HeaderLength();
  const size_t ps = PacketSize();
  const size_t fb = 2 * ps + 10;
  // The size word must lie within the block it describes.
  if (!r.ok() || size > block.size() || size < 2 + hl) return false;
  auto body = block.subspan(2, size - 2);
  {
    CTovLabel probe(*m_Ctx);
    size_t entries = 0;
    uint16_t fc = 0;
    probe.ReadScaleHeader(body, entries, fc);
    // Model 13 counts its name entry, which takes 32 bytes, not a field block.
    size_t need = hl + 2 + entries * fb;
    if (gen.m_ModelCode == 13 && entries > 0) need -= fb - std::min(fb, kNameEntrySize);
    if (size < need || probe.m_Width < 5 || probe.m_Height < 5) return false;
  }
  size_t entries = 0;
  uint16_t fc = 0;
  ReadScaleHeader(body, entries, fc);
  RemoveAll();
  size_t pos = hl;
  for (size_t i = 0; i < entries && pos + 2 <= body.size(); ++i) {
    const uint16_t w0 = static_cast<uint16_t>(body[pos] | body[pos + 1] << 8);
    if (gen.m_ModelCode == 13 && w0 == 255) {
      framework::ByteReader nr(body.subspan(pos + 2, std::min<size_t>(30, body.size() - pos - 2)));
      m_Name = nr.fixedString(nr.size());
      pos += kNameEntrySize;
      continue;
    }
    if (pos + fb > body.size()) break;
    auto fieldBlock = body.subspan(pos, fb);
    pos += fb;
    framework::ByteReader fr(fieldBlock);
    const uint16_t pid = fr.u16le();
    fr.u16le();
    const uint16_t unit = fr.u16le();
    auto obj = CreatePrintObj(unit, pid, doc, nullptr, nullptr);
    if (!obj || !obj->ReadClipboardData(fieldBlock, ps)) continue;
    UpdateObjectRect(*obj);
    m_PrintObjs.push_back(std::move(obj));
  }
  if (m_Ctx->Setup().IsModel9_11_13() && pos < body.size()) ReadFieldTitles(body, pos);
  return true;
}

size_t CTovLabel::GetScaleDataSize() const {
  size_t n = m_PrintObjs.size() * PacketSize() + 32;
  for (const auto& t : m_FieldTitles) n += t.size() + 2;
  return n;
}

bool CTovLabel::CopyPrintObjToClipboard(const CPrintObj& obj, LabelUi& ui) const {
  if (!ui.PutObjectClipboard(obj.WriteClipboardData(PacketSize()))) {
    ui.Message(kClipboardMsg);
    return false;
  }
  return true;
}

CPrintObj* CTovLabel::PastePrintObjFromClipboard(LabelDocument* doc, LabelUi& ui) {
  if (m_PrintObjs.size() >= m_Ctx->Gen().m_MaxFields) {
    ui.Message(kMaxFieldsMsg);
    return nullptr;
  }
  auto data = ui.GetObjectClipboard();
  if (!data) {
    ui.Message(kClipboardMsg);
    return nullptr;
  }
  framework::ByteReader r(*data);
  const uint16_t pidCode = r.u16le();
  r.u16le();
  const uint16_t unitCode = r.u16le();
  if (!r.ok()) return nullptr;
  const CItemType* unit = nullptr;
  const CPrintID* pid = nullptr;
  auto obj = CreatePrintObj(unitCode, pidCode, doc, &unit, &pid);
  if (!obj) return nullptr;
  if (IsSecondNameField(unit, pid, ui)) return nullptr;
  if (!obj->ReadClipboardData(*data, PacketSize())) return nullptr;
  UpdateObjectRect(*obj);
  obj->CalcDefaultSize(*unit);
  FitObject(*obj);
  StoreObjectGeometry(*obj);
  m_PrintObjs.push_back(std::move(obj));
  return m_PrintObjs.back().get();
}

}  // namespace labelmodel
