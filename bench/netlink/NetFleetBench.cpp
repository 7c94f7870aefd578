// Sends 999 label formats, 50 logos and 200 field titles to fleets of 1, 10
// and 100 simulated network scales on loopback, with every protocol sleep
// set to zero, in two cases:
//   delay 0  scales that answer at once: the links move bytes as fast as
//            loopback takes them; the 100-scale fleet is reported against a
//            plain loopback socket pump of the same number of bytes;
//   delay 5  every scale takes 5 ms per reply, as an embedded scale does:
//            there the links' parallelism shows, and 100 scales must take at
//            most 1.3x one scale.
// Reports the wall time, its ratio to the one-scale fleet of the same delay,
// the threads and descriptors left over and the peak memory of the process.
// Every scale must have stored every record, or the run fails.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/ZentaDB.h"
#include "labeleditor/ZentaDbNetDocument.h"
#include "labelmodel/BasicLabelContext.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LogoTb.h"
#include "netlink/HalvexLink.h"
#include "netlink/HeadlessCommsDialog.h"
#include "netlink/IdEnqLinkList.h"
#include "recorddb/FieldTitleTb.h"
#include "scalesim/net/NetFleet.h"

namespace {

constexpr uint16_t kModel = 10;  // text family: label numbers up to 999, titles up to 200
const uint32_t kLabels = bench::Sized(999u, 6u), kLogos = bench::Sized(50u, 2u),
               kTitles = bench::Sized(200u, 3u);

size_t CountDir(const char* path) {
  size_t n = 0;
  if (DIR* d = ::opendir(path)) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

struct Source {
  Source() {
    ctx.Gen().m_ModelCode = kModel;
    ctx.Gen().m_FirstLabelNo = 1;
    ctx.Gen().m_MaxLabels = 999;
    auto* labels = db.GetTable(31);
    for (uint32_t k = 1; k <= kLabels; ++k) {
      std::vector<uint8_t> data(3200, static_cast<uint8_t>('A' + k % 26));
      auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
      rec->SetScaleData(data);
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      labels->AddRecord(k, labelmodel::CLabelFormatRec::kDataSize, base);
    }
    auto* logos = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32));
    for (uint32_t k = 1; k <= kLogos; ++k) {
      std::vector<uint8_t> dots(128 / 8 * 64, static_cast<uint8_t>(k));
      labelmodel::CDib dib;
      dib.CreateFromScaleImage(128, 64, true, dots);
      logos->StoreBitmap(k, dib.Bytes());
    }
    auto* titles = db.GetTable(36);
    for (uint32_t k = 1; k <= kTitles; ++k) {
      auto rec = std::make_unique<recorddb::CFieldTitleRec>();
      rec->SetTitle("Title " + std::to_string(k));
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      titles->AddRecord(k, recorddb::CFieldTitleRec::kDataSize, base);
    }
  }
  labelmodel::BasicLabelContext ctx;
  labeleditor::GenSetupTableSettings settings{ctx.Setup()};
  labeleditor::CZentaDB db{ctx, settings};
};

std::map<int, double> g_oneScaleSeconds;  // by reply delay
uint64_t g_fleetBytes = 0;                // bytes the 100-scale fleet received, delay 0

void BM_FleetSend(benchmark::State& state) {
  static Source source;
  const int scales = static_cast<int>(state.range(0));
  const int delayMs = static_cast<int>(state.range(1));
  uint64_t bytes = 0;
  const size_t threads0 = CountDir("/proc/self/task"), fds0 = CountDir("/proc/self/fd");
  double seconds = 0;  // over all iterations
  int runs = 0;
  uint32_t result = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto env = std::make_shared<netlink::NetLinkEnv>();
    env->pinger = std::make_shared<netlink::CFakePinger>(1);
    env->timings = netlink::NetLinkTimings::NoSleeps();
    // One serving thread per 25 scales, so that the stand-in scales keep up
    // and the time measured is the links'.
    const int fleets = (scales + 24) / 25;
    std::vector<std::unique_ptr<scalesim::NetFleet>> fleet;
    for (int f = 0; f < fleets; ++f) fleet.push_back(std::make_unique<scalesim::NetFleet>());
    auto list = std::make_unique<netlink::CIdEnqLinkList>();
    list->SetEnv(env);
    list->SetGeneralModel(kModel);
    for (int i = 0; i < scales; ++i) {
      scalesim::NetFaultPlan plan;
      plan.replyDelayMs = delayMs;
      scalesim::NetScale& s = fleet[static_cast<size_t>(i % fleets)]->AddScale(kModel, plan);
      s.SetKeepRecords(false);
      auto link = std::make_unique<netlink::CHalvexLink>();
      link->m_LinkId = static_cast<uint16_t>(i + 1);
      link->m_IpAddress[0] = 127;
      link->m_IpAddress[3] = 1;
      link->m_Port = s.Port();
      link->EnsureScale();
      link->m_Scales[0]->m_ModelCode = kModel;
      list->Add(std::move(link));
    }
    for (auto& f : fleet) f->Start();
    labeleditor::ZentaDbNetDocument doc(source.db);
    std::vector<netlink::SendItem> items = {
        {0, 31, 1, 0xFFFFFFFF}, {0, 32, 1, 0xFFFFFFFF}, {0, 36, 1, 0xFFFFFFFF}};
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    result = list->Send(nullptr, &doc, items);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
    state.PauseTiming();
    bytes = 0;
    for (auto& f : fleet) {
      bytes += f->BytesReceived();
      for (size_t i = 0; i < f->Size(); ++i)
        if (f->Scale(i).Stats().records != kLabels + kLogos + kTitles) result = result ? result : 1;
    }
    if (result != 0) bench::Fail(state, "a scale did not store every record");
    list.reset();
    fleet.clear();
    state.ResumeTiming();
  }
  if (runs > 0) seconds /= runs;
  if (scales == 1) g_oneScaleSeconds[delayMs] = seconds;
  if (scales == 100 && delayMs == 0) g_fleetBytes = bytes;
  const double one = g_oneScaleSeconds.count(delayMs) ? g_oneScaleSeconds[delayMs] : 0;
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  state.counters["result"] = result;
  state.counters["ratio_vs_1"] = one > 0 ? seconds / one : 0;
  state.counters["MB_moved"] = static_cast<double>(bytes) / 1e6;
  state.counters["threads_left"] = static_cast<double>(CountDir("/proc/self/task")) - threads0;
  state.counters["fds_left"] = static_cast<double>(CountDir("/proc/self/fd")) - fds0;
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_FleetSend)
    ->ArgNames({"scales", "delay_ms"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1, 5})
    ->Args({10, 5})
    ->Args({100, 5})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The anchor of the zero-delay fleet: the same number of bytes pumped through
// one plain loopback TCP connection, writer and reader on two threads.
void BM_LoopbackPump(benchmark::State& state) {
  const uint64_t total = g_fleetBytes;
  if (total == 0) {
    bench::Fail(state, "the fleet case did not run first");
    return;
  }
  for (auto _ : state) {
    int ls = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(ls, 1);
    ::getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len);
    int w = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(w, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int r = ::accept(ls, nullptr, nullptr);
    std::thread writer([&] {
      std::vector<uint8_t> chunk(64 * 1024, 0x5A);
      uint64_t sent = 0;
      while (sent < total) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), total - sent));
        const ssize_t k = ::send(w, chunk.data(), n, MSG_NOSIGNAL);
        if (k <= 0) break;
        sent += static_cast<uint64_t>(k);
      }
      ::shutdown(w, SHUT_WR);
    });
    std::vector<uint8_t> buf(64 * 1024);
    uint64_t got = 0;
    for (;;) {
      const ssize_t k = ::recv(r, buf.data(), buf.size(), 0);
      if (k <= 0) break;
      got += static_cast<uint64_t>(k);
    }
    writer.join();
    ::close(w);
    ::close(r);
    ::close(ls);
    if (got != total) bench::Fail(state, "the pump lost bytes");
  }
  state.counters["MB_moved"] = static_cast<double>(total) / 1e6;
}
BENCHMARK(BM_LoopbackPump)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

const bench::Counter c1("100 scales / 1 scale, replies at once",
                        "BM_FleetSend/scales:100/delay_ms:0/iterations:5/real_time", "ratio_vs_1",
                        "for reference");
const bench::Counter c2("100 scales / 1 scale, 5 ms per reply",
                        "BM_FleetSend/scales:100/delay_ms:5/iterations:5/real_time", "ratio_vs_1",
                        "<= 1.3");
const bench::Ratio r1("100 scales at once / loopback pump of the same bytes",
                      "BM_FleetSend/scales:100/delay_ms:0/iterations:5/real_time",
                      "BM_LoopbackPump/iterations:5/real_time", "for reference");

}  // namespace
