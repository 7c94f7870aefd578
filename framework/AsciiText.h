#pragma once
// Case changes of the ASCII letters only: port names, file extensions and the
// single-byte part of scale texts, where a byte above 0x7F belongs to a code
// page and must pass unchanged whatever the process locale.
#include <string>
#include <string_view>

namespace framework {

// The upper-case letter for a byte below 0x80; any other byte unchanged.
inline char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpperAscii(c);
  return out;
}

}  // namespace framework
