#pragma once
// One unit type of the label definition: a kind of field (0..13) with the
// ordered property IDs of its scale packet and further codes ("special
// meanings") under which print IDs may refer to it.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/WordToObMap.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class CLabProp;

enum ItemKind : uint16_t {
  kKindFieldTitle = 0,
  kKindText = 1,
  kKindNumeric = 2,
  kKindLineBox = 3,
  kKindLogo = 4,
  kKindBarCode = 5,
  kKindGraph = 6,
  kKindDate = 7,
  kKindDateUsa = 8,
  kKindDateJulian = 9,
  kKindDateAust = 10,
  kKindTime = 11,
  kKindRegCode = 12,
  kKindUserDefined = 13,
};
constexpr int kItemKindCount = 14;

class CItemType : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CItemType"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CItemType& src);

  // Holds, looked up in props, a property of code 28 and one of code 27.
  bool HasPositionProperties(const framework::WordToObMap<CLabProp>& props) const;
  bool IsTextKind() const { return m_Kind == kKindText; }
  bool IsNumericKind() const;
  bool IsTitleKind() const { return m_Kind == kKindFieldTitle; }

  // The kind names of the unit-type dialogs and the short display names of
  // the toolbox (string ids 256 + kind); null outside 0..13.
  static const char* GetKindName(int kind);
  static const char* GetDisplayName(int kind);
  static constexpr uint32_t kDisplayNameIdBase = 256;

  std::string m_Name;
  uint16_t m_Kind = 0;
  uint16_t m_Code = 0;
  std::vector<uint16_t> m_PropIDs;
  framework::WordToObMap<CPropValue> m_Special;
};

// The toolbox prompt for inserting a field of a kind, and its string id (0
// for a kind outside 0..13, whose prompt has none).
std::string GetInsertPrompt(int kind);
uint32_t GetInsertPromptId(int kind);

}  // namespace labelmodel
