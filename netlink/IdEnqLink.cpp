/*
 * Runs one job of a link on its own worker thread and keeps the link's stored record. SetJob
 * clears what the last job left, AddTargetScale adds the scales, and StartJob creates a worker
 * that waits until the start or the cancel event is set. The worker then opens the transport,
 * branches on the operation, closes the transport and sets the done event. Outcomes come back
 * through result_ and the m_Result of each target, which GetFirstError combines once the worker
 * has been joined.
 */
#include "netlink/IdEnqLink.h"

#include <algorithm>

#include "framework/Files.h"
#include "netlink/HalvexFrames.h"
#include "netlink/LinkLog.h"
#include "netlink/NetLinkTexts.h"
#include "netlink/SiteNestingGuard.h"

namespace netlink {

CIdEnqLink::CIdEnqLink() : env_(NetLinkEnv::Default()) {}

CIdEnqLink::~CIdEnqLink() {
  // Subclasses shut their worker down first; this only catches a link that
  // never had a subclass destructor run it.
  if (worker_.joinable()) {
    cancel_.Set();
    start_.Set();
    worker_.join();
  }
}

void CIdEnqLink::ShutdownWorker() {
  if (!worker_.joinable()) return;
  {
    // PostProgress calls the sink under this same lock, so once the block ends no post is under
    // way and none can follow.
    std::lock_guard lock(lock_);
    sink_ = nullptr;
  }
  // Setting start_ is not needed, because the wait in ThreadProc also ends on cancel_.
  cancel_.Set();
  worker_.join();
}

void CIdEnqLink::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    // Both branches must keep the fields in the same order; the version is skipped on load, so it
    // cannot tell two layouts apart.
    ar.WriteWord(100);
    ar.WriteString(m_Name);
    ar.WriteWord(m_Enabled ? 1 : 0);
    ar.WriteWord(m_Edited);
    ar.WriteWord(m_LinkId);
    ar.WriteWord(m_LogOn ? 1 : 0);
    ar.WriteString(m_LogPath);
    ar.WriteObArray(m_Scales);
    return;
  }
  SiteNestingGuard nesting(ar);
  ar.ReadWord();  // version, ignored
  m_Name = ar.ReadString();
  m_Enabled = ar.ReadWord() != 0;
  m_Edited = ar.ReadWord();
  m_LinkId = ar.ReadWord();
  m_LogOn = ar.ReadWord() != 0;
  m_LogPath = ar.ReadString();
  m_Scales = ar.ReadObArray<CLinkScale>();
  // FindScale, IsScaleConnected and CopyFrom use each entry without a null test, so a null has to
  // be refused here.
  for (const auto& s : m_Scales)
    if (!s) throw framework::ArchiveError("null scale in a link record");
  m_LogLimit = kLogLimit;  // the list that loads the link trims its log
}

void CIdEnqLink::SetJob(int operation, NetLinkDocument* doc, std::vector<SendItem> items,
                        std::vector<uint32_t> requests, uint16_t requestCode) {
  // The worker uses the fields replaced below, so it must have ended. This only waits: a worker
  // still waiting for its start event would hold the caller here.
  JoinWorker();
  result_ = 0;
  targets_.clear();
  SetProgressSink(nullptr);
  requestCode_ = requestCode;
  operation_ = operation;
  doc_ = doc;
  items_ = std::move(items);
  requests_ = std::move(requests);
  requestIndex_ = 0;
  passedOver_.clear();
  // A link that gets no worker for this job then counts as finished in StopAll; StartThread resets
  // the event for one that does.
  done_.Set();
}

// The link does not own the scale, which must outlive the job. Its old result is cleared so that
// GetFirstError cannot report it again.
void CIdEnqLink::AddTargetScale(CLinkScale* scale) {
  targets_.push_back(scale);
  scale->m_Result = 0;
}

// Without targets resultId is left untouched, so the caller sets it to 0 first to tell "nothing to
// do" from a refusal.
bool CIdEnqLink::StartJob(uint32_t& resultId) {
  if (targets_.empty()) return false;
  if (result_ != 0) {
    resultId = result_;
    return false;
  }
  StartThread();
  return true;
}

void CIdEnqLink::StartThread() {
  JoinWorker();
  // The events are reset before the thread exists; done later, a reset could wipe out a start or
  // cancel already given.
  cancel_.Reset();
  start_.Reset();
  done_.Reset();
  worker_ = std::thread([this] { ThreadProc(); });
}

void CIdEnqLink::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void CIdEnqLink::ThreadProc() {
  // A worker that is cancelled before it was started ends at once.
  int which = framework::Event::WaitAny({&start_, &cancel_}, std::chrono::hours(24 * 365));
  if (which != 0) {
    SetResult(kCancelledByUser);
    done_.Set();
    return;
  }
  if (OpenForJob()) RunJob();
  done_.Set();
}

bool CIdEnqLink::OpenForJob() {
  openFailure_ = 0;
  if (Open()) return true;
  for (CLinkScale* s : targets_) s->m_Connected = false;
  // A reason left by Open wins over the general one; it was zeroed before the call so that an
  // earlier job's reason cannot show up.
  SetResult(openFailure_ ? openFailure_ : kCannotOpenScales);
  return false;
}

void CIdEnqLink::RunJob() {
  // The return values of the three operations are dropped; what counts is what they leave in
  // result_ and in the scales.
  switch (operation_) {
    case kOpSend:
      SendItems();
      break;
    case kOpReceive:
      ReceiveItems();
      break;
    case kOpTest:
      TestConnection();
      break;
    default:
      break;
  }
  Close();
}

// A result of the link as a whole comes before those of its scales. kNoDataToSend is passed over
// so that it does not hide a real error on a later scale.
uint32_t CIdEnqLink::GetFirstError() const {
  if (result_ != 0) return result_;
  for (const CLinkScale* s : targets_)
    if (s->m_Result != 0 && s->m_Result != kNoDataToSend) return s->m_Result;
  return 0;
}

void CIdEnqLink::FreeReceivedData() {
  received_.clear();
}

void CIdEnqLink::SetProgressSink(LinkProgressSink* sink) {
  std::lock_guard lock(lock_);
  sink_ = sink;
}

bool CIdEnqLink::HasProgressSink() const {
  std::lock_guard lock(lock_);
  return sink_ != nullptr;
}

bool CIdEnqLink::IsAttachedTo(const LinkProgressSink* sink) const {
  std::lock_guard lock(lock_);
  return sink != nullptr && sink_ == sink;
}

void CIdEnqLink::DetachFrom(const LinkProgressSink* sink) {
  std::lock_guard lock(lock_);
  if (sink_ == sink) sink_ = nullptr;
}

// The sink is called with the lock held and the mutex is not recursive, so a sink must not attach,
// detach or query this link from inside the call.
void CIdEnqLink::PostProgress(int kind) {
  std::lock_guard lock(lock_);
  if (sink_) sink_->PostLinkProgress(kind, m_LinkId);
}

// Returns true for a failure. 0 is stored and posted but gives false, 1 changes nothing and gives
// false, and 2 or more is stored, posted and gives true.
bool CIdEnqLink::SetResult(uint32_t id) {
  if (id != 1) {
    result_ = id;
    PostProgress(kProgressResult);
  }
  return id > 1;
}

CLinkScale* CIdEnqLink::FindScale(uint16_t scaleId) const {
  for (const auto& s : m_Scales)
    if (s->m_ScaleId == scaleId) return s.get();
  return nullptr;
}

bool CIdEnqLink::IsScaleConnected() const {
  for (const auto& s : m_Scales)
    if (s->m_Enabled && s->m_Connected) return true;
  return false;
}

uint16_t CIdEnqLink::GetFirstScaleModel() const {
  return m_Scales.empty() ? 0xFFFF : m_Scales.front()->m_ModelCode;
}

bool CIdEnqLink::IsTextProtocolModel() const {
  return IsTextProtocolModelCode(GetFirstScaleModel());
}

void CIdEnqLink::CopyFrom(const CIdEnqLink& o) {
  m_Name = o.m_Name;
  m_Enabled = o.m_Enabled;
  m_Edited = o.m_Edited;
  m_LinkId = o.m_LinkId;
  m_LogOn = o.m_LogOn;
  m_LogPath = o.m_LogPath;
  // Scales are copied one by one and added behind those already here, so a full copy needs a
  // target without scales.
  for (const auto& s : o.m_Scales) {
    auto copy = std::make_unique<CLinkScale>();
    copy->CopyFrom(*s);
    m_Scales.push_back(std::move(copy));
  }
}

void CIdEnqLink::WriteLog(int kind, std::span<const uint8_t> bytes) {
  if (!m_LogOn || m_LogPath.empty()) return;
  AppendToLog(framework::PathFromStored(m_LogPath),
              LogEntry(kind, m_LinkId, bytes, {}, LogTimeStamp()));
}

void CIdEnqLink::WriteLogText(std::string_view text) {
  if (!m_LogOn || m_LogPath.empty()) return;
  AppendToLog(framework::PathFromStored(m_LogPath),
              LogEntry(kLogMessage, m_LinkId, {}, text, LogTimeStamp()));
}

void CIdEnqLink::TrimLog() {
  if (m_LogPath.empty() || !env_ || !env_->logTrimmer) return;
  // A negative limit would become a huge unsigned number, so it is raised to 0 first.
  env_->logTrimmer->Trim(framework::PathFromStored(m_LogPath),
                         static_cast<uint64_t>(std::max(m_LogLimit, 0)));
}

}  // namespace netlink
