/*
 * Ties each simulated scale to the link that talks to it, so a test can drive real link code
 * without hardware. Add creates the scale first because the link needs its port, then hands the
 * link to the list; Start sets the fleet running, and the destructor stops it before the list and
 * its links are destroyed.
 */
#pragma once
// A site of simulated network scales for link tests: a fleet on loopback, a
// link list with one Halvex link per scale, a fake ping and short waits.
#include <dirent.h>

#include <memory>
#include <string>

#include "FakeNetDocument.h"
#include "netlink/HalvexLink.h"
#include "netlink/IdEnqLinkList.h"
#include "scalesim/net/NetFleet.h"

namespace netlink::testing {

inline NetLinkTimings TestTimings() {
  NetLinkTimings t = NetLinkTimings::NoSleeps();
  t.connectTimeout = std::chrono::milliseconds(2000);
  t.receiveSlice = std::chrono::milliseconds(50);
  t.readTimeout = std::chrono::milliseconds(1500);
  t.cancelGrace = std::chrono::milliseconds(0);
  t.stopWait = std::chrono::milliseconds(2000);
  t.stopAllPassWait = std::chrono::milliseconds(100);
  t.stopAllPasses = 30;
  return t;
}

// The count includes "." and ".." and, for the descriptor folder, the one opendir itself holds.
// Compare two counts rather than reading one as exact; 0 means the folder could not be opened.
inline size_t CountDir(const char* path) {
  size_t n = 0;
  if (DIR* d = ::opendir(path)) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}
inline size_t ThreadCount() {
  return CountDir("/proc/self/task");
}
inline size_t FdCount() {
  return CountDir("/proc/self/fd");
}

struct NetSite {
  explicit NetSite(NetLinkTimings t = TestTimings()) {
    auto e = std::make_shared<NetLinkEnv>();
    pinger = std::make_shared<CFakePinger>(1);
    e->pinger = pinger;
    e->timings = t;
    env = e;
    list.SetEnv(env);
  }
  ~NetSite() { fleet.Stop(); }

  // IDs run from 1 in the order of the calls. The list owns the link, so the returned reference
  // must not outlive the site.
  CHalvexLink& Add(uint16_t model, scalesim::NetFaultPlan faults = {}) {
    scalesim::NetScale& s = fleet.AddScale(model, faults);
    list.SetGeneralModel(model);
    auto link = std::make_unique<CHalvexLink>();
    uint16_t id = static_cast<uint16_t>(list.m_Links.size() + 1);
    link->m_LinkId = id;
    link->m_Name = "Scale " + std::to_string(id);
    link->m_IpAddress[0] = 127;
    link->m_IpAddress[3] = 1;
    link->m_Port = s.Port();
    auto scale = std::make_unique<CLinkScale>();
    scale->m_ScaleId = id;
    scale->m_ModelCode = model;
    link->m_Scales.push_back(std::move(scale));
    CHalvexLink& ref = *link;
    list.Add(std::move(link));
    return ref;
  }
  scalesim::NetScale& Scale(size_t i) { return fleet.Scale(i); }
  void Start() { fleet.Start(); }

  std::shared_ptr<CFakePinger> pinger;
  std::shared_ptr<const NetLinkEnv> env;
  scalesim::NetFleet fleet;
  CIdEnqLinkList list;
  FakeNetDocument doc;
};

}  // namespace netlink::testing
