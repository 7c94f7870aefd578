#pragma once
// The main window's placement as the program keeps it between runs (group
// "Window size": "Rect", "icon", "max", "status"), without any window: what
// the stored values turn into at start-up and what a closing window stores.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datamanager {

struct WindowRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WindowRect&) const = default;
};

// Show states of a window placement (the numbers the stored form implies).
enum ShowState : int {
  kShowNormal = 1,
  kShowMinimized = 2,
  kShowMaximized = 3,
  kShowMinimize = 6,
  kShowMinNoActive = 7,
};

// The values under "Window size"; absent ones are nullopt.
struct StoredPlacement {
  std::optional<std::string> rect;
  std::optional<int> icon;
  std::optional<int> max;
  std::optional<int> status;
};

struct Placement {
  WindowRect normal;
  int showState = kShowNormal;
  bool restoreToMaximized = false;
  int maxX = 0, maxY = 0;  // where a maximised window sits
  bool statusBarVisible = true;
  bool operator==(const Placement&) const = default;
};

class WindowPlacement {
 public:
  static constexpr WindowRect kDefaultRect{10, 10, 790, 550};

  // Start-up: the placement from the stored values. The border sizes put
  // the maximised window's edges just off the screen.
  static Placement FromStored(const StoredPlacement& stored, int borderWidth, int borderHeight);
  // Shut-down: the values to store for the window's current placement;
  // "status" only when the frame has a status bar.
  // The same, with a "Rect" that is short, not four numbers, empty or off
  // every one of the screens treated as absent.
  static Placement FromStored(const StoredPlacement& stored, int borderWidth, int borderHeight,
                              const std::vector<WindowRect>& screens);
  // Whether a stored "Rect" can be used on these screens.
  static bool RectUsable(std::string_view text, const std::vector<WindowRect>& screens);
  static StoredPlacement ToStored(const Placement& current, bool hasStatusBar);

  // "%04d %04d %04d %04d" of left, top, right, bottom.
  static std::string FormatRect(const WindowRect& r);
  // The four numbers read at character positions 0, 5, 10 and 15, each as
  // far as its digits go; a position past the text reads 0.
  static WindowRect ParseRect(std::string_view text);
};

}  // namespace datamanager
