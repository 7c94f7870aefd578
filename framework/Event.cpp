#include "Event.h"

#include <algorithm>

namespace framework {

Event::~Event() = default;

void Event::Set() {
  // The waiters are woken while the event's lock is held: a waiter removes
  // itself under that lock before it goes away, so none can vanish between
  // being found here and being woken.
  std::lock_guard<std::mutex> lk(m_);
  set_ = true;
  for (Waiter* w : waiters_) {
    std::lock_guard<std::mutex> wl(w->m);
    w->woken = true;
    w->cv.notify_all();
  }
}

void Event::Reset() {
  std::lock_guard<std::mutex> lk(m_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard<std::mutex> lk(m_);
  return set_;
}

bool Event::TryConsume() {
  if (!set_) return false;
  if (!manual_) set_ = false;
  return true;
}

void Event::AddWaiter(Waiter* w) {
  std::lock_guard<std::mutex> lk(m_);
  waiters_.push_back(w);
}

void Event::RemoveWaiter(Waiter* w) {
  std::lock_guard<std::mutex> lk(m_);
  waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), w), waiters_.end());
}

bool Event::Wait(std::chrono::milliseconds timeout) {
  Event* self = this;
  return WaitAny(std::span<Event* const>(&self, 1), timeout) == 0;
}

void Event::Wait() {
  while (!Wait(std::chrono::hours(24))) {
  }
}

int Event::WaitAny(std::span<Event* const> events, std::chrono::milliseconds timeout) {
  // Very long time-outs (milliseconds::max()) must not overflow the deadline.
  constexpr std::chrono::milliseconds kLongest = std::chrono::hours(24 * 365 * 100);
  if (timeout > kLongest) timeout = kLongest;
  if (timeout < std::chrono::milliseconds::zero()) timeout = std::chrono::milliseconds::zero();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  Waiter w;
  for (Event* e : events) e->AddWaiter(&w);
  int result = -1;
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(w.m);
      w.woken = false;
    }
    for (size_t i = 0; i < events.size() && result < 0; ++i) {
      std::lock_guard<std::mutex> lk(events[i]->m_);
      if (events[i]->TryConsume()) result = static_cast<int>(i);
    }
    if (result >= 0) break;
    std::unique_lock<std::mutex> lk(w.m);
    if (!w.woken && !w.cv.wait_until(lk, deadline, [&] { return w.woken; })) {
      lk.unlock();
      // One last look: a Set may have raced the time-out.
      for (size_t i = 0; i < events.size() && result < 0; ++i) {
        std::lock_guard<std::mutex> lk2(events[i]->m_);
        if (events[i]->TryConsume()) result = static_cast<int>(i);
      }
      break;
    }
  }
  for (Event* e : events) e->RemoveWaiter(&w);
  return result;
}

}  // namespace framework
