#pragma once
// Something that handles commands by number: a view, a document, a frame or
// the application. Each registers handlers for single ids or id ranges, and
// optionally an update handler that says whether the command is enabled,
// checked and what its text is. CommandRouter walks a chain of targets and
// gives each command to the first target that has a handler for it.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace framework::ui {

// The state of one command while it is being updated. A target's update
// handler changes it; whoever asked applies it to the menu item or button.
struct CommandUi {
  uint32_t id = 0;
  bool enabled = true;
  bool checked = false;
  bool checkable = false;              // set when a handler called SetCheck
  std::optional<QString> text;         // set when a handler called SetText

  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on = true) { checked = on; checkable = true; }
  void SetText(const QString& t) { text = t; }
};

class CommandTarget {
 public:
  using Handler = std::function<void(uint32_t id)>;
  using UpdateHandler = std::function<void(CommandUi&)>;

  virtual ~CommandTarget() = default;

  // Registers the handler of id, or of every id in first..last.
  void OnCommand(uint32_t id, std::function<void()> fn);
  void OnCommandRange(uint32_t first, uint32_t last, Handler fn);
  void OnUpdate(uint32_t id, UpdateHandler fn);
  void OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler fn);

  // Runs the handler of id; false when this target has none.
  virtual bool HandleCommand(uint32_t id);
  // True when this target handles id; runs its update handler (if any) on ui.
  virtual bool HandleUpdate(CommandUi& ui);
  bool HasHandler(uint32_t id) const;

 private:
  struct Entry {
    uint32_t first, last;
    Handler fn;
  };
  struct UpdateEntry {
    uint32_t first, last;
    UpdateHandler fn;
  };
  std::vector<Entry> handlers_;
  std::vector<UpdateEntry> updates_;
};

}  // namespace framework::ui
