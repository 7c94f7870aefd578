#pragma once
// One allowed value of a unit property: the number the scale uses and the
// meaning shown to the user. Subclasses carry the font, font type,
// orientation or bitmap of the four property codes that need more. Copy
// copies between objects of the same class (a different class copies only
// this part). Editing belongs to the dialogs; here are the models they use.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Archive.h"

namespace labelmodel {

class CPropValue : public framework::ArchiveObject {
 public:
  CPropValue() = default;
  CPropValue(std::string meaning, uint16_t value) : m_Meaning(std::move(meaning)), m_Value(value) {}

  const char* ClassName() const override { return "CPropValue"; }
  void Serialize(framework::Archive& ar) override;

  virtual void Copy(const CPropValue& src);
  // A new object of this class with a deep copy of the members.
  virtual std::unique_ptr<CPropValue> Clone() const;

  // The list-box line: "  %4.4d %-25.25s", with "* " in place of the two
  // blanks when the value is defaultValue.
  std::string GetListText(uint16_t defaultValue) const;

  std::string m_Meaning;
  uint16_t m_Value = 0;
};

}  // namespace labelmodel
