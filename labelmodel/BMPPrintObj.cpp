/*
 * Shows a logo field as its bitmap, or as a text when there is none. ImageNumber settles which
 * number counts, Bitmap looks that number up, and both Draw and NaturalSize build on the two. An
 * image selection takes precedence over the image number and yields a text, not a picture.
 * NaturalSize may be given a packet layout to read the values from; Draw uses the field's own.
 */
#include "labelmodel/BMPPrintObj.h"

#include <cstdio>

#include "labelmodel/BmpValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {
namespace {
constexpr uint16_t kImageSelection = 43;
}

uint16_t CBMPPrintObj::ImageNumber(const PacketLayout* layout) const {
  uint16_t n = PropValue(layout, kPropImageId);
  // 0xFFFF counts as no image number and is treated like 0, so the setup's logo below can apply to
  // it.
  if (n == 0xFFFF) n = 0;
  const auto& gen = Ctx().Gen();
  if (gen.m_ScaleType == 101 && n == 0 && gen.m_SafeHandlingLogo != 0) n = gen.m_SafeHandlingLogo;
  const uint16_t sel = PropValue(layout, kImageSelection);
  if (sel != 0xFFFF && sel != 0) n = sel;
  return n;
}

// selectionText is written only when a selection is set, so callers pass in an empty string and
// test it afterwards.
const CBmpValue* CBMPPrintObj::Bitmap(std::string* selectionText,
                                      const PacketLayout* layout) const {
  const uint16_t sel = PropValue(layout, kImageSelection);
  if (sel != 0xFFFF && sel != 0) {
    if (selectionText) {
      const CItemType* unit = layout ? layout->itemType : GetItemType();
      const CPropValue* v = unit ? FindValueObject(*unit, layout, kImageSelection) : nullptr;
      *selectionText = v ? v->m_Meaning : std::string();
    }
    return nullptr;
  }
  const uint16_t n = ImageNumber(layout);
  // The logo table comes first; a missing number, or an entry that is not a bitmap, falls through
  // to the values of the image property in the definition.
  if (const auto* logos = GetLogoValues())
    if (auto* b = dynamic_cast<const CBmpValue*>(logos->Lookup(n))) return b;
  if (const CLabProp* p = Ctx().Definition().FindPropertyByCode(kPropImageId))
    return dynamic_cast<const CBmpValue*>(p->m_Values.Lookup(n));
  return nullptr;
}

std::string CBMPPrintObj::PlaceholderText() const {
  const CPrintID* pid = GetPrintID();
  if (pid && pid->m_Special == kSpecialPopMessages) return "POP Msg.";
  std::string sel;
  Bitmap(&sel);
  if (!sel.empty()) return sel;
  char buf[32];
  std::snprintf(buf, sizeof buf, "Logo %d", ImageNumber());
  return buf;
}

void CBMPPrintObj::Draw(DrawSink& dc, const Rect& dev, double fx, double fy) {
  const CPrintID* pid = GetPrintID();
  const bool pop = pid && pid->m_Special == kSpecialPopMessages;
  const CBmpValue* bmp = pop ? nullptr : Bitmap();
  const int o = m_Orient;
  const CDib* image = nullptr;
  CDib turned;
  // Sideways fields use the stored turned copy; the half turn for 3 and 4 is made when drawing.
  if (bmp) image = (o == 2 || o == 4) ? &bmp->m_RotatedImage : &bmp->m_Image;
  // A 24-bit picture has no stored turned copy (the scale prints one-bit
  // logos); sideways it is turned here so the field still shows it.
  if (bmp && image == &bmp->m_RotatedImage && image->IsEmpty() && bmp->m_Image.GetBitCount() == 24 &&
      turned.Rotate90Rgb(bmp->m_Image))
    image = &turned;
  if (image && !image->IsEmpty()) {
    // A copy, because the colours may be changed below and the stored picture must keep its own.
    CDib shown = *image;
    if (!Ctx().Setup().IsModel9_11_13() && shown.GetBitCount() == 1)
      shown.SetMonoColors(RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0});
    // Swapped corners make the sink draw the picture turned by 180 degrees, so 3 comes from the
    // image of 1 and 4 from that of 2.
    const Rect mirrored{dev.right, dev.bottom, dev.left, dev.top};
    dc.Bitmap(shown.Bytes(), (o == 3 || o == 4) ? mirrored : dev);
  } else {
    DrawText(dc, dev, fx, fy, nullptr, nullptr, nullptr, nullptr, 2, 0, PlaceholderText());
  }
  DrawOutline(dc, dev);
}

std::pair<int32_t, int32_t> CBMPPrintObj::NaturalSize(const CItemType& unit,
                                                       const PacketLayout* layout) {
  const CPrintID* pid = GetPrintID();
  const bool pop = pid && pid->m_Special == kSpecialPopMessages;
  std::string sel;
  const CBmpValue* bmp = Bitmap(&sel, layout);
  if (bmp && !bmp->m_Image.IsEmpty()) {
    const CPropValue* orient = FindValueObject(unit, layout, kPropOrientation);
    auto [w, h] = bmp->GetLabelSize(Ctx().Setup(), orient);
    m_NatWidth = w;
    m_NatHeight = h;
  } else {
    // The widths allow 9 per character plus 2: "POP Msg." has 8, giving 74, "Logo 9" has 6, giving
    // 56, and "Logo 10" has 7, giving 65.
    if (pop)
      m_NatWidth = 74;
    else if (!sel.empty())
      m_NatWidth = 9 * static_cast<int32_t>(sel.size()) + 2;
    else
      m_NatWidth = ImageNumber(layout) < 10 ? 56 : 65;
    m_NatHeight = 15;
  }
  return {m_NatWidth, m_NatHeight};
}

}  // namespace labelmodel
