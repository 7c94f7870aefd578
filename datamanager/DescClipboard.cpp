/*
 * Converts description lines to two clipboard forms and back. The private block keeps each run's
 * flags and each line's font; the plain text keeps only characters and line ends.
 * WriteDescClipboard measures first and then fills, while the two readers rebuild lines, widen
 * text in full-width mode and hold the total to kMaxText. ReadDescPrivate returns nothing for a
 * malformed block, whereas ReadDescPlain takes whatever text it finds.
 */
#include "datamanager/DescClipboard.h"

#include <cstring>

namespace datamanager {

namespace {

constexpr size_t kMaxText = 2044;
// More lines than any stored text can hold (two bytes per empty line of a
// 2048-byte text): a count above it is not a block this program wrote.
constexpr size_t kMaxLines = 1024;

size_t Align4(size_t p) { return (p + 3) & ~size_t(3); }

std::string ToFullWidthRun(const std::string& text, const DescEnv& env) {
  if (!env.IsFullWidthMode()) return text;
  std::string out;
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < text.size();) {
    // Two-byte characters are copied as they are; the others are widened byte by byte.
    size_t n = env.cp.CharLength(text.data() + i, end);
    if (n == 2)
      out.append(text, i, 2);
    else
      out += FullWidthOf(uint8_t(text[i]), env);
    i += n;
  }
  return out;
}

}  // namespace

DescClipBlocks WriteDescClipboard(const std::vector<DescClipLine>& lines) {
  // These sums must match the steps of p and q below, or the writes overrun. One line with the run
  // "abc" needs Align4(2 + 4 + 3 + 1) = 12 bytes plus 4 for its end record, 16 in all, and 6 of
  // plain text.
  size_t priv = 2, plain = 0;
  for (const auto& l : lines) {
    for (const auto& r : l.runs) {
      plain += r.text.size();
      priv = Align4(priv + 4 + r.text.size() + 1);
    }
    plain += 2;
    priv += 4;
  }
  DescClipBlocks b;
  // The zero fill supplies each run's terminator and padding, which are not written later.
  b.privateBlock.assign(priv, 0);
  b.plainText.assign(plain + 1, 0);
  size_t p = 2, q = 0;
  for (const auto& l : lines) {
    for (const auto& r : l.runs) {
      std::memcpy(b.plainText.data() + q, r.text.data(), r.text.size());
      q += r.text.size();
      b.privateBlock[p] = uint8_t(r.bold);
      b.privateBlock[p + 1] = uint8_t(r.reverse);
      b.privateBlock[p + 2] = uint8_t(r.italic);
      b.privateBlock[p + 3] = uint8_t(r.underline);
      std::memcpy(b.privateBlock.data() + p + 4, r.text.data(), r.text.size());
      p = Align4(p + 4 + r.text.size() + 1);
    }
    b.plainText[q++] = 0x0D;
    b.plainText[q++] = 0x0A;
    // 0xFF stands where a run has its bold flag, which is how the reader tells a line's end from
    // another run.
    b.privateBlock[p] = 0xFF;
    b.privateBlock[p + 1] = 0;
    b.privateBlock[p + 2] = uint8_t(l.fontIndex & 0xFF);
    b.privateBlock[p + 3] = uint8_t(l.fontIndex >> 8);
    p += 4;
  }
  size_t n = lines.size();
  b.privateBlock[0] = uint8_t(n & 0xFF);
  b.privateBlock[1] = uint8_t(n >> 8);
  return b;
}

std::optional<DescPasted> ReadDescPrivate(std::span<const uint8_t> block, const DescEnv& env,
                                          uint16_t defaultFont) {
  if (block.size() < 2) return std::nullopt;
  size_t count = size_t(block[0]) | (size_t(block[1]) << 8);
  // Each line takes at least its 4-byte end record, so a larger count cannot fit.
  if (count > kMaxLines || count * 4 > block.size() - 2) return std::nullopt;
  DescPasted out;
  size_t off = 2;
  for (size_t i = 0; i < count; ++i) {
    DescClipLine line;
    line.fontIndex = defaultFont;
    while (off + 4 <= block.size() && block[off] != 0xFF) {
      const uint8_t* text = block.data() + off + 4;
      const size_t room = block.size() - (off + 4);
      const void* nul = std::memchr(text, 0, room);
      if (!nul) return std::nullopt;  // a run without its terminator
      size_t len = size_t(static_cast<const uint8_t*>(nul) - text);
      CDescRun r;
      r.bold = int8_t(block[off]);
      r.reverse = int8_t(block[off + 1]);
      r.italic = int8_t(block[off + 2]);
      r.underline = int8_t(block[off + 3]);
      // Control bytes are never text (a 0x0D would start a new stored
      // line): they are dropped, as typed ones are.
      for (size_t k = 0; k < len; ++k)
        if (text[k] >= 0x20) r.text.push_back(char(text[k]));
      r.text = ToFullWidthRun(r.text, env);
      // Measured after widening, which can lengthen the text. Once the limit is reached, later
      // runs come out empty and are dropped, but their lines remain.
      if (out.textLength + r.text.size() > kMaxText)
        r.text.resize(env.cp.FitBytes(r.text, kMaxText - out.textLength));
      out.textLength += r.text.size();
      if (!r.text.empty()) line.runs.push_back(std::move(r));
      // Advances by len, the length in the block, as r.text may have changed size.
      off = Align4(off + 4 + len + 1);
    }
    if (off + 4 > block.size()) return std::nullopt;  // the end record is missing
    uint16_t font = uint16_t(block[off + 2] | (block[off + 3] << 8));
    line.fontIndex = font < env.fonts.size() ? font : defaultFont;
    off += 4;
    out.lines.push_back(std::move(line));
  }
  return out;
}

DescPasted ReadDescPlain(std::span<const uint8_t> text, const DescEnv& env, uint16_t fontIndex,
                         const CDescRun& flagsFrom) {
  std::string s(reinterpret_cast<const char*>(text.data()), text.size());
  if (size_t nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
  if (env.IsFullWidthMode()) s = FullWidthText(s, env);
  if (s.size() > kMaxText) s.resize(env.cp.FitBytes(s, kMaxText));
  DescPasted out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && uint8_t(s[i]) < 0x20) ++i;
    if (i >= s.size()) break;
    size_t j = i;
    while (j < s.size() && uint8_t(s[j]) >= 0x20) j += env.cp.CharLength(s, j);
    // A lead byte at the very end could carry j past the text.
    j = std::min(j, s.size());
    DescClipLine line;
    line.fontIndex = fontIndex;
    CDescRun r = flagsFrom.CopyFlags();
    r.text = s.substr(i, j - i);
    out.textLength += r.text.size();
    line.runs.push_back(std::move(r));
    out.lines.push_back(std::move(line));
    // Control bytes only separate, so "a", two line ends and "b" give two lines with no empty one
    // between.
    i = j;
  }
  return out;
}

}  // namespace datamanager
