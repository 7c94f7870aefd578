// The record engine against its anchors, on 65 535 records of 1 140 bytes in
// random key order: opening against a plain read() of the file and against
// SQLite loading the same rows, write-through updates against SQLite updates
// (WAL, synchronous=NORMAL), index lookups against std::lower_bound, the file
// growth of many size-changing updates, and the peak memory of an open.
// After the runs the ratios are printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ObjDBIndex.h"

namespace {

using namespace recorddb;
namespace fs = std::filesystem;

constexpr uint32_t kRecords = 65535;
constexpr uint32_t kSize = 1140;
constexpr uint16_t kType = 21;

class PluRecord : public CObjDBRecord {
 public:
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kSize + 300; }

 private:
  std::array<uint8_t, kSize + 300> data_;
};

class PluTable : public CObjDBTable {
 public:
  using CObjDBTable::CObjDBTable;
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t size) override {
    if (size > kSize + 300) return nullptr;
    // The block is filled from the file at once; no point zeroing it first.
    return std::make_unique_for_overwrite<PluRecord>();
  }
};

class BenchDb : public CObjDB {
 public:
  BenchDb() : CObjDB(DbProfile::For(framework::Program::DataManager)) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    return std::make_unique<PluTable>(type, this, "ZentaPlus");
  }
};

struct Fixture {
  fs::path dir;
  fs::path file;
  fs::path sqlite;
  std::vector<uint32_t> keys;  // in file order
  uint64_t fileSize = 0;

  Fixture() {
    dir = fs::temp_directory_path() / ("recorddb-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    file = dir / "plu.zdb";
    sqlite = dir / "plu.sqlite";
    keys.resize(kRecords);
    std::iota(keys.begin(), keys.end(), 1u);
    std::mt19937 rng(1);
    std::shuffle(keys.begin(), keys.end(), rng);
    MakeRecordFile(file);
    fileSize = fs::file_size(file);
    MakeSqlite();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void MakeRecordFile(const fs::path& path) const {
    framework::ByteWriter w(kRecords * (kSize + 12) + 2);
    w.u16le(111);
    for (uint32_t k : keys) {
      w.u16le(kType);
      w.u16le(kSize);
      w.u16le(kSize);
      w.u16le(0);
      w.u32le(k);
      for (uint32_t i = 0; i < kSize; ++i) w.u8(static_cast<uint8_t>(k + i));
    }
    framework::WriteFileAtomic(path, w.data());
  }

  void MakeSqlite() const {
    fs::remove(sqlite);
    sqlite3* db = nullptr;
    sqlite3_open(sqlite.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "CREATE TABLE plu(id INTEGER PRIMARY KEY, data BLOB); BEGIN;", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO plu VALUES(?, ?)", -1, &st, nullptr);
    std::vector<uint8_t> data(kSize);
    for (uint32_t k : keys) {
      for (uint32_t i = 0; i < kSize; ++i) data[i] = static_cast<uint8_t>(k + i);
      sqlite3_bind_int64(st, 1, k);
      sqlite3_bind_blob(st, 2, data.data(), kSize, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

Fixture& Fix() {
  static Fixture f;
  return f;
}

void BM_ReadFloor(benchmark::State& state) {
  auto& f = Fix();
  for (auto _ : state) {
    int fd = ::open(f.file.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<size_t>(st.st_size)]);
    size_t done = 0;
    while (done < static_cast<size_t>(st.st_size)) {
      ssize_t n = ::read(fd, buf.get() + done, static_cast<size_t>(st.st_size) - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.get());
    state.PauseTiming();
    buf.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.fileSize));
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);

void BM_OpenRecordFile(benchmark::State& state) {
  auto& f = Fix();
  for (auto _ : state) {
    auto db = std::make_unique<BenchDb>();
    if (!db->Open(f.file)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(db->GetTableAt(kType));
    state.PauseTiming();  // the open is measured, not the teardown
    db.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.fileSize));
}
BENCHMARK(BM_OpenRecordFile)->Unit(benchmark::kMillisecond);

void BM_SqliteLoad(benchmark::State& state) {
  auto& f = Fix();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(f.sqlite.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, data FROM plu", -1, &st, nullptr);
    std::vector<std::pair<int64_t, std::unique_ptr<PluRecord>>> rows;
    rows.reserve(kRecords);
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto rec = std::make_unique_for_overwrite<PluRecord>();
      const int n = sqlite3_column_bytes(st, 1);
      std::memcpy(rec->GetData(), sqlite3_column_blob(st, 1),
                  std::min<size_t>(static_cast<size_t>(n), kSize));
      rows.emplace_back(sqlite3_column_int64(st, 0), std::move(rec));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rows.size() != kRecords) state.SkipWithError("short load");
    state.PauseTiming();
    rows.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SqliteLoad)->Unit(benchmark::kMillisecond);

void BM_WriteThroughUpdate(benchmark::State& state) {
  auto& f = Fix();
  fs::path path = f.dir / "update.zdb";
  f.MakeRecordFile(path);
  BenchDb db;
  if (!db.Open(path)) {
    state.SkipWithError("open failed");
    return;
  }
  CObjDBTable* t = db.GetTable(kType);
  std::mt19937 rng(2);
  for (auto _ : state) {
    CObjDBRecord* r = t->GetRecord(1 + rng() % kRecords);
    r->GetData()[0]++;
    if (!t->UpdateRecord(r, kSize)) state.SkipWithError("update failed");
  }
}
BENCHMARK(BM_WriteThroughUpdate)->Unit(benchmark::kMicrosecond);

void BM_SqliteUpdate(benchmark::State& state) {
  auto& f = Fix();
  sqlite3* db = nullptr;
  sqlite3_open(f.sqlite.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE plu SET data = ? WHERE id = ?", -1, &st, nullptr);
  std::vector<uint8_t> data(kSize, 7);
  std::mt19937 rng(2);
  for (auto _ : state) {
    data[0]++;
    sqlite3_bind_blob(st, 1, data.data(), kSize, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, 1 + rng() % kRecords);
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("update failed");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteUpdate)->Unit(benchmark::kMicrosecond);

struct Lookups {
  CObjDBIndex index;
  std::vector<uint32_t> keys;
  std::vector<uint32_t> probes;
  explicit Lookups(bool skewed) {
    for (uint32_t k = 1; k <= kRecords; ++k)
      keys.push_back(skewed && k == kRecords ? 0xFFFFFFFFu : k);
    for (uint32_t k : keys) {
      auto r = std::make_unique<CObjDBRecord>();
      index.SetAt(k, r);
    }
    std::mt19937 rng(3);
    probes.resize(1000000);
    for (auto& p : probes) p = keys[rng() % keys.size()];
  }
};

void BM_IndexLookup(benchmark::State& state) {
  static Lookups dense(false), skewed(true);
  Lookups& l = state.range(0) ? skewed : dense;
  for (auto _ : state) {
    size_t sum = 0;
    for (uint32_t p : l.probes) sum += l.index.PositionOf(p);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_IndexLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LowerBound(benchmark::State& state) {
  static Lookups dense(false), skewed(true);
  Lookups& l = state.range(0) ? skewed : dense;
  for (auto _ : state) {
    size_t sum = 0;
    for (uint32_t p : l.probes)
      sum +=
          static_cast<size_t>(std::lower_bound(l.keys.begin(), l.keys.end(), p) - l.keys.begin());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LowerBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10 000 updates that grow and shrink records; the file against its compacted size.
void BM_GrowShrinkFileSize(benchmark::State& state) {
  auto& f = Fix();
  fs::path path = f.dir / "grow.zdb";
  double ratio = 0;
  for (auto _ : state) {
    f.MakeRecordFile(path);
    BenchDb db;
    db.Open(path);
    CObjDBTable* t = db.GetTable(kType);
    std::mt19937 rng(4);
    for (int i = 0; i < 10000; ++i) {
      CObjDBRecord* r = t->GetRecord(1 + rng() % kRecords);
      const uint32_t size = kSize - 300 + rng() % 600;  // 840 .. 1439
      t->UpdateRecord(r, size);
    }
    uint64_t compact = 2;
    KeyCursor c;
    while (CObjDBRecord* r = t->GetNextRecordNoReread(c)) compact += 12 + r->m_UsedSize;
    ratio = static_cast<double>(fs::file_size(path)) / static_cast<double>(compact);
  }
  state.counters["file_per_compacted"] = ratio;
}
BENCHMARK(BM_GrowShrinkFileSize)->Iterations(1)->Unit(benchmark::kMillisecond);

long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return -1;
}

void BM_OpenPeakMemory(benchmark::State& state) {
  auto& f = Fix();
  double ratio = 0;
  for (auto _ : state) {
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets the peak to the current size
    const long base = StatusKb("VmRSS:");
    BenchDb db;
    db.Open(f.file);
    const long peak = StatusKb("VmHWM:");
    ratio = static_cast<double>(peak - base) * 1024.0 / static_cast<double>(f.fileSize);
  }
  state.counters["peak_per_file"] = ratio;
}
BENCHMARK(BM_OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

class Collect : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  std::map<std::string, double> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      ns[r.benchmark_name()] =
          r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                     : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                                              : 1.0);
      for (const auto& [k, v] : r.counters) counters[k] = v;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collect rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto get = [&](const std::string& n) { return rep.ns.count(n) ? rep.ns[n] : 0.0; };
  auto ratio = [&](const char* what, double a, double b, const char* target) {
    if (a > 0 && b > 0) std::printf("%-52s %8.2f   (target %s)\n", what, a / b, target);
  };
  std::printf("\nRatios against the anchors\n");
  ratio("open / read() floor", get("BM_OpenRecordFile"), get("BM_ReadFloor"), "<= 2");
  ratio("open / SQLite load", get("BM_OpenRecordFile"), get("BM_SqliteLoad"), "<= 0.33");
  ratio("write-through update rate / SQLite update rate", get("BM_SqliteUpdate"),
        get("BM_WriteThroughUpdate"), ">= 3");
  ratio("dense lookups / lower_bound", get("BM_IndexLookup/0"), get("BM_LowerBound/0"), "<= 1");
  ratio("skewed lookups / lower_bound", get("BM_IndexLookup/1"), get("BM_LowerBound/1"), "<= 2");
  if (rep.counters.count("file_per_compacted"))
    std::printf("%-52s %8.2f   (target <= 1.5)\n",
                "file after 10000 grow/shrink updates / compacted",
                rep.counters["file_per_compacted"]);
  if (rep.counters.count("peak_per_file"))
    std::printf("%-52s %8.2f   (target <= 2)\n", "peak memory while opening / file size",
                rep.counters["peak_per_file"]);
  benchmark::Shutdown();
  return 0;
}
