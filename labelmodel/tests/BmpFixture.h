/*
 * Turns a picture given as colour indexes into the bytes of an uncompressed BMP. BuildBmp works
 * out the row stride and offsets from the BmpSpec first, because the headers state them ahead of
 * the data, then appends colour table and rows in file order.
 */
#pragma once
// Hand-built BMP files for the bitmap tests: headers written field by field,
// pixels given as colour indexes row by row from the top.
#include <cstdint>
#include <vector>

#include "framework/ByteWriter.h"

namespace labelmodel::testing {

struct BmpSpec {
  int32_t width = 0;
  int32_t height = 0;  // rows of pixels below; stored bottom-up unless topDown
  uint16_t bitCount = 1;
  bool topDown = false;
  std::vector<uint32_t> palette;         // 0x00RRGGBB
  std::vector<std::vector<int>> pixels;  // [row from top][x], indexes (24 bits: 0xRRGGBB)
};

inline std::vector<uint8_t> BuildBmp(const BmpSpec& s) {
  // Rows fill whole 32-bit words: 9 pixels of 1 bit give (9 + 31) / 32 = 1 word, 4 bytes.
  const uint32_t stride = ((uint32_t(s.width) * s.bitCount + 31) / 32) * 4;
  const uint32_t colours = static_cast<uint32_t>(s.palette.size());
  const uint32_t bitsOffset = 14 + 40 + 4 * colours;
  const uint32_t imageSize = stride * uint32_t(s.height);
  framework::ByteWriter w;
  w.u8('B');
  w.u8('M');
  w.u32le(bitsOffset + imageSize);
  w.u32le(0);
  w.u32le(bitsOffset);
  w.u32le(40);
  w.i32le(s.width);
  // A negative height is how BMP marks rows stored from the top.
  w.i32le(s.topDown ? -s.height : s.height);
  w.u16le(1);
  w.u16le(s.bitCount);
  w.u32le(0);
  w.u32le(imageSize);
  w.u32le(0);
  w.u32le(0);
  w.u32le(colours);
  w.u32le(0);
  for (uint32_t c : s.palette) {
    // Table entries go out as blue, green, red, zero.
    w.u8(static_cast<uint8_t>(c));
    w.u8(static_cast<uint8_t>(c >> 8));
    w.u8(static_cast<uint8_t>(c >> 16));
    w.u8(0);
  }
  for (int32_t i = 0; i < s.height; ++i) {
    // Needs at least height rows of width entries each; neither is checked.
    const auto& row = s.pixels[static_cast<size_t>(s.topDown ? i : s.height - 1 - i)];
    std::vector<uint8_t> bytes(stride, 0);
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t v = static_cast<uint32_t>(row[static_cast<size_t>(x)]);
      const uint32_t bit = uint32_t(x) * s.bitCount;
      switch (s.bitCount) {
        case 1:
          // The leftmost pixel takes the highest bit: x = 9 sets 0x40 in byte 1.
          bytes[bit / 8] |= static_cast<uint8_t>((v & 1) << (7 - bit % 8));
          break;
        case 4:
          // Even x takes the high nibble: 1, 2, 3 become 0x12, 0x30.
          bytes[bit / 8] |= static_cast<uint8_t>((bit % 8) ? (v & 15) : (v & 15) << 4);
          break;
        case 8:
          bytes[bit / 8] = static_cast<uint8_t>(v);
          break;
        default:
          bytes[bit / 8] = static_cast<uint8_t>(v);
          bytes[bit / 8 + 1] = static_cast<uint8_t>(v >> 8);
          bytes[bit / 8 + 2] = static_cast<uint8_t>(v >> 16);
      }
    }
    w.bytes(bytes);
  }
  return w.take();
}

}  // namespace labelmodel::testing
