/*
 * Loads, stores and copies a font's character size and capability flags, and converts the size
 * from dots to 0.1 mm. Loading picks the layout in two steps, by setup version and then by the
 * first word after the base data. The base part has to come first in both directions.
 */
#include "labelmodel/FontValue.h"

#include "labelmodel/ModelTests.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

void CFontValue::Serialize(framework::Archive& ar) {
  CPropValue::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kLayoutMarker);
    ar.WriteWord(m_Height);
    ar.WriteWord(m_Width);
    ar.WriteDWord(m_Alpha);
    ar.WriteDWord(m_Numeric);
    ar.WriteDWord(m_TitleUse);
    ar.WriteDWord(m_LowerCase);
    ar.WriteDWord(m_DoubleByte);
    return;
  }
  // This test must precede the next read, because this layout has no marker and its first word is
  // already the height.
  if (ArchiveSetupLoadVersion(ar) == 200) {
    // The oldest setups know only the character size.
    m_Height = ar.ReadWord();
    m_Width = ar.ReadWord();
    m_Alpha = m_Numeric = m_TitleUse = m_LowerCase = true;
    m_DoubleByte = false;
    return;
  }
  const uint16_t first = ar.ReadWord();
  // A first word of 24 is itself the height and is kept. From 1000 up it is only a marker, such as
  // 1200, and the height follows in the next word.
  if (first < 1000) {
    m_Height = first;
    m_Width = ar.ReadWord();
    m_Alpha = ar.ReadDWord() != 0;
    m_Numeric = ar.ReadDWord() != 0;
    m_TitleUse = ar.ReadDWord() != 0;
    // Fonts 2, 13 and 16 of these scales print capitals only.
    m_LowerCase = !(m_Value == 2 || m_Value == 13 || m_Value == 16);
    m_DoubleByte = false;
    return;
  }
  m_Height = ar.ReadWord();
  m_Width = ar.ReadWord();
  m_Alpha = ar.ReadDWord() != 0;
  m_Numeric = ar.ReadDWord() != 0;
  m_TitleUse = ar.ReadDWord() != 0;
  m_LowerCase = ar.ReadDWord() != 0;
  m_DoubleByte = ar.ReadDWord() != 0;
}

void CFontValue::Copy(const CPropValue& src) {
  CPropValue::Copy(src);
  // A source that is not a font leaves size and flags unchanged.
  if (const auto* f = dynamic_cast<const CFontValue*>(&src)) {
    m_Height = f->m_Height;
    m_Width = f->m_Width;
    m_Alpha = f->m_Alpha;
    m_Numeric = f->m_Numeric;
    m_TitleUse = f->m_TitleUse;
    m_LowerCase = f->m_LowerCase;
    m_DoubleByte = f->m_DoubleByte;
  }
}

std::unique_ptr<CPropValue> CFontValue::Clone() const {
  auto p = std::make_unique<CFontValue>();
  p->Copy(*this);
  return p;
}

int32_t CFontValue::GetLabelWidth(const SetupContext& ctx) const {
  return DotsToTenthsMm(m_Width, ctx.GetMmPerDotX());
}

int32_t CFontValue::GetLabelHeight(const SetupContext& ctx) const {
  return DotsToTenthsMm(m_Height, ctx.GetMmPerDotY());
}

}  // namespace labelmodel
