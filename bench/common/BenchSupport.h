#pragma once
// What every benchmark binary shares.
//
// Memory state: the first touch of a page the kernel hands out costs more
// than the work of many benchmarks, so a ratio means little unless both sides
// run in the same memory state. `UseMemory` puts glibc's allocator in one of
// two states: Fresh (freed memory goes back to the kernel at once, so every
// iteration pays first touches, as a program's first open does) or Warm (the
// allocator keeps what was freed, so a repeated run reuses touched pages).
// A case that cares runs once in each and reports both ratios.
//
// Page faults: `FaultMeter` counts the minor faults of the timed part and
// sets the counter "faults" (per iteration).
//
// Checking: `Fail` marks the case as failed; the binary then exits non-zero,
// so a lost record or a wrong count fails `scripts/bench` instead of looking
// fast.
//
// Ratios: `Ratio` and `Counter` register lines of the table the binary prints
// after its runs: a ratio of two cases' real times per iteration, or one
// counter's value, each with its target.
//
// Smoke runs: with SCALE_BENCH_SMOKE=1 in the environment every case runs
// once on small inputs (`Sized` picks the size), so that the test run can
// check that each benchmark runs to the end and its result checks hold,
// without timing anything.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace bench {

enum class Memory { Fresh = 0, Warm = 1 };

// True in a smoke run (SCALE_BENCH_SMOKE=1).
bool Smoke();
// full, or small in a smoke run.
template <typename T>
T Sized(T full, T small) {
  return Smoke() ? small : full;
}

// Sets the allocator state for the case and, for Fresh, gives back what the
// allocator holds now. Call at the start of the case.
void UseMemory(Memory m);
// Between iterations of a Fresh case (outside the timed part): hands back
// every free page so the next iteration touches fresh ones. No-op for Warm.
void Refresh(Memory m);
// Marks pages of [p, p+n) as fresh again (the kernel drops them), for a
// buffer that is kept across iterations but must be touched anew.
void DropPages(void* p, size_t n);

inline Memory MemoryArg(const benchmark::State& state, int index = 0) {
  return state.range(index) ? Memory::Warm : Memory::Fresh;
}

class FaultMeter {
 public:
  FaultMeter();
  // Counts the faults since construction into state.counters["faults"]
  // (average per iteration).
  void Report(benchmark::State& state) const;

 private:
  long start_;
};

// Records a wrong result: the case is skipped with the message and the
// process exits 1 after the runs.
void Fail(benchmark::State& state, const std::string& message);

// Registers a line of the ratio table: real time of case `numerator` over
// real time of case `denominator` (full benchmark names as printed).
struct Ratio {
  Ratio(const char* label, const char* numerator, const char* denominator, const char* target);
};
// Registers a counter line: the value of counter `counter` of case `name`.
struct Counter {
  Counter(const char* label, const char* name, const char* counter, const char* target);
};

}  // namespace bench
