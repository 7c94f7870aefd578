#pragma once
// A position in a table's key order for forward and backward walks. The key
// alone cannot say "past the last record" when that record has key 0xFFFFFFFF
// (or, walking back, key 0): key + 1 would wrap and start over. The cursor
// carries that end explicitly.
#include <cstdint>

namespace recorddb {

struct KeyCursor {
  KeyCursor() = default;
  explicit KeyCursor(uint32_t start) : key(start) {}
  // Forward walks: the next key to look at (start with 0).
  // Backward walks: the highest key still to look at (start with 0xFFFFFFFF).
  uint32_t key = 0;
  // Set once the walk has passed the end of the key range.
  bool done = false;
};

}  // namespace recorddb
