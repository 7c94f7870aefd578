// Feeds arbitrary bytes, as a setup file would hold them, to the reading of
// a PLU field-definition map; whatever loads is stored and read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "datamanager/LabProp.h"
#include "framework/Archive.h"

using namespace datamanager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const framework::ClassRegistry registry = [] {
    framework::ClassRegistry r;
    CLabProp::Register(r);
    return r;
  }();
  PluFieldMap map;
  try {
    framework::Archive in(std::span<const uint8_t>(data, size), &registry);
    in.ReadMap(map);
  } catch (const framework::ArchiveError&) {
    return 0;
  }
  framework::Archive out;
  out.WriteMap(map);
  PluFieldMap again;
  framework::Archive back(out.Bytes(), &registry);
  back.ReadMap(again);
  if (again.size() != map.size()) __builtin_trap();
  return 0;
}
