// Bitmaps from files, logo records, archives and scale data: whatever the
// bytes, reading refuses or keeps an image whose every pixel can be reached.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/Archive.h"
#include "labelmodel/Dib.h"

using labelmodel::CDib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  CDib d;
  const bool asLogo = size > 0 && (data[0] == 'L');
  const bool ok = asLogo ? d.SetLogoData(in) : d.ReadData(in);
  if (ok) {
    auto [w, h] = d.GetDimensions();
    // Keep one input fast: the pixel walks only for small images.
    if (uint64_t(w) * uint64_t(h) <= 64 * 1024) {
      CDib r;
      if (r.Rotate90(d)) {
        auto [rw, rh] = r.GetDimensions();
        if (rw != h || rh != w) __builtin_trap();
        (void)r.ToArgb32();
      }
      d.Invert();
      (void)d.ToArgb32();
      (void)d.GetPixelIndex(w - 1, h - 1);
    }
    framework::Archive out;
    d.Serialize(out);
    framework::Archive back(out.Bytes(), nullptr);
    CDib e;
    e.Serialize(back);
    if (!(e == d)) __builtin_trap();
  }
  // The scale's image data: width and height from the first bytes.
  if (size >= 2) {
    CDib s;
    (void)s.CreateFromScaleImage(data[0], data[1], (data[0] & 1) != 0, in.subspan(2));
  }
  return 0;
}
