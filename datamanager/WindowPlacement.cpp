/*
 * Converts window placements to and from the stored form, a text of four numbers plus optional
 * flags. On reading, the overload given the screens drops a rectangle that RectUsable refuses from
 * a copy, then hands that copy to the other overload, which fills the gaps with defaults. ToStored
 * goes the opposite way, and its text layout is the one ParseRect expects.
 */
#include "datamanager/WindowPlacement.h"

#include <climits>
#include <cstdio>

#include "framework/IntegerText.h"

namespace datamanager {

namespace {
// A number at pos the way the C library's atoi reads it: leading blanks, a
// sign, then digits up to the first non-digit. Clamped rather than wrapped:
// the text comes from outside and an overflow must not turn into garbage.
int NumberAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  const framework::ScannedInteger n =
      framework::ScanInteger(text.substr(pos), {.blanks = " \t", .plus = true, .minus = true});
  // Clamping to INT_MAX lets the sign be applied without overflow: 5000000000 gives 2147483647, or
  // -2147483647 with a minus.
  const int v = n.tooLarge || n.magnitude > INT_MAX ? INT_MAX : int(n.magnitude);
  return n.negative ? -v : v;
}
}  // namespace

std::string WindowPlacement::FormatRect(const WindowRect& r) {
  char buf[64];
  // From -999 to 9999 each number takes four characters, sign included (-7 becomes -007), which
  // puts them at the offsets 0, 5, 10 and 15 that ParseRect reads.
  std::snprintf(buf, sizeof buf, "%04d %04d %04d %04d", r.left, r.top, r.right, r.bottom);
  return buf;
}

WindowRect WindowPlacement::ParseRect(std::string_view text) {
  return {NumberAt(text, 0), NumberAt(text, 5), NumberAt(text, 10), NumberAt(text, 15)};
}

Placement WindowPlacement::FromStored(const StoredPlacement& stored, int borderWidth,
                                      int borderHeight) {
  Placement p;
  p.maxX = -borderWidth;
  p.maxY = -borderHeight;
  p.statusBarVisible = stored.status.value_or(1) != 0;
  if (!stored.rect) {
    p.normal = kDefaultRect;
    p.showState = kShowMaximized;
    return p;
  }
  p.normal = ParseRect(*stored.rect);
  bool icon = stored.icon.value_or(0) != 0;
  bool max = stored.max.value_or(0) != 0;
  // Icon wins over max, which then only records what restoring leads to.
  if (icon) {
    p.showState = kShowMinNoActive;
    p.restoreToMaximized = max;
  } else if (max) {
    p.showState = kShowMaximized;
    p.restoreToMaximized = true;
  } else {
    p.showState = kShowNormal;
  }
  return p;
}

bool WindowPlacement::RectUsable(std::string_view text, const std::vector<WindowRect>& screens) {
  if (text.size() < 19) return false;
  for (size_t pos : {0u, 5u, 10u, 15u}) {
    const char c = text[pos];
    if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) return false;
  }
  const WindowRect r = ParseRect(text);
  if (r.right <= r.left || r.bottom <= r.top) return false;
  // Any overlap is enough, but touching edges do not count: with a screen spanning 0 to 1920, left
  // 1920 is off it. An empty screen list refuses every rectangle.
  for (const WindowRect& s : screens)
    if (r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom) return true;
  return false;
}

Placement WindowPlacement::FromStored(const StoredPlacement& stored, int borderWidth,
                                      int borderHeight, const std::vector<WindowRect>& screens) {
  StoredPlacement checked = stored;
  if (checked.rect && !RectUsable(*checked.rect, screens)) checked.rect.reset();
  return FromStored(checked, borderWidth, borderHeight);
}

StoredPlacement WindowPlacement::ToStored(const Placement& current, bool hasStatusBar) {
  StoredPlacement s;
  s.rect = FormatRect(current.normal);
  int icon = 0, max = 0;
  switch (current.showState) {
    case kShowMaximized:
      max = 1;
      break;
    case kShowMinimized:
    case kShowMinimize:
    case kShowMinNoActive:
      icon = 1;
      max = current.restoreToMaximized ? 1 : 0;
      break;
    default:  // normal and anything else
      break;
  }
  s.icon = icon;
  s.max = max;
  // Left unset without a status bar, and FromStored reads unset as shown.
  if (hasStatusBar) s.status = current.statusBarVisible ? 1 : 0;
  return s;
}

}  // namespace datamanager
