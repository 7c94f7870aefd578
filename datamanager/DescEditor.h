#pragma once
// The label-text editor without its window: a list of lines (never empty
// after a load or save), caret, anchor and selection, label width, insert or
// overwrite, scroll position in dots, and the keys, typing, mouse and
// clipboard rules. Typed text re-wraps into the following lines and the
// caret is carried after what was typed. The window forwards keys (as the
// Windows key codes below), characters, mouse and scroll events, and paints
// through IDescPaintSink; everything it must show comes back through
// IDescEditorHost. Also used without a window to measure and reformat texts.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/DescClipboard.h"
#include "datamanager/DescText.h"

namespace datamanager {

enum DescKey : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
};

enum DescScroll : int {
  kSbLineUp = 0,
  kSbLineDown = 1,
  kSbPageUp = 2,
  kSbPageDown = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbTop = 6,
  kSbBottom = 7,
};

class IDescEditorHost {
 public:
  virtual ~IDescEditorHost() = default;
  virtual void Invalidate(const DescRect&) {}
  // After every layout: the host refreshes what it shows about the text.
  virtual void LayoutChanged() {}
  virtual void ScrollRangeChanged(int /*max*/, int /*pos*/) {}
  virtual void ShowInsertState(std::string_view /*text: "INS", "OVR" or empty*/) {}
  virtual void ShowLabelWidth(int) {}
  virtual void FontIndexChanged(int) {}
  virtual void ShowMessage(uint32_t /*id*/) {}
  virtual void NextControl(bool /*previous*/) {}
  virtual void Escape() {}
};

class IDescClipboard {
 public:
  enum class Kind { None, Private, Text };
  struct Offer {
    Kind kind = Kind::None;
    std::vector<uint8_t> bytes;
  };
  virtual ~IDescClipboard() = default;
  // Both forms at once; false when the clipboard could not take them.
  virtual bool Put(const DescClipBlocks& blocks) = 0;
  // The first of the two forms that the clipboard offers.
  virtual Offer Take() = 0;
};

// The shared insert/overwrite state of all editors of the program.
struct DescInsertState {
  bool insert = true;
};

// Colours as 0xRRGGBB; the two system colours are marked.
inline constexpr uint32_t kDescHighlight = 0x01000000;
inline constexpr uint32_t kDescHighlightText = 0x02000000;
inline constexpr uint32_t kDescDefaultText = 0x03000000;

struct DescTextStyle {
  int dotWidth = 9, dotHeight = 14;
  int weight = 600;
  bool italic = false, underline = false, fixedPitch = true;
  uint32_t colour = kDescDefaultText;
};

class IDescPaintSink {
 public:
  virtual ~IDescPaintSink() = default;
  virtual void FillRect(const DescRect& r, uint32_t colour) = 0;
  // One character (in Thai mode: a character with the marks above and
  // below it) stretched into its cell, the box the model measured for it;
  // nothing is drawn right of clipRight.
  virtual void DrawText(const DescRect& cell, int clipRight, std::string_view bytes,
                        const DescTextStyle& style) = 0;
  virtual void DrawCaret(int x, int top, int bottom, bool white) = 0;
};

class DescEditor {
 public:
  static constexpr uint32_t kMsgLabelWidthRange = 62013;

  DescEditor(DescEnv env, IDescEditorHost* host = nullptr, DescInsertState* insert = nullptr);

  void SetHost(IDescEditorHost* host) { host_ = host ? host : &nullHost_; }
  void SetClipboard(IDescClipboard* clip) { clip_ = clip; }
  const DescEnv& Env() const { return env_; }

  // --- text ---
  bool LoadText(std::span<const uint8_t> text);
  bool LoadText(std::string_view text) {
    return LoadText(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  bool SetText(std::string_view text, int labelWidth);
  size_t SaveText(std::span<uint8_t> buffer);
  // The stored form, at most maxBytes bytes (without the NUL).
  std::string SavedText(size_t maxBytes);
  int GetTextHeight() const;
  size_t LineCount() const { return lines_.size(); }
  const CDescLine& Line(size_t i) const { return lines_[i]; }
  const std::vector<CDescLine>& Lines() const { return lines_; }
  bool IsModified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

  // --- fonts and width ---
  std::vector<std::string> FontNames() const;
  void SetFontIndex(int index);
  int CaretFontIndex() const { return lines_.empty() ? 0 : lines_[caretLine_].fontIndex; }
  int LabelWidth() const { return labelWidth_; }
  // Takes a width of 20..60 and re-wraps every line for it; anything else
  // shows 62013 and the present width.
  bool SetLabelWidthText(std::string_view text);
  // Without checks, as the first load of a PLU takes the stored width.
  void SetLabelWidthRaw(int w) { labelWidth_ = w; }

  // --- caret and selection ---
  size_t CaretLine() const { return caretLine_; }
  size_t CaretOffset() const { return caretOffset_; }
  void SetCaret(size_t line, size_t offset);
  const DescSelection& Selection() const { return sel_; }
  void SelectRange(size_t line0, size_t off0, size_t line1, size_t off1);
  void ClearSelection();
  bool InsertMode() const { return insert_->insert; }

  // --- input ---
  void OnKeyDown(int key, int repeat = 1, bool shift = false, bool ctrl = false);
  void OnChar(uint8_t ch, int repeat = 1);
  void OnCtrlChar(uint8_t ch, int repeat = 1);
  void OnSetFocus();
  void OnKillFocus();
  bool HasFocus() const { return hasFocus_; }
  // Types a byte string as character messages.
  void TypeBytes(std::string_view bytes);

  // The byte a typed byte becomes (GB and Big5 full width, Greek capitals,
  // capitals-only fonts); empty while a lead byte waits for its trail.
  std::string TranslateTyped(uint8_t ch, int& repeat);

  void Copy();
  void Cut();
  void Paste();

  // --- window geometry ---
  void SetRect(const DescRect& control);
  const DescRect& ControlRect() const { return control_; }
  const DescRect& TextRect() const { return text_; }
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void OnScroll(int code, int thumb = 0);
  int ScrollPos() const { return scrollPos_; }
  int ScrollMax() const { return scrollMax_; }
  int TotalHeight() const { return totalHeight_; }
  void Paint(IDescPaintSink& sink, const DescRect& area);
  const DescRect& CaretRect() const { return caretRect_; }
  void Layout();

 private:
  struct NullHost : IDescEditorHost {};
  CDescLine& Cur() { return lines_[caretLine_]; }
  void AppendEmptyLine();
  int RewrapFrom(size_t line);
  void Cascade(size_t afterLine, DescRuns overflow);
  void CarryCaret();
  void DeleteSelection();
  void MoveCaret(size_t line, size_t offset, bool extend);
  void EnsureCaretVisible();
  void UpdateScrollRange();
  void InvalidateAll();
  size_t LineAtY(int y) const;
  int ContentTop(size_t line) const;
  int PageLines(size_t from, bool up) const;
  std::vector<DescClipLine> CopiedLines() const;
  int InsertLines(std::vector<DescClipLine> lines);
  DescRuns SelectedRuns(const CDescLine& l, size_t lineNo) const;

  DescEnv env_;
  NullHost nullHost_;
  IDescEditorHost* host_;
  DescInsertState ownInsert_;
  DescInsertState* insert_;
  IDescClipboard* clip_ = nullptr;

  std::vector<CDescLine> lines_;
  size_t caretLine_ = 0, caretOffset_ = 0;
  size_t anchorLine_ = 0, anchorOffset_ = 0;
  DescSelection sel_;
  int labelWidth_ = 60;
  bool modified_ = false;
  bool hasFocus_ = false;
  bool dragging_ = false;
  bool leadPending_ = false;
  uint8_t lead_ = 0;
  DescRect control_{0, 0, 600, 200};
  DescRect text_{0, 0, 600, 200};
  int totalHeight_ = 0, scrollPos_ = 0, scrollMax_ = 0;
  DescRect caretRect_;
};

}  // namespace datamanager
