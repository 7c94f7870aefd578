#pragma once
// The link the site holds for every networked scale: the Halvex protocol
// plus its data layer, which packs the records of a send item through the
// job's document, encodes receive requests, knows the record type code the
// scale expects and hands received records back to the document.
#include <cstdint>
#include <string>
#include <vector>

#include "netlink/HalvexSocketLink.h"
#include "netlink/LinkSettingsPrompt.h"

namespace netlink {

class CHalvexLink : public CHalvexSocketLink {
 public:
  CHalvexLink() = default;
  ~CHalvexLink() override;

  const char* ClassName() const override { return "CHalvexLink"; }
  void Serialize(framework::Archive& ar) override;

  bool GetNextItemData(uint32_t kind, uint16_t& command) override;
  bool EncodeRequest(uint16_t code, const CLinkScale& scale, std::vector<uint8_t>& body) override;
  uint16_t GetRecordTypeCode(uint16_t code) const override;
  bool StoreReceivedData() override;

  bool EditSettings(LinkSettingsPrompt& prompt) override;
  HalvexLinkSettings GetSettings() const;
  void TakeSettings(const HalvexLinkSettings& s);
  // Gives a link without a scale its first one (id and name from the link id).
  void EnsureScale();
};

}  // namespace netlink
