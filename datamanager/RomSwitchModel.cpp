/*
 * Turns switch bytes into editable hexadecimal texts and back; the block changes only after all
 * edits have parsed, so a refused OK leaves it untouched.
 */
#include "datamanager/RomSwitchModel.h"

#include <algorithm>
#include <cstdio>

namespace datamanager {

RomSwitchModel::RomSwitchModel(std::span<const uint8_t> block) {
  // A shorter block leaves the remaining bytes zero, and a longer one is cut at 160.
  std::copy_n(block.begin(), std::min(block.size(), kBlockSize), block_.begin());
  for (int i = 0; i < kSwitches; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", block_[size_t(i)]);
    edits_[size_t(i)] = buf;
  }
}

std::string RomSwitchModel::Label(int sw) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "SW%02d", sw);
  return buf;
}

int RomSwitchModel::OnOK() {
  std::array<uint8_t, kSwitches> values{};
  for (int i = 0; i < kSwitches; ++i) {
    unsigned v = 0;
    if (std::sscanf(edits_[size_t(i)].c_str(), "%x", &v) != 1) return i;
    values[size_t(i)] = uint8_t(v);
  }
  std::copy(values.begin(), values.end(), block_.begin());
  return -1;
}

}  // namespace datamanager
