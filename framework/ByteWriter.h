#pragma once
// Appends little- and big-endian values to a growing byte buffer. Fixed-size
// fields are cut or padded to their width so that a long value never shifts
// the bytes after it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace framework {

class ByteWriter {
 public:
  ByteWriter() = default;
  explicit ByteWriter(size_t reserve) { buf_.reserve(reserve); }

  void u8(uint8_t v) { buf_.push_back(v); }
  void u16le(uint16_t v);
  void u16be(uint16_t v);
  void u32le(uint32_t v);
  void u32be(uint32_t v);
  void u64le(uint64_t v);
  void i16le(int16_t v) { u16le(static_cast<uint16_t>(v)); }
  void i32le(int32_t v) { u32le(static_cast<uint32_t>(v)); }
  void f32le(float v);
  void f64le(double v);
  void bytes(std::span<const uint8_t> b) { buf_.insert(buf_.end(), b.begin(), b.end()); }
  void bytes(std::string_view s);
  void fill(size_t n, uint8_t v = 0) { buf_.insert(buf_.end(), n, v); }
  // Writes exactly n bytes: s cut to n, then pad bytes.
  void fixedString(std::string_view s, size_t n, uint8_t pad = 0);

  // Overwrites already written bytes (length fields filled in afterwards).
  void patchU16le(size_t at, uint16_t v);
  void patchU32le(size_t at, uint32_t v);
  void patchU16be(size_t at, uint16_t v);

  size_t size() const { return buf_.size(); }
  const std::vector<uint8_t>& data() const { return buf_; }
  std::vector<uint8_t> take() { return std::move(buf_); }
  void clear() { buf_.clear(); }

 private:
  std::vector<uint8_t> buf_;
};

}  // namespace framework
