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

class CFontValue;
class CFontTypeValue;
class COrientValue;

class CPropValue : public framework::ArchiveObject {
 public:
  CPropValue() = default;
  CPropValue(std::string meaning, uint16_t value) : m_Meaning(std::move(meaning)), m_Value(value) {}

  const char* ClassName() const override { return "CPropValue"; }
  void Serialize(framework::Archive& ar) override;

  virtual void Copy(const CPropValue& src);
  // A new object of this class with a deep copy of the members.
  virtual std::unique_ptr<CPropValue> Clone() const;
  // This value as the subclass that carries a font, font type or
  // orientation, or null: the same answer as a dynamic_cast for a fraction
  // of its cost (every field's values are read this way while a label is
  // decoded and sized).
  virtual const CFontValue* AsFontValue() const { return nullptr; }
  virtual const CFontTypeValue* AsFontTypeValue() const { return nullptr; }
  virtual const COrientValue* AsOrientValue() const { return nullptr; }

  // The list-box line: "  %4.4d %-25.25s", with "* " in place of the two
  // blanks when the value is defaultValue.
  std::string GetListText(uint16_t defaultValue) const;

  std::string m_Meaning;
  uint16_t m_Value = 0;
};

}  // namespace labelmodel
