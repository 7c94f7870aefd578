#pragma once
// Integers read from text that a person typed or a file or peer holds. One
// checked scanner over std::from_chars: the caller says what may stand before
// the digits, the value never wraps, and the caller learns where the number
// ended and whether it was too large, so each field keeps its own forms and
// messages.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace framework {

struct IntegerForm {
  std::string_view blanks{};  // characters skipped before the number
  bool plus = false;        // a '+' may stand before the digits
  bool minus = false;       // a '-' may stand before the digits
  int base = 10;            // 2 to 36; letters of either case above 9
};

struct ScannedInteger {
  bool negative = false;   // a '-' stood before the digits
  uint64_t magnitude = 0;  // the digits' value; 0 when tooLarge
  bool tooLarge = false;   // the digits do not fit 64 bits
  size_t digits = 0;       // how many digits; 0 when no number stands there
  size_t end = 0;          // the position after the digits (after the blanks when none)

  bool Found() const { return digits > 0; }

  // The value as T, or nullopt when there was no number or it lies outside T.
  template <std::integral T>
  std::optional<T> As() const {
    if (!Found() || tooLarge) return std::nullopt;
    if (!negative) {
      if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(magnitude);
    }
    if constexpr (std::is_unsigned_v<T>) {
      if (magnitude != 0) return std::nullopt;
      return T{0};
    } else {
      const uint64_t limit = uint64_t{1} + static_cast<uint64_t>(std::numeric_limits<T>::max());
      if (magnitude > limit) return std::nullopt;
      if (magnitude == limit) return std::numeric_limits<T>::min();
      return static_cast<T>(-static_cast<T>(magnitude));
    }
  }
};

// The number at the start of text: form.blanks skipped, a sign where the form
// allows one, then every digit of form.base that follows (the rest of text is
// not looked at).
ScannedInteger ScanInteger(std::string_view text, const IntegerForm& form = {});

// text as one integer of T and nothing else but form.blanks before and after
// it; nullopt when text holds anything else or the value lies outside T.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text, const IntegerForm& form = {}) {
  const ScannedInteger n = ScanInteger(text, form);
  size_t end = n.end;
  while (end < text.size() && form.blanks.find(text[end]) != std::string_view::npos) ++end;
  if (end != text.size()) return std::nullopt;
  return n.As<T>();
}

}  // namespace framework
