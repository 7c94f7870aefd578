// The data manager's document at full size, each case beside its anchor in
// the same iteration:
//   ReceiveMerge/replace  65,535 received PLUs handed to the document and
//       merged into a database of the same 65,535 PLUs (each replaces one);
//   ReceiveMerge/keep  the same PLUs merged into an empty database (each is
//       added); both against as many plain AddRecord calls into an empty
//       database ("vs_add", target <= 3);
//   ImportPrices  a price list of 65,535 lines, against reading and
//       splitting the same file alone ("vs_read_split", target <= 3);
// Receive and import run in fresh memory (warm:0, the allocator hands freed
// pages back after each iteration) and in warm memory (warm:1).
//   Compact  a 75 MB database with more than ten free areas, against copying
//       the file the same atomic way ("vs_copy", target <= 2; "vs_plain_copy"
//       against a copy without flush and rename, for reference).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "datamanager/CsvFields.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/TextLineFile.h"
#include "framework/Files.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace {

namespace fs = std::filesystem;
using namespace datamanager;
using Clock = std::chrono::steady_clock;

const uint32_t kPlus = bench::Sized(65535u, 1000u);
const uintmax_t kCompactBytes = bench::Sized<uintmax_t>(75'000'000, 1'200'000);

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/dmbenchXXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Answers nothing and cancels every dialog: the benchmarks use no window.
class SilentUi : public DmDocumentUi {
 public:
  bool AskOkCancel(uint32_t, const std::string&) override { return true; }
  std::optional<fs::path> AskOpenPath(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<fs::path> AskSavePath(const FileDialogSpec&) override { return std::nullopt; }
  int AskItemCodeSource() override { return 0; }
  bool RunInstallWizard(CDorrickZentaDoc&) override { return false; }
  bool EditStoreName(CStoreRec&) override { return false; }
  bool EditRomSwitches(std::array<uint8_t, 160>&) override { return false; }
  std::optional<ReceivedChoice> AskReceivedFileOptions(const CountSummary&,
                                                       ReceivedChoice) override {
    return std::nullopt;
  }
};

class BenchFrame : public DmFrame {
 public:
  explicit BenchFrame(fs::path dir) : dir_(std::move(dir)), link_(framework::Program::DataManager) {
    settings_.SetMaxPluNumber(999999);
    price_.m_FieldId = 1010;
    price_.m_Decimals = 2;
  }
  CScaleSettings& Settings() override { return settings_; }
  std::string& LastDatabasePath() override { return lastPath_; }
  fs::path BackupFolder() const override { return dir_ / "Backup"; }
  linkprotocol::CZentaLink& SerialLink() override { return link_; }
  std::vector<uint8_t> ScaleFontCodes() const override { return {1, 2, 3, 4, 5, 6, 7, 8}; }
  const CLabProp* FindPluField(uint16_t id) const override {
    return id == 1010 ? &price_ : nullptr;
  }

 private:
  fs::path dir_;
  CScaleSettings settings_;
  std::string lastPath_;
  CLabProp price_;
  linkprotocol::CZentaRs232Link link_;
};

// A document with its frame and windows, on a new database file.
struct Shop {
  TempDir dir;
  BenchFrame frame{dir.path};
  SilentUi ui;
  std::unique_ptr<CDorrickZentaDoc> doc;

  explicit Shop(const std::string& name) { Reopen(name, true); }
  fs::path Path(const std::string& name) const { return dir.path / name; }
  void Reopen(const std::string& name, bool create) {
    if (doc) doc->Database().Close();
    doc = std::make_unique<CDorrickZentaDoc>(frame, ui);
    if (create && !doc->Database().Create(Path(name))) std::abort();
    if (!doc->OpenDatabase(Path(name))) std::abort();
  }
  recorddb::CObjDBTable& Plus() { return *doc->Table(21); }
};

struct MadePlu {
  std::unique_ptr<recorddb::CObjDBRecord> rec;
  uint32_t used = 0;
};

MadePlu MakePlu(recorddb::CObjDBTable& t, uint32_t no, uint32_t price, const std::string& desc) {
  std::unique_ptr<recorddb::CObjDBRecord> made = t.NewRecord(no, CPluRec::kCapacity);
  auto* rec = dynamic_cast<CPluRec*>(made.get());
  if (!rec) std::abort();
  rec->SetPluNo(no);
  rec->SetUnitPrice(price);
  rec->SetLabelWidth(60);
  rec->Set(CPluRec::kItemCode, 4, no);
  rec->SetDesc(desc);
  rec->MakeName(framework::CodePage());
  const uint32_t used = rec->GetUsedSize();
  return {std::move(made), used};
}

std::string ShopDesc(std::mt19937& rng) {
  static const char* const kWords[] = {"BEEF",   "PORK",  "LAMB",  "CHICKEN", "ROAST",  "MINCE",
                                       "STEAK",  "HAM",   "BRIE",  "CHEDDAR", "SALAMI", "BREAD",
                                       "APPLES", "PEARS", "FRESH", "ORGANIC", "SLICED", "BACON"};
  std::string d = "\x0D\x03";
  for (int w = 0; w < 3; ++w) d += std::string(kWords[rng() % std::size(kWords)]) + ' ';
  d += std::to_string(100 + rng() % 900) + "G\x0D\x01KEEP REFRIGERATED";
  return d;
}

void AddPlu(recorddb::CObjDBTable& t, uint32_t no, uint32_t price, const std::string& desc) {
  MadePlu made = MakePlu(t, no, price, desc);
  if (!t.AddRecord(no, made.used, made.rec)) std::abort();
}

// --- receive and merge ---------------------------------------------------

struct ReceiveSetup {
  Shop shop{"shop.zdb"};
  std::vector<std::pair<int, std::vector<uint8_t>>> packed;  // as the link hands them over
  std::vector<std::string> descs;

  ReceiveSetup() {
    std::mt19937 rng(11);
    for (uint32_t n = 1; n <= kPlus; ++n) {
      descs.push_back(ShopDesc(rng));
      AddPlu(shop.Plus(), n, rng() % 100000, descs.back());
    }
    shop.doc->BuildSendList(21);
    std::vector<uint8_t> buf(2048);
    for (;;) {
      int command = 0, length = int(buf.size());
      if (!shop.doc->GetNextRecordToSend(command, buf.data(), length) || length <= 0) break;
      if (command == 0)
        packed.emplace_back(command, std::vector<uint8_t>(buf.begin(), buf.begin() + length));
    }
    if (packed.size() != kPlus) std::abort();
  }
};

ReceiveSetup& TheReceive() {
  static ReceiveSetup setup;
  return setup;
}

// Receives every PLU and merges it. Replacing: into the database the PLUs
// came from, so every received record replaces one. Keeping: into a new
// empty database each time, so every received record is added (a keep merge
// into a database that has the keys would write nothing).
void ReceiveMerge(benchmark::State& state, bool replace) {
  ReceiveSetup& s = TheReceive();
  const bench::Memory mem = bench::MemoryArg(state);
  bench::UseMemory(mem);
  double ours = 0, anchor = 0;
  int round = 0;
  for (auto _ : state) {
    std::unique_ptr<Shop> target;
    if (!replace) target = std::make_unique<Shop>("keep" + std::to_string(round++) + ".zdb");
    CDorrickZentaDoc& doc = replace ? *s.shop.doc : *target->doc;
    auto t0 = Clock::now();
    for (const auto& [command, bytes] : s.packed)
      doc.PutReceivedRecord(command, bytes.data(), int(bytes.size()));
    doc.MergeReceived(replace);
    doc.ClearReceivedList();
    auto t1 = Clock::now();
    if (doc.Table(21)->GetRecordCount() != kPlus) bench::Fail(state, "records lost in the merge");

    // The anchor: the same number of records added to an empty database.
    Shop empty("empty.zdb");
    std::vector<MadePlu> recs;
    recs.reserve(kPlus);
    for (uint32_t n = 1; n <= kPlus; ++n)
      recs.push_back(MakePlu(empty.Plus(), n, n, s.descs[n - 1]));
    auto t2 = Clock::now();
    for (uint32_t n = 1; n <= kPlus; ++n) {
      MadePlu& r = recs[n - 1];
      if (!empty.Plus().AddRecord(n, r.used, r.rec)) bench::Fail(state, "anchor add failed");
    }
    auto t3 = Clock::now();
    ours += Seconds(t0, t1);
    anchor += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t1));
    if (target) {
      target->doc->Database().Close();
      std::filesystem::remove(target->Path("keep" + std::to_string(round - 1) + ".zdb"));
    }
    bench::Refresh(mem);
  }
  state.counters["vs_add"] = ours / anchor;
}
BENCHMARK_CAPTURE(ReceiveMerge, replace, true)
    ->ArgName("warm")->Arg(0)->Arg(1)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReceiveMerge, keep, false)
    ->ArgName("warm")->Arg(0)->Arg(1)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// --- price import --------------------------------------------------------

// Reading and splitting alone: what the import does before it looks a PLU up.
size_t ReadAndSplit(const fs::path& path) {
  CTextLineFile file;
  if (!file.Open(path)) std::abort();
  std::vector<char*> fields;
  const framework::CodePage cp;
  size_t n = 0;
  while (char* line = file.ReadLine())
    if (SplitCsvFields(line, fields, true, cp) && fields.size() == 2) ++n;
  file.Close();
  return n;
}

void ImportPrices(benchmark::State& state) {
  ReceiveSetup& s = TheReceive();
  const bench::Memory mem = bench::MemoryArg(state);
  bench::UseMemory(mem);
  CDorrickZentaDoc& doc = *s.shop.doc;
  // Two lists with different prices, used in turn, so that every line
  // really changes its PLU.
  fs::path lists[2] = {s.shop.Path("prices0.csv"), s.shop.Path("prices1.csv")};
  for (int k = 0; k < 2; ++k) {
    std::ofstream out(lists[k], std::ios::binary);
    out << "PLU,Price\r\n";
    for (uint32_t n = 1; n <= kPlus; ++n)
      out << n << ",\"" << (n % 500) << '.' << (k ? "95" : "49") << "\"\r\n";
  }
  double ours = 0, anchor = 0;
  int turn = 0;
  for (auto _ : state) {
    const fs::path& list = lists[turn++ & 1];
    auto t0 = Clock::now();
    doc.ImportPrices(list, false);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(ReadAndSplit(list));
    auto t2 = Clock::now();
    if (doc.ImportedCount() != int(kPlus)) bench::Fail(state, "not every price imported");
    ours += Seconds(t0, t1);
    anchor += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
    bench::Refresh(mem);
  }
  state.counters["vs_read_split"] = ours / anchor;
}
BENCHMARK(ImportPrices)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// --- compaction ----------------------------------------------------------

struct CompactSetup {
  Shop shop{"pristine.zdb"};
  size_t freeAreas = 0;

  CompactSetup() {
    std::mt19937 rng(5);
    // A table holds at most 65,535 records: at full description length
    // they make the 75 MB.
    std::string filler;
    while (filler.size() < CPluRec::kMaxDescLength)
      filler += "\x0D\x01INGREDIENTS WHEAT FLOUR WATER SALT YEAST";
    uint32_t n = 0;
    while (n < kPlus && fs::file_size(shop.Path("pristine.zdb")) < kCompactBytes) {
      for (int i = 0; i < 1000 && n < kPlus; ++i) {
        ++n;
        std::string desc = (ShopDesc(rng) + filler).substr(0, CPluRec::kMaxDescLength);
        if (desc.back() == '\x0D') desc.back() = 'X';
        AddPlu(shop.Plus(), n, rng() % 100000, desc);
      }
    }
    for (uint32_t k = 1; k <= n; k += 64) shop.Plus().DeleteKey(k);
    freeAreas = shop.doc->Table(0) ? shop.doc->Table(0)->GetRecordCount() : 0;
    shop.doc->Database().Close();
    shop.doc.reset();
  }
};

void Compact(benchmark::State& state) {
  static CompactSetup setup;
  Shop& shop = setup.shop;
  const fs::path pristine = shop.Path("pristine.zdb");
  double ours = 0, anchor = 0, plain = 0;
  for (auto _ : state) {
    // The last round's document still holds work.zdb (and its lock): it lets
    // go before the file is replaced.
    if (shop.doc) {
      shop.doc->Database().Close();
      shop.doc.reset();
    }
    if (std::error_code ec = framework::CopyFileAtomic(pristine, shop.Path("work.zdb"))) {
      bench::Fail(state, "copy to work.zdb failed: " + ec.message());
      break;
    }
    shop.Reopen("work.zdb", false);
    if (!shop.doc->IsCompactionDue()) {
      state.SkipWithError("compaction not due");
      break;
    }
    auto t0 = Clock::now();
    if (!shop.doc->Compact()) bench::Fail(state, "compaction failed");
    auto t1 = Clock::now();
    if (std::error_code ec = framework::CopyFileAtomic(pristine, shop.Path("copy.zdb"))) {
      bench::Fail(state, "atomic copy failed: " + ec.message());
      break;
    }
    auto t2 = Clock::now();
    fs::copy_file(pristine, shop.Path("plain.zdb"), fs::copy_options::overwrite_existing);
    auto t3 = Clock::now();
    ours += Seconds(t0, t1);
    anchor += Seconds(t1, t2);
    plain += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["MB"] = double(fs::file_size(pristine)) / 1e6;
  state.counters["free_areas"] = double(setup.freeAreas);
  state.counters["vs_copy"] = ours / anchor;
  state.counters["vs_plain_copy"] = ours / plain;
}
BENCHMARK(Compact)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const bench::Counter c1("receive + merge, replacing / plain adds, fresh memory",
                        "ReceiveMerge/replace/warm:0/iterations:4/manual_time", "vs_add", "<= 3");
const bench::Counter c2("receive + merge, replacing / plain adds, warm memory",
                        "ReceiveMerge/replace/warm:1/iterations:4/manual_time", "vs_add", "<= 3");
const bench::Counter c3("receive + merge, keeping, into an empty database, fresh",
                        "ReceiveMerge/keep/warm:0/iterations:4/manual_time", "vs_add", "<= 3");
const bench::Counter c4("receive + merge, keeping, into an empty database, warm",
                        "ReceiveMerge/keep/warm:1/iterations:4/manual_time", "vs_add", "<= 3");
const bench::Counter c5("price import / read and split, fresh memory",
                        "ImportPrices/warm:0/iterations:6/manual_time", "vs_read_split", "<= 3");
const bench::Counter c6("price import / read and split, warm memory",
                        "ImportPrices/warm:1/iterations:6/manual_time", "vs_read_split", "<= 3");
const bench::Counter c7("compaction / atomic copy", "Compact/iterations:3/manual_time", "vs_copy",
                        "<= 2");

}  // namespace
