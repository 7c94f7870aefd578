#pragma once
// One scale behind a network link: its id in the site, enabled state, name,
// model code (which picks the frame family and port) and filter records.
// The connected flag and result belong to the current job and are not stored.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "netlink/LinkFilter.h"

namespace netlink {

class CLinkScale : public framework::ArchiveObject {
 public:
  static constexpr uint16_t kVersion = 102;

  const char* ClassName() const override { return "CLinkScale"; }
  void Serialize(framework::Archive& ar) override;

  // Whether a send or receive for general setups of model setupModel may
  // address this scale.
  bool IsModelCompatible(uint16_t setupModel) const;
  void CopyFrom(const CLinkScale& other);
  void DeleteFilters() { m_Filters.clear(); }

  uint16_t m_ScaleId = 1;
  bool m_Enabled = true;
  std::string m_Name = "Scale ID = 1";
  std::vector<std::unique_ptr<CLinkFilter>> m_Filters;
  uint16_t m_ModelCode = 6;
  uint16_t m_Reserved1 = 0;
  uint16_t m_Reserved2 = 1;
  uint16_t m_Reserved3 = 0;
  uint16_t m_Reserved4 = 1001;
  uint16_t m_Reserved5 = 0;
  uint16_t m_Reserved6 = 0;
  uint16_t m_Reserved7 = 0;
  bool m_Connected = false;
  uint32_t m_Result = 0;
};

}  // namespace netlink
