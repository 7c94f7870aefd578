#pragma once
// A bar code (kind 5). The editor draws a placeholder; the scale prints the
// code. With the OCR digits on, the height the scale receives excludes their
// 26-unit strip.
#include "labelmodel/PrintObj.h"

namespace labelmodel {

class CBCodeObj : public CPrintObj {
 public:
  using CPrintObj::CPrintObj;
  static constexpr int32_t kFixedWidth = 226;
  static constexpr uint16_t kOcrStrip = 26;
  void Draw(DrawSink& dc, const Rect& dev, double fx, double fy) override;
  void PrepareScalePacket(const CItemType& unit, std::span<uint8_t> packet) const override;
  void AdjustReceivedValues(const CItemType& unit) override;
  int32_t GetFixedWidth() const override { return kFixedWidth; }

 protected:
  std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                          const PacketLayout* layout) override;

 private:
  bool OcrOn() const;
};

}  // namespace labelmodel
