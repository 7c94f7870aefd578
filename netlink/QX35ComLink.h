#pragma once
// The serial settings of a QX35 link that the main frame holds. Only the
// settings are stored; no transfer runs on it.
#include <cstdint>
#include <string>

#include "framework/Archive.h"

namespace netlink {

class CQX35ComLink : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CQX35ComLink"; }
  void Serialize(framework::Archive& ar) override {
    ar.Io(m_Port);
    ar.Io(m_BaudRate);
    ar.Io(m_Parity);
    ar.Io(m_DataBits);
    ar.Io(m_StopBits);
    ar.Io(m_Word);
  }
  // No exchange thread is ever started, so there is nothing to stop: false.
  bool Close() { return false; }

  std::string m_Port = "COM2";
  std::string m_BaudRate = "9600";
  std::string m_Parity = "N";
  std::string m_DataBits = "8";
  std::string m_StopBits = "1";
  uint16_t m_Word = 0;
  std::string m_Text1, m_Text2, m_Text3;
  int m_Value = -1;
};

}  // namespace netlink
