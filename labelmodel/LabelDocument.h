#pragma once
// What a label asks of the label document that holds it: the logo values (by
// logo number, CBmpValue objects) and the field-title values, and the
// background-bitmap record that the label property editor replaces.
// Null maps mean the document has none.
#include <cstdint>
#include <string>

#include "framework/WordToObMap.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

class CDib;

class LabelDocument {
 public:
  virtual ~LabelDocument() = default;
  virtual const framework::WordToObMap<CPropValue>* GetLogoValues() const = 0;
  virtual const framework::WordToObMap<CPropValue>* GetFieldTitleValues() const = 0;
  // Replaces the background-bitmap record of a label (table type 45) by one
  // made from bmp under the given name, marks the document modified and
  // rebuilds its background values. False when it cannot be stored.
  virtual bool StoreBackgroundBitmap(uint16_t /*labelNo*/, const std::string& /*name*/,
                                     const CDib& /*bmp*/) {
    return false;
  }
  // Deletes the background-bitmap record of a label, rebuilds the background
  // values, marks the document modified and redraws its views. False when
  // there was none.
  virtual bool ClearBackgroundBitmap(uint16_t /*labelNo*/) { return false; }
};

}  // namespace labelmodel
