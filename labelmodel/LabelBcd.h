#pragma once
// Packed BCD of the label record's small fields: two digits a byte, the more
// significant in the high nibble, right-aligned, lowest digits kept when the
// number has more digits than room. A nibble above 9 is taken at its face
// value on reading, so a damaged byte gives a wrong number, never a fault.
#include <cstdint>
#include <span>

namespace labelmodel::bcd {

inline uint8_t Byte(unsigned v) {
  return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10));
}
inline unsigned FromByte(uint8_t b) {
  return (b >> 4) * 10u + (b & 0x0F);
}
// Four digits into two bytes.
inline void Put4(uint8_t* p, unsigned v) {
  p[0] = Byte((v / 100) % 100);
  p[1] = Byte(v % 100);
}
inline unsigned Get4(const uint8_t* p) {
  return FromByte(p[0]) * 100u + FromByte(p[1]);
}

}  // namespace labelmodel::bcd
