/*
 * Loads a logo from an Intel HEX or binary source in the same order: header words, validity check,
 * size computation, then the pixel bytes. The bytes go into a local vector that replaces m_Image
 * only when complete, so a failed read keeps the earlier image. The header is overwritten before
 * it is checked, so after a failure it may not match that image.
 */
#include "netlink/EpromLogoImage.h"

#include <sys/stat.h>

namespace netlink {

namespace {
bool IsBcdWord(uint16_t w) {
  for (int s = 0; s < 16; s += 4)
    if (((w >> s) & 0xF) > 9) return false;
  return true;
}
}  // namespace

// For example, 0x0128 gives 128, and the non-BCD 0x00A0 gives 100, which is why HeaderValid tests
// the digits first.
int BcdWordToInt(uint16_t w) {
  return ((w >> 12) & 0xF) * 1000 + ((w >> 8) & 0xF) * 100 + ((w >> 4) & 0xF) * 10 + (w & 0xF);
}

uint64_t CEpromLogoImage::GetPlaneSize() const {
  return static_cast<uint64_t>(Width() / 8 * 8) * static_cast<uint64_t>(Height()) / 8;
}

bool CEpromLogoImage::HeaderValid() const {
  // Digits that are not BCD are no size the scale tools write.
  if (!IsBcdWord(m_Header[0]) || !IsBcdWord(m_Header[1])) return false;
  // A width divisible by 8 makes each row whole bytes, so the size divisions leave no remainder.
  return Planes() != 0 && Width() > 0 && Height() > 0 && Width() % 8 == 0;
}

bool CEpromLogoImage::ReadFromHex(CIntelHexFile& file) {
  uint8_t head[16];
  size_t n = 0;
  if (!file.ReadData(head, n) || n != 16) return false;
  // Only three words are taken from HEX input; the other five stay 0.
  m_Header = {};
  for (int i = 0; i < 3; ++i)
    m_Header[i] = static_cast<uint16_t>(head[2 * i] << 8 | head[2 * i + 1]);
  if (!HeaderValid()) return false;
  uint64_t bits = static_cast<uint64_t>(Height()) * Planes() * static_cast<uint64_t>(Width());
  // The limit itself is refused, so the largest image is just under 65536 bytes.
  if (bits >= kMaxHexBits) return false;
  std::vector<uint8_t> image(static_cast<size_t>(bits / 8), 0);
  size_t filled = 0;
  while (filled < image.size()) {
    size_t got = 0;
    // A read that yields nothing ends the load; otherwise the loop would never finish.
    if (!file.ReadData(std::span(image).subspan(filled), got) || got == 0) return false;
    filled += got;
  }
  m_Image = std::move(image);
  return true;
}

bool CEpromLogoImage::ReadFromFile(std::FILE* file) {
  if (!file) return false;
  uint8_t head[16];
  if (std::fread(head, 1, 16, file) != 16) return false;
  for (int i = 0; i < 8; ++i)
    m_Header[i] = static_cast<uint16_t>(head[2 * i] << 8 | head[2 * i + 1]);
  if (!HeaderValid()) return false;
  uint64_t bytes = static_cast<uint64_t>(Height()) * static_cast<uint64_t>(Width()) * Planes() / 8;
  // The image must be there in full before a block of its size is made.
  struct stat st {};
  long pos = std::ftell(file);
  if (::fstat(::fileno(file), &st) != 0 || pos < 0 || st.st_size < pos ||
      static_cast<uint64_t>(st.st_size - pos) < bytes)
    return false;
  std::vector<uint8_t> image(static_cast<size_t>(bytes));
  if (std::fread(image.data(), 1, image.size(), file) != image.size()) return false;
  m_Image = std::move(image);
  return true;
}

}  // namespace netlink
