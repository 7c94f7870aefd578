#include "recorddb/Lzw.h"

#include <algorithm>
#include <cstring>

namespace recorddb {

namespace {

constexpr uint32_t kEmpty = 0xFFFFFFFFu;
constexpr unsigned kCodeCount = CLzw::kMaxCode + 1;

// Code i of a stream starts at bit 14 * i. Three bytes always hold it whole
// (14 bits plus at most 7 bits of offset).
inline unsigned CodeAt(const uint8_t* in, size_t inLen, uint64_t bit) {
  size_t byte = static_cast<size_t>(bit >> 3);
  unsigned shift = static_cast<unsigned>(bit & 7);
  uint32_t v;
  if (byte + 3 <= inLen) {
    v = (uint32_t{in[byte]} << 16) | (uint32_t{in[byte + 1]} << 8) | in[byte + 2];
  } else {
    v = 0;
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (byte + k < inLen ? in[byte + k] : 0u);
  }
  return (v >> (10 - shift)) & 0x3FFFu;
}

// Collects codes into whole bytes; refuses to write past the capacity.
class CodeWriter {
 public:
  CodeWriter(uint8_t* out, size_t cap) : out_(out), cap_(cap) {}
  bool Put(unsigned code) {
    acc_ = (acc_ << CLzw::kCodeBits) | code;
    bits_ += CLzw::kCodeBits;
    while (bits_ >= 8) {
      if (pos_ == cap_) return false;
      bits_ -= 8;
      out_[pos_++] = static_cast<uint8_t>(acc_ >> bits_);
    }
    return true;
  }
  size_t size() const { return pos_; }

 private:
  uint8_t* out_;
  size_t cap_;
  size_t pos_ = 0;
  uint64_t acc_ = 0;  // only the low bits_ bits are pending
  unsigned bits_ = 0;
};

}  // namespace

CLzw::CLzw()
    : m_key(new uint32_t[kHashSize]),
      m_code(new uint16_t[kHashSize]),
      m_offset(new size_t[kCodeCount]),
      m_length(new uint32_t[kCodeCount]) {}

CLzw::~CLzw() = default;

unsigned CLzw::FindSlot(unsigned prefix, unsigned c) const {
  int index = static_cast<int>((c << 6) ^ prefix);
  int step = index == 0 ? 1 : static_cast<int>(kHashSize) - index;
  const uint32_t key = (prefix << 8) | c;
  for (;;) {
    uint32_t k = m_key[index];
    if (k == kEmpty || k == key) return static_cast<unsigned>(index);
    index -= step;
    if (index < 0) index += static_cast<int>(kHashSize);
  }
}

bool CLzw::Compress(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  written = 0;
  if (input.empty()) return false;  // a stream must start with a byte code
  std::fill_n(m_key.get(), kHashSize, kEmpty);

  CodeWriter w(output.data(), output.size());
  unsigned next = 256;
  unsigned current = input[0];
  const uint8_t* p = input.data() + 1;
  const uint8_t* end = input.data() + input.size();
  for (; p != end; ++p) {
    const unsigned c = *p;
    const unsigned slot = FindSlot(current, c);
    if (m_key[slot] != kEmpty) {
      current = m_code[slot];
      continue;
    }
    if (next <= kMaxCode) {
      m_key[slot] = (current << 8) | c;
      m_code[slot] = static_cast<uint16_t>(next++);
    }
    if (!w.Put(current)) return false;
    current = c;
  }
  if (!w.Put(current) || !w.Put(kEndCode) || !w.Put(0)) return false;
  written = w.size();
  return true;
}

bool CLzw::Expand(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  written = 0;
  const uint8_t* in = input.data();
  const size_t inLen = input.size();
  const uint64_t inBits = uint64_t{inLen} * 8;
  uint8_t* out = output.data();
  const size_t max = output.size();

  uint64_t bit = 0;
  if (bit + kCodeBits > inBits) return false;
  const unsigned first = CodeAt(in, inLen, bit);
  bit += kCodeBits;
  if (first > 255 || max == 0) return false;
  out[0] = static_cast<uint8_t>(first);

  size_t pos = 1;
  size_t oldPos = 0;
  size_t oldLen = 1;
  unsigned next = 256;
  for (;;) {
    // A valid stream holds every code up to the end code in whole; a code
    // that runs into the padding means the stream was cut short.
    if (bit + kCodeBits > inBits) return false;
    const unsigned code = CodeAt(in, inLen, bit);
    bit += kCodeBits;
    if (code == kEndCode) {
      written = pos;
      return true;
    }
    size_t len;
    if (code < 256) {
      if (pos == max) return false;
      out[pos] = static_cast<uint8_t>(code);
      len = 1;
    } else if (code < next) {
      len = m_length[code];
      if (len > max - pos) return false;
      std::memcpy(out + pos, out + m_offset[code], len);
    } else if (code == next) {
      // The entry about to be made: the previous string and its own first
      // byte, which the copy has written by the time it is read.
      len = oldLen + 1;
      if (len > max - pos) return false;
      std::memcpy(out + pos, out + oldPos, oldLen);
      out[pos + oldLen] = out[pos];
    } else {
      return false;
    }
    if (next <= kMaxCode) {
      m_offset[next] = oldPos;
      m_length[next] = static_cast<uint32_t>(oldLen + 1);
      ++next;
    }
    oldPos = pos;
    oldLen = len;
    pos += len;
  }
}

}  // namespace recorddb
