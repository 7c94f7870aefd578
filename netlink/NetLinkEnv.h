#pragma once
// What the network links take from outside: the ping, the clock and every
// wait and sleep of the protocol. The defaults are the values the links have
// always used; tests and benchmarks shorten them.
#include <chrono>
#include <memory>

#include "framework/Clock.h"
#include "netlink/LinkLog.h"
#include "netlink/Ping.h"

namespace netlink {

struct NetLinkTimings {
  using ms = std::chrono::milliseconds;
  ms connectTimeout{10000};     // one TCP connect
  ms sendTimeout{5000};         // each socket send once a link is open
  ms receiveSlice{1000};        // one socket receive
  ms readTimeout{100000};       // one complete read of a reply part
  ms cancelGrace{3000};         // a read honours cancel after this much waiting
  ms reconnectSleepSlow{1200};  // before a fresh connection, models 6, 8 and 14
  ms reconnectSleepFast{600};   // before a fresh connection, other binary models
  ms sessionSleep{200};         // after the start of a send or receive
  ms stopWait{4000};            // a link's Stop waiting for its worker
  ms stopAllPassWait{1000};     // one pass of the link list's StopAll per link
  int stopAllPasses = 100;

  // Every sleep zero; waits as given.
  static NetLinkTimings NoSleeps() {
    NetLinkTimings t;
    t.reconnectSleepSlow = t.reconnectSleepFast = t.sessionSleep = ms(0);
    return t;
  }
};

struct NetLinkEnv {
  std::shared_ptr<CPinger> pinger;
  NetLinkTimings timings;
  framework::Clock* clock = &framework::SystemClock::Instance();
  std::shared_ptr<LogTrimmer> logTrimmer = std::make_shared<FileLogTrimmer>();

  // The real ping, the system clock, the logs on disk and the default timings.
  static std::shared_ptr<const NetLinkEnv> Default();
};

}  // namespace netlink
