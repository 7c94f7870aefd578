#include "netlink/SiteNestingGuard.h"

namespace netlink {

namespace {
// Per thread: two threads may load two site files at once.
thread_local int g_depth = 0;
}  // namespace

SiteNestingGuard::SiteNestingGuard(const framework::Archive& ar) {
  if (!ar.IsLoading()) return;
  if (g_depth >= kMaxDepth) throw framework::ArchiveError("site records nested too deeply");
  ++g_depth;
  counted_ = true;
}

SiteNestingGuard::~SiteNestingGuard() {
  if (counted_) --g_depth;
}

}  // namespace netlink
