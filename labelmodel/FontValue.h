#pragma once
// Allowed value of the Font Size property (code 1): the scale's font code with
// its character size in printer dots and what the font can print. Loads three
// layouts: setup version 200 (height and width only), the old one (first word
// below 1000 is the height, three flags) and the current one (marker 1200,
// five flags); always stores the current one.
#include <cstdint>

#include "labelmodel/PropValue.h"

namespace labelmodel {

class SetupContext;

class CFontValue : public CPropValue {
 public:
  static constexpr uint16_t kLayoutMarker = 1200;

  CFontValue() = default;
  const char* ClassName() const override { return "CFontValue"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CPropValue& src) override;
  std::unique_ptr<CPropValue> Clone() const override;
  const CFontValue* AsFontValue() const override { return this; }

  // Character width and height in 0.1 mm through the dot pitch.
  int32_t GetLabelWidth(const SetupContext& ctx) const;
  int32_t GetLabelHeight(const SetupContext& ctx) const;

  uint16_t m_Height = 0;
  uint16_t m_Width = 0;  // for a double-byte font: dots per byte
  bool m_Alpha = true;
  bool m_Numeric = true;
  bool m_TitleUse = true;
  bool m_LowerCase = true;
  bool m_DoubleByte = false;
};

}  // namespace labelmodel
