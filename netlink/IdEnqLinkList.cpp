/*
 * Takes a test, send or receive from the request to one answer code, and loads and repairs the
 * stored list of links. The job is set on every link first; then AssignTargetScales attaches the
 * progress dialog to the links that have a chosen scale, and RunJobs starts workers for just
 * those. The attached dialog thus doubles as the mark of a link taking part. After the dialog
 * closes all workers are joined, and only then are results merged and received data stored or
 * dropped.
 */
#include "netlink/IdEnqLinkList.h"

#include <set>

#include "netlink/ComLink.h"
#include "netlink/FtpFolder.h"
#include "netlink/HalvexLink.h"
#include "netlink/HeadlessCommsDialog.h"
#include "netlink/IdEnqComLink.h"
#include "netlink/IdEnqSocketLink.h"
#include "netlink/NetLinkTexts.h"
#include "netlink/QX35ComLink.h"
#include "netlink/SendDataLog.h"
#include "netlink/SiteNestingGuard.h"

namespace netlink {

void RegisterSiteClasses(framework::ClassRegistry& r) {
  r.Add<CLinkFilter>();
  r.Add<CLinkScale>();
  r.Add<CScaleDef>();
  r.Add<CFtpFolder>();
  r.Add<CSendDataLog>();
  r.Add<CIdEnqComLink>();
  r.Add<CIdEnqSocketLink>();
  r.Add<CComLink>();
  r.Add<CTovComLink>();
  r.Add<CHalvexSocketLink>();
  r.Add<CHalvexLink>();
  r.Add<CIdEnqLinkList>();
  r.Add<CQX35ComLink>();
}

CIdEnqLinkList::CIdEnqLinkList()
    : dialogFactory_([] { return std::make_unique<HeadlessCommsDialog>(); }),
      env_(NetLinkEnv::Default()) {}

CIdEnqLinkList::~CIdEnqLinkList() {
  // Workers end before their links go away.
  for (auto& l : m_Links) l->CancelEvent().Set();
  JoinAll();
}

void CIdEnqLinkList::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteObArray(m_Links);
    return;
  }
  SiteNestingGuard nesting(ar);
  // The links are read into a local list and moved to m_Links last, so an error thrown on the way
  // leaves the present list as it was.
  auto links = ar.ReadObArray<CIdEnqLink>();
  std::set<uint16_t> used;
  uint16_t highest = 0;
  for (const auto& l : links) {
    if (!l) throw framework::ArchiveError("null link in the site setup");
    // The highest id must be known before any is replaced, so that a new id cannot clash with a
    // link further down.
    highest = std::max(highest, l->m_LinkId);
  }
  for (auto& l : links) {
    // 0 is no usable id, since GetLinkIdOfScale returns it for "none". Ids 5, 5, 0 become 5, 6, 7:
    // the first keeps its number and the others count up from the highest. With 65535 in use the
    // load fails even if lower ids are free.
    if (l->m_LinkId == 0 || used.count(l->m_LinkId)) {
      if (highest == 0xFFFF) throw framework::ArchiveError("no free link id left");
      l->m_LinkId = ++highest;
    }
    used.insert(l->m_LinkId);
    // The environment is set first because TrimLog takes its trimmer from there.
    l->SetEnv(env_);
    l->TrimLog();
  }
  m_Links = std::move(links);
}

void CIdEnqLinkList::SetEnv(std::shared_ptr<const NetLinkEnv> env) {
  env_ = std::move(env);
  for (auto& l : m_Links) l->SetEnv(env_);
}

void CIdEnqLinkList::Add(std::unique_ptr<CIdEnqLink> link) {
  link->SetEnv(env_);
  m_Links.push_back(std::move(link));
}

// index is written only when the link is found.
CIdEnqLink* CIdEnqLinkList::FindLink(uint16_t linkId, int* index) const {
  for (size_t i = 0; i < m_Links.size(); ++i)
    if (m_Links[i]->m_LinkId == linkId) {
      if (index) *index = static_cast<int>(i);
      return m_Links[i].get();
    }
  return nullptr;
}

CIdEnqLink* CIdEnqLinkList::FindLinkOfScale(uint16_t scaleId) const {
  for (const auto& l : m_Links)
    if (l->FindScale(scaleId)) return l.get();
  return nullptr;
}

uint16_t CIdEnqLinkList::GetLinkIdOfScale(uint16_t scaleId) const {
  CIdEnqLink* l = FindLinkOfScale(scaleId);
  return l ? l->m_LinkId : 0;
}

bool CIdEnqLinkList::SelectScales(std::vector<CScaleDef>& targets, bool allAllowed,
                                  ScaleChooser& chooser) {
  std::optional<uint16_t> chosen = chooser.Choose(*this, allAllowed);
  if (!chosen) return false;
  targets.clear();
  // An empty list stands for all scales here. Without allAllowed a chosen 0 is looked up like any
  // other scale id.
  if (!(allAllowed && *chosen == 0)) targets.emplace_back(GetLinkIdOfScale(*chosen), *chosen);
  return true;
}

// True also when no scale is enabled at all; scales behind a disabled link are not counted.
bool CIdEnqLinkList::HasSingleScale() const {
  int count = 0;
  for (const auto& l : m_Links) {
    if (!l->m_Enabled) continue;
    for (const auto& s : l->m_Scales)
      if (s->m_Enabled && ++count > 1) return false;
  }
  return true;
}

uint32_t CIdEnqLinkList::Test(const std::vector<CScaleDef>* targets, NetLinkDocument* doc) {
  for (auto& l : m_Links) l->SetJob(kOpTest, doc, {}, {}, 0);
  // A test passes true for allModels, so it also reaches scales that do not fit the general model.
  return RunJob(targets, true);
}

uint32_t CIdEnqLinkList::Send(const std::vector<CScaleDef>* targets, NetLinkDocument* doc,
                              const std::vector<SendItem>& items) {
  // Checked before SetJob, so a send without items leaves the links and their last results alone.
  if (items.empty()) return kNoDataToSend;
  for (auto& l : m_Links) l->SetJob(kOpSend, doc, items, {}, 0);
  return RunJob(targets, false);
}

uint32_t CIdEnqLinkList::Receive(const std::vector<CScaleDef>* targets, NetLinkDocument* doc,
                                 const std::vector<uint32_t>& numbers, uint16_t requestCode) {
  for (auto& l : m_Links) l->SetJob(kOpReceive, doc, {}, numbers, requestCode);
  return RunJob(targets, false);
}

uint32_t CIdEnqLinkList::RunJob(const std::vector<CScaleDef>* targets, bool allModels) {
  auto dialog = dialogFactory_();
  if (uint32_t r = AssignTargetScales(targets, dialog.get(), allModels)) {
    // Links handled before the failing target already point to the dialog, which is destroyed on
    // return.
    for (auto& l : m_Links) l->SetProgressSink(nullptr);
    return r;
  }
  return RunJobs(*dialog);
}

uint32_t CIdEnqLinkList::AssignTargetScales(const std::vector<CScaleDef>* targets,
                                            LinkProgressSink* sink, bool allModels) {
  // The sink is attached only together with a target, so a link whose scales are all disabled or
  // incompatible gets no worker.
  auto take = [&](CIdEnqLink& link, CLinkScale& scale) {
    if (!scale.m_Enabled) return;
    if (allModels || scale.IsModelCompatible(generalModel_)) {
      link.SetProgressSink(sink);
      link.AddTargetScale(&scale);
    }
  };
  // A null pointer takes every enabled link, while an empty list takes none and ends in
  // kNoLinksEnabled.
  if (targets) {
    for (const CScaleDef& d : *targets) {
      CIdEnqLink* link = FindLink(d.m_LinkId);
      // One unknown link or scale id rejects the whole job. A disabled link is skipped before its
      // scale is looked up, so a wrong scale id there goes unnoticed.
      if (!link) return kInvalidSetup;
      if (!link->m_Enabled) continue;
      CLinkScale* scale = link->FindScale(d.m_ScaleId);
      if (!scale) return kInvalidSetup;
      take(*link, *scale);
    }
  } else {
    for (auto& l : m_Links) {
      if (!l->m_Enabled) continue;
      for (auto& s : l->m_Scales) take(*l, *s);
    }
  }
  return 0;
}

void CIdEnqLinkList::JoinAll() {
  for (auto& l : m_Links) l->JoinWorker();
}

uint32_t CIdEnqLinkList::RunJobs(CommsProgressDialog& dialog) {
  if (m_Links.empty()) return kNoLinksEnabled;
  bool running = false;
  uint32_t answer = kNoLinksEnabled;
  for (auto& l : m_Links) {
    uint32_t refused = 0;
    // StartJob is called only for links attached to this dialog. A link that does not start is
    // detached, and its refusal becomes the answer if no other link runs.
    if (l->IsAttachedTo(&dialog) && l->StartJob(refused)) {
      running = true;
    } else {
      l->DetachFrom(&dialog);
      if (refused) answer = refused;
    }
  }
  if (!running) return answer;
  m_Busy = 1;
  answer = 0;
  // The workers just created are still waiting; no start event is set in this function, so the
  // dialog has to set them while it runs.
  bool ok = dialog.DoModal(*this);
  if (!ok) {
    for (auto& l : m_Links) l->CancelEvent().Set();
    answer = kCancelledByUser;
  }
  // No result is read and no record stored while a worker still runs.
  JoinAll();
  // Done after the join, since workers post to the dialog until they end.
  for (auto& l : m_Links) l->DetachFrom(&dialog);
  m_Busy = 0;
  // A link that finished before the operator cancelled keeps what it
  // received; a link that was cancelled has its own result and loses it.
  for (auto& l : m_Links) {
    uint32_t err = l->GetFirstError();
    // A receive that could not ask for some numbers keeps what did come.
    if (err == 0 || err == kNumbersNotRequested) {
      // A link that received nothing has nothing to refuse (the older link
      // kinds answer false here whatever they hold).
      const bool any = !l->ReceivedBlocks().empty();
      if (!l->StoreReceivedData() && any) err = kReceivedDataError;
    } else {
      l->FreeReceivedData();
    }
    // The first error in link order is the answer and a cancel noted above is kept, but the loop
    // goes on so that later links still store or free their data.
    if (err != 0 && answer == 0) answer = err;
  }
  return answer;
}

void CIdEnqLinkList::StopAll() {
  for (auto& l : m_Links) l->CancelEvent().Set();
  const NetLinkTimings& t = env_->timings;
  // The wait is bounded: each pass waits up to stopAllPassWait for every unfinished link in turn,
  // so three of them can take three waits. When the passes run out the function returns without
  // joining or reporting.
  for (int pass = 0; pass < t.stopAllPasses; ++pass) {
    bool allDone = true;
    for (auto& l : m_Links)
      if (!l->DoneEvent().IsSet() && !l->DoneEvent().Wait(t.stopAllPassWait)) allDone = false;
    if (allDone) return;
  }
}

}  // namespace netlink
