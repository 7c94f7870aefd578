#pragma once
// One bitmap held as the complete bytes of a BMP file: logos, background
// bitmaps, the images of Image ID values and images built from scale data.
//
// Every image that enters (a file, a logo record, an archive, scale data) is
// checked against the bytes present before it is kept: file signature, header
// size, width, height and direction, bit count (1, 4, 8 or 24), compression,
// colour table and pixel-data offset, and for uncompressed images rows x
// stride within the length. A CDib therefore only ever holds an image whose
// pixels can be reached without leaving its bytes; rotation, inversion and
// pixel access rely on that.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/Archive.h"

namespace labelmodel {

// One colour-table entry (blue, green, red, reserved as stored).
struct RgbQuad {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

class CDib {
 public:
  // Compression values of the info header.
  static constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2;
  // The texts of the failures the caller reports.
  static constexpr const char* kReadError = "Read error";
  static constexpr const char* kInvalidBitmap = "Invalid bitmap file";
  static constexpr const char* kNoMemory = "Unable to allocate DIB memory";
  // Largest image kept (a logo is a few KB; this only stops absurd sizes).
  static constexpr uint64_t kMaxLength = 64u * 1024 * 1024;
  // Largest width x height kept (run-length images claim their size freely).
  static constexpr uint64_t kMaxPixels = 16u * 1024 * 1024;

  // The checked geometry of a BMP file image.
  struct Layout {
    int32_t width = 0;
    int32_t height = 0;    // always positive here
    bool topDown = false;  // stored height was negative
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t headerSize = 0;    // info header size (40 or more)
    uint32_t colours = 0;       // colour-table entries
    uint32_t colourOffset = 0;  // offset of the colour table in the file
    uint32_t bitsOffset = 0;    // file header's pixel-data offset
    uint32_t stride = 0;        // bytes per uncompressed row
  };
  // Checks a BMP file image; nullopt when anything does not fit.
  static std::optional<Layout> Parse(std::span<const uint8_t> file);

  CDib() = default;
  // The 1 x 1 filler image (63 bytes for one bit); another bit count than
  // 1, 4, 8 or 24 is taken as 1; compressed picks RLE4/RLE8 for 4/8 bits.
  CDib(int bitCount, bool compressed);
  CDib(const CDib&) = default;
  CDib& operator=(const CDib&) = default;
  CDib(CDib&&) noexcept = default;
  CDib& operator=(CDib&&) noexcept = default;

  void Empty();
  bool IsEmpty() const { return image_.empty(); }
  // Deep copy of other (an empty other empties this).
  bool Copy(const CDib& other);

  // Takes a whole BMP file image. On failure the image is empty, false is
  // returned and *message (when given) is kReadError or kInvalidBitmap.
  // A one-bit image whose colour 0 is not black is normalised: every pixel
  // bit inverted and the colours set to 0 black, 1 white.
  bool ReadData(std::span<const uint8_t> file, std::string* message = nullptr);
  bool Read(const std::filesystem::path& path, std::string* message = nullptr);
  // Writes the BMP file bytes (replacing the file atomically); false on failure.
  bool Write(const std::filesystem::path& path) const;

  // The image part of a logo record: "LZ" (not decoded) empties and fails;
  // "LH" + u32 length + LZW codes is expanded; anything else is copied. True
  // only for a valid BMP of 1, 4, 8 or 24 bits.
  bool SetLogoData(std::span<const uint8_t> data);

  // A one-bit image of width x height dots from the scale's image bytes:
  // rows (rowFlag, height x stride bytes) or columns (width/8 columns of height
  // bytes, top row first). Colours 0 white, 1 black. False when the width is
  // not a positive multiple of 8, the height is not positive or the bytes are
  // too few (the image is then unchanged).
  bool CreateFromScaleImage(int width, int height, bool rowFlag, std::span<const uint8_t> bytes);

  // Makes this the source turned 90 degrees counter-clockwise (the source's
  // top edge becomes the left edge) for 1, 4 and 8 bits, uncompressed. False
  // (this unchanged) for other images; an empty source empties this.
  bool Rotate90(const CDib& source);
  // The same turn for a picture Rotate90 does not take (24 bits, or a
  // run-length image decoded first): this becomes a 24-bit image. For
  // drawing only; what is stored keeps Rotate90's rules.
  bool Rotate90Rgb(const CDib& source);

  // A 24-bit image of width x height from 0xAARRGGBB pixels, rows from the
  // top (alpha ignored). False (this unchanged) when the sizes do not fit.
  bool CreateFromArgb32(int32_t width, int32_t height, std::span<const uint32_t> pixels);
  // A 1, 4 or 8-bit image from colour-table indices, one byte per pixel and
  // rows from the top; the palette gives the colour table (at most 2^bits
  // entries; a shorter one is padded with black). False (this unchanged) when
  // the sizes do not fit or an index is outside the palette.
  bool CreateIndexed(int32_t width, int32_t height, uint16_t bitCount,
                     std::span<const RgbQuad> palette, std::span<const uint8_t> indices);

  // One-bit images: every byte of every row inverted.
  void Invert();
  // One-bit images: the two colour-table entries (black/white when not 1 bit).
  std::pair<RgbQuad, RgbQuad> GetMonoColors() const;
  void SetMonoColors(RgbQuad colour0, RgbQuad colour1);

  bool IsCompressed() const;
  uint32_t GetBitCount() const { return bitCount_; }
  uint32_t GetLength() const { return static_cast<uint32_t>(image_.size()); }
  // (width, height) in pixels; (0, 0) when empty.
  std::pair<int32_t, int32_t> GetDimensions() const;
  std::span<const uint8_t> Bytes() const { return image_; }
  // The layout of the held image (only valid when not empty).
  const Layout& GetLayout() const { return layout_; }

  // Colour-table index of pixel (x, y), y counted from the top; -1 outside
  // the image, for 24 bits or for compressed images.
  int GetPixelIndex(int32_t x, int32_t y) const;
  // The whole image as 0xAARRGGBB (alpha 0xFF), rows from the top; RLE4 and
  // RLE8 images are decoded (pixels a broken run leaves out stay colour 0).
  std::vector<uint32_t> ToArgb32() const;

  // Stored form: DWORD length, then the BMP bytes. Bytes that are not a valid
  // image are consumed and leave the image empty; a length beyond the archive
  // throws.
  void Serialize(framework::Archive& ar);

  bool operator==(const CDib& o) const { return image_ == o.image_; }

 private:
  bool Adopt(std::vector<uint8_t> bytes);
  void NormaliseMono();

  std::vector<uint8_t> image_;
  uint32_t bitCount_ = 0;
  Layout layout_;
};

}  // namespace labelmodel
