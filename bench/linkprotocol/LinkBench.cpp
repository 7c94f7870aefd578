// How close the link comes to the line's own limit, and what the protocol
// code costs by itself.
//   LineEfficiency/<baud>/<records>: a send of records of 251 bytes to the
//     simulated scale pacing its line at baud; "ratio" is the elapsed time
//     over the line time of every frame and acknowledgement (target <= 1.05).
//   FramesPerSecond/<log>: data frames of 250 bytes over an in-memory line
//     that acknowledges at once, with the comms log off (0) or on (1).
//   PtyFrameLatency/<baud>: one command frame and its acknowledgement over a
//     pseudo-terminal; "extra_us" is the time beyond the line time.
// LINK_BENCH_RECORDS overrides the record count of LineEfficiency.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <thread>

#include "bench/common/BenchSupport.h"
#include "linkprotocol/HeadlessSessionUi.h"
#include "linkprotocol/ZentaRs232Link.h"
#include "scalesim/SimFrameCodec.h"
#include "scalesim/SimScale.h"

namespace {

using framework::Program;

class Provider : public linkprotocol::CLinkDataProvider {
 public:
  Provider(int records, size_t size) : left_(records), size_(size) {}
  bool GetNextRecordToSend(int& index, uint8_t* buffer, int& length) override {
    if (left_-- <= 0) {
      index = 14;
      length = 0;
      return true;
    }
    index = 0;
    length = static_cast<int>(size_);
    for (size_t i = 0; i < size_; ++i) buffer[i] = static_cast<uint8_t>(i + left_);
    return true;
  }
  bool PutReceivedRecord(int, const uint8_t*, int) override { return true; }

 private:
  int left_;
  size_t size_;
};

double LineSeconds(size_t bytes, int baud) {
  return static_cast<double>(bytes) * 10.0 / baud;
}

void LineEfficiency(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  int records = bench::Sized(static_cast<int>(state.range(1)), 3);
  if (const char* env = std::getenv("LINK_BENCH_RECORDS")) records = std::max(1, std::atoi(env));
  double ratio = 0;
  for (auto _ : state) {
    scalesim::SimConfig cfg;
    cfg.baud = baud;
    auto pty = std::make_unique<scalesim::PtyTransport>();
    const std::string path = pty->Address();
    scalesim::SimScale sim(std::move(pty), cfg);
    sim.Start();
    linkprotocol::CZentaRs232Link link(Program::DataManager);
    link.m_strPort = path;
    link.m_bDeletionSupported = 0;
    linkprotocol::HeadlessSessionUi ui;
    link.SetSessionUi(&ui);
    Provider provider(records, 251);
    const auto t0 = std::chrono::steady_clock::now();
    const int id = link.Send(&provider);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (id != 0) bench::Fail(state, "send failed");
    size_t bytes = 0;
    for (const auto& f : sim.FramesIn()) bytes += f.size();
    for (const auto& f : sim.FramesOut()) bytes += f.size();
    ratio = elapsed / LineSeconds(bytes, baud);
    state.SetIterationTime(elapsed);
  }
  state.counters["records"] = records;
  state.counters["ratio"] = ratio;
}
BENCHMARK(LineEfficiency)
    ->Args({9600, 1000})
    ->Args({38400, 1000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// A line that answers every frame at once with an acknowledgement.
class EchoLink : public linkprotocol::CZentaLink {
 public:
  EchoLink() : CZentaLink(Program::DataManager) {}
  bool Open() override { return true; }
  bool Close() override { return true; }
  bool IsOpen() const override { return true; }
  bool Write(const uint8_t*, int n, int& written) override {
    written = n;
    const auto ack = scalesim::SimFrameCodec::Ack(true, 'I');
    in_.insert(in_.end(), ack.begin(), ack.end());
    return true;
  }
  bool Read(uint8_t* b, int max, int& read) override {
    read = 0;
    while (read < max && !in_.empty()) {
      b[read++] = in_.front();
      in_.pop_front();
    }
    return true;
  }

 private:
  std::deque<uint8_t> in_;
};

void FramesPerSecond(benchmark::State& state) {
  EchoLink link;
  const auto log =
      std::filesystem::temp_directory_path() / ("linkbench_" + std::to_string(::getpid()) + ".txt");
  link.m_bLogOn = state.range(0) != 0;
  link.m_strLogFile = log.string();
  uint8_t data[250];
  for (int i = 0; i < 250; ++i) data[i] = static_cast<uint8_t>(i);
  for (auto _ : state) {
    int sent = 0;
    if (link.SendData(0, 0, data, 250, sent) != 0) bench::Fail(state, "frame refused");
    benchmark::DoNotOptimize(sent);
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove(log);
}
BENCHMARK(FramesPerSecond)->Arg(0)->Arg(1);

void PtyFrameLatency(benchmark::State& state) {
  const int baud = static_cast<int>(state.range(0));
  scalesim::SimConfig cfg;
  cfg.baud = baud;
  auto pty = std::make_unique<scalesim::PtyTransport>();
  const std::string path = pty->Address();
  scalesim::SimScale sim(std::move(pty), cfg);
  sim.Start();
  linkprotocol::CZentaRs232Link link(Program::DataManager);
  link.m_strPort = path;
  link.m_bAddMode = true;
  if (!link.Open()) {
    bench::Fail(state, "cannot open the pseudo-terminal");
    return;
  }
  double extra = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (link.SendCommand(0) != 0) bench::Fail(state, "command refused");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    extra += s - (baud > 0 ? LineSeconds(11, baud) : 0.0);
    ++n;
  }
  state.counters["extra_us"] = n ? extra / static_cast<double>(n) * 1e6 : 0;
  link.Close();
  sim.Stop();
}
BENCHMARK(PtyFrameLatency)->Arg(0)->Arg(9600)->Arg(38400)->Iterations(bench::Sized(200, 5));

}  // namespace
