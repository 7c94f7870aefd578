/*
 * Keeps command handlers and update handlers as inclusive id ranges in two separate lists.
 * Registering only appends, and running a command or update searches from the newest entry back,
 * so a later entry hides an earlier one that covers the same id.
 */
#include "framework/ui/CommandTarget.h"

namespace framework::ui {

void CommandTarget::OnCommand(uint32_t id, std::function<void()> fn) {
  handlers_.push_back({id, id, [fn = std::move(fn)](uint32_t) { fn(); }});
}

void CommandTarget::OnCommandRange(uint32_t first, uint32_t last, Handler fn) {
  handlers_.push_back({first, last, std::move(fn)});
}

void CommandTarget::OnUpdate(uint32_t id, UpdateHandler fn) { updates_.push_back({id, id, std::move(fn)}); }

void CommandTarget::OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler fn) {
  updates_.push_back({first, last, std::move(fn)});
}

bool CommandTarget::HasHandler(uint32_t id) const {
  for (const auto& e : handlers_)
    if (id >= e.first && id <= e.last) return true;
  return false;
}

bool CommandTarget::HandleCommand(uint32_t id) {
  // The latest registration wins, so a derived class can replace a base's.
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    if (id >= it->first && id <= it->last) {
      Handler fn = it->fn;  // the handler may register others while it runs
      fn(id);
      return true;
    }
  }
  return false;
}

bool CommandTarget::HandleUpdate(CommandUi& ui) {
  for (auto it = updates_.rbegin(); it != updates_.rend(); ++it) {
    if (ui.id >= it->first && ui.id <= it->last) {
      UpdateHandler fn = it->fn;
      fn(ui);
      return true;
    }
  }
  // Without an update handler ui keeps the state it came with, and the id counts as handled if a
  // command handler covers it.
  return HasHandler(ui.id);
}

}  // namespace framework::ui
