/*
 * Turns a CDib into a QImage and back by way of a flat array of 32-bit colours, stored row by row
 * from the top. DibToImage copies that array into an image; ImageToDib counts the distinct colours
 * first and then builds either a palette with one index per pixel or a plain colour bitmap.
 */
#include "labelmodel/ui/DibImage.h"

#include <algorithm>
#include <map>
#include <vector>

namespace labelmodel::ui {

QImage DibToImage(const CDib& dib, bool decodeRle) {
  if (dib.IsEmpty()) return {};
  if (dib.IsCompressed() && !decodeRle) return {};
  const auto [w, h] = dib.GetDimensions();
  const std::vector<uint32_t> px = dib.ToArgb32();
  // The copies below read w * h values, so an array of another length is refused.
  if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h)) return {};
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < h; ++y)
    std::copy_n(px.data() + size_t(y) * size_t(w), size_t(w),
                reinterpret_cast<uint32_t*>(image.scanLine(y)));
  return image;
}

bool ImageToDib(const QImage& image, CDib& dib) {
  if (image.isNull()) return false;
  const int w = image.width(), h = image.height();
  if (uint64_t(w) * uint64_t(h) > CDib::kMaxPixels) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
    // RGB32 leaves the top byte open; forcing it to FF keeps one colour from counting twice.
    for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = line[x] | 0xFF000000u;
  }
  // The colours used, up to one more than an 8-bit table holds.
  std::map<uint32_t, uint8_t> colours;
  for (uint32_t c : px) {
    colours.emplace(c, 0);
    // Stops at the 257th colour, so a photograph is not counted to the end.
    if (colours.size() > 256) break;
  }
  if (colours.size() > 256) return dib.CreateFromArgb32(w, h, px);

  std::vector<uint32_t> order;
  for (const auto& [c, unused] : colours) order.push_back(c);
  auto luma = [](uint32_t c) {
    return 299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF);
  };
  // Colours of equal brightness keep the map's ascending order, so the same colours give the same
  // palette.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return luma(a) < luma(b); });
  std::vector<RgbQuad> palette;
  for (size_t i = 0; i < order.size(); ++i) {
    colours[order[i]] = static_cast<uint8_t>(i);
    const uint32_t c = order[i];
    palette.push_back(RgbQuad{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), 0});
  }
  std::vector<uint8_t> indices(px.size());
  for (size_t i = 0; i < px.size(); ++i) indices[i] = colours[px[i]];
  const uint16_t bits = order.size() <= 2 ? 1 : order.size() <= 16 ? 4 : 8;
  return dib.CreateIndexed(w, h, bits, palette, indices);
}

}  // namespace labelmodel::ui
