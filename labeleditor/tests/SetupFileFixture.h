#pragma once
// A scales setup file made from the label-model fixture's definition for a
// model, as the label editor writes one: signature, definition, serial link,
// general setup (at most 200 labels, no database loaded at start) and grid.
// `adjust` may change the definition before it is written.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Archive.h"
#include "labeleditor/MainFrameSettings.h"
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/tests/LabelFixture.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace labeleditor::testing {

inline std::vector<uint8_t> ScalesSetupFile(
    uint16_t model, const std::function<void(labelmodel::CLabDef&)>& adjust = {}) {
  labelmodel::testing::Fixture fx(model);
  if (adjust) adjust(fx.ctx.Def());
  labelmodel::BasicSetupContext setup;
  framework::Archive ar;
  labelmodel::AttachSetupContext(ar, &setup);
  ar.WriteString(CMainFrameSettings::kSignature);
  fx.ctx.Def().Serialize(ar);
  linkprotocol::CZentaRs232Link link(framework::Program::LabelEditor);
  link.Serialize(ar);
  labelmodel::CGenSetup gen = fx.ctx.Gen();
  gen.m_ModelCode = model;
  gen.m_MaxLabels = 200;
  gen.m_LoadDbAtStart = 0;
  gen.Serialize(ar);
  labelmodel::CGridSetup grid;
  grid.Serialize(ar);
  return ar.Bytes();
}

}  // namespace labeleditor::testing
