// LZW compress and expand of logo-sized inputs beside zlib: raw deflate at
// level 1 and raw inflate (no checksum on either side), compared like with
// like twice:
//   reused   one CLzw used for every call, against one z_stream reset per
//            call (deflateReset / inflateReset);
//   per call as the label model calls each: the thread's kept coder
//            (CLzw::ForThisThread), against a z_stream made and ended per
//            call; and, for reference, a new CLzw per call.
// Every round trip is checked. The ratio table gives zlib's time over LZW's,
// so 1 or more meets the target.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/common/BenchSupport.h"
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

// The way a caller of LZW gets its coder.
enum class Coder { Reused, ThreadKept, NewPerCall };

class ZlibSide {
 public:
  explicit ZlibSide(bool reused) : reused_(reused) {
    if (reused_) {
      if (deflateInit2(&d_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK ||
          inflateInit2(&i_, -15) != Z_OK)
        throw std::runtime_error("zlib init failed");
    }
  }
  ~ZlibSide() {
    if (reused_) {
      deflateEnd(&d_);
      inflateEnd(&i_);
    }
  }
  size_t Deflate(const Bytes& in, Bytes& out) {
    z_stream fresh{};
    z_stream& z = reused_ ? d_ : fresh;
    if (reused_) deflateReset(&z);
    else if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const size_t n = out.size() - z.avail_out;
    if (!reused_) deflateEnd(&z);
    return rc == Z_STREAM_END ? n : 0;
  }
  size_t Inflate(const Bytes& packed, Bytes& out) {
    z_stream fresh{};
    z_stream& z = reused_ ? i_ : fresh;
    if (reused_) inflateReset(&z);
    else if (inflateInit2(&z, -15) != Z_OK) return 0;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t n = out.size() - z.avail_out;
    if (!reused_) inflateEnd(&z);
    return rc == Z_STREAM_END ? n : 0;
  }

 private:
  bool reused_;
  z_stream d_{}, i_{};
};

bool LzwCompress(Coder coder, recorddb::CLzw& kept, const Bytes& in, Bytes& out, size_t& n) {
  switch (coder) {
    case Coder::Reused: return kept.Compress(in, out, n);
    case Coder::ThreadKept: return recorddb::CLzw::ForThisThread().Compress(in, out, n);
    case Coder::NewPerCall: {
      recorddb::CLzw fresh;
      return fresh.Compress(in, out, n);
    }
  }
  return false;
}

bool LzwExpand(Coder coder, recorddb::CLzw& kept, const Bytes& in, Bytes& out, size_t& n) {
  switch (coder) {
    case Coder::Reused: return kept.Expand(in, out, n);
    case Coder::ThreadKept: return recorddb::CLzw::ForThisThread().Expand(in, out, n);
    case Coder::NewPerCall: {
      recorddb::CLzw fresh;
      return fresh.Expand(in, out, n);
    }
  }
  return false;
}

// Input 0 is the logo, 1 random bytes; range(1) the coder.
void BM_LzwCompress(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  const Coder coder = static_cast<Coder>(state.range(1));
  recorddb::CLzw kept;
  Bytes out(recorddb::CLzw::MaxCompressedSize(in.size())), back(in.size());
  size_t n = 0;
  for (auto _ : state) {
    if (!LzwCompress(coder, kept, in, out, n)) bench::Fail(state, "compress failed");
    benchmark::DoNotOptimize(out.data());
  }
  size_t m = 0;
  recorddb::CLzw check;
  if (!check.Expand(std::span(out).first(n), back, m) || m != in.size() || back != in)
    bench::Fail(state, "round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  state.counters["packed"] = static_cast<double>(n);
}

void BM_LzwExpand(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  const Coder coder = static_cast<Coder>(state.range(1));
  Bytes packed(recorddb::CLzw::MaxCompressedSize(in.size()));
  size_t n = 0;
  {
    recorddb::CLzw c;
    if (!c.Compress(in, packed, n)) throw std::runtime_error("compress failed");
    packed.resize(n);
  }
  recorddb::CLzw kept;
  Bytes out(in.size());
  for (auto _ : state) {
    size_t m = 0;
    if (!LzwExpand(coder, kept, packed, out, m) || m != in.size())
      bench::Fail(state, "expand failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in) bench::Fail(state, "round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

// range(1): 1 one stream reset per call, 0 a stream made per call.
void BM_ZlibDeflate(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  ZlibSide z(state.range(1) != 0);
  Bytes out(compressBound(in.size()) + 64), back(in.size());
  size_t n = 0;
  for (auto _ : state) {
    n = z.Deflate(in, out);
    if (n == 0) bench::Fail(state, "deflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  out.resize(n);
  ZlibSide check(true);
  if (check.Inflate(out, back) != in.size() || back != in) bench::Fail(state, "round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  state.counters["packed"] = static_cast<double>(n);
}

void BM_ZlibInflate(benchmark::State& state) {
  const Bytes& in = Input(int(state.range(0)));
  ZlibSide z(state.range(1) != 0);
  Bytes packed(compressBound(in.size()) + 64);
  {
    ZlibSide c(true);
    packed.resize(c.Deflate(in, packed));
  }
  Bytes out(in.size());
  for (auto _ : state) {
    if (z.Inflate(packed, out) != in.size()) bench::Fail(state, "inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in) bench::Fail(state, "round trip differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

// input: 0 logo, 1 random; coder: 0 reused, 1 the thread's kept coder, 2 new per call.
BENCHMARK(BM_LzwCompress)->ArgNames({"input", "coder"})->ArgsProduct({{0, 1}, {0, 1, 2}});
BENCHMARK(BM_LzwExpand)->ArgNames({"input", "coder"})->ArgsProduct({{0, 1}, {0, 1, 2}});
// input: 0 logo, 1 random; reset: 1 one stream reset per call, 0 a stream per call.
BENCHMARK(BM_ZlibDeflate)->ArgNames({"input", "reset"})->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_ZlibInflate)->ArgNames({"input", "reset"})->ArgsProduct({{0, 1}, {0, 1}});

#define LZW_RATIO(var, label, zlib, lzw) const bench::Ratio var(label, zlib, lzw, ">= 1")
LZW_RATIO(a1, "compress logo, both reused: zlib / LZW", "BM_ZlibDeflate/input:0/reset:1",
          "BM_LzwCompress/input:0/coder:0");
LZW_RATIO(a2, "compress logo, per call as called: zlib / LZW", "BM_ZlibDeflate/input:0/reset:0",
          "BM_LzwCompress/input:0/coder:1");
LZW_RATIO(a3, "compress logo, zlib per call / new CLzw per call", "BM_ZlibDeflate/input:0/reset:0",
          "BM_LzwCompress/input:0/coder:2");
LZW_RATIO(a4, "compress random, both reused: zlib / LZW", "BM_ZlibDeflate/input:1/reset:1",
          "BM_LzwCompress/input:1/coder:0");
LZW_RATIO(a5, "compress random, per call as called: zlib / LZW", "BM_ZlibDeflate/input:1/reset:0",
          "BM_LzwCompress/input:1/coder:1");
LZW_RATIO(b1, "expand logo, both reused: zlib / LZW", "BM_ZlibInflate/input:0/reset:1",
          "BM_LzwExpand/input:0/coder:0");
LZW_RATIO(b2, "expand logo, per call as called: zlib / LZW", "BM_ZlibInflate/input:0/reset:0",
          "BM_LzwExpand/input:0/coder:1");
LZW_RATIO(b3, "expand logo, zlib per call / new CLzw per call", "BM_ZlibInflate/input:0/reset:0",
          "BM_LzwExpand/input:0/coder:2");
LZW_RATIO(b4, "expand random, both reused: zlib / LZW", "BM_ZlibInflate/input:1/reset:1",
          "BM_LzwExpand/input:1/coder:0");
LZW_RATIO(b5, "expand random, per call as called: zlib / LZW", "BM_ZlibInflate/input:1/reset:0",
          "BM_LzwExpand/input:1/coder:1");

}  // namespace
