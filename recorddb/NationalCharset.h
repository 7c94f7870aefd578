#pragma once
// Conversion of texts between the PC's code page and the scale's ISO 646
// national character sets, which put national letters at the twelve positions
// of "#$@[\]^`{|}~". A set without a national row copies texts unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "recorddb/CharsetSettings.h"
#include "recorddb/CodecProfile.h"

namespace recorddb {

// The twelve ISO 646 positions, in row order.
inline constexpr std::string_view kIso646Positions = "#$@[\\]^`{|}~";

// The cp1252 characters a set shows at the twelve positions, or nullptr for a
// set without a national row (or one the program does not know).
const std::array<uint8_t, 12>* NationalRow(const CodecProfile& profile, int set);

// True when the program knows the set and it has a national row.
bool IsNationalCharSet(const CodecProfile& profile, int set);

// A PC text for the scale: at most maximum bytes, up to the text's first NUL.
// A CR is copied together with the byte after it, which is the attribute of a
// field-title mark and must not be translated.
std::string ToScaleText(const CodecProfile& profile, std::string_view pcText, int set, int maximum);
// A received text for the PC, with the same limits; no CR rule.
std::string FromScaleText(const CodecProfile& profile, std::string_view scaleText, int set,
                          int maximum);

inline std::string ToScaleText(const CodecProfile& profile, const CharsetSettings& settings,
                               std::string_view pcText, int maximum) {
  return ToScaleText(profile, pcText, settings.CharacterSet(), maximum);
}
inline std::string FromScaleText(const CodecProfile& profile, const CharsetSettings& settings,
                                 std::string_view scaleText, int maximum) {
  return FromScaleText(profile, scaleText, settings.CharacterSet(), maximum);
}

}  // namespace recorddb
