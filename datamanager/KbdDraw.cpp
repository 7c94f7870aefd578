/*
 * Paints the keyboard sheet into a sink, back to front: first the grey outline or just the gaps
 * between keys, then each key's face, then its text. Draw picks one of two key painters, presets
 * with legend and value or templates with their own colours and fonts. Coordinates are twips with
 * y growing upwards, so a rectangle's top is larger than its bottom and lines of text move down by
 * subtracting. Place converts sheet positions before template faces and background shapes reach
 * the sink.
 */
#include "datamanager/KbdDraw.h"

#include <cmath>
#include <cstdio>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/KeyText.h"

namespace datamanager {

namespace {
constexpr int kCols = KbdGeometry::kColumns;

// Lets a legend with line breaks be measured and drawn as a single line.
std::string ReplaceBreaks(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}
}  // namespace

// Font heights are in twips, 20 to the point, so size 12 gives 240. The escapement is in tenths of
// a degree.
SinkFont KeyFont(const CKeyDataRec& key, int escapement) {
  SinkFont f;
  f.face = key.GetFaceName();
  f.height = 20 * int32_t(GetFontSize(key));
  f.weight = GetFontWeight(key);
  f.italic = GetKeyFlag(key, CKeyDataRec::kIsItalic);
  f.underline = GetKeyFlag(key, CKeyDataRec::kIsUnderline);
  f.strikeOut = GetKeyFlag(key, CKeyDataRec::kIsStrikeOut);
  f.charSet = key.Data()[CKeyDataRec::kCharSet];
  f.escapement = escapement;
  return f;
}

KbdPainter::KbdPainter(const ZentaKbdModel& model, TwipSink& sink, const KbdDrawOptions& opt)
    : model_(model), g_(model.Geometry()), sink_(sink), opt_(opt) {
  // Printing covers the whole sheet, whatever paint area the caller passed.
  if (opt_.printing) opt_.paintArea = g_.sheet;
}

void KbdPainter::Draw() {
  if (!model_.HasKeys()) return;
  const TwipRect& pa = opt_.paintArea;
  const TwipRect& ka = g_.keyArea;
  // The full outline is needed only when the paint area reaches past the key area on some side.
  // Inside it, filling the gaps between keys is enough.
  if (pa.left < ka.left || pa.right > ka.right || pa.bottom < ka.bottom || pa.top > ka.top)
    DrawOutline();
  else
    DrawGaps();
  // Presets are a screen view only; a printout shows the template faces in every view mode.
  bool presets = !opt_.printing && model_.ViewMode() != ZentaKbdModel::kTemplate;
  auto drawCell = [&](int row, int col) {
    int owner = 0;
    // A cell covered by a joined key is skipped, because its owner paints across it and drawing it
    // too would cut into that key.
    if (model_.FindJoinOwner(row, col, owner)) return;
    if (presets)
      DrawPresetKey(row, col);
    else
      DrawTemplateKey(row, col);
  };
  for (int row = 0; row < KbdGeometry::kRows; ++row)
    for (int col = 0; col < kCols; ++col) drawCell(row, col);
  // The extra key sits outside the grid, so the loops above do not reach it.
  drawCell(5, 0);
}

void KbdPainter::Chord(const TwipRect& box0, TwipPoint from0, TwipPoint to0, Colour c) {
  TwipRect box = Place(box0);
  TwipPoint from = Place(from0), to = Place(to0);
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double rx = std::abs(box.right - box.left) / 2.0, ry = std::abs(box.top - box.bottom) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  // Dividing by the radii turns the ellipse into a circle, so the angles are right for a box that
  // is not square.
  auto angle = [&](TwipPoint p) {
    return std::atan2((p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / M_PI;
  };
  double start = angle(from);
  // The span is brought into the range above 0 up to 360. From 170 to -170 degrees gives -340,
  // which becomes 20; equal points give a full 360.
  double span = angle(to) - start;
  while (span <= 0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  sink_.FillChord(box, start, span, c);
}

void KbdPainter::DrawOutline() {
  std::array<TwipPoint, 8> pts;
  for (size_t i = 0; i < pts.size(); ++i) pts[i] = Place(g_.outline[i]);
  sink_.FillPolygon(pts, kStockGrey);
  const auto& P = g_.outline;
  Chord(g_.chordBoxes[1], P[5], P[4], kStockGrey);
  Chord(g_.chordBoxes[2], P[7], P[6], kStockGrey);
  // The white chord comes last because it cuts into the grey shape; painted earlier, it would be
  // covered wherever they overlap.
  Chord(g_.chordBoxes[0], P[2], P[3], kWhite);
}

void KbdPainter::DrawGaps() {
  const TwipRect& pa = opt_.paintArea;
  int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
  g_.HitTest({pa.left, pa.top}, r0, c0);
  g_.HitTest({pa.right, pa.bottom}, r1, c1);
  if (r0 > 4) r0 = 0;  // the extra key's square: no grid cell
  if (r1 > 4) r1 = 4;
  // Only edges between the first and last row hit need a strip. With the key area's top at 5000, a
  // pitch of 1000 and a gap of 20, row 2 has its edge at 3000 and a strip from 3020 to 2980.
  for (int r = r0 + 1; r <= r1; ++r) {
    int32_t edge = g_.keyArea.top - g_.rowPitch * r;
    TwipRect strip{pa.left, std::min(edge + g_.gap, pa.top), pa.right, edge - g_.gap};
    sink_.FillRect(Place(strip), kStockGrey);
  }
  for (int c = c0 + 1; c <= c1; ++c) {
    // The two column groups have different widths. Column kLeftColumns starts exactly where the
    // left group ends, and later ones add right-hand widths to that.
    int32_t edge = c < KbdGeometry::kLeftColumns
                       ? g_.keyArea.left + c * g_.leftColumnWidth
                       : g_.keyArea.left + g_.leftGroupWidth +
                             (c - KbdGeometry::kLeftColumns) * g_.rightColumnWidth;
    TwipRect strip{std::max(edge - g_.gap, pa.left), pa.top, std::min(edge + g_.gap, pa.right),
                   pa.bottom};
    sink_.FillRect(Place(strip), kStockGrey);
  }
}

void KbdPainter::DrawPresetKey(int row, int col) {
  int level = model_.ViewMode() == ZentaKbdModel::kUpperPresets ? 1 : 0;
  const CKeyDataRec* upper = model_.GetKey(1, row, col);
  const CKeyDataRec* key = model_.GetKey(level, row, col);
  if (!upper || !key) return;
  // The join is read from the upper-level key even when the lower presets are shown, so both views
  // give the key the same size.
  TwipRect r = g_.GetKeyRect(row, col, GetLinkKey(*upper));
  bool selected = Selected(row, col);
  DrawPresetKeyFace(r, *key, selected);
  uint16_t type = key->GetType();
  // Other keys and types outside 1 to 18 have no legend to look up and keep a bare face.
  if (!key->IsPresetKey() || type == 0 || type > 18) return;
  SinkFont font;
  font.face = "Times New Roman";
  font.height = 240;
  font.weight = 400;
  sink_.SetFont(font);
  sink_.SetTextColour(selected ? opt_.highlightText : kBlack);
  const std::string& legend = model_.TypeLegend(type);
  auto centred = [&](const std::string& text, int32_t top) {
    TwipSize e = sink_.TextExtent(text);
    sink_.Text({r.left + (r.Width() - e.cx) / 2, top}, text);
    return e.cy;
  };
  // A preset key without data shows its legend alone, one line per break. An empty line has no
  // height of its own and takes that of "A", so the lines below it stay in step.
  if (key->HasNoKeyData(opt_.scaleType)) {
    int32_t y = r.top;
    size_t pos = 0;
    while (pos <= legend.size()) {
      size_t nl = legend.find('\n', pos);
      std::string word = legend.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      int32_t h = centred(word, y);
      y -= h ? h : sink_.TextExtent("A").cy;
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
    return;
  }
  r.left += 20;
  r.top -= 20;
  std::string oneLine = ReplaceBreaks(legend);
  TwipSize e = sink_.TextExtent(oneLine.empty() ? std::string("A") : oneLine);
  size_t nl = legend.find('\n');
  // A legend too wide for the key is split at its first break, and any later breaks become spaces,
  // so it takes two lines at most. The value then goes on the line below.
  if (e.cx > r.Width() && nl != std::string::npos) {
    centred(legend.substr(0, nl), r.top);
    r.top -= e.cy;
    centred(ReplaceBreaks(legend.substr(nl + 1)), r.top);
  } else {
    centred(oneLine, r.top);
  }
  r.top -= e.cy;
  char value[32];
  uint32_t data = key->GetKeyData();
  // Types 16 and 17 hold hundredths: 1205 is shown as 12.05 and 7 as 0.07. Other types show the
  // plain number.
  if (type == 16 || type == 17)
    std::snprintf(value, sizeof value, "%lu.%02lu", (unsigned long)(data / 100),
                  (unsigned long)(data % 100));
  else
    std::snprintf(value, sizeof value, "%lu", (unsigned long)data);
  centred(value, r.top);
}

bool KbdPainter::MeetsPaintArea(const TwipRect& k) const {
  const TwipRect& p = opt_.paintArea;
  auto between = [](int32_t v, int32_t lo, int32_t hi) { return v > lo && v < hi; };
  if (between(k.left, p.left, p.right) || between(k.right, p.left, p.right) ||
      (k.left < p.left && k.right > p.right))
    return true;
  if (between(k.top, p.bottom, p.top) || between(k.bottom, p.bottom, p.top) ||
      (k.top > p.top && k.bottom < p.bottom))
    return true;
  return false;
}

void KbdPainter::DrawPresetKeyFace(const TwipRect& r, const CKeyDataRec& key, bool selected) {
  TwipRect face{r.left + 1, r.top - 1, r.right - 1, r.bottom};
  // Selection wins over the key's own colour.
  Colour c = selected ? opt_.highlight : key.IsPresetKey() ? kWhite : kLightGrey;
  sink_.FillRoundRect(face, 3 * g_.gap, c);
}

void KbdPainter::DrawKeyFace(const TwipRect& face, Colour c) { sink_.FillRoundRect(Place(face), 3 * g_.gap, c); }

void KbdPainter::DrawSplitKeyFace(const TwipRect& face, Colour up, Colour low, bool line) {
  const int32_t gap = g_.gap;
  const int32_t round = 3 * gap;
  const int32_t m = (face.top + face.bottom) / 2;
  // Upper half down to the middle, lower half from one gap below it; the
  // band between keeps the sheet's colour.
  sink_.FillRoundRect(Place(TwipRect{face.left, face.top, face.right, m}), round, up);
  // Squares off the rounded corners at the split, so only the key's outer corners stay round. With
  // a gap of 20 and the middle at 500, this strip runs from 560 to 500 and the lower one from 480
  // to 420. The min and max keep the strips inside a very short face.
  sink_.FillRect(Place(TwipRect{face.left, std::min(m + 3 * gap, face.top), face.right, m}), up);
  sink_.FillRoundRect(Place(TwipRect{face.left, m - gap, face.right, face.bottom}), round, low);
  sink_.FillRect(Place(TwipRect{face.left, m - gap, face.right, std::max(m - 4 * gap, face.bottom)}), low);
  if (line) sink_.Line(Place(TwipPoint{face.left, m}), Place(TwipPoint{face.right, m}));
}

void KbdPainter::DrawTemplateKey(int row, int col) {
  const CKeyDataRec* real = model_.GetKey(1, row, col);
  const CKeyDataRec* upper = model_.GetEffectiveKey(1, row, col);
  const CKeyDataRec* lower = model_.GetEffectiveKey(0, row, col);
  if (!real || !upper || !lower) return;
  // The join belongs to the cell, whatever look the key borrows.
  TwipRect r = g_.GetKeyRect(row, col, GetLinkKey(*real));
  if (!MeetsPaintArea(r)) return;
  bool selected = Selected(row, col);
  TwipRect face{r.left + 1, r.top - 1, r.right - 1, r.bottom};
  const int32_t gap = g_.gap;
  // The upper key alone decides whether the face is split; the lower key's colour, font and text
  // are used only then.
  bool split = upper->Data()[CKeyDataRec::kSplitKey] == 1;
  int32_t m = (face.top + face.bottom) / 2;
  // The highlight replaces the background of both halves, so a split key is selected as a whole.
  Colour up = selected ? opt_.highlight : GetBkgColor(*upper);
  if (!split)
    DrawKeyFace(face, up);
  else
    DrawSplitKeyFace(face, up, selected ? opt_.highlight : GetBkgColor(*lower),
                     upper->Data()[CKeyDataRec::kDrawSplit] == 1);
  // Turned lines run up the page from the key's lower edge (900, counter-
  // clockwise); "Bypass bug in printer driver" turns them the other way for
  // a printer that draws them upside down.
  int escapement = 0;
  if (opt_.turned) escapement = opt_.printerBypass ? 2700 : 900;
  sink_.SetTextColour(selected ? opt_.highlightText : GetCharColor(*upper));
  sink_.SetFont(KeyFont(*upper, escapement));
  // On a split key the upper text stops at the middle, so it is placed within its own half.
  TwipRect text{r.left + 1, r.top - 1, r.right - 1, split ? m : r.bottom};
  std::string upperText = upper->GetKeyText();
  if (!upperText.empty()) DrawKeyText(text, int16_t(GetJustification(*upper)), upperText);
  if (split) {
    std::string lowerText = lower->GetKeyText();
    if (!lowerText.empty()) {
      sink_.SetTextColour(selected ? opt_.highlightText : GetCharColor(*lower));
      sink_.SetFont(KeyFont(*lower, escapement));
      DrawKeyText({r.left + 1, m - gap / 2, r.right - 1, r.bottom},
                  int16_t(GetJustification(*lower)), lowerText);
    }
  }
}

// Wrapping and placing measure with the sink's current font, so the caller must set font and
// colour first; otherwise lines would break by the previous key's font.
void KbdPainter::DrawKeyText(const TwipRect& rect, int16_t justification,
                             const std::string& text) {
  TextMeasure measure = [this](std::string_view s) { return sink_.TextExtent(s); };
  int32_t width = rect.right - rect.left;
  auto lines = WrapKeyText(measure, width, text, opt_.codePage);
  int32_t charHeight = sink_.TextExtent("A").cy;
  // The height of all lines together, for placing them as one block: three lines of 240 make 720.
  int16_t block = int16_t(charHeight * int32_t(lines.size()));
  std::vector<PlacedLine> placed =
      opt_.turned ? DrawTextLinesTurned(measure, g_.TurnRect(rect), block, justification, lines)
                  : DrawTextLines(measure, rect, block, justification, lines);
  for (const auto& l : placed) sink_.Text(l.at, l.text);
}

}  // namespace datamanager
