/*
 * Keeps a picture together with a copy turned by 90 degrees, and carries both through storing,
 * copying and cloning. SetImage derives the turned copy, so a new picture goes in through it.
 */
#include "labelmodel/BmpValue.h"

#include "labelmodel/ModelTests.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

void CBmpValue::Serialize(framework::Archive& ar) {
  CPropValue::Serialize(ar);
  if (ar.IsStoring() && ArchiveIsExportForm(ar)) return;
  m_Image.Serialize(ar);
  m_RotatedImage.Serialize(ar);
}

void CBmpValue::Copy(const CPropValue& src) {
  CPropValue::Copy(src);
  if (const auto* b = dynamic_cast<const CBmpValue*>(&src)) {
    m_Image.Copy(b->m_Image);
    m_RotatedImage.Copy(b->m_RotatedImage);
  }
}

std::unique_ptr<CPropValue> CBmpValue::Clone() const {
  auto p = std::make_unique<CBmpValue>();
  p->Copy(*this);
  return p;
}

void CBmpValue::SetImage(const CDib& image) {
  m_Image.Copy(image);
  // If turning fails, the copy is emptied so that none from an earlier picture remains; the logo
  // field's Draw tests for this.
  if (!m_RotatedImage.Rotate90(m_Image)) m_RotatedImage.Empty();
}

std::pair<int32_t, int32_t> CBmpValue::GetLabelSize(const SetupContext& ctx,
                                                    const CPropValue* orient) const {
  const auto [w, h] = m_Image.GetDimensions();
  const auto* o = dynamic_cast<const COrientValue*>(orient);
  // Sideways, the picture's width runs along the Y axis, so it is scaled with the Y dot size and
  // the height with X. The pair itself stays in the unturned order.
  if (o && o->IsSideways())
    return {DotsToTenthsMm(w, ctx.GetMmPerDotY()), DotsToTenthsMm(h, ctx.GetMmPerDotX())};
  return {DotsToTenthsMm(w, ctx.GetMmPerDotX()), DotsToTenthsMm(h, ctx.GetMmPerDotY())};
}

}  // namespace labelmodel
