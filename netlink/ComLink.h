#pragma once
// Serial settings records of older site files (CComLink and its subclass
// CTovComLink, which adds nothing): five strings, stored and loaded only.
#include <string>

#include "framework/Archive.h"

namespace netlink {

class CComLink : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CComLink"; }
  void Serialize(framework::Archive& ar) override {
    ar.Io(m_Port);
    ar.Io(m_BaudRate);
    ar.Io(m_Parity);
    ar.Io(m_DataBits);
    ar.Io(m_StopBits);
  }

  int m_Handle = -1;
  std::string m_Port = "COM1";
  std::string m_BaudRate = "9600";
  std::string m_Parity = "N";
  std::string m_DataBits = "8";
  std::string m_StopBits = "1";
};

class CTovComLink : public CComLink {
 public:
  const char* ClassName() const override { return "CTovComLink"; }
};

}  // namespace netlink
