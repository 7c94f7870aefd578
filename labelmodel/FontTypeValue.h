#pragma once
// Allowed value of the Font Type property (code 2): bold, reverse, underline.
#include "labelmodel/PropValue.h"

namespace labelmodel {

class CFontTypeValue : public CPropValue {
 public:
  const char* ClassName() const override { return "CFontTypeValue"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CPropValue& src) override;
  std::unique_ptr<CPropValue> Clone() const override;
  const CFontTypeValue* AsFontTypeValue() const override { return this; }

  bool m_Bold = false;
  bool m_Reverse = false;
  bool m_Underline = false;
};

}  // namespace labelmodel
