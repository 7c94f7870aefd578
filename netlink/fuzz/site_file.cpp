// Any bytes as a site file (the link list with its links and scales): the
// load either fails with an archive error or gives links of distinct, non-zero
// ids, each with its environment; what loaded stores and loads again to the
// same site. No file is touched: the logs' trimming is counted, not done.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>

#include "framework/Archive.h"
#include "netlink/IdEnqLinkList.h"
#include "netlink/LinkLog.h"
#include "netlink/NetLinkEnv.h"

namespace {

using namespace netlink;

struct CountingTrimmer : LogTrimmer {
  void Trim(const std::filesystem::path&, uint64_t) override { ++calls; }
  size_t calls = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

framework::ClassRegistry& Registry() {
  static framework::ClassRegistry r = [] {
    framework::ClassRegistry reg;
    RegisterSiteClasses(reg);
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto trimmer = std::make_shared<CountingTrimmer>();
  auto env = std::make_shared<NetLinkEnv>();
  env->pinger = std::make_shared<CFakePinger>(0);
  env->logTrimmer = trimmer;
  CIdEnqLinkList list;
  list.SetEnv(env);
  try {
    framework::Archive in(std::span<const uint8_t>(data, size), &Registry());
    list.Serialize(in);
  } catch (const framework::ArchiveError&) {
    Check(list.m_Links.empty());
    return 0;
  }
  std::set<uint16_t> ids;
  size_t logs = 0;
  for (const auto& l : list.m_Links) {
    Check(l != nullptr && l->m_LinkId != 0 && ids.insert(l->m_LinkId).second);
    Check(&l->Env() == env.get());
    if (!l->m_LogPath.empty()) ++logs;
  }
  Check(trimmer->calls == logs);

  framework::Archive out;
  list.Serialize(out);
  CIdEnqLinkList again;
  again.SetEnv(env);
  framework::Archive in(out.Bytes(), &Registry());
  again.Serialize(in);  // what this program stored always loads
  Check(again.m_Links.size() == list.m_Links.size());
  for (size_t i = 0; i < list.m_Links.size(); ++i) {
    Check(again.m_Links[i]->m_LinkId == list.m_Links[i]->m_LinkId);
    Check(again.m_Links[i]->m_Scales.size() == list.m_Links[i]->m_Scales.size());
  }
  framework::Archive out2;
  again.Serialize(out2);
  Check(out2.Bytes() == out.Bytes());
  return 0;
}
