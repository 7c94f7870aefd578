// LZW compress and expand of logo-sized inputs beside zlib (level 1 deflate
// and inflate of the same inputs). Each LZW case reports "vs_zlib": zlib's
// time per input divided by LZW's, so a value of 1 or more meets the target.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "recorddb/Lzw.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kSize = 64 * 1024;

// A 1-bit logo as a BMP file image: header and palette, white rows with a
// drawn shape (a filled ellipse and some text-like strokes).
Bytes Logo() {
  Bytes b(kSize, 0xFF);
  const size_t header = 62, stride = 64;  // 512 dots wide
  for (size_t i = 0; i < header; ++i) b[i] = static_cast<uint8_t>(i * 13);
  b[0] = 'B';
  b[1] = 'M';
  const size_t rows = (kSize - header) / stride;
  for (size_t y = 0; y < rows; ++y) {
    for (size_t x = 0; x < stride * 8; ++x) {
      const double dx = (static_cast<double>(x) - 256) / 180.0;
      const double dy = (static_cast<double>(y) - rows / 2.0) / 300.0;
      const bool ellipse = dx * dx + dy * dy < 1.0 && dx * dx + dy * dy > 0.8;
      const bool stroke = (y % 97 < 9) && (x % 41 < 5) && x > 120 && x < 400;
      if (ellipse || stroke)
        b[header + y * stride + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    }
  }
  return b;
}

Bytes Random() {
  std::mt19937 rng(42);
  Bytes b(kSize);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

const Bytes& Input(int which) {
  static const Bytes logo = Logo(), random = Random();
  return which == 0 ? logo : random;
}

Bytes LzwPacked(const Bytes& in) {
  recorddb::CLzw lzw;
  Bytes out(recorddb::CLzw::MaxCompressedSize(in.size()));
  size_t n = 0;
  if (!lzw.Compress(in, out, n)) throw std::runtime_error("compress failed");
  out.resize(n);
  return out;
}

Bytes ZlibPacked(const Bytes& in) {
  uLongf n = compressBound(in.size());
  Bytes out(n);
  if (compress2(out.data(), &n, in.data(), in.size(), 1) != Z_OK)
    throw std::runtime_error("deflate failed");
  out.resize(n);
  return out;
}

// Seconds per call of f, measured over enough calls to take about 50 ms.
template <class F>
double TimePerCall(F&& f) {
  using clock = std::chrono::steady_clock;
  long calls = 0;
  const auto start = clock::now();
  double elapsed = 0;
  do {
    f();
    ++calls;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  } while (elapsed < 0.05);
  return elapsed / static_cast<double>(calls);
}

void ZlibDeflate(const Bytes& in, Bytes& out) {
  uLongf n = out.size();
  compress2(out.data(), &n, in.data(), in.size(), 1);
  benchmark::DoNotOptimize(n);
}

void ZlibInflate(const Bytes& packed, Bytes& out) {
  uLongf n = out.size();
  uncompress(out.data(), &n, packed.data(), packed.size());
  benchmark::DoNotOptimize(n);
}

void SetCommon(benchmark::State& state, size_t packedSize, double seconds, double zlibSeconds) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  state.counters["packed"] = static_cast<double>(packedSize);
  state.counters["vs_zlib"] = zlibSeconds / seconds;
}

void BM_LzwCompress(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  recorddb::CLzw lzw;
  Bytes out(recorddb::CLzw::MaxCompressedSize(in.size()));
  Bytes zout(compressBound(in.size()));
  const double zlib = TimePerCall([&] { ZlibDeflate(in, zout); });
  size_t n = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    lzw.Compress(in, out, n);
    benchmark::DoNotOptimize(out.data());
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  SetCommon(state, n, secs, zlib);
}

void BM_LzwExpand(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  const Bytes packed = LzwPacked(in);
  const Bytes zpacked = ZlibPacked(in);
  recorddb::CLzw lzw;
  Bytes out(in.size());
  const double zlib = TimePerCall([&] { ZlibInflate(zpacked, out); });
  size_t n = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    lzw.Expand(packed, out, n);
    benchmark::DoNotOptimize(out.data());
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  SetCommon(state, packed.size(), secs, zlib);
}

void BM_ZlibDeflate1(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  Bytes out(compressBound(in.size()));
  for (auto _ : state) ZlibDeflate(in, out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  state.counters["packed"] = static_cast<double>(ZlibPacked(in).size());
}

void BM_ZlibInflate(benchmark::State& state, int which) {
  const Bytes& in = Input(which);
  const Bytes packed = ZlibPacked(in);
  Bytes out(in.size());
  for (auto _ : state) ZlibInflate(packed, out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

BENCHMARK_CAPTURE(BM_LzwCompress, logo, 0);
BENCHMARK_CAPTURE(BM_LzwCompress, random, 1);
BENCHMARK_CAPTURE(BM_ZlibDeflate1, logo, 0);
BENCHMARK_CAPTURE(BM_ZlibDeflate1, random, 1);
BENCHMARK_CAPTURE(BM_LzwExpand, logo, 0);
BENCHMARK_CAPTURE(BM_LzwExpand, random, 1);
BENCHMARK_CAPTURE(BM_ZlibInflate, logo, 0);
BENCHMARK_CAPTURE(BM_ZlibInflate, random, 1);

}  // namespace
