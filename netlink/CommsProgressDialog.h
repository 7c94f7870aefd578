#pragma once
// The modal "Communicating with Scales" dialog as the link list sees it: it
// receives the workers' progress, starts the links when it comes up, and
// ends with OK once no link is left attached, or with Cancel after it has
// stopped them (CIdEnqLinkList::StopAll).
#include "netlink/LinkProgressSink.h"

namespace netlink {

class CIdEnqLinkList;

class CommsProgressDialog : public LinkProgressSink {
 public:
  // True when every link finished, false when the user cancelled.
  virtual bool DoModal(CIdEnqLinkList& list) = 0;
};

}  // namespace netlink
