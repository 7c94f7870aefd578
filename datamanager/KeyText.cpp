/*
 * Breaks a key text into lines that fit a width and places lines inside a rectangle. WrapKeyText
 * first splits the bytes into code page characters, so each later cut falls between characters.
 * The three placement functions share one scheme, centring the block and stopping at the far edge,
 * but differ in the direction lines advance. Extents come from the caller's measure function, so
 * widths, rectangles and block heights must use its units.
 */
#include "datamanager/KeyText.h"

namespace datamanager {

bool IsPrintableChar(std::string_view ch) {
  if (ch.empty()) return false;
  return ch.size() > 1 || uint8_t(ch[0]) >= 32;
}

bool IsBreakChar(std::string_view ch) {
  return ch.size() == 1 && (ch[0] == ' ' || ch[0] == ',');
}

std::vector<std::string> WrapKeyText(const TextMeasure& measure, int32_t width,
                                     std::string_view text, const framework::CodePage& cp) {
  std::vector<std::string> lines;
  // Characters as (offset, length).
  std::vector<std::pair<size_t, size_t>> chars;
  for (size_t pos = 0; pos < text.size();) {
    size_t len = cp.CharLength(text, pos);
    // A length of 0 would loop forever, so it counts as 1; a character cut off by the end of the
    // text is shortened to fit.
    if (len == 0) len = 1;
    if (pos + len > text.size()) len = text.size() - pos;
    chars.emplace_back(pos, len);
    pos += len;
  }
  const size_t n = chars.size();
  auto ch = [&](size_t i) { return text.substr(chars[i].first, chars[i].second); };
  auto span = [&](size_t from, size_t count) {
    size_t begin = chars[from].first;
    size_t end = chars[from + count - 1].first + chars[from + count - 1].second;
    return text.substr(begin, end - begin);
  };
  size_t p = 0;
  while (p < n) {
    size_t k = 1, mark = 0;
    int32_t ext = measure(span(p, k)).cx;
    // Grows the line by one character until it is too wide, the text ends or a control character
    // is reached. mark holds the length up to and including the last break. With width 5 and one
    // unit per character, "AB CDEF" stops at k = 6 with mark = 3, giving "AB " and then "CDEF".
    while (ext <= width && p + k - 1 != n - 1 && IsPrintableChar(ch(p + k - 1))) {
      if (IsBreakChar(ch(p + k - 1))) mark = k;
      ++k;
      ext = measure(span(p, k)).cx;
    }
    size_t len;
    bool printable = IsPrintableChar(ch(p + k - 1));
    if (ext > width && mark != 0 && mark + 1 < k)
      len = mark;
    else if (!printable || (ext > width && k >= 2))
      len = k - 1;
    else
      len = k;
    lines.emplace_back(len ? std::string(span(p, len)) : std::string());
    // len is 0 only when the line starts on a control character, which the next loop skips, so p
    // still advances. A single character wider than width gets its own line for the same reason.
    p += len;
    while (p < n && !IsPrintableChar(ch(p))) ++p;
  }
  return lines;
}

namespace {
TwipSize LineExtent(const TextMeasure& measure, const std::string& line) {
  // An empty line keeps the height of "A", so it still takes up space.
  if (line.empty()) return {0, measure("A").cy};
  return measure(line);
}
int32_t Justify(int16_t j, int32_t from, int32_t to, int32_t cx) {
  switch (j) {
    case 1:
      return from + (to - cx - from) / 2;
    case 2:
      return to - cx;
    default:
      return from;
  }
}
}  // namespace

std::vector<PlacedLine> DrawTextLines(const TextMeasure& measure, const TwipRect& r,
                                      int16_t blockHeight, int16_t justification,
                                      const std::vector<std::string>& lines) {
  std::vector<PlacedLine> out;
  int32_t y = r.top;
  int16_t height = int16_t(r.top - r.bottom);
  if (height > blockHeight) y = r.top - (height - blockHeight) / 2;
  for (const auto& line : lines) {
    TwipSize e = LineExtent(measure, line);
    out.push_back({{Justify(justification, r.left, r.right, e.cx), y}, line});
    y -= e.cy;
    // y is now the next line's top, and that line is assumed to be as high as this one. From top
    // 100 to bottom 0 with lines of 40, the second line at 60 is the last.
    if (y - e.cy < r.bottom) break;
  }
  return out;
}

std::vector<PlacedLine> DrawTextLinesTurned(const TextMeasure& measure, const TwipRect& t,
                                            int16_t blockHeight, int16_t justification,
                                            const std::vector<std::string>& lines) {
  std::vector<PlacedLine> out;
  int32_t x = t.left;
  if (t.right - t.left > blockHeight) x = t.left + (t.right - t.left - blockHeight) / 2;
  for (const auto& line : lines) {
    TwipSize e = LineExtent(measure, line);
    // Text runs upwards here, so bottom and top take the roles of left and right.
    out.push_back({{x, Justify(justification, t.bottom, t.top, e.cx)}, line});
    x += e.cy;
    if (x + e.cy > t.right) break;
  }
  return out;
}

std::vector<PlacedLine> DrawPreviewLines(const TextMeasure& measure, const TwipRect& r,
                                         int32_t blockHeight, int16_t justification,
                                         const std::vector<std::string>& lines) {
  std::vector<PlacedLine> out;
  int32_t y = r.top;
  if (r.bottom - r.top > blockHeight) y = r.top + (r.bottom - r.top - blockHeight) / 2;
  for (const auto& line : lines) {
    TwipSize e = LineExtent(measure, line);
    out.push_back({{Justify(justification, r.left, r.right, e.cx), y}, line});
    y += e.cy;
    if (y + e.cy > r.bottom) break;
  }
  return out;
}

}  // namespace datamanager
