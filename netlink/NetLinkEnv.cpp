/*
 * Builds the default environment on first use and hands every caller the same shared, read-only
 * instance.
 */
#include "netlink/NetLinkEnv.h"

namespace netlink {

std::shared_ptr<const NetLinkEnv> NetLinkEnv::Default() {
  static const std::shared_ptr<const NetLinkEnv> env = [] {
    auto e = std::make_shared<NetLinkEnv>();
    e->pinger = std::make_shared<CIcmpPinger>();
    return e;
  }();
  return env;
}

}  // namespace netlink
