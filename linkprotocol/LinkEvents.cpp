/*
 * Implements manual-reset signals as flags behind one mutex and one condition variable. Set wakes
 * every waiter and each rechecks its own ids; a flag stays up until it is reset, so a signal
 * raised before the wait begins still counts.
 */
#include "LinkEvents.h"

namespace linkprotocol {

void LinkEvents::Set(Id id) {
  {
    std::lock_guard<std::mutex> lk(m_);
    flags_[id] = true;
  }
  cv_.notify_all();
}

void LinkEvents::Reset(Id id) {
  std::lock_guard<std::mutex> lk(m_);
  flags_[id] = false;
}

void LinkEvents::ResetAll() {
  std::lock_guard<std::mutex> lk(m_);
  for (bool& f : flags_) f = false;
}

bool LinkEvents::IsSet(Id id) const {
  std::lock_guard<std::mutex> lk(m_);
  return flags_[id];
}

int LinkEvents::FirstSet(std::initializer_list<Id> ids) const {
  int i = 0;
  for (Id id : ids) {
    if (flags_[id]) return i;
    ++i;
  }
  return -1;
}

int LinkEvents::WaitAny(std::initializer_list<Id> ids, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lk(m_);
  // A deadline far out would overflow the clock; such a wait is a loop of long ones.
  const auto cap = std::chrono::hours(1);
  auto deadline =
      std::chrono::steady_clock::now() + std::min<std::chrono::milliseconds>(timeout, cap);
  for (;;) {
    const int i = FirstSet(ids);
    if (i >= 0) return i;
    if (cv_.wait_until(lk, deadline) == std::cv_status::timeout) {
      // A signal may come just as time runs out, so the flags are read once more. A wait of 150
      // minutes goes on with 90, then 30, and then returns.
      const int j = FirstSet(ids);
      if (j >= 0 || timeout <= cap) return j;
      timeout -= cap;
      deadline =
          std::chrono::steady_clock::now() + std::min<std::chrono::milliseconds>(timeout, cap);
    }
  }
}

}  // namespace linkprotocol
