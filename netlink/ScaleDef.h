#pragma once
// Names one target scale of a transfer: the link that has it and its id.
#include <cstdint>

#include "framework/Archive.h"

namespace netlink {

class CScaleDef : public framework::ArchiveObject {
 public:
  CScaleDef() = default;
  CScaleDef(uint16_t linkId, uint16_t scaleId) : m_LinkId(linkId), m_ScaleId(scaleId) {}
  const char* ClassName() const override { return "CScaleDef"; }
  void Serialize(framework::Archive& ar) override {
    ar.Io(m_LinkId);
    ar.Io(m_ScaleId);
  }

  uint16_t m_LinkId = 0;
  uint16_t m_ScaleId = 0;
};

}  // namespace netlink
