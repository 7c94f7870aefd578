#pragma once
// A setup context that owns a general setup and holds the load version and the
// export flag as plain values: for tests, tools and any caller that has no
// main frame.
#include <cstdint>

#include "labelmodel/GenSetup.h"
#include "labelmodel/SetupContext.h"

namespace labelmodel {

class BasicSetupContext : public SetupContext {
 public:
  BasicSetupContext() = default;
  explicit BasicSetupContext(const CGenSetup& gen) : gen_(gen) {}

  const CGenSetup& GetGenSetup() const override { return gen_; }
  uint16_t SetupLoadVersion() const override { return loadVersion_; }
  bool IsExportForm() const override { return exportForm_; }

  CGenSetup& Gen() { return gen_; }
  void SetLoadVersion(uint16_t v) { loadVersion_ = v; }
  void SetExportForm(bool on) { exportForm_ = on; }

 private:
  CGenSetup gen_;
  uint16_t loadVersion_ = 0;
  bool exportForm_ = false;
};

}  // namespace labelmodel
