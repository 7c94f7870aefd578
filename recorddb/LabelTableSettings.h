#pragma once
// The general parameters that the label editor's own tables read: the scale
// type (key ranges and number widths), the model code (title limits and
// network forms) and the character set (national conversion). The label
// editor's main frame answers them from its general setup; tests fake them.
#include <cstdint>

#include "recorddb/CharsetSettings.h"

namespace recorddb {

class LabelTableSettings : public CharsetSettings {
 public:
  virtual uint16_t ScaleType() const = 0;
  virtual uint16_t ModelCode() const = 0;
};

// Fixed answers, for tests and tools.
class FixedLabelTableSettings : public LabelTableSettings {
 public:
  FixedLabelTableSettings(uint16_t scaleType = 100, uint16_t model = 6, int charSet = 0)
      : scaleType_(scaleType), model_(model), charSet_(charSet) {}
  uint16_t ScaleType() const override { return scaleType_; }
  uint16_t ModelCode() const override { return model_; }
  int CharacterSet() const override { return charSet_; }
  uint16_t scaleType_;
  uint16_t model_;
  int charSet_;
};

}  // namespace recorddb
