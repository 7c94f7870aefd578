#pragma once
// A logo field (kind 4): the document's bitmap of its image number, or a text.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CBMPPrintObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  std::pair<int32_t, int32_t> CalcDefaultSize(const CItemType& unit) override;
  uint16_t ImageNumber() const;
  // The bitmap value of the image number, null without one (or with an
  // image selection, whose meaning is then the text).
  const class CBmpValue* Bitmap(std::string* selectionText = nullptr) const;
  std::string PlaceholderText() const;
};

}  // namespace labelmodel
