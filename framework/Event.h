#pragma once
// A signal between threads that stays set until it is reset (manual) or
// until one waiter takes it (auto reset), with a wait with a time-out and a
// wait for any of several. Transfer workers use
// these for start, cancel, data-ready and end signals.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

namespace framework {

class Event {
 public:
  explicit Event(bool manualReset = false, bool initiallySet = false)
      : manual_(manualReset), set_(initiallySet) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event();

  void Set();
  void Reset();
  bool IsSet() const;
  // Waits until set or the time-out passes; an auto-reset event is reset by
  // the wait that sees it. Returns true when the event was set.
  bool Wait(std::chrono::milliseconds timeout);
  void Wait();

  // Waits until any of events is set; returns its index (the lowest when
  // several are set), or -1 on time-out. Only the returned event is reset
  // when it is auto-reset.
  static int WaitAny(std::span<Event* const> events, std::chrono::milliseconds timeout);
  static int WaitAny(std::initializer_list<Event*> events, std::chrono::milliseconds timeout) {
    return WaitAny(std::span<Event* const>(events.begin(), events.size()), timeout);
  }

 private:
  struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
  };
  bool TryConsume();  // caller holds m_
  void AddWaiter(Waiter* w);
  void RemoveWaiter(Waiter* w);

  mutable std::mutex m_;
  const bool manual_;
  bool set_;
  std::vector<Waiter*> waiters_;
};

}  // namespace framework
