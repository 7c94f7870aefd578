/*
 * Translates texts byte for byte between cp1252 and a scale's national set, using one table row of
 * twelve bytes per set. Both directions first cut the input with the same limit and then look up
 * the row; without a row the cut text is returned as it is. Towards the scale a byte is searched
 * in the row and its index picks the ISO 646 character; from the scale the index is found in the
 * ISO 646 string and picks the row's byte.
 */
#include "recorddb/NationalCharset.h"

#include <optional>

namespace recorddb {

namespace {

using Row = std::array<uint8_t, 12>;

// Sets 0-3 and 15 have no national row.
const std::optional<Row> kRows[16] = {
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt,
    Row{0x23, 0x24, 0xE0, 0xB0, 0xE7, 0xA7, 0x5E, 0x60, 0xE9, 0xF9, 0xE8, 0xA8},  // France
    Row{0x23, 0x24, 0xA7, 0xC4, 0xD6, 0xDC, 0x5E, 0x60, 0xE4, 0xF6, 0xFC, 0xDF},  // Germany
    Row{0xA3, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E},  // England
    Row{0x23, 0x24, 0x40, 0xC6, 0xD8, 0xC5, 0x5E, 0x60, 0xE6, 0xF8, 0xE5, 0x7E},  // Denmark-1
    Row{0x23, 0xA4, 0xC9, 0xC4, 0xD6, 0xC5, 0xDC, 0xE9, 0xE4, 0xF6, 0xE5, 0xFC},  // Sweden
    Row{0x23, 0x80, 0x40, 0x5B, 0xC0, 0x5D, 0xE8, 0x60, 0x7B, 0xE0, 0x7D, 0xC8},  // Italy
    Row{0xA3, 0x24, 0x40, 0xB9, 0xD1, 0xBF, 0x5E, 0x60, 0xA8, 0xF1, 0x7D, 0x7E},  // Spain
    Row{0x23, 0xA4, 0xC9, 0xC6, 0xD8, 0xC5, 0xDC, 0xE9, 0xE6, 0xF8, 0xE5, 0xFC},  // Norway
    Row{0x23, 0x24, 0xC9, 0xC6, 0xD8, 0xC5, 0xDC, 0xE9, 0xE6, 0xF8, 0xE5, 0xFC},  // Denmark-2
    Row{0x23, 0x24, 0xE1, 0xB9, 0xD1, 0xBF, 0xE9, 0x60, 0xED, 0xF1, 0xF3, 0xFA},  // Spain-2
    Row{0x23, 0x24, 0xE1, 0xB9, 0xD1, 0xBF, 0xE9, 0xFC, 0xED, 0xF1, 0xF3, 0xFA},  // Latin America
    std::nullopt,                                                                 // Greece
};

constexpr int kFrance = 4;
constexpr int kItaly = 9;

int FindInRow(const Row& row, uint8_t b) {
  for (int p = 0; p < 12; ++p)
    if (row[static_cast<size_t>(p)] == b) return p;
  return -1;
}

// The input up to its first NUL and at most maximum bytes.
std::string_view Limit(std::string_view text, int maximum) {
  if (maximum <= 0) return {};
  // When there is no NUL, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  return text.substr(0, static_cast<size_t>(maximum));
}

}  // namespace

const std::array<uint8_t, 12>* NationalRow(const CodecProfile& profile, int set) {
  // The negative test comes first because the cast would turn -1 into a huge number. The bound of
  // 16 keeps the index inside kRows even if a profile claims more sets.
  if (set < 0 || static_cast<unsigned>(set) >= profile.nationalSetCount || set >= 16)
    return nullptr;
  const auto& row = kRows[set];
  return row ? &*row : nullptr;
}

bool IsNationalCharSet(const CodecProfile& profile, int set) {
  return NationalRow(profile, set) != nullptr;
}

std::string ToScaleText(const CodecProfile& profile, std::string_view pcText, int set,
                        int maximum) {
  const std::string_view in = Limit(pcText, maximum);
  const Row* row = NationalRow(profile, set);
  if (!row) return std::string(in);
  // Folding lets a capital accent that the row lacks go out as its small letter. In the French set
  // 0xC9 becomes 0xE9, found at index 8, so '{' is sent.
  const bool fold = profile.foldUpperAccents && (set == kFrance || set == kItaly);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(in[i]);
    if (b == 0x0D) {
      out.push_back(in[i]);
      if (i + 1 < in.size()) out.push_back(in[++i]);
      continue;
    }
    const uint8_t key = (fold && b >= 0xC0 && b <= 0xDD) ? static_cast<uint8_t>(b + 0x20) : b;
    const int p = FindInRow(*row, key);
    // A byte that is not in the row goes out as it came in, not in its folded form.
    out.push_back(p >= 0 ? kIso646Positions[static_cast<size_t>(p)] : in[i]);
  }
  return out;
}

std::string FromScaleText(const CodecProfile& profile, std::string_view scaleText, int set,
                          int maximum) {
  const std::string_view in = Limit(scaleText, maximum);
  const Row* row = NationalRow(profile, set);
  if (!row) return std::string(in);
  std::string out(in);
  for (char& c : out) {
    // Each byte is replaced once, from its received value, so a result that is itself one of the
    // twelve characters is not translated again. In the German set '[' is index 3 and becomes
    // 0xC4.
    const size_t p = kIso646Positions.find(c);
    if (p != std::string_view::npos) c = static_cast<char>((*row)[p]);
  }
  return out;
}

}  // namespace recorddb
