#pragma once
// A logo field (kind 4): the document's bitmap of its image number, or a text.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CBMPPrintObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  // layout as for NaturalSize, or null.
  uint16_t ImageNumber(const PacketLayout* layout = nullptr) const;
  // The bitmap value of the image number, null without one (or with an
  // image selection, whose meaning is then the text).
  const class CBmpValue* Bitmap(std::string* selectionText = nullptr,
                                const PacketLayout* layout = nullptr) const;
  std::string PlaceholderText() const;
 protected:
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;
};

}  // namespace labelmodel
