// The PLU table at full size (65,535 PLUs with shop-like names): the wildcard
// name search beside a plain walk of the same records that matches the same
// way, and packing plus unpacking every PLU for scale type 0 beside copying
// their bytes there and back. Each case reports its time divided by its
// anchor's ("vs_anchor", "vs_copy"); a value of 2 or less meets the target.
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/PluNameSearch.h"
#include "scaletables/PluLayout.h"
#include "datamanager/ZentaDB.h"

namespace {

using namespace datamanager;
using Clock = std::chrono::steady_clock;

const uint32_t kPlus = bench::Sized(65535u, 300u);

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

// The anchor walks the same records and reads the same name bytes, and
// matches the way the search does: an anchored prefix compare for a plain
// text, memmem for "*TEXT*", and the C library's fnmatch for any other
// pattern (both sides compare upper-case names).
enum class AnchorMatch { Prefix, Contains, Glob };

size_t AnchorScan(const CPluDefTb& plus, const std::string& literal, AnchorMatch how,
                  const std::string& glob) {
  size_t hits = 0;
  const auto& index = plus.Index();
  const size_t n = index.GetCount();
  for (size_t pos = 0; pos < n; ++pos) {
    uint32_t key = 0;
    recorddb::CObjDBRecord* r = nullptr;
    if (!index.GetAt(pos, key, r) || !r) continue;
    const auto* rec = static_cast<const CPluRec*>(r);
    const char* name = reinterpret_cast<const char*>(rec->Data().data() + CPluRec::kName);
    const size_t len = ::strnlen(name, CPluRec::kNameSize);
    switch (how) {
      case AnchorMatch::Prefix:
        hits += len >= literal.size() && std::memcmp(name, literal.data(), literal.size()) == 0;
        break;
      case AnchorMatch::Contains:
        hits += ::memmem(name, len, literal.data(), literal.size()) != nullptr;
        break;
      case AnchorMatch::Glob: {
        char buf[CPluRec::kNameSize + 1];
        std::memcpy(buf, name, len);
        buf[len] = 0;
        hits += ::fnmatch(glob.c_str(), buf, 0) == 0;
        break;
      }
    }
  }
  return hits;
}

void FindByName(benchmark::State& state, const char* pattern, const char* literal,
                AnchorMatch how) {
  Shop& shop = TheShop();
  const std::string glob = PreparePluPattern(pattern);
  std::vector<uint32_t> keys;
  double ours = 0, anchor = 0;
  size_t anchorHits = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    shop.plus->FindByName(pattern, keys);
    auto t1 = Clock::now();
    anchorHits = AnchorScan(*shop.plus, literal, how, glob);
    auto t2 = Clock::now();
    if (keys.size() != anchorHits) bench::Fail(state, "the search and its anchor disagree");
    if (keys.empty()) bench::Fail(state, "no match");
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["matches"] = double(keys.size());
  state.counters["vs_anchor"] = ours / anchor;
}
BENCHMARK_CAPTURE(FindByName, star_be_star_f_q, "*BE*F?", "", AnchorMatch::Glob)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindByName, prefix, "ROAST", "ROAST", AnchorMatch::Prefix)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindByName, star_cheese, "*CHEESE*", "CHEESE", AnchorMatch::Contains)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every PLU packed for the scale and unpacked again, against copying its
// bytes there and back. Each unpacked record is checked: packed again it
// gives the same bytes.
void PackUnpackAll(benchmark::State& state) {
  Shop& shop = TheShop();
  shop.settings.settings.SetScaleType(0);
  const PluCodecContext ctx = shop.plus->CodecContext();
  const framework::CodePage cp;
  std::vector<uint8_t> buf(kMaxPackedPlu), again(kMaxPackedPlu);
  CPluRec scratch;
  std::vector<const CPluRec*> recs;
  for (uint32_t n = 1; n <= kPlus; ++n)
    recs.push_back(static_cast<const CPluRec*>(shop.plus->GetRecord(n)));
  double ours = 0, anchor = 0;
  bool checked = false;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const CPluRec* r : recs) {
      size_t len = PackPlu(*r, ctx, buf);
      UnpackPlu(std::span(buf).first(len), ctx, cp, scratch);
    }
    benchmark::DoNotOptimize(scratch.Data().data());
    auto t1 = Clock::now();
    for (const CPluRec* r : recs) {
      const uint32_t used = r->GetUsedSize();
      std::memcpy(buf.data(), r->Data().data(), used);
      std::memcpy(scratch.Data().data(), buf.data(), used);
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    anchor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!checked) {
      // Outside the timing: every record survives the round trip.
      state.PauseTiming();
      for (const CPluRec* r : recs) {
        const size_t len = PackPlu(*r, ctx, buf);
        if (!UnpackPlu(std::span(buf).first(len), ctx, cp, scratch)) {
          bench::Fail(state, "a packed PLU does not unpack");
          break;
        }
        const size_t len2 = PackPlu(scratch, ctx, again);
        if (len2 != len || std::memcmp(buf.data(), again.data(), len) != 0) {
          bench::Fail(state, "a PLU packs differently after the round trip");
          break;
        }
      }
      checked = true;
      state.ResumeTiming();
    }
  }
  state.counters["vs_copy"] = ours / anchor;
}
BENCHMARK(PackUnpackAll)->UseManualTime()->Unit(benchmark::kMillisecond);

const bench::Counter c1("name search *BE*F? / fnmatch walk", "FindByName/star_be_star_f_q/manual_time",
                        "vs_anchor", "<= 2");
const bench::Counter c2("name search ROAST / prefix compare walk", "FindByName/prefix/manual_time",
                        "vs_anchor", "<= 2");
const bench::Counter c3("name search *CHEESE* / memmem walk", "FindByName/star_cheese/manual_time",
                        "vs_anchor", "<= 2");
const bench::Counter c4("pack + unpack every PLU / copy there and back",
                        "PackUnpackAll/manual_time", "vs_copy", "<= 2");

}  // namespace
