#pragma once
// The two text rules of the label editor's PLU record: its 30-byte name made
// from the description, and its data size.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace recorddb {

// Empty when the description has fewer than two bytes; otherwise from its
// third byte on, whole characters while the name stays within 29 bytes, up
// to the first byte below 0x20.
std::string LabelEditorPluName(std::string_view description,
                               framework::CodePage cp = framework::CodePage());
// 136 + description length (at most 1001) + 1, rounded up to a multiple of 4.
uint32_t LabelEditorPluDataSize(size_t descriptionLength);

}  // namespace recorddb
