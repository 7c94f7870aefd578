#pragma once
// The wait cursor for the length of a scope: shown on construction, restored
// on destruction, so every return path and exception puts the cursor back.

namespace framework::ui {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace framework::ui
