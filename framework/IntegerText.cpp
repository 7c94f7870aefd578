#include "framework/IntegerText.h"

#include <charconv>

namespace framework {

ScannedInteger ScanInteger(std::string_view text, const IntegerForm& form) {
  ScannedInteger n;
  size_t i = 0;
  while (i < text.size() && form.blanks.find(text[i]) != std::string_view::npos) ++i;
  n.end = i;
  if (i < text.size() && ((text[i] == '+' && form.plus) || (text[i] == '-' && form.minus))) {
    n.negative = text[i] == '-';
    ++i;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // from_chars takes no sign of its own for an unsigned type, so a second
  // sign ends the number here.
  uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value, form.base);
  if (ptr == first) {
    n.negative = false;
    return n;
  }
  n.digits = static_cast<size_t>(ptr - first);
  n.end = static_cast<size_t>(ptr - text.data());
  n.tooLarge = ec == std::errc::result_out_of_range;
  n.magnitude = n.tooLarge ? 0 : value;
  return n;
}

}  // namespace framework
