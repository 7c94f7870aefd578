/*
 * Stores and loads one scale's record in versions 100 to 102, decides which setup models the scale
 * accepts, and copies one scale's settings to another. Storing writes the newest version, so an
 * older record is upgraded when it is next saved.
 */
#include "netlink/LinkScale.h"

#include "netlink/SiteNestingGuard.h"

namespace netlink {

void CLinkScale::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(m_ScaleId);
    ar.WriteDWord(m_Enabled ? 1 : 0);
    ar.WriteString(m_Name);
    ar.WriteWord(m_ModelCode);
    // m_Reserved5 goes before m_Reserved1, unlike the declaration order; the reads below must keep
    // the same sequence.
    ar.WriteWord(m_Reserved5);
    ar.WriteWord(m_Reserved1);
    ar.WriteWord(m_Reserved2);
    ar.WriteWord(m_Reserved3);
    ar.WriteWord(m_Reserved4);
    ar.WriteWord(m_Reserved6);
    ar.WriteWord(m_Reserved7);
    ar.WriteObArray(m_Filters);
    return;
  }
  SiteNestingGuard nesting(ar);
  uint16_t version = ar.ReadWord();
  if (version < 100 || version > kVersion)
    throw framework::ArchiveError("unknown scale record version " + std::to_string(version));
  m_ScaleId = ar.ReadWord();
  m_Enabled = ar.ReadDWord() != 0;
  m_Name = ar.ReadString();
  m_ModelCode = ar.ReadWord();
  m_Reserved5 = ar.ReadWord();
  m_Reserved1 = ar.ReadWord();
  m_Reserved2 = ar.ReadWord();
  m_Reserved3 = ar.ReadWord();
  m_Reserved4 = ar.ReadWord();
  m_Reserved6 = ar.ReadWord();
  // Records before 102 lack this word; reading it anyway would eat the start of the filter array.
  m_Reserved7 = version >= 102 ? ar.ReadWord() : 0;
  m_Filters = ar.ReadObArray<CLinkFilter>();
  // CopyFrom dereferences every filter unchecked, so a null one is refused at load.
  for (const auto& f : m_Filters)
    if (!f) throw framework::ArchiveError("null filter in a scale record");
  if (version == 100) {
    // The oldest form carries one more object array that nothing uses.
    (void)ar.ReadObArray<framework::ArchiveObject>();
  }
}

// Compatibility runs one way: a model 14 scale accepts setup model 6, but a model 6 scale refuses
// setup model 14.
bool CLinkScale::IsModelCompatible(uint16_t setupModel) const {
  if (m_ModelCode == setupModel) return true;
  if (m_ModelCode == 14 && setupModel == 6) return true;
  if (m_ModelCode == 8 && (setupModel == 6 || setupModel == 14)) return true;
  return false;
}

void CLinkScale::CopyFrom(const CLinkScale& o) {
  DeleteFilters();
  m_ScaleId = o.m_ScaleId;
  m_Enabled = o.m_Enabled;
  m_Name = o.m_Name;
  m_ModelCode = o.m_ModelCode;
  m_Reserved1 = o.m_Reserved1;
  m_Reserved2 = o.m_Reserved2;
  m_Reserved3 = o.m_Reserved3;
  m_Reserved4 = o.m_Reserved4;
  m_Reserved5 = o.m_Reserved5;
  m_Reserved6 = o.m_Reserved6;
  for (const auto& f : o.m_Filters) m_Filters.push_back(std::make_unique<CLinkFilter>(*f));
}

}  // namespace netlink
