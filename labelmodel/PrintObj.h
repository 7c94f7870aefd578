#pragma once
// One field of a label: a unit type and a print ID of the label definition by
// code, one 16-bit value per property of the unit type (in its order), the
// sub-labels it prints on and its rectangle in label units (0.1 mm, Y up).
// The eight kinds of field derive from this class and differ in how they draw,
// measure themselves and adjust their scale packet. Every byte form (the
// clipboard block, the scale packet) is read only within its own bounds.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/WordToObMap.h"
#include "labelmodel/DrawSink.h"
#include "labelmodel/PacketLayout.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class LabelContext;
class LabelDocument;
class CTovLabel;
class CItemType;
class CPrintID;
class CLabProp;
class CFontValue;
class CFontTypeValue;
class COrientValue;
class CPrintObj {
 public:
  explicit CPrintObj(const LabelContext& ctx) : m_Ctx(&ctx) {}
  virtual ~CPrintObj() = default;
  CPrintObj(const CPrintObj&) = delete;
  CPrintObj& operator=(const CPrintObj&) = delete;

  // --- drawing (device units; fx, fy the zoom factors) ---
  virtual void Draw(DrawSink& dc, const Rect& dev, double fx, double fy);
  // Character-by-character text drawing; returns the rectangle covered.
  virtual Rect DrawText(DrawSink& dc, const Rect& dev, double fx, double fy, const CFontValue* font,
                        const CFontTypeValue* fontType, const CPropValue* just,
                        const COrientValue* orient, int pitch, char special, std::string_view text);
  // Natural (width, height) in 0.1 mm; also stored in m_NatWidth/m_NatHeight.
  std::pair<int32_t, int32_t> CalcDefaultSize(const CItemType& unit) {
    return NaturalSize(unit, nullptr);
  }
  // The same with the properties of unit already resolved in layout (used
  // only when it is whole and was built for unit). unit must be the field's
  // unit type (GetItemType()), as the field's own lookups assume.
  std::pair<int32_t, int32_t> CalcDefaultSize(const CItemType& unit, const PacketLayout* layout);
  virtual void PrepareScalePacket(const CItemType& /*unit*/, std::span<uint8_t> /*packet*/) const {}
  virtual void AdjustReceivedValues(const CItemType& /*unit*/) {}
  virtual bool IsOrientationFixed() const { return false; }
  virtual int32_t GetFixedHeight() const { return 0; }
  virtual int32_t GetFixedWidth() const { return 0; }
  virtual bool IsBox() const { return false; }
  virtual bool IsVerticalLine() const { return false; }
  virtual bool IsHorizontalLine() const { return false; }
  virtual bool IsBarGraph() const { return false; }
  // How far Draw may reach outside the field's rectangle, in device units
  // (a wide pen on its edges): a window repaints that much around it.
  virtual int DrawOverhang() const { return 0; }
  virtual std::string GetInfoText() const;

  // --- sub-labels ---
  uint16_t GetSubLabelMask() const;
  void SetSubLabelMask(uint16_t mask);

  // --- definition lookups ---
  // True when the unit type exists and the print ID exists or is 0.
  bool GetDefinition(const CPrintID*& printId, const CItemType*& unit) const;
  const CItemType* GetItemType() const;
  const CPrintID* GetPrintID() const;
  // Value of the first property of this code, and its ID; 0xFFFF when none.
  uint16_t GetPropValue(uint16_t code, uint16_t* propId = nullptr) const;
  // The layout when it is whole and was built for unit, else null. The
  // lookups below that take a layout read the properties from it, and from
  // the definition when it is null.
  static const PacketLayout* Usable(const PacketLayout* layout, const CItemType* unit) {
    return layout && layout->ok && unit && layout->itemType == unit ? layout : nullptr;
  }
  // GetPropValue by a layout of the field's unit type (or null).
  uint16_t PropValue(const PacketLayout* layout, uint16_t code) const;
  bool SetPropValue(uint16_t code, uint16_t value);
  const CFontValue* GetFontValue() const;
  // The field-title entry of the field's Text Table ID value, or null.
  const CPropValue* GetFieldTitle(const PacketLayout* layout = nullptr) const;
  // The document's logo and field-title values; null for model 7 or none.
  const framework::WordToObMap<CPropValue>* GetLogoValues() const;
  const framework::WordToObMap<CPropValue>* GetTitleValues() const;
  struct DrawingValues {
    const CFontValue* font = nullptr;
    const CFontTypeValue* fontType = nullptr;
    const CPropValue* just = nullptr;
    const COrientValue* orient = nullptr;
    int pitch = 0;
  };
  bool GetDrawingValues(const CItemType& unit, DrawingValues& out) const {
    return GetDrawingValues(unit, nullptr, out);
  }
  bool GetDrawingValues(const CItemType& unit, const PacketLayout* layout,
                        DrawingValues& out) const;
  // The allowed-value object of value v of the first property of this code.
  const CPropValue* FindValueObject(const CItemType& unit, uint16_t code) const {
    return FindValueObject(unit, nullptr, code);
  }
  const CPropValue* FindValueObject(const CItemType& unit, const PacketLayout* layout,
                                    uint16_t code) const;

  // --- defaults and geometry (label units) ---
  void SetDefaultValues(const CItemType& unit);
  bool HasSizeProperties() const;
  bool HitTest(Point p) const;
  void ClampToLabel(int32_t W, int32_t H, int32_t P);
  void ApplyDefaultSize(const CItemType& unit);
  // Copies codes, flags, values, geometry, natural size, selection, orientation.
  void Copy(const CPrintObj& other);

  // --- byte forms ---
  // Clipboard block of 2 x packet size + 10 bytes.
  std::vector<uint8_t> WriteClipboardData(size_t packetSize) const;
  void WriteClipboardData(std::span<uint8_t> block, size_t packetSize) const;
  // False (field unchanged) when the block is shorter than its header or than
  // the value count it announces.
  bool ReadClipboardData(std::span<const uint8_t> block, size_t packetSize);
  // Writes packet.size() bytes; returns packet.size(), or 0 with a zeroed
  // packet when the unit type or one of its properties is unknown.
  size_t WriteScalePacket(std::span<uint8_t> packet) const {
    return WriteScalePacket(packet, m_Values);
  }
  // The same with other values in place of the field's own (the record
  // writer's scale positions).
  size_t WriteScalePacket(std::span<uint8_t> packet, const std::vector<uint16_t>& values) const;
  size_t WriteScalePacket(std::span<uint8_t> packet, const std::vector<uint16_t>& values,
                          const CItemType& unit, const PacketLayout& layout) const;
  bool ReadScalePacket(const CItemType& unit, std::span<const uint8_t> packet);
  bool ReadScalePacket(const CItemType& unit, std::span<const uint8_t> packet,
                       const PacketLayout& layout);

  bool IsEnabled() const { return m_PrintID != 0; }
  const LabelContext& Ctx() const { return *m_Ctx; }

  uint16_t m_PrintID = 0;
  uint16_t m_SavedPrintID = 0;
  uint16_t m_UnitType = 0;
  uint16_t m_ScaleUnit = 0;
  std::array<bool, 8> m_SubLabel{true, true, true, true, true, true, true, true};
  uint16_t m_AutoSize = 0;
  std::vector<uint16_t> m_Values;
  Rect m_Rect;
  int32_t m_NatWidth = 0;
  int32_t m_NatHeight = 0;
  int32_t m_Orient = 1;
  bool m_Selected = false;
  LabelDocument* m_pDoc = nullptr;
  CTovLabel* m_pLabel = nullptr;

 protected:
  // The natural size; layout, when not null, is whole and was built for unit,
  // the field's unit type.
  virtual std::pair<int32_t, int32_t> NaturalSize(const CItemType& unit,
                                                  const PacketLayout* layout);
  // Resolves the unit type's properties; false when one is missing.
  bool ResolveProps(const CItemType& unit, std::vector<const CLabProp*>& props) const;
  // Text-direction and other dot pitch for this field's orientation.
  float TextScale() const;
  float OtherScale() const;
  // 1 + floor(scale x dots x 10): a natural size in 0.1 mm.
  static int32_t NaturalTenths(float scale, int64_t dots);
  // Pitch in dots of a pitch value in 0.1 mm.
  int PitchDots(int pitch) const;
  // The font of a sample text: the general setup's display font when it has
  // one (every stored attribute but the sizes, escapement and weight given
  // here), else the fallback: "Courier New" fixed pitch, or with
  // plainFallback no face and default pitch (the double-byte title path).
  DrawFont TextFont(int width, int height, int escapement, int weight, bool plainFallback) const;
  // The field's background: reverse text fills it black (bold) or dark grey
  // and writes white; otherwise white with black text.
  void TextBackground(DrawSink& dc, const Rect& dev, const CFontTypeValue* fontType) const;
  // The outline every field but boxes and bar graphs gets when not selected.
  void DrawOutline(DrawSink& dc, const Rect& dev) const;
  // Date and time samples: drawn in a font 9/10 as wide, and sized with
  // separators (, . : / blank) a third of a character wide.
  void DrawNarrowSample(DrawSink& dc, const Rect& dev, double fx, double fy, char separator,
                        const std::string& text);
  std::pair<int32_t, int32_t> NarrowSampleSize(const CItemType& unit, const PacketLayout* layout,
                                               std::string_view text);
  // Draws the base sample and the capacity overlay.
  void DrawCapacityOverlay(DrawSink& dc, const Rect& dev, const Rect& textRect,
                           const DrawingValues& dv) const;

  const LabelContext* m_Ctx;
  // The font of the last sample text, which the capacity overlay scales.
  DrawFont m_TextFont;
};

// Kinds whose content is set on the label itself: Field Title, Line/Box,
// Logo and Graph.
bool IsStaticItemKind(int kind);

}  // namespace labelmodel
