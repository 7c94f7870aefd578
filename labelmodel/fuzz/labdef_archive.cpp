// The scales setup archive: the label definition, its value objects and the
// general and grid setup. A broken archive must be refused with ArchiveError,
// never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/Archive.h"
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabDefClasses.h"

using namespace labelmodel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const framework::ClassRegistry registry = [] {
    framework::ClassRegistry r;
    AddLabDefClasses(r);
    return r;
  }();
  if (size < 1) return 0;
  BasicSetupContext ctx;
  ctx.SetLoadVersion((data[0] & 1) ? 200 : 203);
  framework::Archive in(std::span<const uint8_t>(data + 1, size - 1), &registry);
  AttachSetupContext(in, &ctx);
  try {
    CLabDef def;
    def.Serialize(in);
    (void)def.IsValid();
    (void)def.FindPropertyByCode(1);
    framework::Archive out;
    def.Serialize(out);
    BasicSetupContext exp;
    exp.SetExportForm(true);
    framework::Archive ex;
    AttachSetupContext(ex, &exp);
    def.WriteExport(ex);
    CGenSetup gen;
    gen.Serialize(in);
    CGridSetup grid;
    grid.Serialize(in);
    if (grid.m_ZoomH == 0 || grid.m_GridWidth == 0) __builtin_trap();
  } catch (const framework::ArchiveError&) {
  }
  return 0;
}
