#pragma once
// One label format as the user designs it: size, number, name, sub-labels,
// the printing options the scale's label record carries, its own field titles
// and its fields (owned, in drawing and record order). Label units are 0.1 mm
// with Y upward from the bottom edge. The scale record and clipboard forms
// round-trip exactly: writing applies the inverse of the layout that reading
// maps onto the label (TovLabelRecord.cpp).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/WordToObMap.h"
#include "labelmodel/DrawSink.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class LabelContext;
class LabelDocument;
class LabelUi;
class CItemType;
class CPrintID;

class CTovLabel {
 public:
  explicit CTovLabel(const LabelContext& ctx);
  ~CTovLabel();
  CTovLabel(const CTovLabel&) = delete;
  CTovLabel& operator=(const CTovLabel&) = delete;

  static constexpr const char* kMaxFieldsMsg =
      "The maximum number of fields per label has been reached.\nDelete unnecessary fields and "
      "try again.";
  static constexpr const char* kOneProductNameMsg = "A label can only have one product name field.";
  static constexpr const char* kOneStoreNameMsg = "A label can only have one store name field.";
  static constexpr const char* kInternalErrorMsg =
      "Internal application error. Operation not completed.";
  static constexpr const char* kClipboardMsg =
      "Cannot access clipboard (It is probably being used by another program).";
  static constexpr const char* kLostFieldsMsg =
      "Warning - Label contains invalid data (does not match setup). Some print items will be "
      "lost.";
  static constexpr const char* kBackgroundNotStoredMsg =
      "The bitmap was not stored as the label's background: it does not fit a bitmap record, "
      "even compressed.";
  static constexpr const char* kInvalidPropsFmt =
      "Warning! Label contains invalid property data (Does not match curent setup.)\n Label No = "
      "%d ";

  // --- life and contents ---
  void RemoveAll();
  void RemoveFieldTitles();
  void BuildFieldTitleMap();

  // --- coordinates ---
  double FactorX() const { return m_Grid.m_ZoomH * 0.01; }
  double FactorY() const { return m_Grid.m_ZoomV * 0.01; }
  Point DeviceToLabelPoint(Point p) const;
  Rect DeviceToLabelRect(const Rect& r) const;
  Rect LabelToDeviceRect(const Rect& r) const;
  void SetDisplayOrigin(int32_t margin);
  Point SnapPoint(int x, int y, const Rect& bounds, bool noSnap) const;

  // --- field geometry ---
  // layout: the properties of the field's unit type resolved once for many
  // fields (PacketLayoutCache); ignored unless whole and built for that unit
  // type, and then the definition is asked as without one.
  void UpdateObjectRect(CPrintObj& obj, const PacketLayout* layout = nullptr) const;
  void StoreObjectGeometry(CPrintObj& obj, const PacketLayout* layout = nullptr) const;
  Rect GetObjectValueRect(const CPrintObj& obj) const;
  // sized: the field's natural size is current (computed since its values
  // last changed), so it is not computed again.
  void FitObject(CPrintObj& obj, const PacketLayout* layout = nullptr, bool sized = false) const;
  void SnapToTextLines(CPrintObj& obj) const;
  void SnapRectToTextLines(bool topEdge, int lowestTop, int highestBottom, Rect& r) const;
  void OnObjectChanged(CPrintObj&) {}

  // --- definition lookups ---
  const CPropValue* FindPropValue(uint16_t propId, uint16_t value) const;
  CPrintObj* FindSpecialField(uint16_t special) const;
  // True (after the message) when the field would be a second product-name
  // or store-name text field.
  bool IsSecondNameField(const CItemType* unit, const CPrintID* pid, LabelUi& ui) const;
  int32_t GetProductNameAreaHeight(CPrintObj* productName);

  // --- working with fields ---
  void DrawPrintObj(DrawSink& dc, CPrintObj& obj);
  CPrintObj* GetFirstSelected() const;
  std::unique_ptr<CPrintObj> RemovePrintObj(CPrintObj* obj);

  // --- creating and editing fields ---
  std::unique_ptr<CPrintObj> CreatePrintObj(uint16_t unitType, uint16_t printId, LabelDocument* doc,
                                            const CItemType** unitOut, const CPrintID** printIdOut);
  void SetScaleUnitCode(CPrintObj& obj, const CItemType& unit, const CPrintID* pid) const;
  CPrintObj* InsertPrintObj(const Rect& r, uint16_t unitType, uint16_t printId, LabelDocument* doc,
                            LabelUi& ui);
  void FixImageId(CPrintObj& obj) const;
  CPrintObj* AddSpecialField(uint16_t special, LabelDocument* doc);
  bool ChoosePrintId(int kind, uint16_t& printId, uint16_t& unitType, LabelUi& ui) const;
  bool EditPrintObj(CPrintObj& obj, LabelDocument* doc, LabelUi& ui);
  bool EditLabelProperties(LabelDocument* doc, LabelUi& ui);
  // The Label Field List text, byte for byte.
  std::string FieldListText() const;
  // Asks for a file, writes FieldListText into it and offers to view it.
  bool DumpFieldList(LabelUi& ui) const;

  // --- scale record and clipboard forms ---
  size_t HeaderLength() const;
  size_t WriteScaleHeader(std::span<uint8_t> buf, int32_t areaHeight, int32_t preprint,
                          size_t entries) const;
  size_t ReadScaleHeader(std::span<const uint8_t> bytes, size_t& entries, uint16_t& formatCode);
  // The record's size for the model: 2048, 3200 or 1024 bytes.
  size_t ScaleRecordSize() const;
  size_t WriteScaleRecord(std::span<uint8_t> buf, LabelUi* ui) const;
  size_t WriteFieldTitles(std::span<uint8_t> buf, size_t pos) const;
  void ReadFieldTitles(std::span<const uint8_t> bytes, size_t start);
  bool ReadScaleRecord(std::span<const uint8_t> data, LabelDocument* doc, LabelUi* ui);
  uint16_t ResolveUnitTypeCode(uint16_t unitCode) const;
  // The unit type ResolveUnitTypeCode names, or null; code gets its code.
  const CItemType* ResolveUnitType(uint16_t unitCode, uint16_t* code = nullptr) const;
  bool IsCompatibleUnitType(const CItemType& unit, const CItemType& pidUnit) const;
  void SetHeightFromScale(int32_t h);
  void ApplyScaleLayout();
  // ReadScaleRecord and ApplyScaleLayout in one go, with the same result:
  // each unit type's packet layout is built once and each field sized once.
  bool ReadScaleRecordLaidOut(std::span<const uint8_t> data, LabelDocument* doc, LabelUi* ui);
  size_t ClipboardBufferSize() const;
  size_t WriteClipboardRecord(std::span<uint8_t> buf) const;
  bool ReadClipboardRecord(std::span<const uint8_t> block, size_t& size, LabelDocument* doc);
  size_t GetScaleDataSize() const;
  bool CopyPrintObjToClipboard(const CPrintObj& obj, LabelUi& ui) const;
  CPrintObj* PastePrintObjFromClipboard(LabelDocument* doc, LabelUi& ui);

  const LabelContext& Ctx() const { return *m_Ctx; }
  size_t PacketSize() const;

  std::string m_Name = "Unnamed";
  std::vector<std::unique_ptr<CPrintObj>> m_PrintObjs;
  std::vector<std::string> m_FieldTitles;
  std::vector<uint16_t> m_FieldTitleAttrs;
  framework::WordToObMap<CPropValue> m_FieldTitleMap;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_OriginX = 0;
  int32_t m_OriginY = 0;
  CGridSetup m_Grid;
  uint16_t m_LabelNo = 1;
  bool m_ProductNameArea = false;
  uint16_t m_ProductNameAreaHeight = 76;
  std::array<bool, 8> m_SubLabelEnabled{true, true, true, true, true, true, true, true};
  std::array<std::string, 8> m_SubLabelNames;
  uint16_t m_Rotation = 0;
  uint16_t m_FeedLength = 0;
  uint16_t m_FormatNo1 = 0;
  uint16_t m_FormatNo2 = 0;
  uint16_t m_LinkedLabelNo = 0;
  uint16_t m_PrinterType = 0;
  bool m_ShowBackground = false;
  int32_t m_BgWidth = 0;
  int32_t m_BgHeight = 0;
  int32_t m_BgOffsetX = 0;
  int32_t m_BgOffsetY = 0;

 private:
  // CreatePrintObj with the unit type (of code unitType) and print ID (null
  // for none or 0) already looked up.
  std::unique_ptr<CPrintObj> MakePrintObj(const CItemType& unit, uint16_t unitType,
                                          uint16_t printId, const CPrintID* pid,
                                          LabelDocument* doc);
  void ReplaceBackgroundBitmap(const std::filesystem::path& file, LabelDocument* doc, LabelUi& ui);
  // The bodies of ReadScaleRecord and ApplyScaleLayout. Reading sizes every
  // field (UpdateObjectRect); with sized, the layout step takes those sizes
  // as current instead of sizing each field again.
  bool DecodeScaleRecord(std::span<const uint8_t> data, LabelDocument* doc, LabelUi* ui,
                         PacketLayoutCache& layouts);
  void LayOutScaleRecord(PacketLayoutCache& layouts, bool sized);
  int32_t Preprint() const;
  const LabelContext* m_Ctx;
};

// Unit-type kind against the kind asked for: equal, both dates, or a bar code
// for a number.
bool AreKindsCompatible(int unitKind, int requested);

}  // namespace labelmodel
