#pragma once
// A folder that label data is written to for FTP pick-up, with its list name.
#include <string>

#include "framework/Archive.h"

namespace netlink {

class CFtpFolder : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CFtpFolder"; }
  void Serialize(framework::Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteWord(100);
    } else {
      ar.ReadWord();  // version, ignored
    }
    ar.Io(m_Name);
    ar.Io(m_Path);
  }

  std::string m_Name;
  std::string m_Path;  // without a trailing separator
};

}  // namespace netlink
