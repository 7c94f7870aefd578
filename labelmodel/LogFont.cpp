/*
 * Reads and writes typed values inside the raw 60-byte record, so bytes that no setter touches
 * stay as loaded. Integers are built byte by byte, whatever the host's byte order.
 */
#include "labelmodel/LogFont.h"

#include <algorithm>

namespace labelmodel {

bool LogFont::IsZero() const {
  return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

std::string LogFont::FaceName() const {
  const auto* begin = bytes_.data() + kFaceOffset;
  // Without a NUL the name is all 32 bytes.
  const auto* end = std::find(begin, begin + kFaceSize, uint8_t{0});
  return std::string(begin, end);
}

void LogFont::SetFaceName(const std::string& face) {
  // The face is the last field (28 + 32 = 60), so this clears any tail of a longer old name.
  std::fill(bytes_.begin() + kFaceOffset, bytes_.end(), uint8_t{0});
  size_t n = std::min(face.size(), kFaceSize - 1);
  std::copy(face.begin(), face.begin() + static_cast<std::ptrdiff_t>(n),
            bytes_.begin() + kFaceOffset);
}

int32_t LogFont::GetI32(size_t at) const {
  uint32_t v = uint32_t(bytes_[at]) | uint32_t(bytes_[at + 1]) << 8 |
               uint32_t(bytes_[at + 2]) << 16 | uint32_t(bytes_[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

void LogFont::SetI32(size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace labelmodel
