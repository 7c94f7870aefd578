#pragma once
// A transfer-log record that older site files carry; kept so they load and
// save unchanged.
#include <cstdint>

#include "framework/Archive.h"
#include "framework/Clock.h"

namespace netlink {

class CSendDataLog : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CSendDataLog"; }
  void Serialize(framework::Archive& ar) override;

  // The time an older record without one gets (the current time by default).
  static framework::OleDateTime Now(const framework::Clock& clock);

  uint16_t m_Kind = 11;
  uint16_t m_Word = 0;
  uint32_t m_DWord1 = 0;
  uint32_t m_DWord2 = 0;
  framework::OleDateTime m_Time{};
  bool m_Loaded = false;
  const framework::Clock* m_Clock = nullptr;  // null: the system clock
};

}  // namespace netlink
