#pragma once
// A one-bit logo image out of a scale's program memory: a 16-byte big-endian
// header (height and width in dots as packed-BCD words, the plane count,
// five further words) and the planes, each height rows of width / 8 bytes.
// Read from an Intel HEX file or a binary EPROM image. Sizes are computed in
// 64 bits and checked against what the file holds before anything is
// allocated.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "netlink/IntelHexFile.h"

namespace netlink {

// The value of four packed-BCD digits (high nibble first); nibbles above 9
// count as they stand.
int BcdWordToInt(uint16_t word);

class CEpromLogoImage {
 public:
  static constexpr uint64_t kMaxHexBits = 0x80000;  // 64 KB

  bool ReadFromHex(CIntelHexFile& file);
  bool ReadFromFile(std::FILE* file);

  // Width and height in dots.
  int Width() const { return BcdWordToInt(m_Header[1]); }
  int Height() const { return BcdWordToInt(m_Header[0]); }
  uint16_t Planes() const { return m_Header[2]; }
  // Bytes of one plane: width rounded down to a multiple of 8, times height, / 8.
  uint64_t GetPlaneSize() const;
  const std::vector<uint8_t>& Image() const { return m_Image; }

  std::array<uint16_t, 8> m_Header{};

 private:
  bool HeaderValid() const;
  std::vector<uint8_t> m_Image;
};

}  // namespace netlink
