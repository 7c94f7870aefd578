/*
 * Measures, breaks, edits and stores single lines of label text. DescEnv gathers the character
 * set, print width and fonts, and the line methods that measure take it as an argument. Outside
 * Thai mode a position is a byte count times the font width. In Thai mode it comes from xPos,
 * which MeasureThai fills and the edits do not touch, so MeasureThai has to run again after the
 * runs, font or box change. ParseStored fills the runs from stored bytes and WriteStored turns
 * them back, cutting what does not fit the label.
 */
#include "datamanager/DescText.h"

#include <algorithm>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"
#include "datamanager/StoreEditModel.h"
#include "framework/AsciiText.h"

namespace datamanager {

namespace {

const CellThaiMeasure kCellMeasure;

}  // namespace

bool CellThaiMeasure::IsMark(uint8_t b) {
  return b == 0xD1 || (b >= 0xD4 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE);
}

// Counts the bytes that are not marks, so a letter with one mark above it is one cell: 11 dots in
// a font 11 wide.
int CellThaiMeasure::Extent(std::string_view text, const CScaleFont& font) const {
  int n = 0;
  for (unsigned char c : text)
    if (!IsMark(c)) ++n;
  return n * std::max<int>(1, font.width);
}

DescEnv DescEnv::FromSettings(const CScaleSettings& s) {
  DescEnv env;
  env.charSet = s.GetCharSet();
  env.scaleType = s.GetScaleType();
  env.nzNutrition = s.IsNzNutritionMode();
  env.printWidth60 = s.GetPrintWidth60();
  // A width of 0 in the settings means none is set. IsThai reads charSet, so charSet must be
  // filled in before this line.
  if (env.printWidth60 == 0) env.printWidth60 = env.IsThai() ? 430 : 422;
  env.lineSpacing = s.GetLineSpacing();
  env.fonts = BuildDescFonts(s);
  env.cp = s.GetCodePage();
  return env;
}

CScaleFont DescEnv::FontAt(size_t index) const {
  CScaleFont f;
  if (index < fonts.size()) {
    f = fonts[index];
  } else {
    // The height stays at the 14 dots that CScaleFont starts with. The result is a copy, so the
    // adjustments below never reach the list.
    f.code = 3;
    f.width = 9;
    f.capsOnly = !IsThai();
  }
  if (f.width == 0) f.width = 1;
  if (f.height == 0) f.height = 1;
  if (IsThai()) f.capsOnly = false;
  return f;
}

// The index counts within the list that BuildDescFonts makes. The NZ nutrition list has one more
// font in front, so its index 3 and the standard list's index 2 both name the 30x15 font with code
// 13.
uint16_t DescEnv::DefaultFontIndex() const {
  if (IsThai()) return 1;
  if (IsBig5() || (scaleType == CScaleSettings::kNewZealand && nzNutrition)) return 3;
  return 2;
}

int DescEnv::ThaiExtent(std::string_view text, const CScaleFont& font) const {
  // The measurer is borrowed, not owned: whoever sets thai must keep it alive as long as this
  // environment is used.
  return (thai ? thai : &kCellMeasure)->Extent(text, font);
}

size_t DescEnv::FontIndexOfCode(uint8_t code) const {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i].code == code) return i;
  // An unknown code falls back to the first font, so this result cannot tell a miss from a match
  // at index 0.
  return 0;
}

bool DescSelection::RangeOn(int lineNo, size_t lineLength, size_t& from, size_t& to) const {
  if (!Active() || lineNo < startLine || lineNo > endLine) return false;
  from = lineNo == startLine ? size_t(std::max(0, startOffset)) : 0;
  to = lineNo == endLine ? size_t(std::max(0, endOffset)) : lineLength;
  from = std::min(from, lineLength);
  to = std::min(to, lineLength);
  return from < to;
}

CDescLine CDescLine::Below(const CDescLine& other, const DescEnv& env) {
  CDescLine l(other.fontIndex);
  l.lineNo = uint16_t(other.lineNo + 1);
  l.box = other.box;
  // Only top moves, by the font height; left, right and bottom are copied. The new line starts
  // without runs or xPos.
  l.box.top = other.box.top + env.FontAt(other.fontIndex).height;
  return l;
}

size_t CDescLine::Length() const {
  size_t n = 0;
  for (const auto& r : runs) n += r.text.size();
  return n;
}

std::string CDescLine::Text() const {
  std::string s;
  for (const auto& r : runs) s += r.text;
  return s;
}

int CDescLine::AvailableWidth(const DescEnv& env, int labelWidth) const {
  // printWidth60 is the dots on a 60 mm label. Multiplying first keeps the precision: 422 dots on
  // a 40 mm label give 281, and an italic font then leaves 277.
  int w = int(env.printWidth60) * labelWidth / 60;
  if (env.FontAt(fontIndex).italic) w -= 4;
  return std::max(0, w);
}

// Returns the offset where the next line should start, or 0 when no break is made. It measures the
// text itself and does not read xPos, so InsertRuns can call it before the line has been measured
// again.
size_t CDescLine::FindBreak(const DescEnv& env, int labelWidth) const {
  const CScaleFont font = env.FontAt(fontIndex);
  const int W = AvailableWidth(env, labelWidth);
  const std::string text = Text();
  if (env.IsThai()) {
    int used = 0, prev = 0;
    for (size_t k = 1; k <= text.size(); ++k) {
      int ext = env.ThaiExtent(std::string_view(text).substr(0, k), font);
      // A byte costs a cell only when it makes the prefix wider, so marks add nothing to used.
      if (ext > prev) used += font.width;
      prev = ext;
      if (used >= W) return k - 1;
    }
    return 0;
  }
  const int w = font.width;
  int x = 0;
  size_t lastSpaceEnd = 0;
  bool spaceSeen = false;
  size_t spaceAt = 0;
  for (size_t k = 0; k < text.size();) {
    size_t n = env.cp.CharLength(text, k);
    // A character that ends exactly on W already breaks the line. With 17-dot characters and W =
    // 422, 24 of them take 408 dots and the next would reach 425.
    if (x + int(n) * w < W) {
      if (n == 1 && text[k] == ' ') {
        spaceSeen = true;
        spaceAt = k;
        lastSpaceEnd = k + 1;
      }
      x += int(n) * w;
      k += n;
      continue;
    }
    // Breaking after the last space leaves that space at the end of this line: a space at offset
    // 20 gives 21. A space at offset 0 is ignored, since breaking there would leave a line holding
    // just the space.
    if (spaceSeen && spaceAt != 0) return lastSpaceEnd;
    return k;
  }
  return 0;
}

size_t CDescLine::Capacity(const DescEnv& env, int labelWidth) const {
  // xPos has one entry for the line start and one for each measured byte, so its size less one is
  // the number of bytes that fit.
  if (env.IsThai()) return xPos.empty() ? 0 : std::min(Length(), xPos.size() - 1);
  const int w = env.FontAt(fontIndex).width;
  const int W = AvailableWidth(env, labelWidth);
  size_t count = 0;
  int x = 0;
  for (const auto& r : runs) {
    int rw = int(r.text.size()) * w;
    if (x + rw <= W) {
      x += rw;
      count += r.text.size();
      continue;
    }
    size_t c = 0;
    while (c < r.text.size()) {
      size_t n = env.cp.CharLength(r.text, c);
      if (int(c + n) * w + x >= W) break;
      c += n;
    }
    return count + c;
  }
  return count;
}

int CDescLine::TextWidth(const DescEnv& env) const {
  const int w = env.FontAt(fontIndex).width;
  if (env.IsThai()) {
    int n = 0;
    // An entry equal to the one before it belongs to a byte that took no room and is not counted.
    // Bytes that MeasureThai left out are not counted either.
    for (size_t i = 1; i < xPos.size(); ++i)
      if (xPos[i] > xPos[i - 1]) ++n;
    return n * w;
  }
  return int(Length()) * w;
}

int CDescLine::XOf(const DescEnv& env, size_t offset) const {
  if (env.IsThai()) {
    if (xPos.empty()) return box.left;
    // Offsets beyond the measured part land on the last measured x.
    return offset < xPos.size() ? xPos[offset] : xPos.back();
  }
  return box.left + int(std::min(offset, Length())) * env.FontAt(fontIndex).width;
}

size_t CDescLine::OffsetAt(const DescEnv& env, int labelWidth, int x) const {
  const std::string text = Text();
  if (env.IsThai()) {
    if (xPos.empty()) return 0;
    size_t best = 0;
    size_t k = 0;
    while (k < text.size() && k + 1 < xPos.size()) {
      size_t next = NextBoundary(env, k);
      // The caret goes to the nearer side of the character, judged by its middle.
      int mid = (xPos[k] + xPos[std::min(next, xPos.size() - 1)]) / 2;
      if (x < mid) return k;
      best = next;
      k = next;
    }
    return std::min(best, text.size());
  }
  const int w = env.FontAt(fontIndex).width;
  const int W = AvailableWidth(env, labelWidth);
  int cx = box.left;
  for (size_t k = 0; k < text.size();) {
    size_t n = env.cp.CharLength(text, k);
    int cw = int(n) * w;
    if (cx - box.left + cw > W) return k;
    // With a 9-dot character at box.left 0 the half is 4, so x = 3 gives offset 0 and x = 4 gives
    // offset 1.
    if (x < cx + cw / 2) return k;
    cx += cw;
    k += n;
  }
  return text.size();
}

size_t CDescLine::NextBoundary(const DescEnv& env, size_t offset) const {
  size_t len = Length();
  if (offset >= len) return len;
  // Offsets that share an x count as one caret position: with xPos 0, 11, 11, 22, offset 1 steps
  // to 3. Offsets without a measured x move by the code page instead.
  if (env.IsThai() && offset < xPos.size()) {
    size_t k = offset + 1;
    while (k < len && k < xPos.size() && xPos[k] == xPos[offset]) ++k;
    return std::min(k, len);
  }
  return offset + env.cp.CharLength(Text(), offset);
}

size_t CDescLine::PrevBoundary(const DescEnv& env, size_t offset) const {
  if (offset == 0) return 0;
  offset = std::min(offset, Length());
  if (env.IsThai() && offset < xPos.size()) {
    size_t k = offset - 1;
    while (k > 0 && xPos[k] == xPos[offset]) --k;
    while (k > 0 && xPos[k - 1] == xPos[k]) --k;
    return k;
  }
  return env.cp.PrevCharStart(Text(), offset);
}

// Walks the runs byte by byte and stops at the available width or the right edge of the box. After
// an early stop xPos is shorter than the text, and Capacity and WriteStored take that as the limit
// of what fits.
void CDescLine::MeasureThai(const DescEnv& env, int labelWidth) {
  xPos.clear();
  xPos.push_back(box.left);
  const CScaleFont font = env.FontAt(fontIndex);
  const int W = AvailableWidth(env, labelWidth);
  int used = 0;
  std::string before;
  bool stop = false;
  for (const auto& r : runs) {
    // Extents within a run start from 0, so the width of all earlier runs is added to get x.
    int startExt = env.ThaiExtent(before, font);
    int prev = 0;
    for (size_t len = 1; len <= r.text.size() && !stop; ++len) {
      int ext = env.ThaiExtent(std::string_view(r.text).substr(0, len), font);
      if (ext > prev) {
        if (used + font.width > W) {
          stop = true;
          break;
        }
        used += font.width;
      }
      int x = box.left + startExt + ext;
      // A box whose right is not beyond its left counts as having no right edge, and just the
      // width W limits the line.
      if (box.right > box.left && x > box.right) {
        stop = true;
        break;
      }
      xPos.push_back(x);
      prev = ext;
    }
    if (stop) break;
    before += r.text;
  }
  if (font.centred && box.right > box.left) {
    // Half the free room moves every entry: a last x of 120 in a box ending at 200 shifts the line
    // by 40. xPos always holds the line start, so back() is valid.
    int shift = (box.right - xPos.back()) / 2;
    for (int& x : xPos) x += shift;
  }
}

bool CDescLine::RunAt(size_t offset, size_t& runIndex, size_t& runStart) const {
  size_t start = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    size_t n = runs[i].text.size();
    // Offset 0 matches the first run even when that run has no text, so its flags can still be
    // read. A line without runs gives false.
    if (offset < start + n || (offset == 0 && i == 0)) {
      runIndex = i;
      runStart = start;
      return offset < Length() || offset == 0;
    }
    start += n;
  }
  return false;
}

// Splitting runs "ABCD" and "EF" at 2 keeps "AB" and appends "CD" and "EF" to out. The cut piece
// takes over its run's flags. out is not cleared first, and offset must lie on a character
// boundary because the cut is made by bytes.
void CDescLine::SplitAt(size_t offset, DescRuns& out) {
  size_t start = 0;
  size_t i = 0;
  for (; i < runs.size(); ++i) {
    size_t n = runs[i].text.size();
    if (offset <= start) break;
    if (offset < start + n) {
      CDescRun tail = runs[i].CopyFlags();
      tail.text = runs[i].text.substr(offset - start);
      runs[i].text.resize(offset - start);
      out.push_back(std::move(tail));
      ++i;
      break;
    }
    start += n;
  }
  for (size_t j = i; j < runs.size(); ++j) out.push_back(std::move(runs[j]));
  runs.resize(std::min(i, runs.size()));
  DropEmptyRuns();
}

void CDescLine::AppendRuns(DescRuns more) {
  for (auto& r : more) runs.push_back(std::move(r));
}

void CDescLine::InsertRuns(const DescEnv& env, int labelWidth, size_t offset, DescRuns more,
                           bool moveTail, DescRuns* tail, DescRuns& overflow) {
  DescRuns after;
  SplitAt(offset, after);
  // Without moveTail, or with a null tail, the text after offset goes back behind the inserted
  // runs and counts towards the break.
  if (moveTail && tail) {
    for (auto& r : after) tail->push_back(std::move(r));
    after.clear();
  }
  AppendRuns(std::move(more));
  AppendRuns(std::move(after));
  DropEmptyRuns();
  overflow.clear();
  size_t brk = FindBreak(env, labelWidth);
  // 0 means no break; passing it to SplitAt would move the whole line into overflow.
  if (brk != 0) SplitAt(brk, overflow);
}

void CDescLine::InsertChars(const DescEnv& env, size_t& caret, std::string_view ch, int count,
                            bool overwrite) {
  if (ch.empty() || count <= 0) return;
  if (runs.empty()) {
    runs.emplace_back();
    caret = 0;
  }
  caret = std::min(caret, Length());
  if (overwrite) {
    size_t end = caret;
    if (env.IsThai()) {
      // In Thai mode one caret position is replaced, whatever count is.
      end = NextBoundary(env, caret);
    } else {
      for (int i = 0; i < count && end < Length(); ++i) end = NextBoundary(env, end);
    }
    if (end > caret) DeleteRange(env, caret, end);
    // DeleteRange drops runs left without text, so a line overwritten in full needs a new run to
    // insert into.
    if (runs.empty()) runs.emplace_back();
  }
  std::string insert;
  for (int i = 0; i < count; ++i) insert.append(ch);
  // The run holding the caret, or the one it ends (caret at a run's end).
  size_t start = 0, idx = runs.size() - 1;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (caret <= start + runs[i].text.size()) {
      idx = i;
      break;
    }
    start += runs[i].text.size();
  }
  // At the border of two runs the text joins the left one and so takes its flags.
  runs[idx].text.insert(caret - start, insert);
  caret += insert.size();
}

size_t CDescLine::DeleteRange(const DescEnv& env, size_t from, size_t to) {
  std::string text = Text();
  to = std::min(to, text.size());
  if (from >= to) return 0;
  // Widen to whole characters.
  size_t a = 0;
  // Finds the start of the character that holds from. With a double-byte character at 2 and 3, the
  // range 3 to 4 becomes 2 to 4 and the result is 2.
  while (a < text.size()) {
    size_t n = env.cp.CharLength(text, a);
    if (a + n > from) break;
    a += n;
  }
  size_t b = a;
  while (b < to) b += env.cp.CharLength(text, b);
  b = std::min(b, text.size());
  size_t start = 0;
  for (auto& r : runs) {
    size_t n = r.text.size();
    size_t lo = std::max(a, start), hi = std::min(b, start + n);
    if (lo < hi) r.text.erase(lo - start, hi - lo);
    // n was read before the erase, so start keeps counting in the old text, as a and b do.
    start += n;
  }
  DropEmptyRuns();
  return b - a;
}

size_t CDescLine::DeleteForward(const DescEnv& env, size_t caret, int count) {
  size_t end = caret;
  if (env.IsThai()) {
    end = NextBoundary(env, caret);
  } else {
    for (int i = 0; i < count && end < Length(); ++i) end = NextBoundary(env, end);
  }
  return DeleteRange(env, caret, end);
}

size_t CDescLine::DeleteBack(const DescEnv& env, size_t& caret, int count) {
  caret = std::min(caret, Length());
  if (caret == 0) return 0;
  size_t from = caret;
  // Each step reads xPos in Thai mode, so all steps are taken before DeleteRange changes the text.
  for (int i = 0; i < count && from > 0; ++i) from = PrevBoundary(env, from);
  size_t removed = DeleteRange(env, from, caret);
  caret -= std::min(caret, removed);
  return removed;
}

DescRuns CDescLine::CopyRange(size_t from, size_t to) const {
  DescRuns out;
  size_t start = 0;
  for (const auto& r : runs) {
    size_t n = r.text.size();
    size_t lo = std::max(from, start), hi = std::min(to, start + n);
    if (lo < hi) {
      CDescRun c = r.CopyFlags();
      c.text = r.text.substr(lo - start, hi - lo);
      out.push_back(std::move(c));
    }
    start += n;
  }
  return out;
}

// Writes 0x0D, the font code, the text that fits and a NUL. The NUL is left out of the result, so
// a line written at the returned offset replaces it with its own 0x0D.
size_t CDescLine::WriteStored(const DescEnv& env, int labelWidth, std::span<uint8_t> out) const {
  const size_t c = out.size();
  if (c < 3) return 0;
  const CScaleFont font = env.FontAt(fontIndex);
  const int W = AvailableWidth(env, labelWidth);
  const int w = font.width;
  out[0] = 0x0D;
  out[1] = font.code;
  size_t p = 2;
  // Room used so far: bytes in Thai mode, dots otherwise.
  long u = 0;
  for (const auto& r : runs) {
    if (p >= c - 1) break;
    // One byte stays reserved for the closing NUL.
    size_t n = std::min(r.text.size(), c - 1 - p);
    bool last = false;
    if (env.IsThai()) {
      long cap = long(xPos.empty() ? 0 : xPos.size() - 1);
      if (long(n) + u > cap) {
        n = size_t(std::max(0L, cap - u));
        last = true;
      }
    } else if (long(n) * w + u > W) {
      // Only whole cells that still fit are kept: with W = 422, 17-dot characters and 340 dots
      // used, 82 dots remain and 4 more bytes go in.
      n = size_t(std::max(0L, (W - u) / w));
      last = true;
    }
    size_t copied = 0;
    while (copied < r.text.size()) {
      size_t len = env.cp.CharLength(r.text, copied);
      // A double-byte character that would cross the limit is left out whole.
      if (copied + len > n) break;
      for (size_t k = 0; k < len; ++k) {
        uint8_t b = uint8_t(r.text[copied + k]);
        // Bytes of a double-byte character must not be changed to capitals, as that would turn it
        // into another character.
        if (len == 1 && font.capsOnly && !env.IsThai()) b = uint8_t(framework::ToUpperAscii(char(b)));
        out[p++] = b;
      }
      copied += len;
    }
    u += env.IsThai() ? long(n) : long(copied) * w;
    if (last) break;
  }
  out[p] = 0;
  return p;
}

// All the text goes into one run. Its italic flag comes from the font, and bold, reverse and
// underline start at 0 because the stored form does not hold them. xPos is not rebuilt here.
size_t CDescLine::ParseStored(const DescEnv& env, std::span<const uint8_t> data) {
  if (data.size() < 2) return 0;
  fontIndex = uint16_t(env.FontIndexOfCode(data[1]));
  std::string text;
  const char* base = reinterpret_cast<const char*>(data.data());
  const char* end = base + data.size();
  size_t k = 2;
  while (k < data.size()) {
    uint8_t b = data[k];
    // The terminator is not consumed, so the returned offset points at the next line's 0x0D or at
    // the NUL; without either it is the size of data.
    if (b == 0x0D || b == 0x00) break;
    if (b < 0x20) {
      ++k;
      continue;
    }
    size_t n = env.cp.CharLength(base + k, end);
    text.append(base + k, n);
    k += n;
  }
  runs.clear();
  if (!text.empty()) {
    CDescRun r;
    r.text = std::move(text);
    r.italic = env.FontAt(fontIndex).italic ? 1 : 0;
    runs.push_back(std::move(r));
    return k;
  }
  return std::max<size_t>(k, 2);
}

void CDescLine::DropEmptyRuns() {
  runs.erase(std::remove_if(runs.begin(), runs.end(),
                            [](const CDescRun& r) { return r.text.empty(); }),
             runs.end());
}

std::string FullWidthOf(uint8_t c, const DescEnv& env) {
  if (!env.IsFullWidthMode()) return std::string(1, char(c));
  return FullWidthChar(c, env.charSet);
}

std::string FullWidthText(std::string_view text, const DescEnv& env) {
  std::string out;
  size_t i = 0;
  const char* end = text.data() + text.size();
  while (i < text.size() && out.size() < 2044) {
    uint8_t b = uint8_t(text[i]);
    if (b == 0) break;
    if (!env.IsFullWidthMode()) {
      out.push_back(char(b));
      ++i;
      continue;
    }
    size_t n = env.cp.CharLength(text.data() + i, end);
    if (n == 2) {
      out.append(text.substr(i, 2));
    } else if (b == 0x0D) {
      out.push_back(char(b));
      // The byte after 0x0D is a font code and must skip the conversion, or the line would name
      // another font. A NUL there is left for the next round, which ends the text.
      if (i + 1 < text.size() && text[i + 1] != 0) {
        out.push_back(text[i + 1]);
        ++i;
      }
    } else {
      out += FullWidthOf(b, env);
    }
    i += n;
  }
  // The loop checks the size before it appends, so the last character can go past 2044; FitBytes
  // finds where to cut.
  if (out.size() > 2044) out.resize(env.cp.FitBytes(out, 2044));
  return out;
}

}  // namespace datamanager
