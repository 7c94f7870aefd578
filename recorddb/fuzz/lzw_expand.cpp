// Expands arbitrary bytes; whatever expands must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recorddb/Lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static recorddb::CLzw lzw;
  std::vector<uint8_t> out(16384);
  size_t n = 0;
  if (!lzw.Expand({data, size}, out, n)) return 0;
  out.resize(n);
  // MaxCompressedSize must be a true upper bound: a Compress that fails for lack of room aborts
  // the run.
  std::vector<uint8_t> again(recorddb::CLzw::MaxCompressedSize(n));
  size_t m = 0;
  if (!lzw.Compress(out, again, m)) std::abort();
  again.resize(m);
  // Sized to exactly n, so the second expansion has no spare room.
  std::vector<uint8_t> back(n);
  size_t k = 0;
  if (!lzw.Expand(again, back, k) || k != n || back != out) std::abort();
  return 0;
}
