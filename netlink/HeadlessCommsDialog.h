#pragma once
// The progress dialog without a window: drains the workers' reports on the
// calling thread, detaches each link as it reports its end, and cancels when
// asked to (from any thread) or when its optional time limit passes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "netlink/CommsProgressDialog.h"

namespace netlink {

class HeadlessCommsDialog : public CommsProgressDialog {
 public:
  explicit HeadlessCommsDialog(std::chrono::milliseconds cancelAfter = std::chrono::milliseconds(0))
      : cancelAfter_(cancelAfter) {}

  void PostLinkProgress(int kind, uint16_t linkId) override;
  bool DoModal(CIdEnqLinkList& list) override;
  void RequestCancel();

  size_t RecordsSent() const { return sent_.load(); }
  size_t RecordsReceived() const { return received_.load(); }

 private:
  std::chrono::milliseconds cancelAfter_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::pair<int, uint16_t>> queue_;
  bool cancel_ = false;
  std::atomic<size_t> sent_{0}, received_{0};
};

}  // namespace netlink
