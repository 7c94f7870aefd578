#include "ZentaSocketLink.h"

#include <arpa/inet.h>

#include <algorithm>

#include "framework/StringTable.h"

namespace linkprotocol {

using std::chrono::milliseconds;

CZentaSocketLink::CZentaSocketLink(framework::Program program) : CZentaLink(program) {}

CZentaSocketLink::~CZentaSocketLink() {
  StopWorker(false);
}

void CZentaSocketLink::Serialize(framework::Archive& ar) {
  CZentaLink::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(m_nPort);
    for (uint16_t part : m_IpAddress) ar.WriteWord(part);
    ar.WriteDWord(m_nSendTimeout);
    ar.WriteDWord(m_nReceiveTimeout);
  } else {
    m_nPort = ar.ReadWord();
    for (uint16_t& part : m_IpAddress) part = ar.ReadWord();
    m_nSendTimeout = ar.ReadDWord();
    m_nReceiveTimeout = ar.ReadDWord();
  }
}

void CZentaSocketLink::ResetTimeouts() {
  m_nSendTimeout = 5;
  m_nReceiveTimeout = 1;
}

bool CZentaSocketLink::Open() {
  bool ok = true;
  if (!m_Socket.IsOpen()) {
    try {
      // Each part is one byte of the address; a stored part above 255 is not
      // an address at all.
      for (uint16_t part : m_IpAddress)
        if (part > 255) throw netlink::CBlockingSocketException("Connect", EINVAL);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(m_nPort);
      a.sin_addr.s_addr =
          htonl((uint32_t{m_IpAddress[0]} << 24) | (uint32_t{m_IpAddress[1]} << 16) |
                (uint32_t{m_IpAddress[2]} << 8) | uint32_t{m_IpAddress[3]});
      m_Socket.Create(SOCK_STREAM);
      m_Socket.ConnectWithTimeout(a, Timeouts().socketConnectTimeout, &CancelEvent());
    } catch (const netlink::CBlockingSocketException& e) {
      try {
        m_Socket.Close();
      } catch (const netlink::CBlockingSocketException&) {
      }
      std::string line = "Error opening link: " + e.GetErrorMessage();
      if (line.size() > 200) line.resize(200);
      LogError(line);
      ok = false;
    }
  }
  ResetTimeouts();
  return ok;
}

bool CZentaSocketLink::Close() {
  if (!m_Socket.IsOpen()) {
    LogError("Error closing link: Already closed");
    return false;
  }
  StopWorker();
  try {
    m_Socket.Close();
  } catch (const netlink::CBlockingSocketException& e) {
    LogError("Error closing link: " + e.GetErrorMessage());
  }
  return true;
}

bool CZentaSocketLink::Write(const uint8_t* buffer, int length, int& written) {
  written = 0;
  try {
    written = m_Socket.Write(buffer, static_cast<size_t>(std::max(length, 0)),
                             milliseconds(m_nSendTimeout * 1000LL));
    return true;
  } catch (const netlink::CBlockingSocketException& e) {
    LogError("TCP/IP socket send error: " + e.GetErrorMessage());
    return false;
  }
}

bool CZentaSocketLink::Read(uint8_t* buffer, int maximum, int& read) {
  read = 0;
  if (maximum <= 0) return true;
  // A quiet line returns after one short wait, as the serial link's read
  // does, so that cancel is seen at once and both programs' time-outs keep
  // their meaning; the receive time-out only bounds that wait. A quiet line
  // is normal between frames and is not logged.
  const auto wait =
      std::min(Timeouts().serialReadInterval,
               std::chrono::duration_cast<milliseconds>(std::chrono::seconds(m_nReceiveTimeout)));
  try {
    const int n = m_Socket.Receive(buffer, static_cast<size_t>(maximum), wait);
    if (n == 0) {
      LogError(netlink::kPeerClosedLogText);
      return false;
    }
    read = n;
    return true;
  } catch (const netlink::CBlockingSocketException& e) {
    if (!e.IsError()) return true;
    LogError("TCP/IP socket receive error: " + e.GetErrorMessage());
    return false;
  }
}

bool CZentaSocketLink::ReadPending(uint8_t* buffer, int maximum, int& read) {
  read = 0;
  if (maximum <= 0) return true;
  try {
    const int n = m_Socket.Receive(buffer, static_cast<size_t>(maximum), milliseconds(0));
    read = n;
    // A closed connection is left for the next read to report.
    return n > 0;
  } catch (const netlink::CBlockingSocketException& e) {
    return !e.IsError();
  }
}

}  // namespace linkprotocol
