#pragma once
// Where a network link's worker reports progress: the "Communicating with
// Scales" dialog, or a headless stand-in. Called on the worker thread; an
// implementation queues the report and returns at once.
#include <cstdint>

namespace netlink {

enum LinkProgress : int {
  kProgressResult = 1,       // a result was set; the link has finished
  kProgressSent = 2,         // one record sent
  kProgressReceived = 3,     // one record received
  kProgressSendDone = 4,     // a send or test job finished without a result
  kProgressReceiveDone = 5,  // a receive job finished without a result
};

class LinkProgressSink {
 public:
  virtual ~LinkProgressSink() = default;
  virtual void PostLinkProgress(int kind, uint16_t linkId) = 0;
};

}  // namespace netlink
