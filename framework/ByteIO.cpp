/*
 * Turns bytes into numbers and text and back, building values by shifts so the result does not
 * depend on the host's byte order. Reads of data funnel through one bounds check that advances the
 * position or marks the reader failed, and callers map its null result to zero or empty. Writes
 * append to one buffer, which the patch functions can later overwrite in place.
 */
#include "ByteReader.h"
#include "ByteWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace framework {

const uint8_t* ByteReader::need(size_t n) {
  // The invariant pos_ <= size keeps the subtraction from wrapping, whereas pos_ + n could
  // overflow for a huge n. A failed request leaves the position where it was.
  if (!ok_ || n > data_.size() - pos_) {
    ok_ = false;
    return nullptr;
  }
  const uint8_t* p = data_.data() + pos_;
  pos_ += n;
  return p;
}

uint8_t ByteReader::u8() {
  const uint8_t* p = need(1);
  return p ? p[0] : 0;
}

uint16_t ByteReader::u16le() {
  const uint8_t* p = need(2);
  return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint16_t ByteReader::u16be() {
  const uint8_t* p = need(2);
  return p ? static_cast<uint16_t>((p[0] << 8) | p[1]) : 0;
}

uint32_t ByteReader::u32le() {
  const uint8_t* p = need(4);
  if (!p) return 0;
  // Each byte is widened before shifting, since a promoted int could not hold a top byte of 0x80
  // or more shifted by 24.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t ByteReader::u32be() {
  const uint8_t* p = need(4);
  if (!p) return 0;
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint64_t ByteReader::u64le() {
  const uint8_t* p = need(8);
  if (!p) return 0;
  uint64_t v = 0;
  // Starts at the last byte, the most significant one, so the first byte ends up lowest: 01 02
  // followed by six zeros gives 0x0201.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

float ByteReader::f32le() {
  return std::bit_cast<float>(u32le());
}
double ByteReader::f64le() {
  return std::bit_cast<double>(u64le());
}

std::span<const uint8_t> ByteReader::bytes(size_t n) {
  const uint8_t* p = need(n);
  return p ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
}

bool ByteReader::read(std::span<uint8_t> out) {
  const uint8_t* p = need(out.size());
  if (!p) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return false;
  }
  if (!out.empty()) std::memcpy(out.data(), p, out.size());
  return true;
}

std::string ByteReader::fixedString(size_t n) {
  const uint8_t* p = need(n);
  if (!p) return {};
  // The position has already moved by all n bytes, wherever the NUL is: a 4-byte field holding A,
  // B, NUL, C gives "AB" and the next read starts after C.
  const uint8_t* end = std::find(p, p + n, uint8_t{0});
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
}

bool ByteReader::skip(size_t n) {
  return need(n) != nullptr;
}

bool ByteReader::seek(size_t pos) {
  // Seeking exactly to the end is allowed. A seek within range still moves a failed reader but
  // does not clear the failure, so it returns false.
  if (pos > data_.size()) {
    ok_ = false;
    return false;
  }
  pos_ = pos;
  return ok_;
}

void ByteWriter::u16le(uint16_t v) {
  buf_.push_back(uint8_t(v));
  buf_.push_back(uint8_t(v >> 8));
}

void ByteWriter::u16be(uint16_t v) {
  buf_.push_back(uint8_t(v >> 8));
  buf_.push_back(uint8_t(v));
}

void ByteWriter::u32le(uint32_t v) {
  for (int i = 0; i < 4; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::u32be(uint32_t v) {
  for (int i = 3; i >= 0; --i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::u64le(uint64_t v) {
  for (int i = 0; i < 8; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
}

void ByteWriter::f32le(float v) {
  u32le(std::bit_cast<uint32_t>(v));
}
void ByteWriter::f64le(double v) {
  u64le(std::bit_cast<uint64_t>(v));
}

void ByteWriter::bytes(std::string_view s) {
  buf_.insert(buf_.end(), reinterpret_cast<const uint8_t*>(s.data()),
              reinterpret_cast<const uint8_t*>(s.data()) + s.size());
}

void ByteWriter::fixedString(std::string_view s, size_t n, uint8_t pad) {
  // With n = 5, "ABC" is written whole plus two pad bytes; a text of 5 bytes or more gets no
  // padding.
  size_t k = std::min(s.size(), n);
  bytes(s.substr(0, k));
  fill(n - k, pad);
}

void ByteWriter::patchU16le(size_t at, uint16_t v) {
  // A patch that does not fit inside the written bytes is ignored; the buffer never grows here.
  if (at + 2 > buf_.size()) return;
  buf_[at] = uint8_t(v);
  buf_[at + 1] = uint8_t(v >> 8);
}

void ByteWriter::patchU16be(size_t at, uint16_t v) {
  if (at + 2 > buf_.size()) return;
  buf_[at] = uint8_t(v >> 8);
  buf_[at + 1] = uint8_t(v);
}

void ByteWriter::patchU32le(size_t at, uint32_t v) {
  if (at + 4 > buf_.size()) return;
  for (int i = 0; i < 4; ++i) buf_[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace framework
