#pragma once
// An ID-ENQ link over a COM port, kept from older site files: its settings
// load and save unchanged, and every transport operation fails, so a job on
// it ends with "cannot open".
#include <string>

#include "netlink/IdEnqLink.h"

namespace netlink {

class CIdEnqComLink : public CIdEnqLink {
 public:
  ~CIdEnqComLink() override { ShutdownWorker(); }
  const char* ClassName() const override { return "CIdEnqComLink"; }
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
  uint32_t GetTimeoutSetting() const override { return 5; }
  std::string GetListText() const override { return {}; }
  bool StoreReceivedData() override { return false; }
  const uint16_t* GetIpAddress() const override { return nullptr; }
  bool IsSameIpAddress(const uint16_t*) const override { return false; }

  uint32_t m_Spare = 0;
  std::string m_Port = "COM1";
  std::string m_BaudRate = "9600";
  std::string m_Parity = "E";
  std::string m_DataBits = "7";
  std::string m_StopBits = "1";
  uint16_t m_Setting = 0;
};

}  // namespace netlink
