#pragma once
// Where the label editor puts a new label editing window: the first one of a
// document to the right of its list window (half the list's width in), as
// wide as the largest label plus the caption and the toolbox (at most two
// thirds of the screen) and two thirds of the screen high; each next one a
// caption height down and right, back at the top when it would leave the
// screen, and always within the screen's width.
namespace labeleditor {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

class EditWindowCascade {
 public:
  static constexpr int kExtraWidth = 95;  // the toolbox beside the label

  // The first placement for a document whose list window is at listRect.
  static WindowRect First(const WindowRect& listRect, int maxLabelWidth, int caption, int screenWidth,
                          int screenHeight);
  // The placement after current.
  static WindowRect Next(const WindowRect& current, int caption, int screenWidth, int screenHeight);
};

}  // namespace labeleditor
