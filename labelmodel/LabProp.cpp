/*
 * Moves a property between memory and its archive forms and makes deep copies of it. The property
 * code decides the class of the value objects, so CreateValue and Copy both end up in
 * CreateValueForCode. Writing has a stored and an export form; reading takes the stored form
 * alone.
 */
#include "labelmodel/LabProp.h"

#include "labelmodel/BmpValue.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

void CLabProp::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Name);
    ar.WriteWord(m_Default);
    ar.WriteWord(m_PropID);
    ar.WriteWord(m_Min);
    ar.WriteWord(m_Max);
    ar.WriteWord(m_PropCode);
    ar.WriteWord(m_BcdFlag);
    if (!ArchiveIsExportForm(ar)) {
      ar.WriteMap(m_Values);
      return;
    }
    ar.WriteWord(static_cast<uint16_t>(m_Values.size()));
    // The class name goes out once, ahead of the first value, so it has to hold for the whole map.
    // An empty map writes the count 0 and no name.
    bool first = true;
    m_Values.ForEach([&](uint16_t, CPropValue& v) {
      if (first) ar.WriteString(v.ClassName());
      first = false;
      v.Serialize(ar);
    });
    return;
  }
  m_Name = ar.ReadString();
  m_Default = ar.ReadWord();
  m_PropID = ar.ReadWord();
  m_Min = ar.ReadWord();
  m_Max = ar.ReadWord();
  m_PropCode = ar.ReadWord();
  m_BcdFlag = ar.ReadWord();
  // Reading into a local map keeps the old values if ReadMap throws.
  framework::WordToObMap<CPropValue> values;
  ar.ReadMap(values);
  m_Values = std::move(values);
}

std::unique_ptr<CPropValue> CLabProp::CreateValueForCode(uint16_t code) {
  switch (code) {
    case kPropFontSize:
      return std::make_unique<CFontValue>();
    case kPropFontType:
      return std::make_unique<CFontTypeValue>();
    case kPropOrientation:
      return std::make_unique<COrientValue>();
    case kPropImageId:
      return std::make_unique<CBmpValue>();
    default:
      return std::make_unique<CPropValue>();
  }
}

std::unique_ptr<CPropValue> CLabProp::CreateValue() const {
  return CreateValueForCode(m_PropCode);
}

void CLabProp::Copy(const CLabProp& src) {
  // Without this test a self-copy would empty its own source at RemoveAllValues.
  if (&src == this) return;
  m_Name = src.m_Name;
  m_PropID = src.m_PropID;
  // Must be set before the loop below, where CreateValue picks the class from it.
  m_PropCode = src.m_PropCode;
  m_Default = src.m_Default;
  m_Min = src.m_Min;
  m_Max = src.m_Max;
  m_BcdFlag = src.m_BcdFlag;
  RemoveAllValues();
  src.m_Values.ForEach([&](uint16_t key, CPropValue& v) {
    auto copy = CreateValue();
    copy->Copy(v);
    m_Values.SetAt(key, std::move(copy));
  });
}

}  // namespace labelmodel
