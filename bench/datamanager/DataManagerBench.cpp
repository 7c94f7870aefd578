// The PLU table at full size (65,535 PLUs with shop-like names): the wildcard
// name search beside a plain memmem scan over the same names, and packing
// plus unpacking every PLU for scale type 0 beside copying their bytes there
// and back. Each case reports its time divided by its anchor's ("vs_memmem",
// "vs_copy"); a value of 2 or less meets the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "datamanager/PluDefTb.h"
#include "datamanager/PluLayout.h"
#include "datamanager/ZentaDB.h"

namespace {

using namespace datamanager;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kPlus = 65535;

struct Shop {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  CPluDefTb* plus = nullptr;
  std::vector<std::string> names;  // upper case, as the search compares them

  Shop() {
    static const char* const kWords[] = {
        "BEEF",   "PORK",   "LAMB",   "CHICKEN", "ROAST",   "MINCE",   "STEAK", "FILLET",
        "SMOKED", "HAM",    "CHEESE", "BRIE",    "CHEDDAR", "SALAMI",  "BREAD", "ROLL",
        "APPLE",  "BANANA", "PEAR",   "GRAPES",  "FRESH",   "ORGANIC", "BEST",  "FINE",
        "SLICED", "DICED",  "LOIN",   "RIBS",    "WINGS",   "THIGH",   "BACON", "SAUSAGE"};
    settings.settings.SetMaxPluNumber(999999);
    plus = static_cast<CPluDefTb*>(db.GetTable(21));
    std::mt19937 rng(7);
    for (uint32_t n = 1; n <= kPlus; ++n) {
      std::string name;
      int words = 2 + int(rng() % 3);
      for (int w = 0; w < words; ++w) {
        if (!name.empty()) name += ' ';
        name += kWords[rng() % std::size(kWords)];
      }
      name += ' ' + std::to_string(100 + rng() % 900) + 'G';
      auto rec = std::make_unique<CPluRec>();
      rec->SetPluNo(n);
      rec->SetDesc("\x0d\x03" + name +
                   "\x0d\x01"
                   "KEEP REFRIGERATED");
      rec->MakeName({});
      rec->SetUnitPrice(rng() % 100000);
      rec->Set(CPluRec::kTare, 2, rng() % 500);
      rec->Set(CPluRec::kItemCode, 4, n * 7);
      rec->Set(CPluRec::kExtraMessage, 2, rng() % 99);
      names.push_back(rec->GetName());
      uint32_t used = rec->GetUsedSize();
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      plus->AddRecord(n, used, base);
    }
  }
};

Shop& TheShop() {
  static Shop shop;
  return shop;
}

// The anchor: memmem for the pattern's longest literal over every name.
size_t MemmemScan(const std::vector<std::string>& names, std::string_view needle) {
  size_t hits = 0;
  for (const auto& n : names)
    if (::memmem(n.data(), n.size(), needle.data(), needle.size())) ++hits;
  return hits;
}

void FindByName(benchmark::State& state, const char* pattern, const char* literal) {
  Shop& shop = TheShop();
  std::vector<uint32_t> keys;
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    shop.plus->FindByName(pattern, keys);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(MemmemScan(shop.names, literal));
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["matches"] = double(keys.size());
  state.counters["vs_memmem"] = ours / anchor;
}
BENCHMARK_CAPTURE(FindByName, star_be_star_f_q, "*BE*F?", "BE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindByName, prefix, "ROAST", "ROAST")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindByName, star_cheese, "*CHEESE*", "CHEESE")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr size_t kAhead = 8;
// The record's header, fixed part and the start of its description.
void Prefetch(const CPluRec* r) {
  const char* p = reinterpret_cast<const char*>(r->Data().data());
  for (int line = 0; line < 4; ++line) __builtin_prefetch(p + 64 * line);
}

void PackUnpackAll(benchmark::State& state) {
  Shop& shop = TheShop();
  shop.settings.settings.SetScaleType(0);
  const PluCodecContext ctx = shop.plus->CodecContext();
  const framework::CodePage cp;
  std::vector<uint8_t> buf(kMaxPackedPlu);
  CPluRec scratch;
  std::vector<const CPluRec*> recs;
  for (uint32_t n = 1; n <= kPlus; ++n)
    recs.push_back(static_cast<const CPluRec*>(shop.plus->GetRecord(n)));
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Both loops fetch the records a few ahead, so that each measures its
    // own work rather than how well it overlaps cache misses.
    for (size_t i = 0; i < recs.size(); ++i) {
      if (i + kAhead < recs.size()) Prefetch(recs[i + kAhead]);
      const CPluRec* r = recs[i];
      size_t len = PackPlu(*r, ctx, buf);
      UnpackPlu(std::span(buf).first(len), ctx, cp, scratch);
    }
    benchmark::DoNotOptimize(scratch.Data().data());
    auto t1 = Clock::now();
    for (size_t i = 0; i < recs.size(); ++i) {
      if (i + kAhead < recs.size()) Prefetch(recs[i + kAhead]);
      const CPluRec* r = recs[i];
      const uint32_t used = r->GetUsedSize();
      std::memcpy(buf.data(), r->Data().data(), used);
      std::memcpy(scratch.Data().data(), buf.data(), used);
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["vs_copy"] = ours / anchor;
}
BENCHMARK(PackUnpackAll)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
