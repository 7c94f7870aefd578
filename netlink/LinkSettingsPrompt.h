#pragma once
// The link settings dialog as the links see it: it edits a working copy of a
// link's settings and answers whether the user confirmed them.
#include <cstdint>
#include <string>

namespace netlink {

// The values the link settings dialog edits.
struct HalvexLinkSettings {
  uint16_t port = 50021;
  uint16_t ip[4] = {0, 0, 0, 0};
  bool enabled = true;
  std::string name;
  bool logOn = false;
  std::string logPath;
  uint32_t timeoutSetting = 5;
  uint16_t modelCode = 6;
  uint16_t linkId = 0;  // shown only
};

// Runs the settings dialog on a working copy; true on OK.
class LinkSettingsPrompt {
 public:
  virtual ~LinkSettingsPrompt() = default;
  virtual bool Run(HalvexLinkSettings& settings) = 0;
};

}  // namespace netlink
