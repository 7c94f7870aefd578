/*
 * Passes reports from worker threads to the thread that runs the dialog. Workers count records and
 * queue their end reports; the dialog loop releases the links, detaches those that have ended, and
 * returns once none is attached or the run is cancelled.
 */
#include "netlink/HeadlessCommsDialog.h"

#include "netlink/IdEnqLinkList.h"

namespace netlink {

void HeadlessCommsDialog::PostLinkProgress(int kind, uint16_t linkId) {
  if (kind == kProgressSent) ++sent_;
  if (kind == kProgressReceived) ++received_;
  // Only end reports are queued; records just raise atomic counters, which need no lock.
  if (kind != kProgressResult && kind != kProgressSendDone && kind != kProgressReceiveDone) return;
  {
    std::lock_guard lock(m_);
    queue_.emplace_back(kind, linkId);
  }
  cv_.notify_all();
}

void HeadlessCommsDialog::RequestCancel() {
  {
    std::lock_guard lock(m_);
    cancel_ = true;
  }
  cv_.notify_all();
}

bool HeadlessCommsDialog::DoModal(CIdEnqLinkList& list) {
  // Links attached to another dialog are not started.
  for (auto& link : list.m_Links)
    if (link->IsAttachedTo(this)) link->StartEvent().Set();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::deque<std::pair<int, uint16_t>> batch;
    bool cancel = false;
    {
      std::unique_lock lock(m_);
      // The wait ends after 20 ms even without a report, so the time limit is still checked.
      cv_.wait_for(lock, std::chrono::milliseconds(20), [&] { return cancel_ || !queue_.empty(); });
      // Swapping empties the queue under the lock, so links are detached without holding it.
      batch.swap(queue_);
      cancel = cancel_;
    }
    // A link that reported its end is detached, so nothing more reaches us.
    for (auto [kind, id] : batch)
      if (CIdEnqLink* link = list.FindLink(id)) link->DetachFrom(this);
    if (cancelAfter_.count() > 0 && std::chrono::steady_clock::now() - start >= cancelAfter_)
      cancel = true;
    if (cancel) {
      list.StopAll();
      return false;
    }
    bool attached = false;
    for (auto& link : list.m_Links) attached = attached || link->IsAttachedTo(this);
    if (!attached) return true;
  }
}

}  // namespace netlink
