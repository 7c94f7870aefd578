#pragma once
// A label context that owns its setup, definition and grid: for tests, tools
// and benchmarks that have no main frame.
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/LabelContext.h"

namespace labelmodel {

class BasicLabelContext : public LabelContext {
 public:
  const SetupContext& Setup() const override { return setup_; }
  const CLabDef& Definition() const override { return def_; }
  const CGridSetup& Grid() const override { return grid_; }

  CGenSetup& Gen() { return setup_.Gen(); }
  CLabDef& Def() { return def_; }
  CGridSetup& GridSetup() { return grid_; }

 private:
  BasicSetupContext setup_;
  CLabDef def_;
  CGridSetup grid_;
};

}  // namespace labelmodel
