#pragma once
// Time as the links and time-outs see it. The real clock reads the system;
// the manual clock moves only when told to (or when someone sleeps on it), so
// that time-out paths can be tested without waiting.
#include <atomic>
#include <chrono>
#include <mutex>

namespace framework {

class Clock {
 public:
  using Steady = std::chrono::steady_clock::time_point;
  using Wall = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  virtual Steady Now() const = 0;
  virtual Wall WallNow() const = 0;
  virtual void SleepFor(std::chrono::milliseconds d) = 0;
};

class SystemClock final : public Clock {
 public:
  Steady Now() const override { return std::chrono::steady_clock::now(); }
  Wall WallNow() const override { return std::chrono::system_clock::now(); }
  void SleepFor(std::chrono::milliseconds d) override;
  // A process-wide instance for callers that take a Clock& and want the real one.
  static SystemClock& Instance();
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(Wall wallStart = Wall{}) : wallStart_(wallStart) {}
  Steady Now() const override { return Steady{} + elapsed(); }
  Wall WallNow() const override {
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed());
  }
  // Sleeping advances the clock at once.
  void SleepFor(std::chrono::milliseconds d) override { Advance(d); }
  void Advance(std::chrono::nanoseconds d) { ns_ += d.count(); }

 private:
  std::chrono::nanoseconds elapsed() const { return std::chrono::nanoseconds(ns_.load()); }
  Wall wallStart_;
  std::atomic<long long> ns_{0};
};

}  // namespace framework
