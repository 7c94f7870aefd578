/*
 * Collects timings and counters from a benchmark run and prints them as a table of ratios and
 * targets, then turns any recorded failure into a non-zero exit. Ratio and Counter objects at
 * namespace scope in the benchmark sources fill the registries before main starts. main runs the
 * cases through Collect, which keeps the results by full benchmark name, and then looks up each
 * registered line under that name. The allocator and page helpers act on the whole process, so a
 * setting made by one case stays in force for the next.
 */
#include "bench/common/BenchSupport.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {
namespace {

struct RatioLine {
  std::string label, numerator, denominator, target;
};
struct CounterLine {
  std::string label, name, counter, target;
};

// The registries are function-local statics, so each is built on first use, even when a
// constructor in another source file registers a line before this file's own statics exist.
std::vector<RatioLine>& Ratios() {
  static std::vector<RatioLine> r;
  return r;
}
std::vector<CounterLine>& Counters() {
  static std::vector<CounterLine> c;
  return c;
}
std::vector<std::string>& Failures() {
  static std::vector<std::string> f;
  return f;
}

long MinorFaults() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  return ru.ru_minflt;
}

class Collect : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  std::map<std::string, std::map<std::string, double>> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      // Aggregates such as mean or median and failed runs stay out of the table; the console still
      // shows them.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // Adjusted time is in the case's own unit, so it is brought to nanoseconds to let cases with
      // different units be divided: 2.5 ms becomes 2.5e6.
      const double scale = r.time_unit == benchmark::kSecond        ? 1e9
                           : r.time_unit == benchmark::kMillisecond ? 1e6
                           : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                                    : 1.0;
      // Repetitions share a name, so the last one wins.
      ns[r.benchmark_name()] = r.GetAdjustedRealTime() * scale;
      for (const auto& [k, v] : r.counters) counters[r.benchmark_name()][k] = v;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

bool Smoke() {
  static const bool smoke = [] {
    const char* v = std::getenv("SCALE_BENCH_SMOKE");
    // Unset, empty and "0" mean a full run; any other value, even "no", means smoke.
    return v && *v && std::string(v) != "0";
  }();
  return smoke;
}

void UseMemory(Memory m) {
  if (m == Memory::Fresh) {
    // Blocks of 64 KiB or more are mapped for themselves and unmapped when
    // freed; the heap is trimmed down to nothing.
    ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 0);
    ::mallopt(M_TOP_PAD, 0);
    ::malloc_trim(0);
  } else {
    // Everything comes from the heap (up to the largest threshold glibc
    // takes) and stays there when freed.
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  }
}

void Refresh(Memory m) {
  if (m == Memory::Fresh) ::malloc_trim(0);
}

void DropPages(void* p, size_t n) {
  const uintptr_t page = 4096;
  // The start rounds up and the end down, so bytes of neighbours on partly covered pages survive.
  // For p = 0x1100 and n = 0x3000 the range is 0x2000 to 0x4000, two pages; a range holding no
  // whole page does nothing.
  uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

FaultMeter::FaultMeter() : start_(MinorFaults()) {}

void FaultMeter::Report(benchmark::State& state) const {
  const double faults = static_cast<double>(MinorFaults() - start_);
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void Fail(benchmark::State& state, const std::string& message) {
  // Kept separately because the reporter drops failed runs, and main needs the messages for its
  // exit code.
  Failures().push_back(message);
  state.SkipWithError(message.c_str());
}

Ratio::Ratio(const char* label, const char* numerator, const char* denominator,
             const char* target) {
  Ratios().push_back({label, numerator, denominator, target});
}

Counter::Counter(const char* label, const char* name, const char* counter, const char* target) {
  Counters().push_back({label, name, counter, target});
}

}  // namespace bench

int main(int argc, char** argv) {
  // A smoke run measures nothing: one iteration of each case is enough.
  std::vector<char*> args(argv, argv + argc);
  static char once[] = "--benchmark_min_time=0";
  // Placed before the user's arguments, so a minimum time given on the command line is parsed
  // later and wins.
  if (bench::Smoke()) args.insert(args.begin() + 1, once);
  argc = static_cast<int>(args.size());
  // The null comes after argc is taken, so it terminates argv without being counted; data() is
  // read only after this last growth.
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Collect rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  bool header = false;
  auto head = [&] {
    if (!header) std::printf("\nRatios against the anchors\n");
    header = true;
  };
  for (const auto& l : bench::Ratios()) {
    auto a = rep.ns.find(l.numerator), b = rep.ns.find(l.denominator);
    // A case left out by a filter has no entry, so its line is skipped without an error.
    if (a == rep.ns.end() || b == rep.ns.end() || b->second <= 0) continue;
    head();
    std::printf("%-60s %8.2f   (target %s)\n", l.label.c_str(), a->second / b->second,
                l.target.c_str());
  }
  for (const auto& l : bench::Counters()) {
    auto c = rep.counters.find(l.name);
    if (c == rep.counters.end() || !c->second.count(l.counter)) continue;
    head();
    std::printf("%-60s %8.2f   (target %s)\n", l.label.c_str(), c->second[l.counter],
                l.target.c_str());
  }
  benchmark::Shutdown();
  if (!bench::Failures().empty()) {
    for (const auto& f : bench::Failures()) std::fprintf(stderr, "WRONG RESULT: %s\n", f.c_str());
    return 1;
  }
  return 0;
}
