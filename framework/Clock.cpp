/*
 * Sleeps on the calling thread and keeps one shared clock, built on first use.
 */
#include "Clock.h"

#include <thread>

namespace framework {

void SystemClock::SleepFor(std::chrono::milliseconds d) {
  std::this_thread::sleep_for(d);
}

SystemClock& SystemClock::Instance() {
  static SystemClock clock;
  return clock;
}

}  // namespace framework
