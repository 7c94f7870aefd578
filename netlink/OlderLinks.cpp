// Archive forms of the link kinds kept only so that older site files load.
#include "netlink/IdEnqComLink.h"
#include "netlink/IdEnqSocketLink.h"

namespace netlink {

void CIdEnqComLink::Serialize(framework::Archive& ar) {
  CIdEnqLink::Serialize(ar);
  // On load the word is read and dropped, so its value selects nothing; the read keeps the fields
  // after it in step with the stored order.
  if (ar.IsStoring())
    ar.WriteWord(100);
  else
    ar.ReadWord();
  ar.Io(m_Port);
  ar.Io(m_BaudRate);
  ar.Io(m_Parity);
  ar.Io(m_DataBits);
  ar.Io(m_StopBits);
  ar.Io(m_Setting);
}

void CIdEnqSocketLink::Serialize(framework::Archive& ar) {
  CIdEnqLink::Serialize(ar);
  if (ar.IsStoring())
    ar.WriteWord(100);
  else
    ar.ReadWord();
  ar.Io(m_Port);
  for (uint16_t& p : m_IpAddress) ar.Io(p);
  ar.Io(m_SendTimeout);
  ar.Io(m_TimeoutSetting);
  ar.Io(m_Flag);
  // A part of 255 passes and 256 throws; a timeout setting below 2 becomes 5, while 2 and above
  // stay as read.
  if (ar.IsLoading()) {
    for (uint16_t p : m_IpAddress)
      if (p > 255) throw framework::ArchiveError("link address part above 255");
    if (m_TimeoutSetting < 2) m_TimeoutSetting = 5;
  }
}

bool CIdEnqSocketLink::IsSameIpAddress(const uint16_t* parts) const {
  // A null pointer matches no address; otherwise parts must point to four values.
  if (!parts) return false;
  for (int i = 0; i < 4; ++i)
    if (parts[i] != m_IpAddress[i]) return false;
  return true;
}

}  // namespace netlink
