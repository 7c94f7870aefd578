/*
 * Carries the settings of a link that can be stored and listed but not run: because Open returns
 * false without giving a reason, a started job ends in OpenForJob with kCannotOpenScales and
 * reaches neither SendItems nor ReceiveItems.
 */
#pragma once
// An ID-ENQ link over TCP/IP, kept from older site files: settings only,
// every transport operation fails.
#include <string>

#include "netlink/IdEnqLink.h"

namespace netlink {

class CIdEnqSocketLink : public CIdEnqLink {
 public:
  ~CIdEnqSocketLink() override { ShutdownWorker(); }
  const char* ClassName() const override { return "CIdEnqSocketLink"; }
  void Serialize(framework::Archive& ar) override;

  bool Open() override { return false; }
  bool Close() override { return false; }
  void Stop() override {}
  bool SendBytes(std::span<const uint8_t>, size_t& sent) override {
    sent = 0;
    return false;
  }
  bool ReceiveBytes(std::span<uint8_t>, size_t& received) override {
    received = 0;
    return false;
  }
  uint32_t GetTimeoutSetting() const override { return m_TimeoutSetting; }
  std::string GetListText() const override { return {}; }
  bool StoreReceivedData() override { return false; }
  // Points into this object, so it is valid only while the link lives and shows later changes.
  const uint16_t* GetIpAddress() const override { return m_IpAddress; }
  bool IsSameIpAddress(const uint16_t* parts) const override;

  uint32_t m_SendTimeout = 21;
  uint32_t m_TimeoutSetting = 5;
  uint16_t m_IpAddress[4] = {0, 0, 0, 0};
  uint16_t m_Port = 0;
  uint8_t m_Flag = 0;
};

}  // namespace netlink
