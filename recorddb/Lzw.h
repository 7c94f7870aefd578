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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace recorddb {

class CLzw {
 public:
  static constexpr uint16_t kEndCode = 0x3FFF;
  static constexpr uint16_t kMaxCode = 16382;   // last dictionary entry
  static constexpr unsigned kHashSize = 18041;  // prime; fixes the probe order
  static constexpr unsigned kCodeBits = 14;

  CLzw();
  ~CLzw();
  CLzw(const CLzw&) = delete;
  CLzw& operator=(const CLzw&) = delete;

  // Compresses input into output. True with the byte count in written; false
  // when the input is empty or the stream would not fit into output (nothing
  // past output.size() is ever written).
  bool Compress(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

  // Expands a stream into output. True with the byte count in written when the
  // end code was reached. False when output is too small, when the input ends
  // before an end code, or when the stream is not valid (a first code that is
  // not a byte, a code not yet defined). Bytes past the end of input read as
  // zero padding; no byte outside input or output is touched.
  bool Expand(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written);

  // Upper bound of Compress output for n input bytes (every byte its own code).
  static size_t MaxCompressedSize(size_t n) { return (n + 2) * kCodeBits / 8 + 1; }

 private:
  // The slot for (prefix, c): the slot that holds it, or the empty slot where
  // it belongs.
  unsigned FindSlot(unsigned prefix, unsigned c) const;

  // Compression dictionary: per slot the key (prefix << 8 | char, or kEmpty)
  // and the code assigned to it.
  std::unique_ptr<uint32_t[]> m_key;
  std::unique_ptr<uint16_t[]> m_code;
  // Expansion: where each code's string first appeared in the output, and its
  // length. A string is copied from there instead of walking prefix links.
  std::unique_ptr<size_t[]> m_offset;
  std::unique_ptr<uint32_t[]> m_length;
};

}  // namespace recorddb
