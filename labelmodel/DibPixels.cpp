// Pixel export of CDib for drawing: every layout it accepts, run-length
// images included, decoded with every read checked against the bytes held.
#include <cstdint>
#include <vector>

#include "labelmodel/Dib.h"

namespace labelmodel {

namespace {

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

class Palette {
 public:
  Palette(std::span<const uint8_t> img, const CDib::Layout& l) {
    for (uint32_t i = 0; i < l.colours; ++i) {
      const size_t at = l.colourOffset + 4 * size_t(i);
      if (at + 4 > img.size()) break;
      colours_.push_back(Argb(img[at + 2], img[at + 1], img[at]));
    }
  }
  uint32_t operator[](unsigned i) const {
    return i < colours_.size() ? colours_[i] : Argb(0, 0, 0);
  }

 private:
  std::vector<uint32_t> colours_;
};

// RLE8 / RLE4 into out (rows from the top); stops at the end of the data, at
// the end-of-bitmap escape or when the position leaves the image.
void DecodeRle(std::span<const uint8_t> img, const CDib::Layout& l, const Palette& pal,
               std::vector<uint32_t>& out) {
  const bool four = l.compression == CDib::kBiRle4;
  const int64_t w = l.width, h = l.height;
  size_t p = l.bitsOffset;
  int64_t x = 0, y = 0;  // y counted from the bottom
  auto put = [&](unsigned idx) {
    if (x < w && y < h) out[static_cast<size_t>((h - 1 - y) * w + x)] = pal[idx];
    ++x;
  };
  while (p + 1 < img.size() && y < h) {
    const uint8_t count = img[p], code = img[p + 1];
    p += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i)
        put(four ? ((i % 2) ? (code & 0x0F) : (code >> 4)) : code);
      continue;
    }
    if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      return;
    } else if (code == 2) {
      if (p + 1 >= img.size()) return;
      x += img[p];
      y += img[p + 1];
      p += 2;
    } else {
      const size_t bytes = four ? (code + 1u) / 2 : code;
      if (p + bytes > img.size()) return;
      for (unsigned i = 0; i < code; ++i) {
        const uint8_t b = img[p + (four ? i / 2 : i)];
        put(four ? ((i % 2) ? (b & 0x0F) : (b >> 4)) : b);
      }
      p += (bytes + 1) & ~size_t(1);  // absolute runs are padded to a word
    }
  }
}

}  // namespace

std::vector<uint32_t> CDib::ToArgb32() const {
  if (image_.empty()) return {};
  const Layout& l = layout_;
  std::vector<uint32_t> out(static_cast<size_t>(l.width) * static_cast<size_t>(l.height),
                            Argb(0, 0, 0));
  const Palette pal(image_, l);
  if (l.compression != kBiRgb) {
    DecodeRle(image_, l, pal, out);
    return out;
  }
  for (int32_t y = 0; y < l.height; ++y) {
    for (int32_t x = 0; x < l.width; ++x) {
      uint32_t& px =
          out[static_cast<size_t>(y) * static_cast<size_t>(l.width) + static_cast<size_t>(x)];
      if (l.bitCount <= 8) {
        const int idx = GetPixelIndex(x, y);
        if (idx >= 0) px = pal[static_cast<unsigned>(idx)];
        continue;
      }
      const uint64_t row = l.topDown ? uint64_t(y) : uint64_t(l.height - 1 - y);
      const uint64_t at = l.bitsOffset + row * l.stride + uint64_t(x) * 3;
      if (at + 3 <= image_.size()) px = Argb(image_[at + 2], image_[at + 1], image_[at]);
    }
  }
  return out;
}

}  // namespace labelmodel
