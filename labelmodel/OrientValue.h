#pragma once
// Allowed value of the Orientation property (code 3): 1 "Normal", 2 "90 deg",
// 3 "180 deg", 4 "270 deg".
#include <cstdint>

#include "labelmodel/PropValue.h"

namespace labelmodel {

class COrientValue : public CPropValue {
 public:
  const char* ClassName() const override { return "COrientValue"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CPropValue& src) override;
  std::unique_ptr<CPropValue> Clone() const override;
  const COrientValue* AsOrientValue() const override { return this; }

  // The names of the dialog's drop list, index = orientation - 1.
  static const char* OrientationName(uint16_t orientation);
  // Dialog OK: a selected index 0..3 gives orientation index + 1; any other
  // index (no selection) keeps the orientation.
  void SetFromListIndex(int index);
  // Turned by 90 or 270 degrees.
  bool IsSideways() const { return m_Orientation == 2 || m_Orientation == 4; }

  uint16_t m_Orientation = 1;
};

}  // namespace labelmodel
