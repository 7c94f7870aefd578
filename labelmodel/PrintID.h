#pragma once
// One print ID of the label definition: what the scale prints in a field,
// tied to one unit type. Its code is the number sent to the scale.
#include <cstdint>
#include <string>

#include "framework/Archive.h"

namespace labelmodel {

enum PrintIdSpecial : uint16_t {
  kSpecialNone = 0,
  kSpecialProductName = 1,
  kSpecialStoreName = 2,
  kSpecialPopMessages = 3,
  kSpecialDecimalField = 4,
  kSpecialMessageCoupon = 5,
};

class CPrintID : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CPrintID"; }
  void Serialize(framework::Archive& ar) override;
  void Copy(const CPrintID& src) { *this = src; }

  // "None", "Product Name" ...; null outside 0..5.
  static const char* SpecialMeaningName(int special);

  std::string m_Name;
  std::string m_ShortName;
  uint16_t m_Special = 0;
  uint16_t m_UnitType = 0;
  uint16_t m_Code = 0;
};

}  // namespace labelmodel
