// Encoding and decoding a full model-10 label (99 fields, a 3200-byte record)
// against copying the record's bytes, the recorded drawing of that label as
// the floor of a repaint, and the decode against its own anchor: a plain walk
// of the same record's field headers that reads each field's unit and print
// ID codes and looks both up in the label definition (what any decoder of
// these records must do per field). Each benchmark iteration does 10,000
// records; every decode is checked by encoding it again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "LabelFixture.h"
#include "bench/common/BenchSupport.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/RecordingDrawSink.h"
#include "labelmodel/TovLabel.h"

namespace {
using namespace labelmodel;
using namespace labelmodel::testing;

const int kRecords = bench::Sized(10000, 20);

struct Setup {
  Setup() : f(10), label(f.ctx) {
    f.ctx.Gen().m_MaxFields = 99;
    label.m_Width = 600;
    label.m_Height = 400;
    label.AddSpecialField(2, nullptr);
    label.AddSpecialField(1, nullptr);
    label.m_ProductNameArea = true;
    const uint16_t kinds[][2] = {
        {kUnitNumeric, kPidPrice}, {kUnitTitle, kPidTitle}, {kUnitBarCode, kPidEan},
        {kUnitLine, kPidBox},      {kUnitLogo, kPidLogo},   {kUnitDate, kPidPackDate},
        {kUnitTime, kPidTime},     {kUnitGraph, kPidGraph}, {kUnitText, kPidIngredients}};
    for (int i = 0; label.m_PrintObjs.size() < 99; ++i) {
      const auto& k = kinds[i % 9];
      const CItemType* unit = nullptr;
      auto o = label.CreatePrintObj(k[0], k[1], nullptr, &unit, nullptr);
      o->SetDefaultValues(*unit);
      o->SetPropValue(28, static_cast<uint16_t>(10 + (i * 37) % 400));
      o->SetPropValue(27, static_cast<uint16_t>(80 + (i * 53) % 120));
      label.UpdateObjectRect(*o);
      label.m_PrintObjs.push_back(std::move(o));
    }
    for (auto& o : label.m_PrintObjs) label.FitObject(*o), label.StoreObjectGeometry(*o);
    record.resize(label.ScaleRecordSize());
    label.WriteScaleRecord(record, nullptr);
  }
  Fixture f;
  CTovLabel label;
  std::vector<uint8_t> record;
};

Setup& S() {
  static Setup s;
  return s;
}

void CopyRecordBytes(benchmark::State& state) {
  auto& s = S();
  std::vector<uint8_t> out(s.record.size());
  for (auto _ : state)
    for (int i = 0; i < kRecords; ++i) {
      std::memcpy(out.data(), s.record.data(), s.record.size());
      benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyRecordBytes)->Unit(benchmark::kMillisecond);

void EncodeLabel(benchmark::State& state) {
  auto& s = S();
  std::vector<uint8_t> out(s.record.size());
  for (auto _ : state)
    for (int i = 0; i < kRecords; ++i) {
      s.label.WriteScaleRecord(out, nullptr);
      benchmark::ClobberMemory();
    }
  if (out != s.record) state.SkipWithError("encoding changed");
}
BENCHMARK(EncodeLabel)->Unit(benchmark::kMillisecond);

// A decoded label written again gives the record it was read from.
bool DecodesBack(Setup& s) {
  CTovLabel label(s.f.ctx);
  if (!label.ReadScaleRecordLaidOut(s.record, nullptr, nullptr)) return false;
  std::vector<uint8_t> again(label.ScaleRecordSize());
  label.WriteScaleRecord(again, nullptr);
  return again == s.record && label.m_PrintObjs.size() == s.label.m_PrintObjs.size();
}

void DecodeLabel(benchmark::State& state) {
  auto& s = S();
  if (!DecodesBack(s)) bench::Fail(state, "a decoded label encodes differently");
  for (auto _ : state)
    for (int i = 0; i < kRecords; ++i) {
      CTovLabel label(s.f.ctx);
      if (!label.ReadScaleRecordLaidOut(s.record, nullptr, nullptr))
        bench::Fail(state, "decode failed");
      benchmark::DoNotOptimize(label.m_PrintObjs.data());
    }
}
BENCHMARK(DecodeLabel)->Unit(benchmark::kMillisecond);

// The anchor of the decode: each field's header read and its unit type and
// print ID looked up.
void WalkFieldHeaders(benchmark::State& state) {
  auto& s = S();
  const auto& def = s.f.ctx.Definition();
  const size_t hl = s.label.HeaderLength(), ps = s.label.PacketSize();
  size_t found = 0;
  for (auto _ : state)
    for (int i = 0; i < kRecords; ++i) {
      CTovLabel probe(s.f.ctx);
      size_t entries = 0;
      uint16_t fc = 0;
      probe.ReadScaleHeader(s.record, entries, fc);
      found = 0;
      for (size_t e = 0; e < entries && hl + (e + 1) * ps <= s.record.size(); ++e) {
        const uint8_t* p = s.record.data() + hl + e * ps;
        const CItemType* unit = def.FindItemType(probe.ResolveUnitTypeCode(p[0]));
        const CPrintID* pid = def.FindPrintID(p[1]);
        found += (unit != nullptr) + (pid != nullptr);
      }
      benchmark::DoNotOptimize(found);
    }
  if (found != 2 * s.label.m_PrintObjs.size()) bench::Fail(state, "field headers not found");
}
BENCHMARK(WalkFieldHeaders)->Unit(benchmark::kMillisecond);

const bench::Ratio r1("decode a 99-field label / walk its field headers", "DecodeLabel",
                      "WalkFieldHeaders", "<= 15");
const bench::Ratio r2("encode a 99-field label / copy its bytes", "EncodeLabel",
                      "CopyRecordBytes", "for reference");

void DrawLabelRecorded(benchmark::State& state) {
  auto& s = S();
  RecordingDrawSink dc;
  dc.keep = false;
  for (auto _ : state)
    for (int i = 0; i < kRecords; ++i)
      for (auto& o : s.label.m_PrintObjs) s.label.DrawPrintObj(dc, *o);
}
BENCHMARK(DrawLabelRecorded)->Unit(benchmark::kMillisecond);

// Times the four operations side by side and reports each as a multiple of
// copying the record's bytes, the anchor of these benchmarks.
void RatiosAgainstCopy(benchmark::State& state) {
  auto& s = S();
  std::vector<uint8_t> out(s.record.size());
  RecordingDrawSink dc;
  dc.keep = false;
  auto time = [](int n, auto&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
  };
  double copy = 0, encode = 0, decode = 0, draw = 0;
  for (auto _ : state) {
    copy = time(kRecords, [&] {
      std::memcpy(out.data(), s.record.data(), s.record.size());
      benchmark::ClobberMemory();
    });
    encode = time(1000, [&] { s.label.WriteScaleRecord(out, nullptr); });
    decode = time(200, [&] {
      CTovLabel label(s.f.ctx);
      label.ReadScaleRecord(s.record, nullptr, nullptr);
      label.ApplyScaleLayout();
    });
    draw = time(200, [&] {
      for (auto& o : s.label.m_PrintObjs) s.label.DrawPrintObj(dc, *o);
    });
  }
  state.counters["encode_x_copy"] = encode / copy;
  state.counters["decode_x_copy"] = decode / copy;
  state.counters["draw_x_copy"] = draw / copy;
  state.counters["copy_ns"] = copy * 1e9;
}
BENCHMARK(RatiosAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
