#pragma once
// What a label and its fields ask of the label editor's main frame: the setup
// answers (general setup, model tests, dot pitch), the label definition and the
// grid that new labels copy. The main frame implements it; tests use
// BasicLabelContext. It must outlive every label made with it.
#include "labelmodel/GenSetup.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

class LabelContext {
 public:
  virtual ~LabelContext() = default;
  virtual const SetupContext& Setup() const = 0;
  virtual const CLabDef& Definition() const = 0;
  virtual const CGridSetup& Grid() const = 0;

  const CGenSetup& Gen() const { return Setup().GetGenSetup(); }
};

}  // namespace labelmodel
