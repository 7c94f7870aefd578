// Runs a fuzz entry point without libFuzzer: every file of the corpus folders
// given, then a fixed number of pseudo-random inputs (some of them mutations
// of the corpus). Used by the gcc sanitizer build so each target also runs as
// an ordinary test.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i], ec)) {
      if (!e.is_regular_file()) continue;
      std::ifstream f(e.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  }
  for (const auto& c : corpus) LLVMFuzzerTestOneInput(c.data(), c.size());
  std::mt19937 rng(12345);
  std::vector<uint8_t> buf;
  for (long i = 0; i < iterations; ++i) {
    if (!corpus.empty() && (i & 1)) {
      buf = corpus[rng() % corpus.size()];
      size_t flips = 1 + rng() % 8;
      for (size_t k = 0; k < flips && !buf.empty(); ++k)
        buf[rng() % buf.size()] = static_cast<uint8_t>(rng());
      if (rng() % 4 == 0 && !buf.empty()) buf.resize(rng() % buf.size());
    } else {
      buf.resize(rng() % 512);
      for (auto& b : buf) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
    }
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::cout << "ran " << corpus.size() << " corpus inputs and " << iterations << " generated\n";
  return 0;
}
