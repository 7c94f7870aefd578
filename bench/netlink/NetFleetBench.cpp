// Sends 999 label formats, 50 logos and 200 field titles to fleets of 1, 10
// and 100 simulated network scales on loopback, with every protocol sleep
// set to zero. Reports the wall time, its ratio to the one-scale fleet, the
// threads and descriptors left over and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>

#include <memory>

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
    for (uint32_t k = 1; k <= 999; ++k) {
      std::vector<uint8_t> data(3200, static_cast<uint8_t>('A' + k % 26));
      auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
      rec->SetScaleData(data);
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      labels->AddRecord(k, labelmodel::CLabelFormatRec::kDataSize, base);
    }
    auto* logos = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32));
    for (uint32_t k = 1; k <= 50; ++k) {
      std::vector<uint8_t> dots(128 / 8 * 64, static_cast<uint8_t>(k));
      labelmodel::CDib dib;
      dib.CreateFromScaleImage(128, 64, true, dots);
      logos->StoreBitmap(k, dib.Bytes());
    }
    auto* titles = db.GetTable(36);
    for (uint32_t k = 1; k <= 200; ++k) {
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

double g_oneScaleSeconds = 0;

void BM_FleetSend(benchmark::State& state) {
  static Source source;
  const int scales = static_cast<int>(state.range(0));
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
      scalesim::NetScale& s = fleet[static_cast<size_t>(i % fleets)]->AddScale(kModel);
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
    for (auto& f : fleet)
      for (size_t i = 0; i < f->Size(); ++i)
        if (f->Scale(i).Stats().records != 999 + 50 + 200) result = result ? result : 1;
    list.reset();
    fleet.clear();
    state.ResumeTiming();
  }
  if (runs > 0) seconds /= runs;
  if (scales == 1) g_oneScaleSeconds = seconds;
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  state.counters["result"] = result;
  state.counters["ratio_vs_1"] = g_oneScaleSeconds > 0 ? seconds / g_oneScaleSeconds : 0;
  state.counters["threads_left"] = static_cast<double>(CountDir("/proc/self/task")) - threads0;
  state.counters["fds_left"] = static_cast<double>(CountDir("/proc/self/fd")) - fds0;
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_FleetSend)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
