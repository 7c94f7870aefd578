/*
 * Checks how a window's placement is turned into stored values and back. Text is read by ParseRect
 * and written by FormatRect, FromStored turns stored values into a start state, and ToStored does
 * the reverse on closing. Two tests join the parts: one sends a closing placement through ToStored
 * and FromStored, the other compares RectUsable's answer with what FromStored then does. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include "datamanager/WindowPlacement.h"

using namespace datamanager;
using W = WindowPlacement;

// The fields begin at offsets 0, 5, 10 and 15, and a number is read on from its offset past the
// field's width. In the row of eleven nines, offset 0 gives a value held at 2147483647, offset 5
// the last six nines, offset 10 the last nine, and offset 15 the final digit of "0001". Missing or
// non-numeric fields give 0.
TEST(WindowPlacement, RectTextIsReadAtFixedPositions) {
  struct Case {
    const char* text;
    WindowRect rect;
  } cases[] = {
      {"0010 0020 0800 0600", {10, 20, 800, 600}},
      {"-005 0000 1280 1024", {-5, 0, 1280, 1024}},
      {"-1200 0010 0800 0600", {-1200, 10, 800, 600}},  // a wider number still lines up
      {"0010 0020", {10, 20, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"abcd efgh", {0, 0, 0, 0}},
      {"99999999999 0001 0002 0003", {2147483647, 999999, 9, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(W::ParseRect(c.text), c.rect) << c.text;
  EXPECT_EQ(W::FormatRect({10, 20, 800, 600}), "0010 0020 0800 0600");
  // The minus sign counts towards the four places, so -5 becomes "-005", while 12345 is written
  // whole and not cut.
  EXPECT_EQ(W::FormatRect({-5, 7, 12345, 0}), "-005 0007 12345 0000");
}

// The values after the rectangle are icon, max and status. Icon wins over max for the show state,
// and max then only decides what restoring gives. An absent status means a visible status bar.
TEST(WindowPlacement, StartStateFromStoredValues) {
  struct Case {
    StoredPlacement stored;
    int show;
    bool restoreMax;
    bool status;
  } cases[] = {
      {{"0010 0020 0800 0600", 0, 0, 1}, kShowNormal, false, true},
      {{"0010 0020 0800 0600", 0, 1, 0}, kShowMaximized, true, false},
      {{"0010 0020 0800 0600", 1, 1, {}}, kShowMinNoActive, true, true},
      {{"0010 0020 0800 0600", 1, 0, {}}, kShowMinNoActive, false, true},
      {{"0010 0020 0800 0600", {}, {}, {}}, kShowNormal, false, true},
  };
  for (const auto& c : cases) {
    Placement p = W::FromStored(c.stored, 4, 3);
    EXPECT_EQ(p.showState, c.show);
    EXPECT_EQ(p.restoreToMaximized, c.restoreMax);
    EXPECT_EQ(p.statusBarVisible, c.status);
    EXPECT_EQ(p.normal, (WindowRect{10, 20, 800, 600}));
    // The two numbers passed to FromStored come back negated as maxX and maxY.
    EXPECT_EQ(p.maxX, -4);
    EXPECT_EQ(p.maxY, -3);
  }
  // With nothing stored, the default rectangle comes up maximised, although a good rectangle with
  // no max value opens normal.
  Placement first = W::FromStored({}, 4, 3);
  EXPECT_EQ(first.normal, W::kDefaultRect);
  EXPECT_EQ(first.showState, kShowMaximized);
  EXPECT_TRUE(first.statusBarVisible);
}

// restoreToMaximized counts only for the two minimised states. Show state 0 with the flag set
// still stores max 0, and an unlisted state such as 5 is stored as normal.
TEST(WindowPlacement, ValuesStoredOnClose) {
  struct Case {
    int show;
    bool restoreMax;
    int icon, max;
  } cases[] = {
      {kShowNormal, true, 0, 0},
      {kShowMaximized, false, 0, 1},
      {kShowMinimized, true, 1, 1},
      {kShowMinimized, false, 1, 0},
      {kShowMinNoActive, true, 1, 1},
      {0, true, 0, 0},
      {5, false, 0, 0},
  };
  for (const auto& c : cases) {
    Placement p;
    p.normal = {1, 2, 3, 4};
    p.showState = c.show;
    p.restoreToMaximized = c.restoreMax;
    StoredPlacement s = W::ToStored(p, true);
    EXPECT_EQ(s.icon, c.icon) << c.show;
    EXPECT_EQ(s.max, c.max) << c.show;
    EXPECT_EQ(s.rect, "0001 0002 0003 0004");
  }
  Placement hidden;
  hidden.statusBarVisible = false;
  EXPECT_EQ(W::ToStored(hidden, true).status, 0);
  // A false second argument leaves the status value absent instead of storing 0.
  EXPECT_FALSE(W::ToStored(hidden, false).status.has_value());
}

// The state changes from kShowMinimized to kShowMinNoActive on the way, because only icon 1 and
// max 1 are stored.
TEST(WindowPlacement, MinimisedFromMaximisedComesBackTheSame) {
  Placement closing;
  closing.normal = {50, 60, 700, 500};
  closing.showState = kShowMinimized;
  closing.restoreToMaximized = true;
  Placement next = W::FromStored(W::ToStored(closing, true), 0, 0);
  EXPECT_EQ(next.showState, kShowMinNoActive);
  EXPECT_TRUE(next.restoreToMaximized);
  EXPECT_EQ(next.normal, closing.normal);
}

// A "Rect" read back that is short, not numbers, empty or off every screen
// is treated as absent: the default rectangle, maximised.
TEST(WindowPlacement, UnusableStoredRectIsIgnored) {
  // Here the four numbers are left, top, right and bottom. A rectangle ending at 0,0 only touches
  // the first screen and is refused, while one ending at 10,10 overlaps it and is accepted.
  const std::vector<WindowRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  struct Case {
    const char* rect;
    bool usable;
  };
  const Case cases[] = {
      {"0050 0060 0700 0500", true},  {"2000 0100 2600 0700", true},
      {"0050 0060 07", false},        {"", false},
      {"abcd efgh ijkl mnop", false}, {"4000 4000 4500 4500", false},
      {"0700 0500 0050 0060", false}, {"-100 -100 0000 0000", false},
      {"-100 -100 0010 0010", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(W::RectUsable(c.rect, screens), c.usable) << c.rect;
    StoredPlacement s;
    s.rect = c.rect;
    // Storing 0 shows that an unusable rectangle also overrides max: those rows still open
    // maximised.
    s.max = 0;
    const Placement p = W::FromStored(s, 4, 4, screens);
    EXPECT_EQ(p.normal, c.usable ? W::ParseRect(c.rect) : W::kDefaultRect) << c.rect;
    EXPECT_EQ(p.showState, c.usable ? kShowNormal : kShowMaximized) << c.rect;
  }
}
