#pragma once
// The ROM Switch Settings grid without its window: switches SW00..SW63 (the
// first 64 bytes of configuration block 1) in 8 columns of 8, each edited as
// two hexadecimal digits; bytes 64..159 of the block are kept as they were.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace datamanager {

class RomSwitchModel {
 public:
  static constexpr int kSwitches = 64;
  static constexpr size_t kBlockSize = 160;
  static constexpr uint32_t kNotHexMessage = 62040;

  explicit RomSwitchModel(std::span<const uint8_t> block);

  // Switches run down the columns: column c, row r is switch 8c + r.
  static int SwitchAt(int column, int row) { return 8 * column + row; }
  static std::string Label(int sw);  // "SW%02.2d"
  std::string& Edit(int sw) { return edits_[size_t(sw)]; }

  // -1 when every edit reads as hexadecimal (the block then holds their low
  // bytes); else the first switch that does not (message 62040, focus there).
  int OnOK();
  const std::array<uint8_t, kBlockSize>& Block() const { return block_; }

 private:
  std::array<uint8_t, kBlockSize> block_{};
  std::array<std::string, kSwitches> edits_;
};

}  // namespace datamanager
