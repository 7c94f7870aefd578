#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/Clock.h"
#include "framework/Event.h"

using framework::Event;
using namespace std::chrono_literals;

TEST(Event, AutoResetIsConsumedByOneWait) {
  Event e(false, true);
  EXPECT_TRUE(e.Wait(0ms));
  EXPECT_FALSE(e.Wait(0ms));
  Event m(true, false);
  m.Set();
  EXPECT_TRUE(m.Wait(0ms));
  EXPECT_TRUE(m.Wait(0ms));
  m.Reset();
  EXPECT_FALSE(m.Wait(1ms));
}

TEST(Event, WaitAnyReturnsTheSignalledEventAndTimesOut) {
  Event a, b(true), c;
  EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 5ms), -1);
  std::thread t([&] {
    std::this_thread::sleep_for(20ms);
    c.Set();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Event::WaitAny({&a, &b, &c}, 5s), 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  t.join();
  EXPECT_FALSE(c.IsSet());  // auto reset
  a.Set();
  b.Set();
  EXPECT_EQ(Event::WaitAny({&a, &b}, 0ms), 0);  // lowest index first
  EXPECT_TRUE(b.IsSet());                       // the other one is untouched
}

TEST(ManualClock, MovesOnlyWhenTold) {
  framework::ManualClock clock;
  auto t0 = clock.Now();
  clock.SleepFor(1500ms);
  EXPECT_EQ(clock.Now() - t0, 1500ms);
}

TEST(Event, SetNeverTouchesAWaiterThatHasGone) {
  // Many short waits racing many sets: a waiter that has seen the event and
  // left must not be woken afterwards (ASan reports the use after free).
  Event e(false);
  std::atomic<bool> stop{false};
  std::thread setter([&] {
    while (!stop) e.Set();
  });
  for (int i = 0; i < 20000; ++i) e.Wait(1ms);
  stop = true;
  setter.join();
  Event never;
  std::thread late([&] {
    std::this_thread::sleep_for(10ms);
    never.Set();
  });
  EXPECT_TRUE(never.Wait(std::chrono::milliseconds::max()));
  late.join();
}
