// The reports at shop scale. The production report over 1,000,000
// production records beside one plain pass over the same records
// ("vs_pass", target 3 or less); the PLU List Report's pagination plus its
// export of 100,000 PLUs beside writing the same export text alone
// ("vs_export", target 2 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>

#include "bench/common/BenchSupport.h"
#include "datamanager/PluListReport.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ProdReport.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/ProductionTb.h"

namespace {

using namespace datamanager;
using Clock = std::chrono::steady_clock;

// A whole day number; the code adds 0.5 to reach noon, so every date used here sits half a day
// from midnight.
constexpr double kToday = 46000.0;
const uint32_t kSales = bench::Sized(1000000u, 2000u);
// Must stay small beside kSales, because the benchmark fails unless every one of these PLUs gets a
// report line: 1,000,000 / 5,000 gives about 200 sales per PLU, the smaller sizes 2,000 / 50 about
// 40.
const uint32_t kSoldPlus = bench::Sized(5000u, 50u);
const uint32_t kListPlus = bench::Sized(100000u, 300u);

std::unique_ptr<CLabProp> Field(uint16_t id, const char* name, uint16_t width, uint16_t decimals) {
  auto f = std::make_unique<CLabProp>();
  f->m_FieldId = id;
  f->m_Name = name;
  f->m_DisplayWidth = width;
  f->m_Decimals = decimals;
  f->m_PrintInReport = 1;
  return f;
}

// Drops messages and answers every question with nullopt, so no dialog can hold up a timed run.
struct NoUi : ReportUi {
  void ShowMessage(uint32_t, const std::string&) override {}
  std::optional<uint32_t> SelectPlu(uint32_t) override { return std::nullopt; }
  std::optional<uint32_t> SelectExtraMessage(uint32_t) override { return std::nullopt; }
  std::optional<std::pair<framework::OleDateTime, framework::OleDateTime>> AskDateRange(
      framework::OleDateTime, framework::OleDateTime) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> AskExportPath(const FileDialogSpec&) override { return std::nullopt; }
};

// Holds everything a report needs and fills one table only: sales in table 28 or PLUs in table 21.
// The settings member comes before db because members are built in declaration order and db is
// constructed from it.
struct Store {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  PluFieldMap pluFields, prodFields;
  NoUi ui;
  explicit Store(bool sales) {
    settings.settings.SetMaxPluNumber(999999);
    settings.settings.SetU16(CScaleSettings::kReportFontSize, 9);
    settings.settings.SetU16(CScaleSettings::kProductionDays, 7);
    pluFields.SetAt(1010, Field(1010, "Unit Price", 7, 2));
    pluFields.SetAt(1015, Field(1015, "Tare", 5, 3));
    prodFields.SetAt(1050, Field(1050, "Production Quantity", 6, 0));
    prodFields.SetAt(1051, Field(1051, "Production Weight", 7, 3));
    prodFields.SetAt(1052, Field(1052, "Production Value", 7, 2));
    // A fixed seed and plain modulo give the same records on every run, so timings compare like
    // with like.
    std::mt19937 rng(11);
    if (sales) {
      auto* t = db.GetTable(28);
      for (uint32_t n = 1; n <= kSales; ++n) {
        auto rec = std::make_unique<recorddb::CProductionRec>();
        // Noon on one of ten days ending today: a remainder of 0 gives 46000.5, the same moment
        // Sources() reports as now, and 9 gives 45991.5.
        rec->SetDate({0, kToday - double(rng() % 10) + 0.5});
        rec->Set(recorddb::CProductionRec::kPluNo, 1 + rng() % kSoldPlus);
        rec->Set(recorddb::CProductionRec::kQuantity, 1 + rng() % 3);
        rec->Set(recorddb::CProductionRec::kWeight, rng() % 2000);
        rec->Set(recorddb::CProductionRec::kPrice, rng() % 5000);
        std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
        t->AddRecord(n, recorddb::CProductionRec::kDataSize, base);
      }
    } else {
      auto* t = db.GetTable(21);
      for (uint32_t n = 1; n <= kListPlus; ++n) {
        auto rec = std::make_unique<CPluRec>();
        rec->SetPluNo(n);
        // The literals are split because a hex escape takes in every hex digit that follows it;
        // the break ends the escape before the text.
        rec->SetDesc("\x0d\x03" "SMOKED HAM " + std::to_string(n) + "\x0d\x01" "KEEP REFRIGERATED");
        rec->SetUnitPrice(rng() % 100000);
        rec->Set(CPluRec::kTare, 2, rng() % 500);
        // Read before the move below, which leaves rec null.
        uint32_t used = rec->GetUsedSize();
        std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
        t->AddRecord(n, used, base);
      }
    }
  }
  // The result points into this Store, so the Store must outlive any report built from it; both
  // benchmarks keep theirs static.
  ReportSources Sources() {
    ReportSources s;
    s.db = &db;
    s.settings = &settings.settings;
    s.pluFields = &pluFields;
    s.productionFields = &prodFields;
    s.ui = &ui;
    s.today = [] { return kToday + 0.5; };
    return s;
  }
};

void ProductionReport(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the records are built only once.
  static Store store(true);
  CProdReport report(store.Sources());
  report.Init(kProdReport);
  auto* table = store.db.GetTable(28);
  double ours = 0, anchor = 0;
  // Never reset; it exists to keep the field reads from being optimised away, and unsigned
  // wrap-around would do no harm.
  uint64_t sum = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    report.CollectData();
    auto t1 = Clock::now();
    // The anchor: every record read once and its fields added up.
    uint64_t quantity = 0;
    // Taken after CollectData, so the anchor counts over the report's own date range. Both ends
    // are inclusive and compared in whole seconds.
    const int64_t fromSec = DateSeconds(report.DateFrom()), toSec = DateSeconds(report.DateTo());
    const size_t count = table->GetRecordCount();
    for (size_t i = 0; i < count; ++i) {
      uint32_t key = 0;
      auto* rec = dynamic_cast<recorddb::CProductionRec*>(table->GetRecordAt(i, key));
      if (!rec) continue;
      sum += rec->Get(recorddb::CProductionRec::kPluNo) + rec->Get(recorddb::CProductionRec::kQuantity) +
             rec->Get(recorddb::CProductionRec::kWeight) + rec->Get(recorddb::CProductionRec::kPrice) +
             uint64_t(DateSeconds(rec->GetDate()));
      const int64_t at = DateSeconds(rec->GetDate());
      if (at >= fromSec && at <= toSec) quantity += rec->Get(recorddb::CProductionRec::kQuantity);
    }
    benchmark::DoNotOptimize(sum);
    auto t2 = Clock::now();
    // Also catches totals carried over from one CollectData to the next, since the same report
    // object is reused in each iteration.
    if (report.Totals().quantity != quantity) bench::Fail(state, "the report's total differs from the records'");
    if (report.Lines().size() != kSoldPlus) bench::Fail(state, "not one line per PLU sold");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    // Only the report's share is handed to the library; the anchor pass and the checks stay out of
    // the reported time.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["lines"] = double(report.Lines().size());
  // A ratio of sums, not a mean of ratios: 0.6 s of reports over 0.3 s of passes gives 2.
  state.counters["vs_pass"] = ours / anchor;
}
BENCHMARK(ProductionReport)->UseManualTime()->Unit(benchmark::kMillisecond);

void PluListPaginateAndExport(benchmark::State& state) {
  static Store store(false);
  ReportViewModel view(store.Sources(), kPluListReport);
  view.SetPageSize(kNoPrinterPage);
  view.OnUpdate();
  double ours = 0, anchor = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    view.Paginate();
    std::ostringstream paged;
    view.Report()->WriteExport(paged);
    auto t1 = Clock::now();
    std::ostringstream plain;
    view.Report()->WriteExport(plain);
    auto t2 = Clock::now();
    bytes = plain.str().size();
    if (paged.str() != plain.str()) bench::Fail(state, "the export differs after pagination");
    // Guards against a pagination that did nothing and so looked fast.
    if (view.PageCount() < 2) bench::Fail(state, "the list did not paginate");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["pages"] = double(view.PageCount());
  state.counters["bytes"] = double(bytes);
  // The numerator already includes one export, so 1 would mean free pagination: 40 ms of paging on
  // a 100 ms export gives 1.4.
  state.counters["vs_export"] = ours / anchor;
}
BENCHMARK(PluListPaginateAndExport)->UseManualTime()->Unit(benchmark::kMillisecond);

// UseManualTime appends "/manual_time" to the benchmark's name, so the suffix belongs here; the
// counter key must match the one set in the benchmark.
const bench::Counter c1("production report of 1,000,000 sales / one pass over them",
                        "ProductionReport/manual_time", "vs_pass", "<= 3");
const bench::Counter c2("PLU list pagination + export of 100,000 PLUs / the export alone",
                        "PluListPaginateAndExport/manual_time", "vs_export", "<= 2");

}  // namespace
