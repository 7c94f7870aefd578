/*
 * Checks, builds, converts and stores bitmaps as complete BMP file bytes. The creating and
 * rotating methods assemble a new file in a local buffer and pass it to Adopt, as do the readers;
 * Adopt runs Parse and only then replaces the bytes, the layout and the bit count together. The
 * pixel and colour methods trust that cached layout instead of reading the header again, so code
 * that changes header fields must go through Adopt. Only the 1 x 1 constructor fills in the layout
 * by hand.
 */
#include "labelmodel/Dib.h"

#include <algorithm>
#include <limits>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "recorddb/Lzw.h"

namespace labelmodel {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Rows are padded to whole 32-bit words: 1 pixel of 1 bit takes 4 bytes, 33 pixels take 8, and 3
// pixels of 24 bits take 12. The 64-bit arithmetic keeps a huge width from a file from wrapping.
uint64_t StrideFor(uint64_t width, uint64_t bitCount) {
  return ((width * bitCount + 31) / 32) * 4;
}

// Writes little-endian, as BMP fields are stored. There is no bounds check, so the caller must
// ensure that four bytes exist at the offset.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  PutU32(b, at, static_cast<uint32_t>(v));
}

// File and info header of an uncompressed-style image, colour table zeroed
// and pixel bytes zeroed.
std::vector<uint8_t> MakeImage(int32_t width, int32_t height, uint16_t bitCount,
                               uint32_t compression, uint32_t colours, uint32_t imageSize,
                               uint32_t pelsPerMetre) {
  framework::ByteWriter w(kFileHeaderSize + kInfoHeaderSize + 4 * colours + imageSize);
  // With two colours the pixels start at 14 + 40 + 8 = 62. Callers pass a positive height, so the
  // rows they fill in run from the bottom up.
  const uint32_t bitsOffset =
      static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * colours);
  w.u8('B');
  w.u8('M');
  w.u32le(bitsOffset + imageSize);
  w.u16le(0);
  w.u16le(0);
  w.u32le(bitsOffset);
  w.u32le(kInfoHeaderSize);
  w.i32le(width);
  w.i32le(height);
  w.u16le(1);
  w.u16le(bitCount);
  w.u32le(compression);
  w.u32le(imageSize);
  w.u32le(pelsPerMetre);
  w.u32le(pelsPerMetre);
  w.u32le(0);
  w.u32le(0);
  w.fill(4 * colours + imageSize);
  return w.take();
}

}  // namespace

std::optional<CDib::Layout> CDib::Parse(std::span<const uint8_t> file) {
  if (file.size() < kFileHeaderSize + kInfoHeaderSize || file.size() > kMaxLength)
    return std::nullopt;
  framework::ByteReader r(file);
  if (r.u8() != 'B' || r.u8() != 'M') return std::nullopt;
  r.skip(8);
  Layout l;
  l.bitsOffset = r.u32le();
  l.headerSize = r.u32le();
  const int32_t width = r.i32le();
  const int32_t height = r.i32le();
  r.u16le();  // planes
  l.bitCount = r.u16le();
  l.compression = r.u32le();
  r.skip(12);  // image size, resolution
  const uint32_t clrUsed = r.u32le();
  if (!r.ok()) return std::nullopt;

  // The size test at the top guarantees at least 54 bytes, so this subtraction cannot wrap.
  // Headers longer than 40 bytes are accepted, and their extra fields are passed over through
  // colourOffset.
  if (l.headerSize < kInfoHeaderSize || l.headerSize > file.size() - kFileHeaderSize)
    return std::nullopt;
  // The smallest 32-bit integer is refused because its negation below would overflow.
  if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
    return std::nullopt;
  l.width = width;
  l.topDown = height < 0;
  l.height = l.topDown ? -height : height;
  switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      break;
    default:
      return std::nullopt;
  }
  if (l.compression == kBiRle8) {
    if (l.bitCount != 8) return std::nullopt;
  } else if (l.compression == kBiRle4) {
    if (l.bitCount != 4) return std::nullopt;
  } else if (l.compression != kBiRgb) {
    return std::nullopt;
  }
  // Run-length images are always stored bottom-up.
  if (l.topDown && l.compression != kBiRgb) return std::nullopt;

  if (l.bitCount <= 8) {
    const uint32_t full = 1u << l.bitCount;
    // A count of 0 means a full table, 256 entries for 8 bits. A smaller count is kept as it is,
    // so a pixel may hold an index beyond the table; code that looks up colours must allow for
    // that. At 24 bits the count is ignored and colours stays 0.
    if (clrUsed > full) return std::nullopt;
    l.colours = clrUsed ? clrUsed : full;
  }
  l.colourOffset = static_cast<uint32_t>(kFileHeaderSize + l.headerSize);
  // Summed in 64 bits so that it cannot wrap. The table must end at or before the pixel data; a
  // gap between them is allowed. For 8 bits with a 40-byte header the table ends at 54 + 1024 =
  // 1078.
  const uint64_t tableEnd = uint64_t(l.colourOffset) + 4ull * l.colours;
  if (tableEnd > l.bitsOffset || l.bitsOffset > file.size()) return std::nullopt;

  const uint64_t stride = StrideFor(static_cast<uint64_t>(l.width), l.bitCount);
  // This must come before the narrowing to 32 bits below. For run-length images it limits the
  // decoded size, since the amount of coded data is not checked here and the decoder has to watch
  // for the end itself.
  if (stride * static_cast<uint64_t>(l.height) > kMaxLength) return std::nullopt;
  if (static_cast<uint64_t>(l.width) * static_cast<uint64_t>(l.height) > kMaxPixels)
    return std::nullopt;
  l.stride = static_cast<uint32_t>(stride);
  if (l.compression == kBiRgb) {
    // Every row but the last with its padding; the last needs only its pixels
    // (the 63-byte filler logo ends after one byte of pixels).
    const uint64_t lastRow = (static_cast<uint64_t>(l.width) * l.bitCount + 7) / 8;
    // An image 3 wide and 2 high at 24 bits has a stride of 12 and a last row of 9 bytes, so 54 +
    // 12 + 9 = 75 bytes are enough. Readers therefore cannot assume that the padding of the last
    // row exists.
    const uint64_t need =
        uint64_t(l.bitsOffset) + stride * (static_cast<uint64_t>(l.height) - 1) + lastRow;
    if (need > file.size()) return std::nullopt;
  }
  return l;
}

CDib::CDib(int bitCount, bool compressed) {
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) bitCount = 1;
  uint32_t compression = kBiRgb;
  if (compressed && bitCount == 4) compression = kBiRle4;
  if (compressed && bitCount == 8) compression = kBiRle8;
  const uint32_t colours = bitCount <= 8 ? (1u << bitCount) : 0;
  // One pixel byte is stored although the stride is 4, which gives 62 + 1 = 63 bytes for one bit.
  // The layout set below must match what MakeImage writes, because Parse is not run on it.
  image_ = MakeImage(1, 1, static_cast<uint16_t>(bitCount), compression, colours, 1, 0);
  bitCount_ = static_cast<uint32_t>(bitCount);
  layout_.width = 1;
  layout_.height = 1;
  layout_.bitCount = static_cast<uint16_t>(bitCount);
  layout_.compression = compression;
  layout_.headerSize = kInfoHeaderSize;
  layout_.colours = colours;
  layout_.colourOffset = kFileHeaderSize + kInfoHeaderSize;
  layout_.bitsOffset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * colours);
  layout_.stride = static_cast<uint32_t>(StrideFor(1, static_cast<uint64_t>(bitCount)));
}

void CDib::Empty() {
  image_.clear();
  // Clearing alone would keep the capacity, which may be many megabytes.
  image_.shrink_to_fit();
  bitCount_ = 0;
  layout_ = Layout{};
}

bool CDib::Copy(const CDib& other) {
  *this = other;
  return true;
}

// Takes over the bytes if Parse accepts them. On failure the previous image is lost too, so a
// method that promises to leave the image unchanged has to test its input before it gets here.
bool CDib::Adopt(std::vector<uint8_t> bytes) {
  auto layout = Parse(bytes);
  if (!layout) {
    Empty();
    return false;
  }
  image_ = std::move(bytes);
  layout_ = *layout;
  bitCount_ = layout_.bitCount;
  return true;
}

// Only the first colour is tested. With 0 white and 1 black, a white pixel's bit turns from 0 to 1
// and stays white under the new table; other colour pairs become black and white. ReadData is the
// only caller, so logos, archived images and scale images keep their stored bits and colours.
void CDib::NormaliseMono() {
  if (bitCount_ != 1 || layout_.colours < 2) return;
  auto [c0, c1] = GetMonoColors();
  if (c0.red == 0 && c0.green == 0 && c0.blue == 0) return;
  Invert();
  SetMonoColors(RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0});
}

bool CDib::ReadData(std::span<const uint8_t> file, std::string* message) {
  if (!Adopt(std::vector<uint8_t>(file.begin(), file.end()))) {
    if (message) *message = kInvalidBitmap;
    return false;
  }
  NormaliseMono();
  return true;
}

bool CDib::Read(const std::filesystem::path& path, std::string* message) {
  auto bytes = framework::ReadWholeFile(path, kMaxLength);
  if (!bytes) {
    Empty();
    if (message) *message = kReadError;
    return false;
  }
  return ReadData(*bytes, message);
}

bool CDib::Write(const std::filesystem::path& path) const {
  // The call's result tests true on failure, hence the negation.
  return !framework::WriteFileAtomic(path, image_);
}

bool CDib::SetLogoData(std::span<const uint8_t> data) {
  if (data.size() >= 2 && data[0] == 'L' && data[1] == 'Z') {
    Empty();
    return false;
  }
  std::vector<uint8_t> bytes;
  if (data.size() >= 2 && data[0] == 'L' && data[1] == 'H') {
    framework::ByteReader r(data);
    r.skip(2);
    const uint32_t length = r.u32le();
    // The stated length is checked before the buffer is allocated, so a damaged record cannot
    // request an enormous one. The tag and the length together take the 6 bytes skipped below.
    if (!r.ok() || length == 0 || length > kMaxLength) {
      Empty();
      return false;
    }
    bytes.assign(length, 0);
    recorddb::CLzw& lzw = recorddb::CLzw::ForThisThread();
    size_t written = 0;
    if (!lzw.Expand(data.subspan(6), bytes, written)) {
      Empty();
      return false;
    }
    // The expansion uses the output past what it wrote as scratch: what the
    // codes do not reach of the stated length is zeros.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(written), bytes.end(), uint8_t{0});
  } else {
    // Bytes without a known tag are taken as a plain BMP; Adopt rejects them if they are not.
    bytes.assign(data.begin(), data.end());
  }
  return Adopt(std::move(bytes));
}

bool CDib::CreateFromScaleImage(int width, int height, bool rowFlag,
                                std::span<const uint8_t> bytes) {
  if (width <= 0 || width % 8 != 0 || height <= 0) return false;
  const uint64_t stride = StrideFor(static_cast<uint64_t>(width), 1);
  const uint64_t imageSize = stride * static_cast<uint64_t>(height);
  if (imageSize > kMaxLength) return false;
  const uint64_t columns = static_cast<uint64_t>(width) / 8;
  // Row data comes already padded to the stride, column data does not. For 16 x 3 dots, rows need
  // 4 * 3 = 12 bytes and columns 2 * 3 = 6.
  const uint64_t need = rowFlag ? imageSize : columns * static_cast<uint64_t>(height);
  if (bytes.size() < need) return false;

  std::vector<uint8_t> img =
      MakeImage(width, height, 1, kBiRgb, 2, static_cast<uint32_t>(imageSize), 6666);
  const size_t colourAt = kFileHeaderSize + kInfoHeaderSize;
  img[colourAt + 0] = img[colourAt + 1] = img[colourAt + 2] =
      255;  // 0 white, 1 black (a printed dot)
  const size_t bitsAt = colourAt + 8;
  if (rowFlag) {
    // Rows are copied in file order, so the first row supplied becomes the bottom one.
    std::copy_n(bytes.begin(), imageSize, img.begin() + static_cast<std::ptrdiff_t>(bitsAt));
  } else {
    const uint64_t h = static_cast<uint64_t>(height);
    // Here i counts rows from the bottom and j counts columns. For 16 x 3 dots, the bottom row
    // takes bytes 2 and 5 and the top row takes 0 and 3; the two padding bytes of each row stay
    // zero.
    for (uint64_t i = 0; i < h; ++i)
      for (uint64_t j = 0; j < columns; ++j)
        img[bitsAt + i * stride + j] = bytes[j * h + (h - 1 - i)];
  }
  return Adopt(std::move(img));
}

int CDib::GetPixelIndex(int32_t x, int32_t y) const {
  if (image_.empty() || layout_.compression != kBiRgb || bitCount_ > 8) return -1;
  if (x < 0 || y < 0 || x >= layout_.width || y >= layout_.height) return -1;
  const uint64_t row =
      layout_.topDown ? static_cast<uint64_t>(y) : static_cast<uint64_t>(layout_.height - 1 - y);
  // The leftmost pixel sits in the highest bits of a byte. At 1 bit, x = 10 is in byte 1 and is
  // shifted down by 5; at 4 bits, x = 3 starts at bit 12, which is the low half of byte 1.
  const uint64_t bit = static_cast<uint64_t>(x) * bitCount_;
  const uint64_t at = layout_.bitsOffset + row * layout_.stride + bit / 8;
  if (at >= image_.size()) return -1;
  const uint8_t b = image_[at];
  switch (bitCount_) {
    case 1:
      return (b >> (7 - bit % 8)) & 1;
    case 4:
      return (bit % 8) ? (b & 0x0F) : (b >> 4);
    default:
      return b;
  }
}

bool CDib::Rotate90(const CDib& source) {
  if (source.IsEmpty()) {
    Empty();
    return true;
  }
  const Layout& s = source.layout_;
  if ((s.bitCount != 1 && s.bitCount != 4 && s.bitCount != 8) || s.compression != kBiRgb)
    return false;

  const int32_t newW = s.height;
  const int32_t newH = s.width;
  const uint64_t stride = StrideFor(static_cast<uint64_t>(newW), s.bitCount);
  const uint64_t imageSize = stride * static_cast<uint64_t>(newH);
  if (uint64_t(s.bitsOffset) + imageSize > kMaxLength) return false;

  // Everything before the pixels is copied, so the colour table and any longer header survive.
  // Only the file size, width, height and image size are then patched. The positive height makes
  // the result bottom-up even when the source was top-down.
  std::vector<uint8_t> img(source.image_.begin(), source.image_.begin() + s.bitsOffset);
  img.resize(s.bitsOffset + imageSize, 0);
  PutU32(img, 2, static_cast<uint32_t>(img.size()));
  PutI32(img, 18, newW);
  PutI32(img, 22, newH);
  PutU32(img, 34, static_cast<uint32_t>(imageSize));

  // New row r from the bottom is source column r; new column c is source row c
  // from the top, so the source's top edge becomes the left edge.
  const unsigned bpp = s.bitCount;
  for (int32_t r = 0; r < newH; ++r) {
    uint8_t* row = img.data() + s.bitsOffset + static_cast<uint64_t>(r) * stride;
    for (int32_t c = 0; c < newW; ++c) {
      const int px = source.GetPixelIndex(r, c);
      // The buffer is already zero, so index 0 needs no write, and -1 for a pixel that cannot be
      // read is left as 0 too. The source is read in full before Adopt replaces anything, so an
      // image can be turned onto itself.
      if (px <= 0) continue;
      const uint64_t bit = static_cast<uint64_t>(c) * bpp;
      uint8_t& b = row[bit / 8];
      if (bpp == 1)
        b |= static_cast<uint8_t>(0x80 >> (bit % 8));
      else if (bpp == 4)
        b |= static_cast<uint8_t>((bit % 8) ? px : (px << 4));
      else
        b = static_cast<uint8_t>(px);
    }
  }
  return Adopt(std::move(img));
}

bool CDib::CreateFromArgb32(int32_t width, int32_t height, std::span<const uint32_t> pixels) {
  if (width <= 0 || height <= 0) return false;
  const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
  if (w * h > kMaxPixels || pixels.size() != w * h) return false;
  const uint64_t stride = StrideFor(w, 24);
  const uint64_t imageSize = stride * h;
  // The pixel limit does not cover this: an image 1 pixel wide pads each 3-byte row to 4, so 16 Mi
  // rows fill the whole 64 MiB before the headers are added.
  if (kFileHeaderSize + kInfoHeaderSize + imageSize > kMaxLength) return false;
  std::vector<uint8_t> img =
      MakeImage(width, height, 24, kBiRgb, 0, static_cast<uint32_t>(imageSize), 0);
  const size_t bits = kFileHeaderSize + kInfoHeaderSize;
  for (uint64_t y = 0; y < h; ++y) {
    uint8_t* row = img.data() + bits + (h - 1 - y) * stride;
    for (uint64_t x = 0; x < w; ++x) {
      const uint32_t px = pixels[y * w + x];
      // BMP stores blue first, which is the low byte of the pixel value.
      row[3 * x] = static_cast<uint8_t>(px);
      row[3 * x + 1] = static_cast<uint8_t>(px >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(px >> 16);
    }
  }
  return Adopt(std::move(img));
}

bool CDib::CreateIndexed(int32_t width, int32_t height, uint16_t bitCount,
                         std::span<const RgbQuad> palette, std::span<const uint8_t> indices) {
  if (bitCount != 1 && bitCount != 4 && bitCount != 8) return false;
  if (width <= 0 || height <= 0) return false;
  const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
  const uint32_t colours = 1u << bitCount;
  if (w * h > kMaxPixels || indices.size() != w * h || palette.size() > colours) return false;
  // This also proves that each index fits its bit count, since the palette has at most 2^bits
  // entries. The shifts and ORs below rely on it: a larger value would spill into the neighbouring
  // pixel.
  for (uint8_t i : indices)
    if (i >= palette.size()) return false;
  const uint64_t stride = StrideFor(w, bitCount);
  const uint64_t imageSize = stride * h;
  std::vector<uint8_t> img =
      MakeImage(width, height, bitCount, kBiRgb, colours, static_cast<uint32_t>(imageSize), 0);
  const size_t table = kFileHeaderSize + kInfoHeaderSize;
  for (size_t i = 0; i < palette.size(); ++i) {
    img[table + 4 * i] = palette[i].blue;
    img[table + 4 * i + 1] = palette[i].green;
    img[table + 4 * i + 2] = palette[i].red;
  }
  const size_t bits = table + 4 * size_t(colours);
  for (uint64_t y = 0; y < h; ++y) {
    uint8_t* row = img.data() + bits + (h - 1 - y) * stride;
    for (uint64_t x = 0; x < w; ++x) {
      const uint8_t px = indices[y * w + x];
      const uint64_t bit = x * bitCount;
      if (bitCount == 1)
        row[bit / 8] |= static_cast<uint8_t>(px << (7 - bit % 8));
      else if (bitCount == 4)
        row[bit / 8] |= static_cast<uint8_t>((bit % 8) ? px : (px << 4));
      else
        row[x] = px;
    }
  }
  return Adopt(std::move(img));
}

bool CDib::Rotate90Rgb(const CDib& source) {
  if (source.IsEmpty()) {
    Empty();
    return true;
  }
  const std::vector<uint32_t> src = source.ToArgb32();
  const int32_t sw = source.layout_.width, sh = source.layout_.height;
  // New pixel (x, y from the top) is source (newH - 1 - y, x): the source's
  // top edge becomes the left edge, as Rotate90 turns.
  const int32_t newW = sh, newH = sw;
  // For a source 3 wide and 2 high, out[0] comes from src[2], the top right pixel, and out[5] from
  // src[3], the bottom left one.
  std::vector<uint32_t> out(src.size());
  for (int32_t y = 0; y < newH; ++y)
    for (int32_t x = 0; x < newW; ++x)
      out[size_t(y) * size_t(newW) + size_t(x)] =
          src[size_t(x) * size_t(sw) + size_t(newH - 1 - y)];
  return CreateFromArgb32(newW, newH, out);
}

void CDib::Invert() {
  if (image_.empty() || bitCount_ != 1) return;
  // The end is clipped because the last row may lack its padding: the 63-byte filler would
  // otherwise run to 62 + 4 = 66. Padding bits that are present are inverted too.
  const uint64_t end =
      std::min<uint64_t>(image_.size(), uint64_t(layout_.bitsOffset) +
                                            uint64_t(layout_.stride) * uint64_t(layout_.height));
  for (uint64_t i = layout_.bitsOffset; i < end; ++i) image_[i] = static_cast<uint8_t>(~image_[i]);
}

std::pair<RgbQuad, RgbQuad> CDib::GetMonoColors() const {
  std::pair<RgbQuad, RgbQuad> out{RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  if (bitCount_ != 1) return out;
  auto entry = [&](uint32_t i, RgbQuad& q) {
    // A table with a single entry is valid, so a missing entry keeps its default, black for 0 and
    // white for 1.
    if (i >= layout_.colours) return;
    const size_t at = layout_.colourOffset + 4 * i;
    if (at + 4 > image_.size()) return;
    q = RgbQuad{image_[at], image_[at + 1], image_[at + 2], image_[at + 3]};
  };
  entry(0, out.first);
  entry(1, out.second);
  return out;
}

void CDib::SetMonoColors(RgbQuad colour0, RgbQuad colour1) {
  if (bitCount_ != 1) return;
  auto put = [&](uint32_t i, const RgbQuad& q) {
    if (i >= layout_.colours) return;
    const size_t at = layout_.colourOffset + 4 * i;
    if (at + 4 > image_.size()) return;
    image_[at] = q.blue;
    image_[at + 1] = q.green;
    image_[at + 2] = q.red;
    image_[at + 3] = q.reserved;
  };
  put(0, colour0);
  put(1, colour1);
}

bool CDib::IsCompressed() const {
  return !image_.empty() && layout_.compression != kBiRgb;
}

std::pair<int32_t, int32_t> CDib::GetDimensions() const {
  if (image_.empty()) return {0, 0};
  return {layout_.width, layout_.height};
}

void CDib::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDWord(GetLength());
    ar.WriteBytes(image_);
    return;
  }
  const uint32_t length = ar.ReadDWord();
  // Checked before reading, so a damaged length is reported instead of leading to a huge
  // allocation.
  if (length > ar.Remaining()) throw framework::ArchiveError("bitmap longer than the archive");
  std::vector<uint8_t> bytes = ar.ReadBytes(length);
  if (length == 0)
    Empty();
  else
    Adopt(std::move(bytes));  // a broken image is dropped; the archive stays in step
}

}  // namespace labelmodel
