#include "recorddb/Lzw.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace recorddb {

namespace {

constexpr unsigned kCodeCount = CLzw::kMaxCode + 1;
constexpr unsigned kSlotBits = 15;
constexpr unsigned kSlots = 1u << kSlotBits;  // 16127 entries at most: under half full
constexpr unsigned kKeyBits = 22;
constexpr uint32_t kKeyMask = (1u << kKeyBits) - 1;
constexpr uint32_t kMaxGeneration = (1u << (32 - kKeyBits)) - 1;
// Per code of the compression dictionary, one word: its most recent child
// (code and character), and whether its string is one byte repeated (and
// which byte).
constexpr uint32_t kCodeMask = 0x3FFF;
constexpr unsigned kChildCharShift = 14;
constexpr uint32_t kHasChild = 1u << 22;
constexpr uint32_t kChildMask = kHasChild | (0xFFu << kChildCharShift);
constexpr uint32_t kIsRun = 1u << 23;
constexpr unsigned kRunByteShift = 24;
constexpr size_t kRoomAfterByte = 4;
constexpr size_t kRoomAtEnd = 8;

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

// The strings of the byte codes, with room for a 16-byte copy from any of them.
constexpr std::array<uint8_t, 256 + 16> kByteStrings = [] {
  std::array<uint8_t, 256 + 16> a{};
  for (unsigned b = 0; b < 256; ++b) a[b] = static_cast<uint8_t>(b);
  return a;
}();

// How many bytes from p on equal b (at least 1, since *p does), at most max.
inline size_t RunLength(const uint8_t* p, const uint8_t* end, uint8_t b, size_t max) {
  const size_t avail = static_cast<size_t>(end - p);
  if (max > avail) max = avail;
  size_t n = 1;
  const uint64_t pattern = 0x0101010101010101ull * b;
  while (n + 8 <= max) {
    uint64_t word;
    std::memcpy(&word, p + n, 8);
    const uint64_t diff = word ^ pattern;
    if (diff != 0) return n + static_cast<size_t>(std::countr_zero(diff) / 8);
    n += 8;
  }
  while (n < max && p[n] == b) ++n;
  return n;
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

CLzw::CLzw() = default;

// The tables are built on first use, each direction its own: a coder that
// only expands never builds the compression dictionary.
void CLzw::BuildCompressTables() {
  m_key.reset(new uint32_t[kSlots]());
  m_code.reset(new uint16_t[kSlots]);
  m_node.reset(new uint32_t[kCodeCount]);
  m_runLen.reset(new uint16_t[kCodeCount]);
  for (unsigned b = 0; b < 256; ++b) m_runLen[b] = 1;
  m_generation = 0;
}

void CLzw::BuildExpandTables() {
  m_source.reset(new const uint8_t*[kCodeCount]);
  m_length.reset(new uint16_t[kCodeCount]);
  for (unsigned b = 0; b < 256; ++b) {
    m_source[b] = kByteStrings.data() + b;
    m_length[b] = 1;
  }
}

CLzw& CLzw::ForThisThread() {
  thread_local CLzw lzw;
  return lzw;
}

CLzw::~CLzw() = default;

unsigned CLzw::FindSlot(unsigned prefix, unsigned c) const {
  const uint32_t key = (m_generation << kKeyBits) | (prefix << 8) | c;
  unsigned index = (((prefix << 8) | c) * 0x9E3779B1u) >> (32 - kSlotBits);
  for (;;) {
    const uint32_t k = m_key[index];
    if (k == key || (k >> kKeyBits) != m_generation) return index;
    index = (index + 1) & (kSlots - 1);
  }
}

bool CLzw::Compress(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  written = 0;
  if (input.empty()) return false;  // a stream must start with a byte code
  if (!m_key) BuildCompressTables();
  if (++m_generation > kMaxGeneration) {
    std::fill_n(m_key.get(), kSlots, 0u);
    m_generation = 1;
  }
  for (unsigned b = 0; b < 256; ++b) m_node[b] = kIsRun | (b << kRunByteShift);
  for (auto& r : m_runs) r.clear();
  const uint32_t live = m_generation << kKeyBits;
  uint32_t* node = m_node.get();

  // The output must keep room beyond what is written: 4 bytes after every
  // byte taken, 8 before the last three codes. A stream that needs more is
  // refused, and the caller keeps the data in the other form.
  const size_t cap = output.size();
  CodeWriter w(output.data(), cap);
  unsigned next = 256;
  unsigned current = input[0];
  const uint8_t* p = input.data() + 1;
  const uint8_t* end = input.data() + input.size();
  for (; p != end; ++p) {
    const unsigned c = *p;
    const uint32_t entry = node[current];
    const bool onRun = (entry & kIsRun) && (entry >> kRunByteShift) == c;
    if (onRun) {
      const std::vector<uint16_t>& runs = m_runs[c];
      const size_t longest = runs.size() + 1;
      const size_t run = m_runLen[current];
      if (run < longest) {
        const size_t take = RunLength(p, end, static_cast<uint8_t>(c), longest - run);
        current = runs[run + take - 2];
        p += take - 1;
        continue;
      }
    }
    if ((entry & kChildMask) == (kHasChild | (c << kChildCharShift))) {
      current = entry & kCodeMask;
      continue;
    }
    const unsigned slot = FindSlot(current, c);
    if ((m_key[slot] & ~kKeyMask) == live) {
      const unsigned code = m_code[slot];
      node[current] =
          (entry & ~(kChildMask | kCodeMask)) | kHasChild | (c << kChildCharShift) | code;
      current = code;
      continue;
    }
    if (next <= kMaxCode) {
      m_key[slot] = live | (current << 8) | c;
      m_code[slot] = static_cast<uint16_t>(next);
      node[current] =
          (entry & ~(kChildMask | kCodeMask)) | kHasChild | (c << kChildCharShift) | next;
      if (onRun) {
        node[next] = kIsRun | (c << kRunByteShift);
        m_runLen[next] = static_cast<uint16_t>(m_runLen[current] + 1);
        m_runs[c].push_back(static_cast<uint16_t>(next));
      } else {
        node[next] = 0;
      }
      ++next;
    }
    // Only a written code brings the output nearer its end, so checking here
    // is checking after every byte.
    if (!w.Put(current) || cap - w.size() < kRoomAfterByte) return false;
    current = c;
  }
  if (cap - w.size() < kRoomAtEnd) return false;
  if (!w.Put(current) || !w.Put(kEndCode) || !w.Put(0)) return false;
  written = w.size();
  return true;
}

bool CLzw::Expand(std::span<const uint8_t> input, std::span<uint8_t> output, size_t& written) {
  written = 0;
  if (!m_source) BuildExpandTables();
  const uint8_t* in = input.data();
  const size_t inLen = input.size();
  const uint64_t inBits = uint64_t{inLen} * 8;
  uint8_t* out = output.data();
  const size_t max = output.size();
  // Beyond this bit a code may need bytes past the input (read as zeros).
  const uint64_t fastBits = inLen >= 4 ? (uint64_t{inLen} - 4) * 8 : 0;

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
    unsigned code;
    if (bit <= fastBits) {
      const uint8_t* b = in + (bit >> 3);
      const uint32_t v =
          (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
      code = (v >> (18 - (bit & 7))) & 0x3FFFu;
    } else {
      // A valid stream holds every code up to the end code in whole; a code
      // that runs into the padding means the stream was cut short.
      if (bit + kCodeBits > inBits) return false;
      code = CodeAt(in, inLen, bit);
    }
    bit += kCodeBits;
    if (code == kEndCode) {
      written = pos;
      return true;
    }
    size_t len;
    if (code < next) {
      const uint8_t* src = m_source[code];
      len = m_length[code];
      if (len > kMaxString) return false;
      if (len <= 16 && max - pos >= 16) {
        // A string ends before pos (or is one of the byte codes), so a 16-byte
        // copy reads only bytes that exist and writes only bytes of output.
        uint8_t tmp[16];
        std::memcpy(tmp, src, 16);
        std::memcpy(out + pos, tmp, 16);
      } else {
        if (len > max - pos) return false;
        std::memcpy(out + pos, src, len);
      }
    } else if (code == next) {
      // The entry about to be made: the previous string and its own first
      // byte, which the copy has written by the time it is read.
      len = oldLen + 1;
      if (len > kMaxString || len > max - pos) return false;
      std::memcpy(out + pos, out + oldPos, oldLen);
      out[pos + oldLen] = out[pos];
    } else {
      return false;
    }
    if (next <= kMaxCode) {
      m_source[next] = out + oldPos;
      m_length[next] = static_cast<uint16_t>(oldLen + 1);
      ++next;
    }
    oldPos = pos;
    oldLen = len;
    pos += len;
  }
}

}  // namespace recorddb
