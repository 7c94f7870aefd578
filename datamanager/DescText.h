#pragma once
// The label-text model: runs of text with attributes, lines printed in one
// scale printer font each, the stored line format (0x0D, font code, text,
// and one NUL after the last line), fixed-pitch measuring in printer dots,
// line breaking and the edits of one line. Every walk moves by whole
// characters of the code page, so a double-byte character is never split.
// Thai measuring goes through IThaiMeasure (marks that take no room).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/DescFonts.h"
#include "datamanager/TablesFwd.h"
#include "framework/CodePage.h"

namespace datamanager {

// Text extents of Thai text in a scale font, in dots.
class IThaiMeasure {
 public:
  virtual ~IThaiMeasure() = default;
  virtual int Extent(std::string_view text, const CScaleFont& font) const = 0;
};

// Every byte is one cell except the TIS-620 marks that sit above or below
// the character before them.
class CellThaiMeasure : public IThaiMeasure {
 public:
  int Extent(std::string_view text, const CScaleFont& font) const override;
  static bool IsMark(uint8_t b);
};

struct DescRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// What the model reads from the settings and the main frame's font list.
struct DescEnv {
  uint16_t charSet = 0;  // scale font setting
  uint16_t scaleType = 0;
  bool nzNutrition = false;
  uint16_t printWidth60 = 422;
  uint16_t lineSpacing = 0;
  std::vector<CScaleFont> fonts;
  framework::CodePage cp;
  const IThaiMeasure* thai = nullptr;  // null: CellThaiMeasure

  static DescEnv FromSettings(const CScaleSettings& settings);

  bool IsThai() const { return charSet == 3; }
  bool IsGb() const { return charSet == 1; }
  bool IsBig5() const { return charSet == 2; }
  bool IsGreek() const { return charSet == 15; }
  bool IsFullWidthMode() const { return IsGb() || IsBig5(); }
  // The entry at index; an index outside the list reads as code 3, 9 dots
  // wide, capitals only (never in Thai mode). Width and height are at least
  // 1, so nothing divides by zero.
  CScaleFont FontAt(size_t index) const;
  uint16_t DefaultFontIndex() const;
  int Pitch(size_t fontIndex) const { return FontAt(fontIndex).height + (IsThai() ? 0 : 4); }
  int ThaiExtent(std::string_view text, const CScaleFont& font) const;
  size_t FontIndexOfCode(uint8_t code) const;
};

struct CDescRun {
  std::string text;
  int32_t bold = 0, reverse = 0, italic = 0, underline = 0;
  CDescRun CopyFlags() const {
    CDescRun r;
    r.bold = bold;
    r.reverse = reverse;
    r.italic = italic;
    r.underline = underline;
    return r;
  }
};
using DescRuns = std::vector<CDescRun>;

// A selection as the editor keeps it (start offset -1: none).
struct DescSelection {
  int startLine = 0, startOffset = -1, endLine = 0, endOffset = 0;
  bool Active() const { return startOffset >= 0; }
  // The byte range of line number lineNo inside the selection; false when
  // the line lies outside it.
  bool RangeOn(int lineNo, size_t lineLength, size_t& from, size_t& to) const;
};

class CDescLine {
 public:
  CDescLine() = default;
  explicit CDescLine(uint16_t fontIndex) : fontIndex(fontIndex) {}
  // The line below other: its font, number + 1, box moved down one pitch.
  static CDescLine Below(const CDescLine& other, const DescEnv& env);

  uint16_t fontIndex = 0;
  DescRuns runs;
  DescRect box;
  uint16_t lineNo = 0;
  std::vector<int> xPos;  // Thai mode: x of each character start

  size_t Length() const;
  bool IsEmpty() const { return Length() == 0; }
  std::string Text() const;

  // Available width in dots for a label width in millimetres.
  int AvailableWidth(const DescEnv& env, int labelWidth) const;
  size_t FindBreak(const DescEnv& env, int labelWidth) const;
  size_t Capacity(const DescEnv& env, int labelWidth) const;
  // Width of the text in dots.
  int TextWidth(const DescEnv& env) const;
  // x of a byte offset (box.left based).
  int XOf(const DescEnv& env, size_t offset) const;
  // The offset under x (characters that fit in W only).
  size_t OffsetAt(const DescEnv& env, int labelWidth, int x) const;
  size_t NextBoundary(const DescEnv& env, size_t offset) const;
  size_t PrevBoundary(const DescEnv& env, size_t offset) const;
  // Thai mode: rebuilds xPos from box.left and box.right.
  void MeasureThai(const DescEnv& env, int labelWidth);

  // Index of the run that holds offset and that run's start; false at or
  // beyond the end.
  bool RunAt(size_t offset, size_t& runIndex, size_t& runStart) const;
  // Moves everything after offset to the end of out.
  void SplitAt(size_t offset, DescRuns& out);
  // Inserts runs at offset (the tail after it first moved to tail when
  // moveTail), then moves what lies past the break into overflow.
  void InsertRuns(const DescEnv& env, int labelWidth, size_t offset, DescRuns runs,
                  bool moveTail, DescRuns* tail, DescRuns& overflow);
  void AppendRuns(DescRuns runs);
  // Inserts count copies of ch at caret; overwrite first removes what the
  // new characters replace. caret advances by the bytes inserted.
  void InsertChars(const DescEnv& env, size_t& caret, std::string_view ch, int count,
                   bool overwrite);
  // Removes the whole characters between two offsets; a character that
  // straddles an end goes whole. Returns the bytes removed.
  size_t DeleteRange(const DescEnv& env, size_t from, size_t to);
  size_t DeleteForward(const DescEnv& env, size_t caret, int count);
  size_t DeleteBack(const DescEnv& env, size_t& caret, int count);
  // Copies of the runs' parts inside [from, to), flags kept.
  DescRuns CopyRange(size_t from, size_t to) const;

  // The stored form of the line into out (capacity out.size()); returns the
  // bytes written before the NUL, 0 when fewer than 3 bytes are free.
  size_t WriteStored(const DescEnv& env, int labelWidth, std::span<uint8_t> out) const;
  // Reads a stored line from data (its 0x0D at data[0]); returns the offset
  // of its terminator, 2 for a line without text, 0 for fewer than 2 bytes.
  size_t ParseStored(const DescEnv& env, std::span<const uint8_t> data);

 private:
  void DropEmptyRuns();
};

// The full-width form of a byte in GB or Big5 mode; other modes the byte.
std::string FullWidthOf(uint8_t c, const DescEnv& env);
// A text in full width (GB and Big5 modes): 0x0D and its font byte are
// copied as they are, double-byte characters too; at most 2044 bytes are
// produced; a NUL ends the text. Other modes: the text up to its NUL.
std::string FullWidthText(std::string_view text, const DescEnv& env);

}  // namespace datamanager
