/*
 * Loads and stores five 16- and 32-bit numbers through one Serialize for both directions, so the
 * order of the Io calls is the stored layout and changing it would misread existing records;
 * equality compares the same five.
 */
#pragma once
// A filter record of a networked scale. Only stored and copied.
#include <cstdint>

#include "framework/Archive.h"

namespace netlink {

class CLinkFilter : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CLinkFilter"; }
  void Serialize(framework::Archive& ar) override {
    ar.Io(m_Word1);
    ar.Io(m_DWord1);
    ar.Io(m_DWord2);
    ar.Io(m_Word2);
    ar.Io(m_Word3);
  }
  bool operator==(const CLinkFilter& o) const {
    return m_Word1 == o.m_Word1 && m_DWord1 == o.m_DWord1 && m_DWord2 == o.m_DWord2 &&
           m_Word2 == o.m_Word2 && m_Word3 == o.m_Word3;
  }

  uint16_t m_Word1 = 2;
  uint32_t m_DWord1 = 0;
  uint32_t m_DWord2 = 0;
  uint16_t m_Word2 = 1;
  uint16_t m_Word3 = 0;
};

}  // namespace netlink
