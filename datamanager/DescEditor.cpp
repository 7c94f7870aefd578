#include "datamanager/DescEditor.h"

#include <algorithm>

#include "framework/IntegerText.h"

namespace datamanager {

DescEditor::DescEditor(DescEnv env, IDescEditorHost* host, DescInsertState* insert)
    : env_(std::move(env)),
      host_(host ? host : &nullHost_),
      insert_(insert ? insert : &ownInsert_) {}

// ---------------------------------------------------------------- text

void DescEditor::AppendEmptyLine() {
  CDescLine l(lines_.empty() ? env_.DefaultFontIndex() : lines_.back().fontIndex);
  l.lineNo = uint16_t(lines_.size());
  lines_.push_back(std::move(l));
}

bool DescEditor::LoadText(std::span<const uint8_t> bytes) {
  std::string converted;
  if (env_.IsFullWidthMode()) {
    converted = FullWidthText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), env_);
    bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(converted.data()),
                                     converted.size());
  }
  bool ok = true;
  if (bytes.size() >= 2) {
    size_t off = 0;
    while (off + 1 < bytes.size()) {
      if (bytes[off] == 0) break;  // the text's terminator
      if (bytes[off] != 0x0D) {
        ok = false;
        break;
      }
      CDescLine line;
      line.lineNo = uint16_t(lines_.size());
      size_t r = line.ParseStored(env_, bytes.subspan(off));
      if (r < 2) {
        ok = false;
        break;
      }
      lines_.push_back(std::move(line));
      off += r;
    }
  }
  // Even a text that failed leaves a line for the caret.
  AppendEmptyLine();
  if (caretLine_ >= lines_.size()) caretLine_ = lines_.size() - 1;
  Layout();
  return ok;
}

bool DescEditor::SetText(std::string_view text, int labelWidth) {
  lines_.clear();
  caretLine_ = caretOffset_ = anchorLine_ = anchorOffset_ = 0;
  sel_ = {};
  scrollPos_ = 0;
  bool ok = LoadText(text);
  labelWidth_ = std::clamp(labelWidth, 20, 60);
  host_->ShowLabelWidth(labelWidth_);
  modified_ = false;
  Layout();
  return ok;
}

size_t DescEditor::SaveText(std::span<uint8_t> buf) {
  while (!lines_.empty() && lines_.back().IsEmpty()) lines_.pop_back();
  const size_t c = buf.size();
  size_t p = 0;
  for (const auto& l : lines_) {
    if (p + 1 >= c) break;
    p += l.WriteStored(env_, labelWidth_, buf.subspan(p, c - p - 1));
  }
  if (p < c) buf[p] = 0;
  AppendEmptyLine();
  if (caretLine_ >= lines_.size()) {
    caretLine_ = lines_.size() - 1;
    caretOffset_ = 0;
  }
  caretOffset_ = std::min(caretOffset_, lines_[caretLine_].Length());
  Layout();
  return p;
}

std::string DescEditor::SavedText(size_t maxBytes) {
  // SaveText keeps a NUL after the text and each line one after its own.
  std::vector<uint8_t> buf(maxBytes + 2, 0);
  size_t n = SaveText(buf);
  return std::string(reinterpret_cast<const char*>(buf.data()), n);
}

int DescEditor::GetTextHeight() const {
  size_t last = lines_.size();
  while (last > 0 && lines_[last - 1].IsEmpty()) --last;
  int h = 0;
  for (size_t i = 0; i < last; ++i) h += env_.lineSpacing + env_.FontAt(lines_[i].fontIndex).height;
  return h;
}

// ---------------------------------------------------------------- fonts, width

std::vector<std::string> DescEditor::FontNames() const {
  std::vector<std::string> names;
  for (const auto& f : env_.fonts) names.push_back(f.name);
  return names;
}

void DescEditor::SetFontIndex(int index) {
  if (index < 0 || lines_.empty()) return;
  size_t first = caretLine_, last = caretLine_;
  if (sel_.Active()) {
    first = size_t(sel_.startLine);
    last = size_t(sel_.endLine);
  }
  for (size_t i = first; i <= last && i < lines_.size(); ++i) lines_[i].fontIndex = uint16_t(index);
  // A wider font would push text past the width, where saving cuts it.
  for (size_t i = first; i <= last && i < lines_.size(); ++i) RewrapFrom(i);
  Layout();
  CarryCaret();
  modified_ = true;
  InvalidateAll();
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

bool DescEditor::SetLabelWidthText(std::string_view text) {
  const std::optional<int> typed =
      framework::ScanInteger(text, {.blanks = " ", .minus = true}).As<int>();
  const int w = typed.value_or(0);
  if (!typed || w < 20 || w > 60) {
    host_->ShowMessage(kMsgLabelWidthRange);
    host_->ShowLabelWidth(labelWidth_);
    return false;
  }
  if (w != labelWidth_) {
    bool narrower = w < labelWidth_;
    labelWidth_ = w;
    if (narrower)
      for (size_t i = 0; i < lines_.size(); ++i) RewrapFrom(i);
    Layout();
    CarryCaret();
    modified_ = true;
    InvalidateAll();
  }
  host_->ShowLabelWidth(labelWidth_);
  return true;
}

// ---------------------------------------------------------------- wrapping

void DescEditor::Cascade(size_t afterLine, DescRuns overflow) {
  size_t j = afterLine;
  while (!overflow.empty()) {
    ++j;
    if (j >= lines_.size()) {
      CDescLine l(lines_.empty() ? env_.DefaultFontIndex() : lines_.back().fontIndex);
      l.lineNo = uint16_t(lines_.size());
      lines_.push_back(std::move(l));
    }
    DescRuns next;
    lines_[j].InsertRuns(env_, labelWidth_, 0, std::move(overflow), false, nullptr, next);
    overflow = std::move(next);
  }
}

int DescEditor::RewrapFrom(size_t line) {
  if (line >= lines_.size()) return 0;
  DescRuns overflow;
  size_t brk = lines_[line].FindBreak(env_, labelWidth_);
  if (brk == 0) return 0;
  lines_[line].SplitAt(brk, overflow);
  int touched = 1;
  size_t j = line;
  while (!overflow.empty()) {
    ++j;
    ++touched;
    if (j >= lines_.size()) {
      CDescLine l(lines_.back().fontIndex);
      l.lineNo = uint16_t(lines_.size());
      lines_.push_back(std::move(l));
    }
    DescRuns next;
    lines_[j].InsertRuns(env_, labelWidth_, 0, std::move(overflow), false, nullptr, next);
    overflow = std::move(next);
  }
  return touched;
}

void DescEditor::CarryCaret() {
  if (lines_.empty()) return;
  caretLine_ = std::min(caretLine_, lines_.size() - 1);
  while (true) {
    size_t cap = lines_[caretLine_].Capacity(env_, labelWidth_);
    if (caretOffset_ > cap && caretLine_ + 1 < lines_.size()) {
      caretOffset_ -= cap;
      ++caretLine_;
      continue;
    }
    if (caretOffset_ > cap) caretOffset_ = cap;
    break;
  }
  caretOffset_ = std::min(caretOffset_, lines_[caretLine_].Length());
}

// ---------------------------------------------------------------- layout

void DescEditor::SetRect(const DescRect& r) {
  control_ = r;
  text_ = r;
  Layout();
}

void DescEditor::Layout() {
  const int W0 = int(env_.printWidth60) * labelWidth_ / 60;
  int shift = 0;
  if (!env_.IsThai() && text_.Width() > W0 + 20) shift = (text_.Width() - W0 - 20) / 2;
  int y = text_.top - scrollPos_;
  int total = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    CDescLine& l = lines_[i];
    l.lineNo = uint16_t(i);
    int pitch = env_.Pitch(l.fontIndex);
    l.box = {text_.left + shift, y, text_.right, y + pitch};
    if (env_.IsThai()) {
      l.MeasureThai(env_, labelWidth_);
      if (!l.xPos.empty()) l.box.left = l.xPos.front();
    } else if (env_.FontAt(l.fontIndex).centred) {
      int W = l.AvailableWidth(env_, labelWidth_);
      int tw = l.TextWidth(env_);
      if (tw < W) l.box.left += (W - tw) / 2;
    }
    y += pitch;
    total += pitch;
  }
  totalHeight_ = total;
  UpdateScrollRange();
}

void DescEditor::UpdateScrollRange() {
  int visible = std::max(0, text_.Height());
  scrollMax_ = totalHeight_ > visible ? totalHeight_ - visible : 0;
  if (scrollPos_ > scrollMax_) scrollPos_ = scrollMax_;
  host_->ScrollRangeChanged(scrollMax_, scrollPos_);
  host_->LayoutChanged();
}

int DescEditor::ContentTop(size_t line) const {
  int top = 0;
  for (size_t i = 0; i < line && i < lines_.size(); ++i) top += env_.Pitch(lines_[i].fontIndex);
  return top;
}

void DescEditor::EnsureCaretVisible() {
  if (lines_.empty()) return;
  int top = ContentTop(caretLine_);
  int bottom = top + env_.Pitch(lines_[caretLine_].fontIndex);
  int visible = std::max(1, text_.Height());
  int pos = scrollPos_;
  if (top < pos) pos = top;
  else if (bottom > pos + visible) pos = bottom - visible;
  pos = std::clamp(pos, 0, std::max(0, totalHeight_));
  if (pos != scrollPos_) {
    scrollPos_ = pos;
    Layout();
    InvalidateAll();
  }
}

void DescEditor::InvalidateAll() { host_->Invalidate(control_); }

// ---------------------------------------------------------------- caret, selection

void DescEditor::SetCaret(size_t line, size_t offset) {
  if (lines_.empty()) return;
  caretLine_ = std::min(line, lines_.size() - 1);
  caretOffset_ = std::min(offset, lines_[caretLine_].Length());
  anchorLine_ = caretLine_;
  anchorOffset_ = caretOffset_;
  sel_ = {};
}

void DescEditor::SelectRange(size_t line0, size_t off0, size_t line1, size_t off1) {
  SetCaret(line0, off0);
  MoveCaret(line1, off1, true);
}

void DescEditor::ClearSelection() {
  if (sel_.Active()) InvalidateAll();
  sel_.startOffset = -1;
}

void DescEditor::MoveCaret(size_t line, size_t offset, bool extend) {
  if (lines_.empty()) return;
  line = std::min(line, lines_.size() - 1);
  offset = std::min(offset, lines_[line].Length());
  if (extend) {
    if (!sel_.Active()) {
      anchorLine_ = caretLine_;
      anchorOffset_ = caretOffset_;
    }
    bool before = line < anchorLine_ || (line == anchorLine_ && offset < anchorOffset_);
    if (line == anchorLine_ && offset == anchorOffset_) {
      sel_.startOffset = -1;
    } else if (before) {
      sel_ = {int(line), int(offset), int(anchorLine_), int(anchorOffset_)};
    } else {
      sel_ = {int(anchorLine_), int(anchorOffset_), int(line), int(offset)};
    }
  } else {
    ClearSelection();
  }
  caretLine_ = line;
  caretOffset_ = offset;
  InvalidateAll();
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

void DescEditor::DeleteSelection() {
  if (!sel_.Active()) return;
  size_t first = size_t(sel_.startLine), last = std::min(size_t(sel_.endLine), lines_.size() - 1);
  size_t from = size_t(sel_.startOffset), to = size_t(sel_.endOffset);
  if (first == last) {
    lines_[first].DeleteRange(env_, from, to);
  } else {
    lines_[first].DeleteRange(env_, from, lines_[first].Length());
    lines_[last].DeleteRange(env_, 0, to);
    DescRuns rest = std::move(lines_[last].runs);
    lines_.erase(lines_.begin() + long(first) + 1, lines_.begin() + long(last) + 1);
    lines_[first].AppendRuns(std::move(rest));
    RewrapFrom(first);
  }
  sel_.startOffset = -1;
  caretLine_ = first;
  caretOffset_ = std::min(from, lines_[first].Length());
  anchorLine_ = caretLine_;
  anchorOffset_ = caretOffset_;
  if (lines_.empty()) AppendEmptyLine();
  Layout();
  CarryCaret();
  InvalidateAll();
}

// ---------------------------------------------------------------- keys

int DescEditor::PageLines(size_t from, bool up) const {
  int half = std::max(1, text_.Height() / 2);
  int n = 0, sum = 0;
  long i = long(from);
  while (i >= 0 && i < long(lines_.size()) && sum < half) {
    sum += env_.Pitch(lines_[size_t(i)].fontIndex);
    ++n;
    i += up ? -1 : 1;
  }
  if (n > 1) --n;
  return std::max(1, n);
}

void DescEditor::OnKeyDown(int key, int repeat, bool shift, bool ctrl) {
  if (lines_.empty()) AppendEmptyLine();
  repeat = std::max(1, repeat);
  CDescLine& line = Cur();
  const int caretX = line.XOf(env_, caretOffset_);
  switch (key) {
    case kKeyBack:
      if (sel_.Active()) {
        DeleteSelection();
      } else {
        line.DeleteBack(env_, caretOffset_, repeat);
        Layout();
        InvalidateAll();
      }
      modified_ = true;
      break;
    case kKeyTab:
      host_->NextControl(shift);
      return;
    case kKeyEnter: {
      if (insert_->insert) {
        DeleteSelection();
        DescRuns tail;
        Cur().SplitAt(caretOffset_, tail);
        CDescLine nl(Cur().fontIndex);
        nl.runs = std::move(tail);
        lines_.insert(lines_.begin() + long(caretLine_) + 1, std::move(nl));
      } else if (caretLine_ + 1 >= lines_.size()) {
        AppendEmptyLine();
      }
      ClearSelection();
      caretLine_ = std::min(caretLine_ + 1, lines_.size() - 1);
      caretOffset_ = 0;
      modified_ = true;
      Layout();
      InvalidateAll();
      break;
    }
    case kKeyEscape:
      host_->Escape();
      return;
    case kKeyPageUp:
    case kKeyPageDown: {
      bool up = key == kKeyPageUp;
      if (up ? caretLine_ == 0 : caretLine_ + 1 >= lines_.size()) return;
      int n = PageLines(caretLine_, up);
      size_t target = up ? (caretLine_ > size_t(n) ? caretLine_ - size_t(n) : 0)
                         : std::min(caretLine_ + size_t(n), lines_.size() - 1);
      MoveCaret(target, lines_[target].OffsetAt(env_, labelWidth_, caretX), shift);
      return;
    }
    case kKeyEnd: {
      size_t end = std::min(line.Length(), line.Capacity(env_, labelWidth_));
      if (caretOffset_ == end) return;
      MoveCaret(caretLine_, end, shift);
      return;
    }
    case kKeyHome:
      if (caretOffset_ == 0) return;
      MoveCaret(caretLine_, 0, shift);
      return;
    case kKeyLeft:
      if (caretOffset_ == 0) return;
      MoveCaret(caretLine_, line.PrevBoundary(env_, caretOffset_), shift);
      return;
    case kKeyRight: {
      if (caretOffset_ >= line.Length()) return;
      size_t next = line.NextBoundary(env_, caretOffset_);
      size_t cap = line.Capacity(env_, labelWidth_);
      if (next > cap) {
        if (caretOffset_ >= cap) return;
        next = cap;
      }
      MoveCaret(caretLine_, next, shift);
      return;
    }
    case kKeyUp:
      if (caretLine_ == 0) return;
      MoveCaret(caretLine_ - 1, lines_[caretLine_ - 1].OffsetAt(env_, labelWidth_, caretX), shift);
      return;
    case kKeyDown:
      if (caretLine_ + 1 >= lines_.size()) return;
      MoveCaret(caretLine_ + 1, lines_[caretLine_ + 1].OffsetAt(env_, labelWidth_, caretX), shift);
      return;
    case kKeyInsert:
      if (shift) {
        Paste();
      } else if (ctrl) {
        Copy();
      } else {
        insert_->insert = !insert_->insert;
        host_->ShowInsertState(insert_->insert ? "INS" : "OVR");
      }
      return;
    case kKeyDelete:
      if (shift) {
        Cut();
        return;
      }
      modified_ = true;
      if (sel_.Active()) {
        DeleteSelection();
      } else if (caretOffset_ >= line.Length()) {
        if (caretLine_ + 1 < lines_.size()) {
          DescRuns joined = std::move(lines_[caretLine_ + 1].runs);
          lines_[caretLine_ + 1].runs.clear();
          DescRuns overflow;
          Cur().InsertRuns(env_, labelWidth_, Cur().Length(), std::move(joined), false, nullptr,
                           overflow);
          if (overflow.empty()) {
            lines_.erase(lines_.begin() + long(caretLine_) + 1);
          } else {
            DescRuns next;
            lines_[caretLine_ + 1].InsertRuns(env_, labelWidth_, 0, std::move(overflow), false,
                                              nullptr, next);
            Cascade(caretLine_ + 1, std::move(next));
          }
          Layout();
          InvalidateAll();
        }
      } else {
        line.DeleteForward(env_, caretOffset_, repeat);
        Layout();
        InvalidateAll();
      }
      break;
    default:
      return;
  }
  CarryCaret();
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

void DescEditor::OnCtrlChar(uint8_t ch, int) {
  switch (ch) {
    case 3:
      Copy();
      break;
    case 6: {
      if (sel_.Active() && sel_.startLine != sel_.endLine) return;
      size_t n = std::max<size_t>(1, env_.fonts.size());
      SetFontIndex(int((size_t(CaretFontIndex()) + 1) % n));
      break;
    }
    case 22:
      Paste();
      break;
    case 24:
      Cut();
      break;
    default:
      break;
  }
}

void DescEditor::OnSetFocus() {
  hasFocus_ = true;
  host_->ShowInsertState(insert_->insert ? "INS" : "OVR");
  InvalidateAll();
}

void DescEditor::OnKillFocus() {
  hasFocus_ = false;
  host_->ShowInsertState("");
  InvalidateAll();
}

std::string DescEditor::TranslateTyped(uint8_t ch, int& repeat) {
  std::string out;
  // A byte below 0x40 never completes a double-byte character: the lone
  // lead byte is dropped and the byte taken as it comes.
  if (leadPending_ && !framework::CodePage::IsTrailByte(ch)) leadPending_ = false;
  if (leadPending_) {
    leadPending_ = false;
    repeat = 1;
    out = {char(lead_), char(ch)};
  } else if (env_.cp.IsLeadByte(ch)) {
    leadPending_ = true;
    lead_ = ch;
    return {};
  } else if (env_.IsBig5() || env_.IsGb()) {
    return FullWidthOf(ch, env_);
  } else if (env_.IsGreek() && ch >= 0xE1 && ch <= 0xF9) {
    out = std::string(1, char(ch - 0x20));
    return out;
  } else {
    out = std::string(1, char(ch));
  }
  if (out.size() == 1 && !lines_.empty() && !env_.IsThai() &&
      env_.FontAt(lines_[caretLine_].fontIndex).capsOnly) {
    uint8_t b = uint8_t(out[0]);
    if ((b >= 0x61 && b <= 0x7A) || b == 0xE0 || b == 0xE1) out[0] = char(b - 0x20);
  }
  return out;
}

void DescEditor::OnChar(uint8_t ch, int repeat) {
  if (lines_.empty()) AppendEmptyLine();
  repeat = std::max(1, repeat);
  std::string t = TranslateTyped(ch, repeat);
  if (t.empty()) return;
  modified_ = true;
  DeleteSelection();
  CDescLine& line = Cur();
  const bool overwrite = !insert_->insert;
  if (overwrite && caretLine_ + 1 < lines_.size()) {
    const int W = line.AvailableWidth(env_, labelWidth_);
    const CScaleFont font = env_.FontAt(line.fontIndex);
    if (env_.IsThai()) {
      std::string text = line.Text();
      int cells = 0, prev = 0;
      for (size_t k = 1; k <= std::min(caretOffset_, text.size()); ++k) {
        int e = env_.ThaiExtent(std::string_view(text).substr(0, k), font);
        if (e > prev) cells += font.width;
        prev = e;
      }
      if (cells > W) return;
      if (cells + font.width > W) {
        std::string with = text.substr(0, caretOffset_) + t;
        if (env_.ThaiExtent(with, font) > W) return;
      }
    } else if (long(caretOffset_ + t.size()) * font.width > W) {
      return;
    }
  }
  line.InsertChars(env_, caretOffset_, t, repeat, overwrite);
  RewrapFrom(caretLine_);
  Layout();
  CarryCaret();
  InvalidateAll();
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

void DescEditor::TypeBytes(std::string_view bytes) {
  for (unsigned char c : bytes) {
    if (c < 0x20)
      OnCtrlChar(c);
    else
      OnChar(c);
  }
}

// ---------------------------------------------------------------- clipboard

DescRuns DescEditor::SelectedRuns(const CDescLine& l, size_t lineNo) const {
  size_t from = 0, to = 0;
  if (!sel_.RangeOn(int(lineNo), l.Length(), from, to)) return {};
  return l.CopyRange(from, to);
}

std::vector<DescClipLine> DescEditor::CopiedLines() const {
  std::vector<DescClipLine> out;
  if (!sel_.Active()) return out;
  for (size_t i = size_t(sel_.startLine); i <= size_t(sel_.endLine) && i < lines_.size(); ++i) {
    DescClipLine c;
    c.fontIndex = lines_[i].fontIndex;
    c.runs = SelectedRuns(lines_[i], i);
    out.push_back(std::move(c));
  }
  return out;
}

void DescEditor::Copy() {
  if (!sel_.Active() || !clip_) return;
  clip_->Put(WriteDescClipboard(CopiedLines()));
}

void DescEditor::Cut() {
  if (!sel_.Active() || !clip_) return;
  if (!clip_->Put(WriteDescClipboard(CopiedLines()))) return;
  modified_ = true;
  DeleteSelection();
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

int DescEditor::InsertLines(std::vector<DescClipLine> in) {
  if (in.empty()) return 0;
  DescRuns hold;
  Cur().SplitAt(caretOffset_, hold);
  size_t first = caretLine_;
  Cur().AppendRuns(std::move(in[0].runs));
  size_t idx = first;
  for (size_t k = 1; k < in.size(); ++k) {
    CDescLine l(in[k].fontIndex);
    l.runs = std::move(in[k].runs);
    lines_.insert(lines_.begin() + long(++idx), std::move(l));
  }
  lines_[idx].AppendRuns(std::move(hold));
  // Wrapping line by line keeps the pasted text in its order.
  int touched = 0;
  for (size_t i = first; i <= idx && i < lines_.size(); ++i) touched += RewrapFrom(i);
  return touched + int(in.size());
}

void DescEditor::Paste() {
  if (!clip_) return;
  IDescClipboard::Offer offer = clip_->Take();
  std::optional<DescPasted> pasted;
  if (offer.kind == IDescClipboard::Kind::Private) {
    pasted = ReadDescPrivate(offer.bytes, env_, env_.DefaultFontIndex());
  } else if (offer.kind == IDescClipboard::Kind::Text) {
    size_t ri = 0, rs = 0;
    CDescRun flags;
    if (!lines_.empty() && Cur().RunAt(caretOffset_, ri, rs)) flags = Cur().runs[ri];
    pasted = ReadDescPlain(offer.bytes, env_, uint16_t(CaretFontIndex()), flags);
  }
  if (!pasted || pasted->textLength == 0) return;
  if (lines_.empty()) AppendEmptyLine();
  DeleteSelection();
  InsertLines(std::move(pasted->lines));
  caretOffset_ += pasted->textLength;
  Layout();
  CarryCaret();
  InvalidateAll();
  modified_ = true;
  host_->FontIndexChanged(CaretFontIndex());
  EnsureCaretVisible();
}

// ---------------------------------------------------------------- mouse, scroll

size_t DescEditor::LineAtY(int y) const {
  if (lines_.empty()) return 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].box.bottom <= text_.top) continue;  // scrolled away
    if (y < lines_[i].box.bottom) {
      if (y < lines_[i].box.top && i > 0) return i - 1;
      return i;
    }
  }
  return lines_.size() - 1;
}

void DescEditor::MouseDown(int x, int y) {
  if (x < control_.left || x >= control_.right || y < control_.top || y >= control_.bottom) return;
  if (!hasFocus_) OnSetFocus();
  size_t l = LineAtY(y);
  SetCaret(l, lines_.empty() ? 0 : lines_[l].OffsetAt(env_, labelWidth_, x));
  dragging_ = true;
  InvalidateAll();
  host_->FontIndexChanged(CaretFontIndex());
}

void DescEditor::MouseMove(int x, int y) {
  if (!dragging_ || lines_.empty()) return;
  size_t l = LineAtY(y);
  MoveCaret(l, lines_[l].OffsetAt(env_, labelWidth_, x), true);
}

void DescEditor::MouseUp(int x, int y) {
  if (!dragging_) return;
  MouseMove(x, y);
  dragging_ = false;
}

void DescEditor::OnScroll(int code, int thumb) {
  int pos = scrollPos_;
  auto lineTopAt = [&](int p) {
    int top = 0;
    for (const auto& l : lines_) {
      int pitch = env_.Pitch(l.fontIndex);
      if (p < top + pitch) return top;
      top += pitch;
    }
    return top;
  };
  switch (code) {
    case kSbLineUp: {
      if (pos == 0) return;
      int t = lineTopAt(pos);
      if (t < pos) {
        pos = t;
      } else {
        pos = lineTopAt(pos - 1);
      }
      break;
    }
    case kSbLineDown: {
      if (pos >= totalHeight_) return;
      int top = 0;
      for (const auto& l : lines_) {
        top += env_.Pitch(l.fontIndex);
        if (top > pos) break;
      }
      pos = std::min(top, totalHeight_);
      break;
    }
    case kSbPageUp:
      pos = pos > 100 ? pos - 100 : 0;
      break;
    case kSbPageDown:
      pos = pos + 100 <= totalHeight_ - 100 ? pos + 100 : totalHeight_;
      break;
    case kSbThumbPosition:
    case kSbThumbTrack:
      pos = lineTopAt(thumb);
      break;
    case kSbTop:
      pos = 0;
      break;
    case kSbBottom:
      pos = totalHeight_;
      break;
    default:
      return;
  }
  pos = std::clamp(pos, 0, scrollMax_);
  if (pos == scrollPos_) return;
  scrollPos_ = pos;
  Layout();
  InvalidateAll();
}

// ---------------------------------------------------------------- painting

void DescEditor::Paint(IDescPaintSink& sink, const DescRect& area) {
  caretRect_ = {};
  if (!area.Width() || !area.Height()) return;
  if (area.left != text_.left || area.top != text_.top || area.right != text_.right ||
      area.bottom != text_.bottom) {
    text_ = area;
    Layout();
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    const CDescLine& l = lines_[i];
    if (l.box.bottom <= text_.top) continue;
    if (l.box.top >= text_.bottom) break;
    CScaleFont font = env_.FontAt(l.fontIndex);
    int dw = font.width, dh = font.height;
    if (env_.scaleType == 10 && env_.nzNutrition) {
      if (dw <= 7) {
        dw += 3;
        dh += 3;
      } else if (dw <= 9) {
        dw += 2;
        dh += 2;
      }
    }
    const int W = l.AvailableWidth(env_, labelWidth_);
    size_t selFrom = 0, selTo = 0;
    bool hasSel = sel_.RangeOn(int(i), l.Length(), selFrom, selTo);
    size_t start = 0;
    int x = l.box.left;
    bool caretInReverse = false;
    for (const auto& r : l.runs) {
      if (W == 0 || x >= l.box.right) break;
      DescTextStyle st;
      st.dotWidth = dw;
      st.dotHeight = dh;
      bool fw = env_.IsFullWidthMode();
      st.weight = r.bold ? (fw ? 600 : 800) : (fw ? 400 : 600);
      st.italic = font.italic;
      st.underline = r.underline != 0;
      st.fixedPitch = !env_.IsThai();
      size_t pos = 0;
      while (pos < r.text.size()) {
        size_t abs = start + pos;
        bool inside = hasSel && abs >= selFrom && abs < selTo;
        size_t end = r.text.size();
        if (hasSel) {
          if (abs < selFrom) end = std::min(end, selFrom - start);
          else if (inside) end = std::min(end, selTo - start);
        }
        std::string_view part = std::string_view(r.text).substr(pos, end - pos);
        uint32_t fg = 0x282828, bg = 0;
        if (inside) {
          fg = kDescHighlightText;
          bg = kDescHighlight;
          if (r.reverse && !r.bold) fg = 0xC8C8C8;
        } else if (r.reverse && r.bold) {
          fg = 0xFFFFFF;
          bg = 0x323232;
        } else if (r.reverse) {
          fg = 0xF0F0F0;
          bg = 0x787878;
        } else if (r.bold) {
          fg = 0x000000;
        }
        st.colour = fg;
        // Every character goes into the cells the model measured for it (the
        // caret and the selection stand on the same x): in Thai mode a
        // character and the marks after it share one cell; enlarged NZ
        // glyphs are taller, never wider than their cells.
        const int x0 = l.XOf(env_, abs), x1 = l.XOf(env_, start + end);
        if (bg && x1 > x0) sink.FillRect({x0, l.box.top, x1, l.box.top + dh}, bg);
        for (size_t k = 0; k < part.size();) {
          size_t n = env_.cp.CharLength(part, k);
          if (env_.IsThai())
            while (k + n < part.size() && l.XOf(env_, abs + k + n + 1) == l.XOf(env_, abs + k + n)) ++n;
          const int cx0 = l.XOf(env_, abs + k), cx1 = l.XOf(env_, abs + k + n);
          if (cx1 > cx0) sink.DrawText({cx0, l.box.top, cx1, l.box.top + dh}, l.box.right, part.substr(k, n), st);
          k += n;
        }
        x = x1;
        pos = end;
      }
      if (i == caretLine_ && caretOffset_ >= start && caretOffset_ < start + r.text.size())
        caretInReverse = r.reverse != 0;
      start += r.text.size();
    }
    if (i == caretLine_) {
      int cx = l.XOf(env_, caretOffset_);
      int bottom = std::min(l.box.top + dh + (env_.IsThai() ? 0 : 2), text_.bottom - 1);
      caretRect_ = {cx, l.box.top, cx + 1, bottom};
      if (hasFocus_) sink.DrawCaret(cx, l.box.top, bottom, caretInReverse);
    }
  }
}

}  // namespace datamanager
