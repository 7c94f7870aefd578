/*
 * Steps through text in single-byte and double-byte code pages and converts it to and from Unicode
 * with iconv. The walking functions share CharLength and must start at a character boundary, as a
 * byte's role depends on the one before it. The conversions choose an encoding name and pass
 * through Convert, which replaces bad input rather than failing.
 */
#include "CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace framework {

CodePage CodePage::FromNumber(unsigned number) {
  switch (number) {
    case 936:
      return CodePage(Gb);
    case 950:
      return CodePage(Big5);
    case 874:
      return CodePage(Thai);
    // Any other number, known or not, is treated as Western.
    default:
      return CodePage(Western);
  }
}

size_t CodePage::CharLength(const char* p, const char* end) const {
  if (p >= end) return 0;
  // A lead byte at the end of the text or without a valid trail byte counts as one byte, so loops
  // that add this length always advance.
  if (IsLeadByte(static_cast<uint8_t>(*p)) && end - p >= 2 && IsTrailByte(static_cast<uint8_t>(p[1]))) return 2;
  return 1;
}

size_t CodePage::PrevCharStart(std::string_view s, size_t pos) const {
  if (pos == 0) return 0;
  if (pos > s.size()) pos = s.size();
  // Walk forward from the start: lead bytes can also be trail bytes, so
  // scanning backwards is ambiguous.
  size_t i = 0, last = 0;
  // For "A" followed by a double-byte character, position 3 gives 1, and so does position 2, which
  // lies inside that character.
  while (i < pos) {
    last = i;
    i += CharLength(s, i);
  }
  return last;
}

size_t CodePage::CharCount(std::string_view s) const {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i)) ++n;
  return n;
}

size_t CodePage::FitBytes(std::string_view s, size_t maxBytes) const {
  size_t i = 0;
  while (i < s.size()) {
    size_t len = CharLength(s, i);
    // Stops before a character that would be split: with a two-byte character at offset 3 and
    // maxBytes 4, the result is 3.
    if (i + len > maxBytes) break;
    i += len;
  }
  return i;
}

std::string CodePage::ToUpperSingleBytes(std::string_view s) const {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    const size_t len = CharLength(out, i);
    // Trail bytes can have the values of ASCII letters, so only characters of length 1 are
    // changed; altering a trail byte would produce a different character.
    if (len == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += len;
  }
  return out;
}

const char* CodePage::IconvName() const {
  switch (id_) {
    case Gb:
      return "CP936";
    case Big5:
      return "CP950";
    case Thai:
      return "CP874";
    default:
      return "CP1252";
  }
}

namespace {

std::string Convert(const char* to, const char* from, const char* data, size_t len,
                    const char* replacement, size_t unit) {
  iconv_t cd = iconv_open(to, from);
  // If iconv does not offer the conversion, the input bytes are returned unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(data, len);
  std::string out;
  std::vector<char> buf(len * 4 + 16);
  char* in = const_cast<char*>(data);
  size_t inLeft = len;
  while (inLeft > 0) {
    char* o = buf.data();
    size_t oLeft = buf.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Output is saved before the error test because iconv may have converted part of the input
    // before stopping.
    out.append(buf.data(), static_cast<size_t>(o - buf.data()));
    if (r == static_cast<size_t>(-1)) {
      // The buffer was just emptied into out, and iconv has advanced in and inLeft, so the loop
      // resumes where it stopped.
      if (errno == E2BIG) continue;
      // Invalid or incomplete sequence: replace one unit and go on.
      out.append(replacement);
      size_t skip = inLeft < unit ? inLeft : unit;
      in += skip;
      inLeft -= skip;
      // Returns the converter to its initial state so the bad sequence does not affect what
      // follows.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string CodePage::ToUtf8(std::string_view text) const {
  return Convert("UTF-8", IconvName(), text.data(), text.size(), "?", 1);
}

std::string CodePage::FromUtf8(std::string_view utf8) const {
  std::string to = std::string(IconvName()) + "//TRANSLIT";
  return Convert(to.c_str(), "UTF-8", utf8.data(), utf8.size(), "?", 1);
}

std::string CodePage::FromUtf16(std::u16string_view text) const {
  std::string to = std::string(IconvName()) + "//TRANSLIT";
  std::vector<char> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, to match the UTF-16LE name below on any host. The unit of 2 makes Convert
    // skip whole code units after an error, keeping the pairs aligned.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return Convert(to.c_str(), "UTF-16LE", bytes.data(), bytes.size(), "?", 2);
}

}  // namespace framework
