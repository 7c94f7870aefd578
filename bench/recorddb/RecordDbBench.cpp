// The record engine against its anchors, on 65 535 records of 1 140 bytes in
// random key order:
// - opening the file against a plain read() of it into one buffer and against
//   SQLite loading the same rows (memory-mapped, a cache of the table's size),
//   each in fresh memory (every iteration touches new pages, as a program's
//   first open does) and in warm memory (the allocator reuses touched pages);
//   page faults per iteration are reported for every side;
// - write-through updates against SQLite updates of the same rows, both timed
//   alternately in one loop, SQLite with a warmed cache of the table's size in
//   WAL mode at synchronous=NORMAL and at synchronous=OFF. Durability differs:
//   the record file writes in place without fsync; SQLite in WAL mode at
//   NORMAL fsyncs the log at checkpoints, at OFF never;
// - index lookups against std::lower_bound for dense keys, one outlier, keys
//   with gaps, random sparse keys and lookups that miss;
// - the file growth of many size-changing updates and the peak memory of an
//   open.
// Every case checks its result (records loaded, rows updated, lookups found);
// a wrong one fails the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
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

#include "bench/common/BenchSupport.h"
#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ObjDBIndex.h"

namespace {

using namespace recorddb;
namespace fs = std::filesystem;

const uint32_t kRecords = bench::Sized(65535u, 2000u);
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
  uint64_t sqliteSize = 0;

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
    sqliteSize = fs::file_size(sqlite);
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


// The anchor: read() of the whole file into one buffer that is allocated
// once. In fresh memory its pages are dropped before each read.
void BM_ReadFloor(benchmark::State& state) {
  auto& f = Fix();
  const bench::Memory mem = bench::MemoryArg(state);
  bench::UseMemory(mem);
  std::unique_ptr<uint8_t[]> buf(new uint8_t[f.fileSize]);
  std::memset(buf.get(), 0, f.fileSize);
  bench::FaultMeter faults;
  for (auto _ : state) {
    if (mem == bench::Memory::Fresh) {
      state.PauseTiming();
      bench::DropPages(buf.get(), f.fileSize);
      state.ResumeTiming();
    }
    int fd = ::open(f.file.c_str(), O_RDONLY);
    size_t done = 0;
    while (done < f.fileSize) {
      ssize_t n = ::read(fd, buf.get() + done, f.fileSize - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != f.fileSize) bench::Fail(state, "short read");
    benchmark::DoNotOptimize(buf.get());
  }
  faults.Report(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.fileSize));
}
BENCHMARK(BM_ReadFloor)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenRecordFile(benchmark::State& state) {
  auto& f = Fix();
  const bench::Memory mem = bench::MemoryArg(state);
  bench::UseMemory(mem);
  bench::FaultMeter faults;
  for (auto _ : state) {
    auto db = std::make_unique<BenchDb>();
    if (!db->Open(f.file)) bench::Fail(state, "open failed");
    CObjDBTable* t = db->GetTable(kType);
    if (!t || t->GetRecordCount() != kRecords) bench::Fail(state, "records lost in the open");
    state.PauseTiming();  // the open is measured, not the teardown
    db.reset();
    bench::Refresh(mem);
    state.ResumeTiming();
  }
  faults.Report(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.fileSize));
}
BENCHMARK(BM_OpenRecordFile)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// SQLite as a competent user loads a table: the file memory-mapped and a page
// cache of the table's size, rows copied into records like the engine's.
void BM_SqliteLoad(benchmark::State& state) {
  auto& f = Fix();
  const bench::Memory mem = bench::MemoryArg(state);
  bench::UseMemory(mem);
  bench::FaultMeter faults;
  const std::string pragmas = "PRAGMA mmap_size=" + std::to_string(2 * f.sqliteSize) +
                              "; PRAGMA cache_size=-" + std::to_string(f.sqliteSize / 1024 + 1024) +
                              ";";
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(f.sqlite.c_str(), &db);
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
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
    if (rows.size() != kRecords) bench::Fail(state, "short load");
    state.PauseTiming();
    rows.clear();
    rows.shrink_to_fit();
    bench::Refresh(mem);
    state.ResumeTiming();
  }
  faults.Report(state);
}
BENCHMARK(BM_SqliteLoad)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Write-through updates and SQLite updates of random rows, timed alternately
// in one loop so that both see the same machine. The SQLite side has a cache
// of the whole table, warmed before timing; Arg 0 runs it at
// synchronous=NORMAL, Arg 1 at synchronous=OFF. The counter "ours_us" and
// "sqlite_us" are the microseconds per update of each side; "sqlite_per_ours"
// their ratio (the record file's update rate over SQLite's).
void BM_UpdateAgainstSqlite(benchmark::State& state) {
  auto& f = Fix();
  const bool syncOff = state.range(0) != 0;
  fs::path path = f.dir / "update.zdb";
  fs::path spath = f.dir / "update.sqlite";
  f.MakeRecordFile(path);
  fs::copy_file(f.sqlite, spath, fs::copy_options::overwrite_existing);
  BenchDb rdb;
  if (!rdb.Open(path)) {
    bench::Fail(state, "open failed");
    return;
  }
  CObjDBTable* t = rdb.GetTable(kType);
  sqlite3* db = nullptr;
  sqlite3_open(spath.c_str(), &db);
  const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                              (syncOff ? "OFF" : "NORMAL") + "; PRAGMA cache_size=-" +
                              std::to_string(2 * f.sqliteSize / 1024 + 1024) + ";";
  sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
  // Warm the cache: every page of the table read once.
  sqlite3_exec(db, "SELECT sum(length(data)) FROM plu", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE plu SET data = ? WHERE id = ?", -1, &st, nullptr);
  std::vector<uint8_t> data(kSize, 7);
  std::mt19937 rng(2);
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const uint32_t k1 = 1 + rng() % kRecords, k2 = 1 + rng() % kRecords;
    auto t0 = Clock::now();
    CObjDBRecord* r = t->GetRecord(k1);
    r->GetData()[0]++;
    const bool ok = t->UpdateRecord(r, kSize);
    auto t1 = Clock::now();
    data[0]++;
    sqlite3_bind_blob(st, 1, data.data(), kSize, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, k2);
    const int rc = sqlite3_step(st);
    const int changed = sqlite3_changes(db);
    sqlite3_reset(st);
    auto t2 = Clock::now();
    if (!ok) bench::Fail(state, "update failed");
    if (rc != SQLITE_DONE || changed != 1) bench::Fail(state, "SQLite update failed");
    ours += std::chrono::duration<double>(t1 - t0).count();
    theirs += std::chrono::duration<double>(t2 - t1).count();
    ++n;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (n > 0) {
    state.counters["ours_us"] = ours * 1e6 / double(n);
    state.counters["sqlite_us"] = theirs * 1e6 / double(n);
    state.counters["sqlite_per_ours"] = theirs / ours;
  }
}
BENCHMARK(BM_UpdateAgainstSqlite)->ArgName("sync_off")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Key sets: 0 dense 1..65535; 1 dense with one outlier at the top; 2 every
// third key (gaps); 3 random sparse keys over the whole 32-bit range. Probes
// are keys of the set; with Arg(1) of the second range half of them miss.
struct Lookups {
  CObjDBIndex index;
  std::vector<uint32_t> keys;
  std::vector<uint32_t> probes;
  size_t expectedHits = 0;
  Lookups(int set, bool misses) {
    std::mt19937 rng(3);
    for (uint32_t k = 1; k <= kRecords; ++k) {
      switch (set) {
        case 0: keys.push_back(k); break;
        case 1: keys.push_back(k == kRecords ? 0xFFFFFFFFu : k); break;
        case 2: keys.push_back(3 * k); break;
        default: keys.push_back(static_cast<uint32_t>(rng())); break;
      }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (uint32_t k : keys) {
      auto r = std::make_unique<CObjDBRecord>();
      index.SetAt(k, r);
    }
    probes.resize(bench::Sized(1000000u, 10000u));
    for (auto& p : probes) {
      p = keys[rng() % keys.size()];
      if (misses && (rng() & 1)) {
        // A key that is not in the set, drawn from the set's own range (and
        // a little past its end, where a dense set has its only gaps).
        const uint64_t lo = keys.front(), span = uint64_t(keys.back()) - lo + 1000;
        uint32_t q;
        do q = static_cast<uint32_t>(std::min<uint64_t>(lo + rng() % span, 0xFFFFFFFFu));
        while (std::binary_search(keys.begin(), keys.end(), q));
        p = q;
      }
    }
    for (uint32_t p : probes) expectedHits += std::binary_search(keys.begin(), keys.end(), p);
  }
};

Lookups& LookupSet(int set, bool misses) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Lookups>> sets;
  auto& l = sets[{set, misses}];
  if (!l) l = std::make_unique<Lookups>(set, misses);
  return *l;
}

void BM_IndexLookup(benchmark::State& state) {
  Lookups& l = LookupSet(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    size_t hits = 0;
    for (uint32_t p : l.probes) hits += l.index.Lookup(p) != nullptr;
    if (hits != l.expectedHits) bench::Fail(state, "wrong hit count");
    benchmark::DoNotOptimize(hits);
  }
}

void BM_LowerBound(benchmark::State& state) {
  Lookups& l = LookupSet(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    size_t hits = 0;
    for (uint32_t p : l.probes) {
      auto it = std::lower_bound(l.keys.begin(), l.keys.end(), p);
      hits += it != l.keys.end() && *it == p;
    }
    if (hits != l.expectedHits) bench::Fail(state, "wrong hit count");
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_IndexLookup)
    ->ArgNames({"set", "misses"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LowerBound)
    ->ArgNames({"set", "misses"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
    for (int i = 0; i < bench::Sized(10000, 500); ++i) {
      CObjDBRecord* r = t->GetRecord(1 + rng() % kRecords);
      const uint32_t size = kSize - 300 + rng() % 600;  // 840 .. 1439
      if (!t->UpdateRecord(r, size)) bench::Fail(state, "update failed");
    }
    uint64_t compact = 2;
    KeyCursor c;
    uint32_t count = 0;
    while (CObjDBRecord* r = t->GetNextRecordNoReread(c)) {
      compact += 12 + r->m_UsedSize;
      ++count;
    }
    if (count != kRecords) bench::Fail(state, "records lost");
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
  bench::UseMemory(bench::Memory::Fresh);
  double ratio = 0;
  for (auto _ : state) {
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets the peak to the current size
    const long base = StatusKb("VmRSS:");
    BenchDb db;
    if (!db.Open(f.file) || db.GetTable(kType)->GetRecordCount() != kRecords)
      bench::Fail(state, "open failed");
    const long peak = StatusKb("VmHWM:");
    ratio = static_cast<double>(peak - base) * 1024.0 / static_cast<double>(f.fileSize);
  }
  state.counters["peak_per_file"] = ratio;
}
BENCHMARK(BM_OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

const bench::Ratio r1("open / read(), fresh memory", "BM_OpenRecordFile/warm:0",
                      "BM_ReadFloor/warm:0", "<= 2");
const bench::Ratio r2("open / read(), warm memory", "BM_OpenRecordFile/warm:1",
                      "BM_ReadFloor/warm:1", "<= 2");
const bench::Ratio r3("open / SQLite load, fresh memory", "BM_OpenRecordFile/warm:0",
                      "BM_SqliteLoad/warm:0", "<= 0.33");
const bench::Ratio r4("open / SQLite load, warm memory", "BM_OpenRecordFile/warm:1",
                      "BM_SqliteLoad/warm:1", "<= 0.33");
const bench::Counter c1("SQLite update time / ours (synchronous=NORMAL)",
                        "BM_UpdateAgainstSqlite/sync_off:0", "sqlite_per_ours", ">= 3");
const bench::Counter c2("SQLite update time / ours (synchronous=OFF)",
                        "BM_UpdateAgainstSqlite/sync_off:1", "sqlite_per_ours", "for reference");
const bench::Ratio r5("dense lookups / lower_bound", "BM_IndexLookup/set:0/misses:0",
                      "BM_LowerBound/set:0/misses:0", "<= 1");
const bench::Ratio r6("one outlier / lower_bound", "BM_IndexLookup/set:1/misses:0",
                      "BM_LowerBound/set:1/misses:0", "<= 2");
const bench::Ratio r7("keys with gaps / lower_bound", "BM_IndexLookup/set:2/misses:0",
                      "BM_LowerBound/set:2/misses:0", "<= 2");
const bench::Ratio r8("random sparse keys / lower_bound", "BM_IndexLookup/set:3/misses:0",
                      "BM_LowerBound/set:3/misses:0", "<= 2");
const bench::Ratio r9("dense, half missing / lower_bound", "BM_IndexLookup/set:0/misses:1",
                      "BM_LowerBound/set:0/misses:1", "<= 1");
const bench::Ratio r10("random sparse, half missing / lower_bound", "BM_IndexLookup/set:3/misses:1",
                       "BM_LowerBound/set:3/misses:1", "<= 2");
const bench::Counter c3("file after 10000 grow/shrink updates / compacted",
                        "BM_GrowShrinkFileSize/iterations:1", "file_per_compacted", "<= 1.5");
const bench::Counter c4("peak memory while opening / file size", "BM_OpenPeakMemory/iterations:1",
                        "peak_per_file", "<= 2");

}  // namespace
