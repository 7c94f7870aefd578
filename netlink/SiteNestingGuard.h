#pragma once
// Bounds how deeply the site's records may hold one another while a site
// file loads. A list holds links, a link its scales, an old scale record one
// more array: a handful of levels. The archive makes an object and loads it
// before its owner can see its class, so a file that nests lists in lists
// (four bytes a level) would otherwise recurse until the stack runs out.
// Each site record that loads objects holds one guard while it does.
#include "framework/Archive.h"

namespace netlink {

class SiteNestingGuard {
 public:
  static constexpr int kMaxDepth = 16;

  // Throws framework::ArchiveError when loading goes deeper than kMaxDepth;
  // does nothing for a storing archive.
  explicit SiteNestingGuard(const framework::Archive& ar);
  ~SiteNestingGuard();
  SiteNestingGuard(const SiteNestingGuard&) = delete;
  SiteNestingGuard& operator=(const SiteNestingGuard&) = delete;

 private:
  bool counted_ = false;
};

}  // namespace netlink
