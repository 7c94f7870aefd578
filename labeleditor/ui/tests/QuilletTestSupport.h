#pragma once
// Support of the label editor's window tests: a start folder with a scales
// setup made from the label-model fixture, a dialog responder scoped to a
// test, and the command ids of menus found in a window.
#include <QAction>
#include <QMenuBar>
#include <functional>
#include <string>

#include "framework/Archive.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Dialog.h"
#include "labeleditor/MainFrameSettings.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/tests/SetupFileFixture.h"
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/tests/LabelFixture.h"

namespace labeleditor::ui::test {

using labeleditor::testing::ScalesSetupFile;

inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (f == nullptr) return;
  if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// Runs fn with each dialog shown while it lives.
class DialogScript {
 public:
  explicit DialogScript(std::function<void(framework::ui::Dialog&)> fn) {
    framework::ui::Dialog::SetResponder([this, fn](framework::ui::Dialog& d) {
      ++count;
      titles.push_back(d.windowTitle());
      fn(d);
    });
  }
  ~DialogScript() { framework::ui::Dialog::SetResponder({}); }
  int count = 0;
  QStringList titles;
};

// Every command id of a menu bar, recursively.
inline std::vector<uint32_t> MenuIds(QMenuBar& bar) {
  std::vector<uint32_t> ids;
  std::function<void(QList<QAction*>)> walk = [&](QList<QAction*> actions) {
    for (QAction* a : actions) {
      if (a->menu() != nullptr) walk(a->menu()->actions());
      else if (uint32_t id = framework::ui::CommandRouter::IdOf(*a)) ids.push_back(id);
    }
  };
  walk(bar.actions());
  return ids;
}

}  // namespace labeleditor::ui::test
