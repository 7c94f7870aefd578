/*
 * Computes the place of a new editing window purely from the rectangles and sizes passed in,
 * keeping no state between calls.
 */
#include "labeleditor/WindowCascade.h"

#include <algorithm>

namespace labeleditor {

WindowRect EditWindowCascade::First(const WindowRect& list, int maxLabelWidth, int caption, int screenWidth,
                                    int screenHeight) {
  WindowRect r;
  r.width = std::min(caption + kExtraWidth + maxLabelWidth, screenWidth * 2 / 3);
  r.height = screenHeight * 2 / 3;
  r.x = list.x + list.width / 2;
  if (r.x + r.width > screenWidth) r.x = std::max(0, screenWidth - r.width);
  r.y = caption + list.y;
  return r;
}

WindowRect EditWindowCascade::Next(const WindowRect& current, int caption, int screenWidth, int screenHeight) {
  WindowRect r = current;
  r.x += caption;
  r.y += caption;
  // With caption 20 on a screen 900 high, a window 600 high at y 290 would reach 910, so it
  // restarts at 0.
  if (r.y + r.height > screenHeight) r.y = 0;
  if (r.x + r.width > screenWidth) r.x = std::max(0, screenWidth - r.width);
  return r;
}

}  // namespace labeleditor
