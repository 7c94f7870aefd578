#pragma once
// Bounds-checked reading of little- and big-endian values from a byte buffer.
// A read past the end never touches memory outside the buffer: it returns a
// zero value (or an empty span), and the reader stays failed from then on, so
// a decoder can read a whole layout and test ok() once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace framework {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  size_t size() const { return data_.size(); }
  size_t position() const { return pos_; }
  size_t remaining() const { return data_.size() - pos_; }
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == data_.size(); }
  // Marks the reader failed (for a decoder that finds a bad value).
  void fail() { ok_ = false; }

  uint8_t u8();
  uint16_t u16le();
  uint16_t u16be();
  uint32_t u32le();
  uint32_t u32be();
  uint64_t u64le();
  int8_t i8() { return static_cast<int8_t>(u8()); }
  int16_t i16le() { return static_cast<int16_t>(u16le()); }
  int16_t i16be() { return static_cast<int16_t>(u16be()); }
  int32_t i32le() { return static_cast<int32_t>(u32le()); }
  int32_t i32be() { return static_cast<int32_t>(u32be()); }
  float f32le();
  double f64le();

  // The next n bytes, or an empty span (and failed) when fewer are left.
  std::span<const uint8_t> bytes(size_t n);
  // Copies exactly out.size() bytes; on a short buffer fills out with zeros.
  bool read(std::span<uint8_t> out);
  // A fixed-size text field: n bytes, cut at the first NUL inside them.
  std::string fixedString(size_t n);
  bool skip(size_t n);
  bool seek(size_t pos);
  // The bytes from the current position to the end, without consuming them.
  std::span<const uint8_t> rest() const { return data_.subspan(pos_); }

 private:
  const uint8_t* need(size_t n);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace framework
