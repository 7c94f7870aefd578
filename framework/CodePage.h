#pragma once
// The code page that texts are kept in. Texts stay bytes everywhere; this
// answers the multibyte questions (lead byte, character length, next
// character) for the chosen page without the process locale, and converts to
// and from UTF-8 only for display and typed input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

class CodePage {
 public:
  enum Id : uint16_t { Western = 1252, Gb = 936, Big5 = 950, Thai = 874 };

  CodePage() = default;
  explicit CodePage(Id id) : id_(id) {}
  // Unknown numbers fall back to Western.
  static CodePage FromNumber(unsigned number);

  Id id() const { return id_; }
  bool IsDoubleByte() const { return id_ == Gb || id_ == Big5; }
  bool IsLeadByte(uint8_t b) const { return IsDoubleByte() && b >= 0x81 && b <= 0xFE; }

  // A byte that can follow a lead byte: never one below 0x40, so a NUL, a
  // line's 0x0D or a control byte always stands on its own.
  static bool IsTrailByte(uint8_t b) { return b >= 0x40; }

  // Length of the character at p (1 or 2). A lead byte whose trail byte would
  // lie at or past end, or is no trail byte (a NUL, a 0x0D, a digit), counts
  // as a single byte, so no walk ever steps past the end of its text or over
  // a terminator or a line mark.
  size_t CharLength(const char* p, const char* end) const;
  size_t CharLength(std::string_view s, size_t pos) const {
    return pos >= s.size() ? 0 : CharLength(s.data() + pos, s.data() + s.size());
  }
  const char* Next(const char* p, const char* end) const { return p + CharLength(p, end); }
  // The start of the character that ends just before pos (pos > 0).
  size_t PrevCharStart(std::string_view s, size_t pos) const;
  // Number of characters (not bytes) in s.
  size_t CharCount(std::string_view s) const;
  // Largest prefix of s of at most maxBytes that does not split a character.
  size_t FitBytes(std::string_view s, size_t maxBytes) const;
  // s with the letters a-z of its single-byte characters in capitals; the
  // bytes of double-byte characters stay as they are.
  std::string ToUpperSingleBytes(std::string_view s) const;

  // Conversions through iconv; characters that cannot be converted become '?'.
  std::string ToUtf8(std::string_view text) const;
  std::string FromUtf8(std::string_view utf8) const;
  // UTF-16LE code units (as stored by some archives) to this code page.
  std::string FromUtf16(std::u16string_view text) const;
  const char* IconvName() const;

 private:
  Id id_ = Western;
};

}  // namespace framework
