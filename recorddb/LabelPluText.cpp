/*
 * Cuts the label editor's PLU name out of a description and works out the record size that the
 * description leads to.
 */
#include "recorddb/LabelPluText.h"

#include <algorithm>

namespace recorddb {

std::string LabelEditorPluName(std::string_view d, framework::CodePage cp) {
  std::string name;
  if (d.size() < 2) return name;
  size_t end = d.size();
  for (size_t i = 2; i < d.size(); ++i)
    if (static_cast<uint8_t>(d[i]) < 0x20) {
      end = i;
      break;
    }
  size_t pos = 2;
  while (pos < end) {
    size_t n = cp.CharLength(d.data() + pos, d.data() + end);
    if (name.size() + n > 29) break;
    name.append(d.substr(pos, n));
    pos += n;
  }
  return name;
}

uint32_t LabelEditorPluDataSize(size_t descriptionLength) {
  // A description of 10 bytes gives 136 + 10 + 1 = 147, and (147 + 3) / 4 * 4 = 148.
  size_t n = 136 + std::min<size_t>(descriptionLength, 1001) + 1;
  return static_cast<uint32_t>((n + 3) / 4 * 4);
}

}  // namespace recorddb
