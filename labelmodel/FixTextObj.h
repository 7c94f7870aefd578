#pragma once
// A field title (kind 0): a text from the title table, measured per character.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CFixTextObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  Rect DrawText(DrawSink& dc, const Rect& dev, double fx, double fy, const CFontValue* font,
                const CFontTypeValue* fontType, const CPropValue* just, const COrientValue* orient,
                int pitch, char special, std::string_view text) override;
  std::string GetInfoText() const override;
  // Printed width in dots of a Thai title (table-driven, see PrinterFonts).
  static int MeasureThaiText(std::string_view text, int pitchDots, const CFontValue* font,
                             const CFontTypeValue* fontType);
  // The title text, empty when the field has none.
  std::string TitleText(const PacketLayout* layout = nullptr) const;
  // The font used: for models 9, 11 and 13 a font value of 255 takes the
  // font of the title's attribute.
  const CFontValue* TitleFont(const CItemType& unit, const CFontValue* font,
                              const PacketLayout* layout = nullptr) const;
 protected:
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;
};

}  // namespace labelmodel
