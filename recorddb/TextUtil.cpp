/*
 * Steps through texts by the character lengths the code page gives. The other functions first
 * shorten their input with CutAtNul, so the loops see neither the NUL nor what follows it.
 */
#include "recorddb/TextUtil.h"

namespace recorddb {

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

std::string MbcsLeft(std::string_view text, size_t n, framework::CodePage cp) {
  text = CutAtNul(text);
  return std::string(text.substr(0, cp.FitBytes(text, n)));
}

size_t MbcsReverseFind(std::string_view text, char ch, framework::CodePage cp) {
  text = CutAtNul(text);
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    const size_t len = cp.CharLength(text, i);
    if (len == 1 && text[i] == ch) found = i;
    i += len;
  }
  return found;
}

std::string ExpandTitleMarks(std::string_view text, std::string_view title,
                             framework::CodePage cp) {
  text = CutAtNul(text);
  title = CutAtNul(title);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // i stands at a character start here, so 81 C0 bytes that straddle two characters are not
    // taken for the mark.
    if (text.compare(i, kTitleMark.size(), kTitleMark) == 0) {
      const size_t room = kExpandedTitleMax - out.size();
      const size_t fit = cp.FitBytes(title, room);
      out.append(title.substr(0, fit));
      // A cut title ends the result: with 250 bytes out and a title of 10 single-byte characters,
      // 6 are added and nothing follows.
      if (fit < title.size()) break;
      i += kTitleMark.size();
      continue;
    }
    const size_t len = cp.CharLength(text, i);
    if (out.size() + len > kExpandedTitleMax) break;
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace recorddb
