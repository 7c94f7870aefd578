// Saving and loading a full PLU table (65 535 records) in the Jet form beside
// the binary record file, which is the everyday form. Each benchmark reports
// both times and the Jet form's as a ratio of the binary one ("x_binary");
// the Jet form is meant to stay within 10x.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "recorddb/JetForm.h"
#include "recorddb/ObjDB.h"

namespace {

namespace fs = std::filesystem;
using namespace recorddb;

const uint32_t kPlus = bench::Sized(65535u, 300u);
constexpr uint32_t kPluSize = 100;

class PluRecord : public CObjDBRecord {
 public:
  PluRecord() : data_(kPluSize, 0) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return kPluSize; }

 private:
  std::vector<uint8_t> data_;
};

// The data manager's PLU fields, as its table defines them.
class PluTable : public CObjDBTable {
 public:
  using CObjDBTable::CObjDBTable;
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t size) override {
    return size <= kPluSize ? std::make_unique<PluRecord>() : nullptr;
  }
  void DefineFields() override {
    using F = CObjDBField;
    AddField("Plu_No", F::Long, 4, -1);
    AddField("Plu_No1", F::Long, 4, 0);
    AddField("SalesMode", F::Byte, 1, 36);
    AddField("UnitPrice", F::Long, 4, 40);
    AddField("Weight", F::Long, 4, 44);
    AddField("PackQuant", F::Integer, 2, 48);
    AddField("Tare", F::Integer, 2, 50);
    AddField("DateFlag", F::Byte, 1, 52);
    AddField("ShelfLife", F::Integer, 2, 54);
    AddField("ItemCode", F::Long, 4, 56);
    AddField("Message7", F::Integer, 2, 60);
    AddField("Nutrition", F::Integer, 2, 62);
    AddField("PropTare", F::Integer, 2, 64);
    AddField("PosCode", F::Text, 14, 66);
    AddField("NewPrice", F::Long, 4, 84);
    AddField("StoreInstruct", F::Long, 4, 88);
    AddField("MarkdowPrice", F::Long, 4, 92);
    AddField("UnitQuantity", F::Byte, 1, 81);
    AddField("ExMsg2", F::Integer, 2, 96);
    AddField("ExMsg3", F::Integer, 2, 98);
  }
};

class PluDb : public CObjDB {
 public:
  explicit PluDb(JetHooks* jet)
      : CObjDB(DbProfile::For(framework::Program::DataManager), nullptr, jet) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    if (type != 21) return nullptr;
    return std::make_unique<PluTable>(type, this, "ZentaPlus");
  }
};

struct Fixture {
  fs::path dir;
  fs::path bin, mdb;
  Fixture() {
    std::string t = (fs::temp_directory_path() / "jetbench-XXXXXX").string();
    dir = ::mkdtemp(t.data());
    bin = dir / "plu.zdb";
    mdb = dir / "plu.mdb";
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

// A database open on the binary file, holding every PLU in memory.
void Fill(PluDb& db, const fs::path& file) {
  db.Create(file);
  db.Open(file);
  db.SetWriteThrough(false);
  CObjDBTable* t = db.GetTable(21);
  if (!t->Fields().size()) t->DefineFields();
  for (uint32_t k = 1; k <= kPlus; ++k) {
    auto rec = t->NewRecord(k, kPluSize);
    uint8_t* d = rec->GetData();
    std::memcpy(d, &k, 4);
    d[36] = static_cast<uint8_t>(k % 3);
    uint32_t price = k * 37 % 100000;
    std::memcpy(d + 40, &price, 4);
    std::snprintf(reinterpret_cast<char*>(d + 66), 14, "%012u", k * 7919u);
    d[98] = static_cast<uint8_t>(k);
    t->AddRecord(k, kPluSize, rec);
  }
  db.SetWriteThrough(true);
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <class F>
double Time(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

// Each iteration saves the same records in both forms, one after the other,
// so that a busy machine slows both alike; the ratio is of the sums.
void BM_Save(benchmark::State& state) {
  PluDb bin(nullptr);
  Fill(bin, Files().bin);
  JetForm jet;
  PluDb db(&jet);
  Fill(db, Files().dir / "source.zdb");
  double binary = 0, jetTime = 0;
  for (auto _ : state) {
    binary += Time([&] {
      if (!bin.WriteAll(Files().dir / "save.zdb")) bench::Fail(state, "binary save failed");
    });
    jetTime += Time([&] {
      if (!jet.CopyToDao(db, Files().mdb)) bench::Fail(state, jet.LastError().c_str());
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["binary_ms"] = 1000 * binary / n;
  state.counters["jet_ms"] = 1000 * jetTime / n;
  state.counters["x_binary"] = jetTime / binary;
}

void BM_Load(benchmark::State& state) {
  double binary = 0, jetTime = 0;
  for (auto _ : state) {
    {
      PluDb db(nullptr);
      binary += Time([&] {
        if (!db.Open(Files().dir / "save.zdb")) bench::Fail(state, "binary load failed");
      });
      if (db.GetTable(21)->GetRecordCount() != kPlus) bench::Fail(state, "records missing");
    }
    {
      JetForm jet;
      PluDb db(&jet);
      jetTime += Time([&] {
        if (!jet.OpenDao(db, Files().mdb, true)) bench::Fail(state, jet.LastError().c_str());
      });
      if (db.GetTable(21)->GetRecordCount() != kPlus) bench::Fail(state, "records missing");
      jet.CloseDao(db);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["binary_ms"] = 1000 * binary / n;
  state.counters["jet_ms"] = 1000 * jetTime / n;
  state.counters["x_binary"] = jetTime / binary;
}

// Save first: the load reads the files it wrote.
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
