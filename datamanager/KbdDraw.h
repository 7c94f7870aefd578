#pragma once
// Drawing the keysheet onto a TwipSink: the grey outline, the key faces, the
// two presets views (what each key does on the scale) and the template
// (legends with their fonts, colours and justification). A printed page or
// preview always shows the template; on a portrait page the sheet is turned
// by 90 degrees.
#include <cstdint>

#include "datamanager/KbdModel.h"
#include "datamanager/TwipSink.h"
#include "framework/CodePage.h"

namespace datamanager {

struct KbdDrawOptions {
  bool printing = false;  // a printer, PDF or print preview page
  bool turned = false;    // printing on a portrait page
  // The area being painted in unturned logical units; the whole sheet when
  // printing.
  TwipRect paintArea;
  bool printerBypass = false;  // "Bypass bug in printer driver"
  uint16_t scaleType = 0;
  Colour highlight = Rgb(0, 120, 215);
  Colour highlightText = kWhite;
  framework::CodePage codePage;
};

class KbdPainter {
 public:
  KbdPainter(const ZentaKbdModel& model, TwipSink& sink, const KbdDrawOptions& opt);
  void Draw();

  void DrawOutline();
  void DrawGaps();
  void DrawPresetKey(int row, int column);
  void DrawTemplateKey(int row, int column);
  // The key faces: a preset key's, a template key's whole face, and a split
  // template key's two halves (with the line between them when asked).
  void DrawPresetKeyFace(const TwipRect& keyRect, const CKeyDataRec& key, bool selected);
  void DrawKeyFace(const TwipRect& face, Colour c);
  void DrawSplitKeyFace(const TwipRect& face, Colour upper, Colour lower, bool line);
  bool MeetsPaintArea(const TwipRect& key) const;

 private:
  TwipRect Place(const TwipRect& r) const { return opt_.turned ? g_.TurnRect(r) : r; }
  TwipPoint Place(TwipPoint p) const { return opt_.turned ? g_.TurnPoint(p) : p; }
  void Chord(const TwipRect& box, TwipPoint from, TwipPoint to, Colour c);
  void DrawKeyText(const TwipRect& textRect, int16_t justification, const std::string& text);
  bool Selected(int row, int column) const {
    return !opt_.printing && row * 13 + column == model_.Selected();
  }

  const ZentaKbdModel& model_;
  const KbdGeometry& g_;
  TwipSink& sink_;
  KbdDrawOptions opt_;
};

// The font of a key record's template text.
SinkFont KeyFont(const CKeyDataRec& key, int escapement = 0);

}  // namespace datamanager
