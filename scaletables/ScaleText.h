#pragma once
// Texts on their way to and from the scale: copied up to a NUL and a limit,
// and through the character-set setting's national ISO 646 table when it
// names one (the data manager's sets 0..15). A CR and the font byte after it
// pass unchanged on the way out.
#include <cstdint>
#include <string>
#include <string_view>

namespace scaletables {

bool IsNationalCharSet(uint16_t set);
// At most max bytes, stopping at a NUL inside text.
std::string ToScaleText(std::string_view pcText, uint16_t set, size_t max);
std::string FromScaleText(std::string_view scaleText, uint16_t set, size_t max);

}  // namespace scaletables
