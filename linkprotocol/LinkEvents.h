#pragma once
// The five manual-reset signals of a link session behind one lock: start,
// cancel, thread ended, record stored, record ready. A wait for any of them
// never touches another thread's state, so a signal that races the end of a
// wait is harmless; the object outlives every wait on it (the link owns it).
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>

namespace linkprotocol {

class LinkEvents {
 public:
  enum Id { Cancel, Start, ThreadEnded, RecordStored, RecordReady, kCount };

  void Set(Id id);
  void Reset(Id id);
  void ResetAll();
  bool IsSet(Id id) const;
  // Index (within ids) of the first set signal, or -1 when the time passes.
  int WaitAny(std::initializer_list<Id> ids, std::chrono::milliseconds timeout);
  bool Wait(Id id, std::chrono::milliseconds timeout) { return WaitAny({id}, timeout) == 0; }

 private:
  int FirstSet(std::initializer_list<Id> ids) const;  // caller holds m_
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool flags_[kCount] = {};
};

}  // namespace linkprotocol
