#pragma once
// Allowed value of the Image ID property (code 13): the image number with the
// bitmap as drawn upright and turned by 90 degrees (for orientations 2 and 4).
// In the setup export only the plain part is written.
#include <cstdint>
#include <utility>

#include "labelmodel/Dib.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class SetupContext;

class CBmpValue : public CPropValue {
 public:
  const char* ClassName() const override { return "CBmpValue"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CPropValue& src) override;
  std::unique_ptr<CPropValue> Clone() const override;

  // Replaces the image (as the Set Bitmap dialog does on OK) and rebuilds the
  // rotated image from it. An image that cannot be turned (compressed, 24
  // bits) leaves the rotated image empty: a new image never keeps the rotated
  // picture of the previous one. Drawing sideways then has no rotated image.
  void SetImage(const CDib& image);

  // Image size in 0.1 mm as (width, height); orient may be null or any value
  // object; a COrientValue of 2 or 4 swaps which pitch applies.
  std::pair<int32_t, int32_t> GetLabelSize(const SetupContext& ctx, const CPropValue* orient) const;

  CDib m_Image;
  CDib m_RotatedImage;
};

}  // namespace labelmodel
