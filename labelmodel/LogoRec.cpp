/*
 * Packs a bitmap into a record's data block and reads it back. SetImageBytes lays out the whole
 * block: it tries LZW if asked, falls back to the plain file, then writes length, name and image.
 * The readers rely on GetDataLength, which limits the stated length to the block, and on the two
 * marker tests that decide how the image is treated. GetDimensions and the texts built on it
 * expand a compressed image anew at each call, as nothing is cached.
 */
#include "labelmodel/LogoRec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/Files.h"
#include "labelmodel/Dib.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/SetupContext.h"
#include "recorddb/Lzw.h"

namespace labelmodel {
namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Two marker letters and the 32-bit BMP length: 2 + 4 bytes before the codes.
constexpr size_t kLhHeader = 6;

}  // namespace

// The lower clamp guarantees the 44 header bytes, so length and name can be read even from a
// record created with size 0.
CLogoRec::CLogoRec(uint32_t dataSize)
    : m_Data(std::clamp<uint32_t>(dataSize, kImageOffset, kMaxDataSize), 0) {}

// A damaged length cannot lead past the block: in a block of 144 bytes, a stated 5000 is read as
// 100.
uint32_t CLogoRec::GetDataLength() const {
  return std::min<uint32_t>(U32(m_Data.data()),
                            static_cast<uint32_t>(m_Data.size() - kImageOffset));
}

std::string CLogoRec::GetName() const {
  const auto* b = m_Data.data() + 4;
  const auto* end = std::find(b, b + kNameSize, uint8_t{0});
  return std::string(b, end);
}

void CLogoRec::SetName(const std::string& name) {
  // Zeroing all 40 bytes first and copying at most 39 keeps the name NUL-terminated and free of
  // remains of the old one.
  std::fill_n(m_Data.begin() + 4, kNameSize, 0);
  std::copy_n(name.begin(), std::min(name.size(), kNameSize - 1), m_Data.begin() + 4);
}

bool CLogoRec::SetBitmap(const CDib& bmp, bool compress) {
  return SetImageBytes(bmp.Bytes(), compress);
}

bool CLogoRec::SetImageBytes(std::span<const uint8_t> file, bool compress) {
  std::vector<uint8_t> stored;
  if (compress && file.size() > kLhHeader) {
    // The output buffer is six bytes shorter than the file, so header and codes together can never
    // be longer than the plain form.
    std::vector<uint8_t> out(file.size() - kLhHeader);
    size_t written = 0;
    recorddb::CLzw& lzw = recorddb::CLzw::ForThisThread();
    if (lzw.Compress(file, out, written)) {
      stored.resize(kLhHeader + written);
      stored[0] = 'L';
      stored[1] = 'H';
      PutU32(&stored[2], static_cast<uint32_t>(file.size()));
      std::copy_n(out.begin(), written, stored.begin() + kLhHeader);
    }
  }
  if (stored.empty()) stored.assign(file.begin(), file.end());
  // The limit applies to the stored form, so a larger BMP still fits if it compresses to 65443
  // bytes or fewer. Nothing in the record has changed up to here.
  if (stored.size() > kMaxImageSize) return false;
  // The name lies in the block that the next line zeroes, so it is saved and written back.
  const std::string name = GetName();
  m_Data.assign(kImageOffset + stored.size(), 0);
  PutU32(m_Data.data(), static_cast<uint32_t>(stored.size()));
  SetName(name);
  std::copy(stored.begin(), stored.end(), m_Data.begin() + kImageOffset);
  return true;
}

bool CLogoRec::IsCompressedLH() const {
  return GetDataLength() >= 2 && m_Data[kImageOffset] == 'L' && m_Data[kImageOffset + 1] == 'H';
}

bool CLogoRec::IsCompressedLZ() const {
  return GetDataLength() >= 2 && m_Data[kImageOffset] == 'L' && m_Data[kImageOffset + 1] == 'Z';
}

uint32_t CLogoRec::GetImageSize() const {
  if (IsCompressedLZ()) return 0;
  // Taken from the header without expanding; a block too short to hold the length field counts as
  // 0.
  if (IsCompressedLH()) return GetDataLength() >= kLhHeader ? U32(&m_Data[kImageOffset + 2]) : 0;
  return GetDataLength();
}

std::vector<uint8_t> CLogoRec::GetImage() const {
  const uint32_t len = GetDataLength();
  const auto data = std::span(m_Data).subspan(kImageOffset, len);
  if (IsCompressedLZ()) return {};
  if (!IsCompressedLH()) return {data.begin(), data.end()};
  const uint32_t size = GetImageSize();
  // The stated size comes from stored data, so it is checked before that much memory is allocated.
  if (len < kLhHeader || size == 0 || size > CDib::kMaxLength) return {};
  std::vector<uint8_t> out(size);
  size_t written = 0;
  recorddb::CLzw& lzw = recorddb::CLzw::ForThisThread();
  if (!lzw.Expand(data.subspan(kLhHeader), out, written) || written > size) return {};
  // As the bitmap reads logo data: bytes of the stated length that the codes
  // do not reach are zeros.
  std::fill(out.begin() + static_cast<long>(written), out.end(), uint8_t{0});
  return out;
}

std::pair<int32_t, int32_t> CLogoRec::GetDimensions() const {
  // 54 bytes are the BMP file header (14) and info header (40); width and height lie at 18 and 22.
  // The stated size is tested first to spare a pointless expansion.
  if (IsCompressedLZ() || GetImageSize() <= 54) return {0, 0};
  const auto image = GetImage();
  if (image.size() <= 54) return {0, 0};
  const auto w = static_cast<int32_t>(U32(&image[18]));
  const auto h = static_cast<int32_t>(U32(&image[22]));
  // A top-down bitmap stores its height negated; the most negative value has
  // no positive height and is no bitmap header.
  if (h == INT32_MIN) return {0, 0};
  return {w, h < 0 ? -h : h};
}

std::string CLogoRec::GetSizeText() const {
  const uint32_t s = GetImageSize();
  char buf[48];
  // The decimals are hundredths of a KB, cut and not rounded: 1536 bytes give 1 and 512 * 100 /
  // 1024 = 50, so "1.50 KB".
  std::snprintf(buf, sizeof buf, "%u.%02u KB", s / 1024, (s % 1024) * 100 / 1024);
  return buf;
}

namespace {
// Sizes in thousandths of a millimetre, cut to whole numbers. At 0.125 mm per dot, 100 dots give
// 12500, which the callers split into 12 and 50 for "12.50".
std::pair<int64_t, int64_t> MilliSize(const SetupContext& ctx, int32_t w, int32_t h) {
  const auto mw = static_cast<int64_t>(static_cast<double>(ctx.GetMmPerDotX()) * w * 1000.0);
  const auto mh = static_cast<int64_t>(static_cast<double>(ctx.GetMmPerDotY()) * h * 1000.0);
  return {mw, mh};
}
}  // namespace

std::string CLogoRec::GetDimensionText(const SetupContext& ctx) const {
  const auto [w, h] = GetDimensions();
  // A 1 x 1 filler image and an unreadable one (0 x 0) get no text.
  if (w <= 1 && h <= 1) return {};
  const auto [mw, mh] = MilliSize(ctx, w, h);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d.%02d x %d.%02dmm (%d x %d dots)", static_cast<int>(mw / 1000),
                static_cast<int>(mw % 1000 / 10), static_cast<int>(mh / 1000),
                static_cast<int>(mh % 1000 / 10), w, h);
  return buf;
}

std::string CLogoRec::GetMmSizeText(const SetupContext& ctx) const {
  const auto [w, h] = GetDimensions();
  if (w <= 1 && h <= 1) return {};
  const auto [mw, mh] = MilliSize(ctx, w, h);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d x %d.%02dmm", static_cast<int>(mw / 1000),
                static_cast<int>(mw % 1000 / 10), static_cast<int>(mh / 1000),
                static_cast<int>(mh % 1000 / 10));
  return buf;
}

std::filesystem::path CLogoRec::BmpFileName(const std::filesystem::path& folder, uint32_t number) {
  char name[32];
  // The remainder keeps the number to three digits, padded with zeros: 7 gives "01IM1007.BMP".
  std::snprintf(name, sizeof name, "01IM1%3.3u.BMP", number % 1000);
  return folder / name;
}

bool CLogoRec::SaveBmpFile(const std::filesystem::path& folder) const {
  if (IsCompressedLZ()) return false;
  const auto image = GetImage();
  // An empty image is an error only if the record holds data, which then could not be expanded.
  if (image.empty() && GetDataLength() != 0) return false;
  return !framework::WriteFileAtomic(BmpFileName(folder, m_Key), image);
}

}  // namespace labelmodel
