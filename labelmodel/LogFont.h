#pragma once
// The 60-byte font record of the general setup (the display font), kept as the
// bytes stored in the setup file so that it round-trips unchanged, with typed
// accessors for its fields (little-endian, face name of 32 bytes at 28).
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace labelmodel {

class LogFont {
 public:
  static constexpr size_t kSize = 60;
  static constexpr size_t kFaceOffset = 28;
  static constexpr size_t kFaceSize = 32;

  LogFont() { bytes_.fill(0); }
  explicit LogFont(std::span<const uint8_t, kSize> b) {
    std::copy(b.begin(), b.end(), bytes_.begin());
  }

  const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }
  std::array<uint8_t, kSize>& Bytes() { return bytes_; }
  bool IsZero() const;

  int32_t Height() const { return GetI32(0); }
  int32_t Width() const { return GetI32(4); }
  int32_t Escapement() const { return GetI32(8); }
  int32_t Orientation() const { return GetI32(12); }
  int32_t Weight() const { return GetI32(16); }
  uint8_t Italic() const { return bytes_[20]; }
  uint8_t Underline() const { return bytes_[21]; }
  uint8_t StrikeOut() const { return bytes_[22]; }
  uint8_t CharSet() const { return bytes_[23]; }
  uint8_t OutPrecision() const { return bytes_[24]; }
  uint8_t ClipPrecision() const { return bytes_[25]; }
  uint8_t Quality() const { return bytes_[26]; }
  uint8_t PitchAndFamily() const { return bytes_[27]; }
  // The face name up to its first NUL (bytes in the code page).
  std::string FaceName() const;

  void SetHeight(int32_t v) { SetI32(0, v); }
  void SetWidth(int32_t v) { SetI32(4, v); }
  void SetEscapement(int32_t v) { SetI32(8, v); }
  void SetOrientation(int32_t v) { SetI32(12, v); }
  void SetWeight(int32_t v) { SetI32(16, v); }
  void SetItalic(uint8_t v) { bytes_[20] = v; }
  void SetUnderline(uint8_t v) { bytes_[21] = v; }
  void SetStrikeOut(uint8_t v) { bytes_[22] = v; }
  void SetCharSet(uint8_t v) { bytes_[23] = v; }
  void SetOutPrecision(uint8_t v) { bytes_[24] = v; }
  void SetClipPrecision(uint8_t v) { bytes_[25] = v; }
  void SetQuality(uint8_t v) { bytes_[26] = v; }
  void SetPitchAndFamily(uint8_t v) { bytes_[27] = v; }
  // Cut to 31 bytes, NUL-padded to the 32-byte field.
  void SetFaceName(const std::string& face);

  bool operator==(const LogFont&) const = default;

 private:
  int32_t GetI32(size_t at) const;
  void SetI32(size_t at, int32_t v);
  std::array<uint8_t, kSize> bytes_;
};

}  // namespace labelmodel
