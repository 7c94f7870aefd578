#pragma once
// LZW coding of byte strings with fixed 14-bit codes, the form in which logo
// records keep their bitmap files. The code layout is part of the stored
// format: codes are written most significant bit first into consecutive
// bytes, 0-255 stand for single bytes, 256-16382 are dictionary entries in
// order of creation, 16383 ends the stream, and one code 0 follows the end
// code so that the end code's last bits reach the output.
//
// One object may serve any number of calls; every call starts from empty bit
// buffers and an empty dictionary.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace recorddb {

class CLzw {
 public:
  static constexpr uint16_t kEndCode = 0x3FFF;
  static constexpr uint16_t kMaxCode = 16382;  // last dictionary entry
  static constexpr unsigned kCodeBits = 14;
  // The longest string a stream may hold (the decode stack); a longer one
  // makes the stream corrupt.
  static constexpr size_t kMaxString = 4000;

  CLzw();
  ~CLzw();
  // The coder of the calling thread, kept for the thread's life, so that its
  // tables (about 450 KB) are built once rather than per call. Callers that
  // compress or expand one stream at a time use it; it is not reentrant.
  static CLzw& ForThisThread();
  CLzw(const CLzw&) = delete;
  CLzw& operator=(const CLzw&) = delete;

  // Compresses input into output. True with the byte count in written; false
  // when the input is empty or the stream does not leave the room the coding
  // keeps: fewer than 4 bytes of output left after a byte of input, or fewer
  // than 8 before the last codes (nothing past output.size() is ever
  // written). So the capacity decides, as the stored logos were made,
  // whether a logo is kept compressed.
  bool Compress(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

  // Expands a stream into output. True with the byte count in written when the
  // end code was reached. Bytes of output past written are scratch space. False when output is too
  // small, when the input ends before an end code, or when the stream is not valid (a first code
  // that is not a byte, a code not yet defined, a string longer than
  // kMaxString). Bytes past the end of input read as zero padding;
  // no byte outside input or output is touched.
  bool Expand(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

  // A capacity with which Compress never fails for n input bytes: every byte
  // its own code, and the room kept before the end.
  static size_t MaxCompressedSize(size_t n) { return (n * kCodeBits + 7) / 8 + 8; }

 private:
  // The slot for (prefix, c): the slot that holds it, or the empty slot where
  // it belongs.
  unsigned FindSlot(unsigned prefix, unsigned c) const;
  void BuildCompressTables();
  void BuildExpandTables();

  // Compression dictionary. Which entries exist and which codes they get is
  // fixed by the coding alone; how they are found is not part of the stream,
  // so the lookup is kept fast: a hash table at most half full whose slots
  // carry the number of the call that filled them (so a new call needs no
  // clearing), and per code its most recent child, which answers long runs
  // (the white of a bitmap) without hashing.
  std::unique_ptr<uint32_t[]> m_key;  // generation << 22 | prefix << 8 | char
  std::unique_ptr<uint16_t[]> m_code;
  std::unique_ptr<uint32_t[]> m_node;  // per code: most recent child, run flag and byte
  // Runs of one byte b: a code whose string is b repeated n times carries the
  // run flag and run length n, and m_runs[b][n - 2] is the code of b repeated
  // n times. A run in the input is then taken in one step.
  std::unique_ptr<uint16_t[]> m_runLen;
  std::array<std::vector<uint16_t>, 256> m_runs;
  uint32_t m_generation = 0;
  // Expansion: per code where its string is (for the byte codes a constant
  // table, else where it first appeared in the output) and its length (at most
  // 16128; longer than kMaxString makes the stream corrupt). A string is copied from there instead of walking prefix links.
  std::unique_ptr<const uint8_t*[]> m_source;
  std::unique_ptr<uint16_t[]> m_length;
};

}  // namespace recorddb
