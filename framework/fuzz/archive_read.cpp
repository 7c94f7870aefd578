// Feeds arbitrary bytes to the archive reader: strings, counts and objects by
// pointer must fail with ArchiveError, never read out of bounds or allocate
// without bound.
#include <cstddef>
#include <cstdint>

#include "framework/Archive.h"

namespace {
class Node : public framework::ArchiveObject {
 public:
  std::string text;
  std::vector<std::unique_ptr<Node>> children;
  const char* ClassName() const override { return "CNode"; }
  void Serialize(framework::Archive& ar) override {
    if (ar.IsStoring()) return;
    text = ar.ReadString();
    if (depth_ > 8) return;
    ++depth_;
    children = ar.ReadObArray<Node>();
    --depth_;
  }
  static inline int depth_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  framework::ClassRegistry registry;
  registry.Add<Node>();
  framework::Archive ar(std::span<const uint8_t>(data, size), &registry);
  try {
    Node::depth_ = 0;
    auto root = ar.Read<Node>();
    framework::WordToObMap<Node> map;
    ar.ReadMap(map);
    ar.ReadWordArray();
  } catch (const framework::ArchiveError&) {
  }
  return 0;
}
